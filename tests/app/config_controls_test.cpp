// The configuration panel's controls behind the settings' control interfaces.
#include "app/config_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/window_designs.h"
#include "settings/show_settings.h"

namespace {

// The main window's design, built before the controls are bound to it.
struct DesignedForm : QWidget {
  // Applies the main window's design to itself, so the fixture's controls bind to the same widgets
  // and names the program uses.
  DesignedForm() { SetupSSWindowDesign(*this); }
};

class ConfigControlsTest : public testing::Test {
 protected:
  template <typename Control>
  Control& Child(const char* name) {
    // Throws with the name rather than returning null, so a renamed control fails the test with a
    // readable message.
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }

  // The form is declared first, so it is built and designed before the controls, which look up
  // their widgets by name when constructed.
  DesignedForm form;
  CfgBoxControls controls{Child<QWidget>("CfgBox")};
};

TEST_F(ConfigControlsTest, SpinEditAndTrackBarClampToTheirRanges) {
  struct Case {
    std::int32_t given, seconds, speed;
  };
  // Seconds run from 1 to 60 and the speed from 1 to 10: 100 gives 60 and 10, 7 stays 7 for both,
  // 30 gives 30 and 10, and 0 or anything lower gives 1. The 32-bit extremes must clamp like any
  // other out-of-range value.
  const Case cases[] = {
      {30, 30, 10}, {7, 7, 7},  {100, 60, 10},     {61, 60, 10},        {1, 1, 1},
      {0, 1, 1},    {-5, 1, 1}, {INT32_MIN, 1, 1}, {INT32_MAX, 60, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Both the wrapper and the Qt widget are read, so the clamped value must reach the widget
    // itself.
    controls.edSeconds.SetValue(c.given);
    EXPECT_EQ(controls.edSeconds.Value(), c.seconds);
    EXPECT_EQ(Child<QSpinBox>("edSeconds").value(), c.seconds);
    controls.tbEffectSpeed.SetPosition(c.given);
    EXPECT_EQ(controls.tbEffectSpeed.Position(), c.speed);
    EXPECT_EQ(Child<QSlider>("tbEffectSpeed").value(), c.speed);
  }
}

TEST_F(ConfigControlsTest, AComboBoxGivenAnIndexWithoutAnItemSelectsNone) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {1, 1}, {2, 2}, {0, 0}, {3, -1}, {7, -1}, {-1, -1}, {-2, -1}, {INT32_MIN, -1}};
  for (const auto& [given, selected] : cases) {
    SCOPED_TRACE(given);
    controls.cbxImageOrder.SetItemIndex(1);  // something selected before
    controls.cbxImageOrder.SetItemIndex(given);
    EXPECT_EQ(controls.cbxImageOrder.ItemIndex(), selected);
    EXPECT_EQ(Child<QComboBox>("cbxImageOrder").currentIndex(), selected);
  }
}

TEST_F(ConfigControlsTest, CheckBoxesFollowTheirControls) {
  controls.cbMute.SetChecked(true);
  EXPECT_TRUE(Child<QCheckBox>("cbMute").isChecked());
  Child<QCheckBox>("cbLoop").setChecked(false);  // as the user clicks it
  // The wrapper reads the widget's current state, so a change made on the widget directly is seen.
  EXPECT_FALSE(controls.cbLoop.Checked());
  EXPECT_TRUE(controls.cbMute.Checked());
}

