/*
 * Checks how a show's settings travel between three places: the registry key named after the
 * show's title, the settings record seeded from the package's defaults, and the dialog controls.
 * LoadSettings overrides only the values present under the key, and throws on a value of the wrong
 * type. PutSettingsIntoControls clamps what the controls display without touching the record, and
 * SaveSettings writes from the controls, so what is saved is what was shown. Effect sets are byte
 * strings in which checked item i becomes byte i+1 in list order, and the effect-name table is
 * spot-checked at fixed indices.
 */
#include "settings/show_settings.h"

#include <gtest/gtest.h>

#include "os/registry.h"
#include "settings/effect_names.h"
#include "support/show_fixture.h"

namespace {

class ShowSettingsTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  Registry registry{folder.File("registry.json")};
  ShowPackage package;
  // A title with bytes above 0x7F, so the key path is built from more than plain ASCII.
  std::string title = "My \xC9t\xE9 Show";

  void SetUp() override {
    // The defaults come from the trailer computed for the sample show, together with its texts,
    // which carry the default effect set.
    ShowSource show = SampleShow();
    package.Trailer = ComputeTrailer(show);
    package.Texts = show.Texts;
  }

  // Opens the title's key and creates it when missing; every write through it is closed before
  // settings are loaded.
  RegistryKey Key() { return *registry.OpenKey(SettingsKeyPath(title), true); }
};

// With no key, the record keeps what DefaultSettings took from the package, and the load opens
// without creating, so the key still does not exist afterwards.
TEST_F(ShowSettingsTest, WithoutAKeyTheShowKeepsItsDefaults) {
  ShowSettings settings = DefaultSettings(package);
  LoadSettings(registry, title, settings);
  EXPECT_EQ(settings.Seconds, 7);
  EXPECT_EQ(settings.Stretch, 1);
  EXPECT_EQ(settings.DisplayOrder, 2);
  EXPECT_FALSE(settings.DesktopStart);
  EXPECT_TRUE(settings.Loop);
  EXPECT_FALSE(settings.Mute);
  EXPECT_TRUE(settings.ShuffleMelody);
  EXPECT_EQ(settings.Effect, std::string("\x01\x05\x66", 3));
  EXPECT_EQ(settings.EffectSpeed, 4);
  EXPECT_FALSE(registry.OpenKey(SettingsKeyPath(title), false)) << "loading never creates the key";
}

// After only Mute is stored, every other field equals its default. The second round shows that
// values are taken as stored, and that an empty effect string replaces the default set.
TEST_F(ShowSettingsTest, EachStoredValueOverridesOnlyItsOwnDefault) {
  {
    RegistryKey key = Key();
    key.WriteInteger("Mute", 1);
    key.Close();
  }
  ShowSettings settings = DefaultSettings(package);
  LoadSettings(registry, title, settings);
  ShowSettings expected = DefaultSettings(package);
  expected.Mute = true;
  EXPECT_EQ(settings.Mute, true);
  EXPECT_EQ(settings.Seconds, expected.Seconds);
  EXPECT_EQ(settings.Effect, expected.Effect);
  EXPECT_EQ(settings.Loop, expected.Loop);

  {
    RegistryKey key = Key();
    key.WriteInteger("Seconds", 0);  // taken as stored, without range checks
    key.WriteInteger("Loop", -7);    // any non-zero integer is true
    key.WriteInteger("ShuffleMelody", 0);
    key.WriteString("Effect", "");
    key.WriteInteger("EffectSpeed", 15);
    key.Close();
  }
  LoadSettings(registry, title, settings);
  EXPECT_EQ(settings.Seconds, 0);
  EXPECT_TRUE(settings.Loop);
  EXPECT_FALSE(settings.ShuffleMelody);
  EXPECT_EQ(settings.Effect, "");
  EXPECT_EQ(settings.EffectSpeed, 15);
}

TEST_F(ShowSettingsTest, AValueOfTheWrongTypeIsAnError) {
  // Integers stored as strings, and the effect stored as an integer, each make LoadSettings throw
  // RegistryError. Each bad value is rewritten as an integer before the next name, so only one
  // value is wrong at a time.
  for (const char* name : {"Seconds", "DesktopStart", "EffectSpeed"}) {
    RegistryKey key = Key();
    key.WriteString(name, "5");
    key.Close();
    ShowSettings settings = DefaultSettings(package);
    EXPECT_THROW(LoadSettings(registry, title, settings), RegistryError) << name;
    RegistryKey fix = Key();
    fix.WriteInteger(name, 5);
    fix.Close();
  }
  RegistryKey key = Key();
  key.WriteInteger("Effect", 5);
  key.Close();
  ShowSettings settings = DefaultSettings(package);
  EXPECT_THROW(LoadSettings(registry, title, settings), RegistryError);
}

