/*
 * Builds a show's settings in layers. DefaultSettings copies them from the package trailer and the
 * default effect text, LoadSettings overlays whatever values the registry key named after the
 * title holds, and PutSettingsIntoControls shows the result in the dialog. SaveSettings takes the
 * values back from the controls rather than from a ShowSettings, so what is saved is what the
 * dialog shows. Effects travel as an EffectSet string, encoded from and decoded into the check
 * list by item number.
 */
#include "settings/show_settings.h"

#include "os/registry.h"

ShowSettings DefaultSettings(const ShowPackage& package) {
  const PackageTrailer& t = package.Trailer;
  ShowSettings s;
  s.Seconds = t.Seconds;
  s.Stretch = t.Stretch;
  s.DisplayOrder = t.DisplayOrder;
  // Any nonzero stored byte counts as true, matching the 1 or 0 that SaveSettings writes.
  s.DesktopStart = t.DesktopStart != 0;
  s.Loop = t.Loop != 0;
  s.Mute = t.Mute != 0;
  s.ShuffleMelody = t.ShuffleMelody != 0;
  s.Effect = package.Texts.Effect();
  s.EffectSpeed = t.EffectSpeed;
  return s;
}

std::string SettingsKeyPath(const std::string& showTitle) {
  // No separator is added: the title is appended straight after the root.
  return std::string(SettingsKeyRoot) + showTitle;
}

namespace {
void LoadInteger(const RegistryKey& key, const char* name, std::int32_t& field) {
  // A value absent from the key leaves the field, and so its default, untouched.
  if (key.ValueExists(name)) field = key.ReadInteger(name);
}
void LoadBoolean(const RegistryKey& key, const char* name, bool& field) {
  if (key.ValueExists(name)) field = key.ReadInteger(name) != 0;
}
}  // namespace

void LoadSettings(Registry& registry, const std::string& showTitle, ShowSettings& settings) {
  // Opened without creating, so loading never leaves an empty key behind; when there is no key,
  // every default stays.
  std::optional<RegistryKey> key = registry.OpenKey(SettingsKeyPath(showTitle), /*create=*/false);
  if (!key) return;
  LoadInteger(*key, "Seconds", settings.Seconds);
  LoadInteger(*key, "Stretch", settings.Stretch);
  LoadInteger(*key, "DisplayOrder", settings.DisplayOrder);
  LoadBoolean(*key, "DesktopStart", settings.DesktopStart);
  LoadBoolean(*key, "Loop", settings.Loop);
  LoadBoolean(*key, "Mute", settings.Mute);
  LoadBoolean(*key, "ShuffleMelody", settings.ShuffleMelody);
  if (key->ValueExists("Effect")) settings.Effect = key->ReadString("Effect");
  LoadInteger(*key, "EffectSpeed", settings.EffectSpeed);
  key->Close();
}

void PutSettingsIntoControls(const ShowSettings& settings, SettingsControls& controls) {
  controls.edSeconds.SetValue(settings.Seconds);
  controls.cbxImageOrder.SetItemIndex(settings.DisplayOrder);
  controls.cbDesktop.SetChecked(settings.DesktopStart);
  controls.cbxDisplayMode.SetItemIndex(settings.Stretch);
  controls.tbEffectSpeed.SetPosition(settings.EffectSpeed);
  DecodeEffectSet(settings.Effect, controls.lbEffects);
  controls.cbLoop.SetChecked(settings.Loop);
  controls.cbShuffle.SetChecked(settings.ShuffleMelody);
  controls.cbMute.SetChecked(settings.Mute);
}

void SaveSettings(Registry& registry, const std::string& showTitle,
                  const SettingsControls& controls) {
  std::optional<RegistryKey> key = registry.OpenKey(SettingsKeyPath(showTitle), /*create=*/true);
  if (!key) throw RegistryError("cannot create the settings key of \"" + showTitle + "\"");
  key->WriteInteger("Seconds", controls.edSeconds.Value());
  key->WriteInteger("Stretch", controls.cbxDisplayMode.ItemIndex());
  key->WriteInteger("DisplayOrder", controls.cbxImageOrder.ItemIndex());
  key->WriteInteger("DesktopStart", controls.cbDesktop.Checked() ? 1 : 0);
  key->WriteInteger("Loop", controls.cbLoop.Checked() ? 1 : 0);
  key->WriteInteger("Mute", controls.cbMute.Checked() ? 1 : 0);
  key->WriteInteger("ShuffleMelody", controls.cbShuffle.Checked() ? 1 : 0);
  key->WriteString("Effect", EncodeEffectSet(controls.lbEffects));
  key->WriteInteger("EffectSpeed", controls.tbEffectSpeed.Position());
  key->Close();
}

// Item i becomes byte i + 1, so byte 0 never occurs: with items 0 and 2 checked, the set is the
// two bytes 1 and 3.
EffectSet EncodeEffectSet(const CheckListControl& list) {
  EffectSet effects;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Checked(i)) effects.push_back(static_cast<char>(i + 1));
  return effects;
}

void DecodeEffectSet(const EffectSet& effects, CheckListControl& list) {
  // Clearing first makes the list show only the set's effects, not those left checked from before.
  for (int i = 0; i < list.Count(); ++i) list.SetChecked(i, false);
  // The byte is read unsigned, so values above 127 map to items 127 and up rather than to negative
  // indices; a byte 0 gives index -1.
  for (const char byte : effects) list.SetChecked(static_cast<unsigned char>(byte) - 1, true);
}
