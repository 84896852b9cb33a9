#pragma once
// The user's nine settings of a show: defaults from the package, overridden value by value
// from the registry key named after the show's title.

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings_controls.h"
#include "showdata/package.h"

class Registry;

// The enabled transitions: one byte per enabled effect, the byte's value being its number.
using EffectSet = std::string;

struct ShowSettings {
  std::int32_t Seconds = 0;
  std::int32_t Stretch = 0;       // 0 no resize, 1 stretch, 2 fit
  std::int32_t DisplayOrder = 0;  // 0 sequential, 1 random, 2 mixed
  bool DesktopStart = false;
  bool Loop = false;
  bool Mute = false;
  bool ShuffleMelody = false;
  EffectSet Effect;
  std::int32_t EffectSpeed = 0;  // 1 smooth .. 10 fast
};

// Values are kept as stored; the consumers decide what to do with values out of range.
ShowSettings DefaultSettings(const ShowPackage& package);

inline constexpr std::string_view SettingsKeyRoot = "\\Software\\Lumivale\\";
std::string SettingsKeyPath(const std::string& showTitle);

// Overrides each setting whose value exists under the show's key. A value of the wrong type
// throws RegistryError; a missing key or value keeps the default.
void LoadSettings(Registry& registry, const std::string& showTitle, ShowSettings& settings);

// Fills the controls in their fixed order. An EffectSet byte with no item throws
// ListIndexError.
void PutSettingsIntoControls(const ShowSettings& settings, SettingsControls& controls);

// Writes all nine values, taken from the controls, under the show's key (created if missing).
// Throws RegistryError when the key cannot be written.
void SaveSettings(Registry& registry, const std::string& showTitle,
                  const SettingsControls& controls);

// The checked items of the effect list as an EffectSet, in list order.
EffectSet EncodeEffectSet(const CheckListControl& list);
// Unchecks every item, then checks item b for every byte b; a byte 0 or beyond the list throws
// ListIndexError.
void DecodeEffectSet(const EffectSet& effects, CheckListControl& list);