// Seconds 100 shows as 60 and speed 15 as 10. A stretch of 7 selects no item, giving index -1, and
// the effect bytes are decoded into the check list.
TEST_F(ShowSettingsTest, ControlsClampWhatTheyShowAndSaveWhatTheyShow) {
  ShowSettings settings = DefaultSettings(package);
  settings.Seconds = 100;
  settings.EffectSpeed = 15;
  settings.Stretch = 7;
  settings.DisplayOrder = 1;
  settings.Effect = std::string("\x05\x01\x05", 3);
  SettingsControlsModel model;
  SettingsControls controls = model.Controls();
  PutSettingsIntoControls(settings, controls);
  EXPECT_EQ(model.edSeconds.Value(), 60);
  EXPECT_EQ(model.tbEffectSpeed.Position(), 10);
  EXPECT_EQ(model.cbxDisplayMode.ItemIndex(), -1);
  EXPECT_EQ(model.cbxImageOrder.ItemIndex(), 1);
  EXPECT_TRUE(model.cbLoop.Checked());
  EXPECT_TRUE(model.cbShuffle.Checked());
  EXPECT_FALSE(model.cbMute.Checked());
  EXPECT_EQ(settings.Seconds, 100) << "the live settings keep the values as read";

  // SaveSettings reads the controls rather than the record, so the key gets 60, 10 and -1, and the
  // effect is re-encoded as bytes 1 and 5, while the record still holds 100.
  SaveSettings(registry, title, controls);
  std::optional<RegistryKey> key = registry.OpenKey(SettingsKeyPath(title), false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadInteger("Seconds"), 60);
  EXPECT_EQ(key->ReadInteger("EffectSpeed"), 10);
  EXPECT_EQ(key->ReadInteger("Stretch"), -1);
  EXPECT_EQ(key->ReadInteger("DisplayOrder"), 1);
  EXPECT_EQ(key->ReadInteger("DesktopStart"), 0);
  EXPECT_EQ(key->ReadInteger("Loop"), 1);
  EXPECT_EQ(key->ReadInteger("Mute"), 0);
  EXPECT_EQ(key->ReadInteger("ShuffleMelody"), 1);
  EXPECT_EQ(key->ReadString("Effect"), std::string("\x01\x05", 2));
}

// A single save from the controls writes all nine values. A fresh record then loads Mute as true
// and every other checked value equal to its default, while a different title has no key, so its
// Mute stays false.
TEST_F(ShowSettingsTest, OneConfigurationRunStoresAllNineValuesWhichTheNextRunReads) {
  SettingsControlsModel model;
  SettingsControls controls = model.Controls();
  ShowSettings defaults = DefaultSettings(package);
  PutSettingsIntoControls(defaults, controls);
  model.cbMute.SetChecked(true);
  SaveSettings(registry, title, controls);

  ShowSettings next = DefaultSettings(package);
  next.Mute = false;
  LoadSettings(registry, title, next);
  EXPECT_TRUE(next.Mute);
  EXPECT_EQ(next.Seconds, defaults.Seconds);
  EXPECT_EQ(next.Effect, defaults.Effect);
  EXPECT_EQ(next.EffectSpeed, defaults.EffectSpeed);
  // Another show's title has its own key.
  ShowSettings other = DefaultSettings(package);
  LoadSettings(registry, "Another show", other);
  EXPECT_FALSE(other.Mute);
}

// The result is empty when nothing is checked. Checking items 101, 0 and 4 gives bytes 1, 5 and
// 102 in list order, whatever order they were checked in, and checking all 102 items gives bytes 1
// through 102.
TEST(EffectSetTest, EncodesCheckedItemsInListOrder) {
  CheckListModel list(EffectNameCount);
  EXPECT_EQ(EncodeEffectSet(list), "");
  for (int item : {101, 0, 4}) list.SetChecked(item, true);
  EXPECT_EQ(EncodeEffectSet(list), std::string("\x01\x05\x66", 3));
  for (int i = 0; i < list.Count(); ++i) list.SetChecked(i, true);
  const EffectSet all = EncodeEffectSet(list);
  ASSERT_EQ(all.size(), 102u);
  for (int i = 0; i < 102; ++i) EXPECT_EQ(static_cast<unsigned char>(all[i]), i + 1);
}

// Decoding clears the earlier check on item 50 and checks items 4 and 0, with the repeated 5
// counted once, so re-encoding yields bytes 1 and 5. A byte with no item throws ListIndexError
// naming the byte minus one: 0 gives -1, 103 gives 102 and 255 gives 254.
TEST(EffectSetTest, DecodeReplacesTheCheckedStateAndRefusesBytesWithoutAnItem) {
  CheckListModel list(EffectNameCount);
  list.SetChecked(50, true);
  DecodeEffectSet(std::string("\x05\x01\x05", 3), list);
  EXPECT_EQ(EncodeEffectSet(list), std::string("\x01\x05", 2));

  struct Bad {
    std::string Bytes;
    const char* Message;
  };
  const Bad bad[] = {{std::string("\x01\x00", 2), "List index out of bounds (-1)"},
                     {std::string("\x67"), "List index out of bounds (102)"},
                     {std::string("\xFF"), "List index out of bounds (254)"}};
  for (const Bad& b : bad) {
    try {
      DecodeEffectSet(b.Bytes, list);
      ADD_FAILURE() << "no error for " << b.Message;
    } catch (const ListIndexError& e) {
      EXPECT_STREQ(e.what(), b.Message);
    }
  }
}

// Spot checks of names at fixed indices, spread from the first entry to the last, index 101.
TEST(EffectNamesTest, TheListHasTheNamesInEffectOrder) {
  EXPECT_STREQ(EffectNames[0], "Slide From Up Left");
  EXPECT_STREQ(EffectNames[22], "Unfold From Left");
  EXPECT_STREQ(EffectNames[64], "Line Drop From Right");
  EXPECT_STREQ(EffectNames[68], "Box Out");
  EXPECT_STREQ(EffectNames[95], "Random Horizontal Lines");
  EXPECT_STREQ(EffectNames[101], "Sweep From Outside In");
}

}  // namespace
