#pragma once
// The command line a screen-saver daemon gives its hacks, read beside the saver's own run
// modes: "-root", "-window-id ID", "-window" (one or two leading dashes), and the window the
// daemon lends in XSCREENSAVER_WINDOW.
//
// Invariant of a HostRequest: `window` is 0 only for OwnWindow and for Root without a lent
// window (the caller then uses the screen's root window).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HostKind { Root, WindowId, OwnWindow };

struct HostRequest {
  HostKind kind = HostKind::OwnWindow;
  std::uint32_t window = 0;
};

struct HostArguments {
  std::optional<HostRequest> request;  // none: the saver's own run modes apply
  std::string error;                   // set when the host's arguments are wrong
};

// A window id in decimal or with "0x"/"0X" in hexadecimal; none when it is not one, is 0 or does
// not fit the 32 bits of an X id.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// Reads the host's options from `arguments`; `lentWindow` is XSCREENSAVER_WINDOW (nullptr when
// unset). The lent window applies to "-root" and to a command line without arguments. When
// several host options are given, the last one decides. Any other argument beside a host option
// is an error, as is a missing or malformed window id.
HostArguments ParseHostArguments(const std::vector<std::string>& arguments, const char* lentWindow);
