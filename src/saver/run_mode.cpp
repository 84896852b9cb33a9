/*
 * Parses the screen-saver command line: the mode letter comes from the first argument and a window
 * handle from the second, while RunModeName gives each mode a display name.
 */
#include "saver/run_mode.h"

#include <charconv>

std::string RunModeLetter(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0].size() < 2) return {};
  // Index 1 skips the leading character, so "/s", "-s" and "/scr" all give "S".
  char letter = arguments[0][1];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return std::string(1, letter);
}

RunMode RunModeFor(std::string_view letter) {
  if (letter == "P") return RunMode::Preview;
  if (letter == "S") return RunMode::MainSaver;
  if (letter == "A") return RunMode::PasswordChange;
  return RunMode::Configuration;
}

std::optional<std::int32_t> HandleArgument(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return std::nullopt;
  const std::string& text = arguments[1];
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;  // a leading plus sign is a number too
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, 10);
  // from_chars refuses trailing text and out-of-range values, so "123x" and "99999999999" both
  // give nothing, as does a lone "+".
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<std::int32_t> PreviewParent(const std::vector<std::string>& arguments) {
  const auto handle = HandleArgument(arguments);
  // A handle of −1 counts as no parent, so "/p -1" leaves the form unembedded.
  if (!handle || *handle == -1) return std::nullopt;
  return handle;
}

std::int32_t PasswordParent(const std::vector<std::string>& arguments) {
  return HandleArgument(arguments).value_or(0);
}

const char* RunModeName(RunMode mode) {
  switch (mode) {
    case RunMode::Preview:
      return "preview";
    case RunMode::MainSaver:
      return "main saver";
    case RunMode::PasswordChange:
      return "password change";
    case RunMode::Configuration:
      return "configuration";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}
