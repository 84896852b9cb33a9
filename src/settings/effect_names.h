#pragma once
// The names under which the configuration lists the transitions that can be enabled.

#include <array>

inline constexpr int EffectNameCount = 102;

extern const std::array<const char*, EffectNameCount> EffectNames;