TEST_F(ConfigControlsTest, TheCheckListRefusesAnIndexItHasNoItemFor) {
  // With 102 items, 101 is the last valid index.
  ASSERT_EQ(controls.lbEffects.Count(), 102);
  controls.lbEffects.SetChecked(101, true);
  EXPECT_TRUE(controls.lbEffects.Checked(101));
  EXPECT_EQ(Child<QListWidget>("lbEffects").item(101)->checkState(), Qt::Checked);

  // One past the end, a negative index and a far one: the setter and the getter must each throw
  // ListIndexError whose message names the index given.
  for (int index : {102, -1, 1000}) {
    SCOPED_TRACE(index);
    const std::string message = "List index out of bounds (" + std::to_string(index) + ")";
    try {
      controls.lbEffects.SetChecked(index, true);
      ADD_FAILURE() << "SetChecked accepted it";
    } catch (const ListIndexError& error) {
      EXPECT_EQ(error.what(), message);
    }
    try {
      (void)controls.lbEffects.Checked(index);
      ADD_FAILURE() << "Checked accepted it";
    } catch (const ListIndexError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST_F(ConfigControlsTest, TheSelectedEffectIsIndependentOfItsCheckBox) {
  auto& list = Child<QListWidget>("lbEffects");
  // Selection and check state are separate: -1 means no row is selected, both before any row is
  // chosen and after clearing, and selecting row 4 leaves it unchecked.
  EXPECT_EQ(controls.lbEffects.SelectedIndex(), -1);
  list.setCurrentRow(4);  // as a click or the arrow keys select it
  EXPECT_EQ(controls.lbEffects.SelectedIndex(), 4);
  EXPECT_FALSE(controls.lbEffects.Checked(4));
  list.clearSelection();
  EXPECT_EQ(controls.lbEffects.SelectedIndex(), -1);
}

// The settings store fills and reads the real controls with the same rules as its models.
TEST_F(ConfigControlsTest, StoredSettingsOutsideTheControlsRangesShowAndSaveClamped) {
  ShowSettings stored;
  stored.Seconds = 100;
  stored.Stretch = 7;
  stored.DisplayOrder = 2;
  stored.DesktopStart = true;
  stored.Loop = false;
  stored.Mute = true;
  stored.ShuffleMelody = true;
  stored.Effect = std::string("\x05\x01\x05", 3);
  stored.EffectSpeed = 15;
  // Controls() gives the settings code its interfaces over these widgets, so the same fill rules
  // apply here as to model controls.
  SettingsControls panel = controls.Controls();
  PutSettingsIntoControls(stored, panel);

  // Out-of-range values are clamped on the way in: 100 seconds shows as 60 and speed 15 as 10,
  // while display order 2 is the last valid item.
  EXPECT_EQ(Child<QSpinBox>("edSeconds").value(), 60);
  // Stretch 7 has no item among the three display modes, so none is selected, and reading the
  // panel back also gives -1.
  EXPECT_EQ(Child<QComboBox>("cbxDisplayMode").currentIndex(), -1);
  EXPECT_EQ(Child<QComboBox>("cbxImageOrder").currentIndex(), 2);
  EXPECT_EQ(Child<QSlider>("tbEffectSpeed").value(), 10);
  EXPECT_TRUE(Child<QCheckBox>("cbDesktop").isChecked());
  EXPECT_FALSE(Child<QCheckBox>("cbLoop").isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cbShuffle").isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cbMute").isChecked());
  auto& list = Child<QListWidget>("lbEffects");
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list.item(i)->checkState(), i == 0 || i == 4 ? Qt::Checked : Qt::Unchecked) << i;
  }
  // The effect set is read back from the checked items, not copied from the stored string, so what
  // is saved matches what the list shows.
  EXPECT_EQ(EncodeEffectSet(panel.lbEffects), std::string("\x01\x05", 2));
  EXPECT_EQ(panel.cbxDisplayMode.ItemIndex(), -1);
}

TEST_F(ConfigControlsTest, AnEffectSetByteWithoutAnItemIsTheListsIndexError) {
  SettingsControls panel = controls.Controls();
  try {
    // A byte that has no item is reported through the list's own index error, with the list index
    // in its message.
    DecodeEffectSet(std::string("\x01\x67", 2), panel.lbEffects);  // effect 103
    FAIL() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (102)");
  }
}

}  // namespace
