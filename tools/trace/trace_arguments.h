#pragma once
// The options shared by the trace and gallery programs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trace/effect_trace.h"

// A whole decimal number within [low, high].
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t low, std::int64_t high);
// "WxH", both from 1 to 16384.
bool ParseSize(std::string_view text, std::int32_t& width, std::int32_t& height);
// "1-22,69,101", "all" (1 to 108) or "none"; numbers from 0 to 108.
std::optional<std::vector<std::int32_t>> ParseEffectList(std::string_view text);

bool ParseTraceArguments(int argc, char** argv, EffectTraceOptions& options, std::string& error);
