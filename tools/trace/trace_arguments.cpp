/*
 * Turns command-line text into checked numbers, sizes and effect lists, and fills
 * EffectTraceOptions for the trace program. Every number goes through ParseNumber, which accepts
 * only a whole decimal string within its range. ParseSize and ParseEffectList split their text on
 * 'x', ',' and '-' and hand each piece to ParseNumber. ParseTraceArguments reads flag-and-value
 * pairs and notes which required flags appeared.
 */
#include "trace/trace_arguments.h"

#include <charconv>

std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t low,
                                        std::int64_t high) {
  std::int64_t value = 0;
  // from_chars takes no leading '+' or whitespace, and an empty text fails. Digits followed by
  // anything else, such as "12px", fail, because end must reach the end of the text. A value past
  // the int64 range fails too.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

bool ParseSize(std::string_view text, std::int32_t& width, std::int32_t& height) {
  // The text splits at the first 'x'. "640x480" gives 640 and 480, while "640x480x2" fails because
  // "480x2" has trailing text.
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto w = ParseNumber(text.substr(0, x), 1, 16384);
  const auto h = ParseNumber(text.substr(x + 1), 1, 16384);
  if (!w || !h) return false;
  width = static_cast<std::int32_t>(*w);
  height = static_cast<std::int32_t>(*h);
  return true;
}

std::optional<std::vector<std::int32_t>> ParseEffectList(std::string_view text) {
  std::vector<std::int32_t> effects;
  // "none" gives an empty list, which counts as success, not failure.
  if (text == "none") return effects;
  if (text == "all") text = "1-108";
  // Each comma-separated item is a number or an inclusive range, so "1-3,7" gives 1, 2, 3, 7.
  // Duplicates are kept in the order given. An empty item, as in "1,,2", fails. A trailing comma
  // just ends the loop. A reversed range such as "5-3" fails.
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const auto dash = item.find('-');
    const auto first = ParseNumber(item.substr(0, dash), 0, 108);
    const auto last =
        dash == std::string_view::npos ? first : ParseNumber(item.substr(dash + 1), 0, 108);
    if (!first || !last || *last < *first) return std::nullopt;
    for (std::int64_t e = *first; e <= *last; ++e) effects.push_back(static_cast<std::int32_t>(e));
  }
  return effects;
}

bool ParseTraceArguments(int argc, char** argv, EffectTraceOptions& options, std::string& error) {
  bool haveEffect = false, haveSize = false, haveSteps = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) {
      error = "missing value for " + std::string(arg);
      return false;
    }
    const std::string_view value = argv[++i];
    if (arg == "--effect") {
      // Any 32-bit number: those outside 0..108 pick a random effect, as the engine does.
      const auto n = ParseNumber(value, INT32_MIN, INT32_MAX);
      if (!n) return error = "bad effect number", false;
      options.Effect = static_cast<std::int32_t>(*n);
      haveEffect = true;
    } else if (arg == "--size") {
      if (!ParseSize(value, options.Width, options.Height)) return error = "bad size (WxH)", false;
      haveSize = true;
    } else if (arg == "--steps") {
      // Zero steps are accepted here, unlike the gallery, which needs at least 1.
      const auto n = ParseNumber(value, 0, 100000);
      if (!n) return error = "bad step count", false;
      options.Steps = static_cast<std::int32_t>(*n);
      haveSteps = true;
    } else if (arg == "--seed") {
      const auto n = ParseNumber(value, 0, UINT32_MAX);
      if (!n) return error = "bad seed", false;
      options.Seed = static_cast<std::uint32_t>(*n);
    } else if (arg == "--abort-after") {
      const auto n = ParseNumber(value, 0, INT32_MAX);
      if (!n) return error = "bad frame number", false;
      options.AbortAfter = static_cast<std::int32_t>(*n);
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  // Required flags are checked only after every pair has parsed, so a malformed value is reported
  // before a missing flag.
  if (!haveEffect || !haveSize || !haveSteps)
    return error = "--effect, --size and --steps are required", false;
  return true;
}
