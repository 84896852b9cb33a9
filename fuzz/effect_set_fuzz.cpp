// The effect set decoding: any bytes as a show's EffectSet, put into the effect list the way the
// configuration panel and the show do, and encoded back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "settings/show_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const EffectSet effects(reinterpret_cast<const char*>(data), size);
  SettingsControlsModel model;
  try {
    DecodeEffectSet(effects, model.lbEffects);
  } catch (const std::exception&) {
    return 0;
  }
  // A set that decodes comes back as its distinct bytes in list order.
  std::string expected = effects;
  std::sort(expected.begin(), expected.end(),
            [](char a, char b) { return std::uint8_t(a) < std::uint8_t(b); });
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  if (EncodeEffectSet(model.lbEffects) != expected) std::abort();

  ShowSettings settings;
  settings.Effect = effects;
  SettingsControls controls = model.Controls();
  try {
    PutSettingsIntoControls(settings, controls);
  } catch (const std::exception&) {
  }
  return 0;
}
