/*
 * Turns a hack's command line and the lent XSCREENSAVER_WINDOW into a host request. A first pass
 * decides whether any host option appears at all. Only then does a second pass read the arguments
 * in order, and the last host option wins. Every failure sets the error and returns with no
 * request.
 */
#include "host/host_arguments.h"

#include <charconv>

namespace {

// The option's name without its one or two leading dashes; empty when it has none.
std::string_view OptionName(std::string_view argument) {
  // "--" is tested first so that "--root" loses both dashes instead of leaving "-root".
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  return {};
}

bool IsHostOption(std::string_view argument) {
  const std::string_view name = OptionName(argument);
  return name == "root" || name == "window" || name == "window-id" ||
         name.starts_with("window-id=");
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first bad character, so end must reach the text's end ("12ab" fails);
  // a value above 32 bits reports an error.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

HostArguments ParseHostArguments(const std::vector<std::string>& arguments,
                                 const char* lentWindow) {
  HostArguments result;
  bool hostOption = false;
  // All arguments are scanned first: without a host option, words such as "-fullscreen" belong to
  // the saver's own run modes and are no error.
  for (const auto& argument : arguments) hostOption = hostOption || IsHostOption(argument);
  const bool lent = lentWindow != nullptr && *lentWindow != '\0';
  // Only an empty command line with a nonempty lent window goes on without a host option; for
  // example, no arguments and "0x2a" give Root with window 42.
  if (!hostOption && !(arguments.empty() && lent)) return result;

  const auto lentRoot = [&]() -> std::optional<HostRequest> {
    // Window 0 here means the caller takes the screen's root window.
    if (!lent) return HostRequest{HostKind::Root, 0};
    const auto id = ParseWindowId(lentWindow);
    if (!id) {
      result.error = "XSCREENSAVER_WINDOW is not a window id: " + std::string(lentWindow);
      return std::nullopt;
    }
    return HostRequest{HostKind::Root, *id};
  };

  if (arguments.empty()) {
    result.request = lentRoot();
    return result;
  }
  HostRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = OptionName(arguments[i]);
    if (name == "root") {
      const auto root = lentRoot();
      if (!root) return result;
      request = *root;
    } else if (name == "window") {
      request = {HostKind::OwnWindow, 0};
    } else if (name == "window-id" || name.starts_with("window-id=")) {
      std::string_view value;
      if (name == "window-id") {
        // "-window-id" as the last argument has no value left to take.
        if (i + 1 == arguments.size()) {
          result.error = "-window-id needs a window id";
          return result;
        }
        value = arguments[++i];
      } else {
        value = name.substr(name.find('=') + 1);
      }
      const auto id = ParseWindowId(value);
      if (!id) {
        result.error = "not a window id: " + std::string(value);
        return result;
      }
      request = {HostKind::WindowId, *id};
    } else {
      result.error = "unknown argument beside the host's options: " + arguments[i];
      return result;
    }
  }
  result.request = request;
  return result;
}
