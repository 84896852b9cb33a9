#pragma once
// The --effects list: which transitions a show enables by default.

#include <string>
#include <string_view>

inline constexpr int FirstListedEffect = 1;
inline constexpr int LastListedEffect = 102;
inline constexpr int LastEffect = 108;

// Parses "all", "none", or comma-separated numbers, ranges and names ("1-22,Box In,101") into
// an effect set: one byte per effect, ascending, each once. Names are those of the
// configuration's list, in any case. Throws InputError for anything else or an effect outside
// 1 to 102.
std::string ParseEffectList(std::string_view list);

// The effect set as numbers and ranges in stored order ("1-22,69,101"), "none" when empty.
std::string FormatEffectList(std::string_view effectSet);

// Every effect number, 1 to 108, with its name, one a line.
std::string EffectListing();
