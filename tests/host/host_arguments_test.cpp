/*
 * Checks ParseHostArguments against a table of command lines, each with an optional lent window
 * string that stands for XSCREENSAVER_WINDOW. Each row gives the expected outcome: whether a host
 * request comes back, its kind and window, and whether an error text is set. The single test walks
 * the rows in order and traces each failure with the row's fault text, so a report names what the
 * wrong result would mean. Kind and window are only compared when a request is expected, so rows
 * without one leave them at zero.
 */
#include "host/host_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One case of the table; the fields after `lent` are the expected result, not inputs.
struct Row {
  const char* fault;  // what a wrong result would mean
  std::vector<std::string> arguments;
  const char* lent;  // XSCREENSAVER_WINDOW, or nullptr
  // Whether the result carries a request; when false, `kind` and `window` are never looked at.
  bool hosted;
  HostKind kind;
  std::uint32_t window;
  // True when the result's error string is non-empty; every row expecting an error also expects no
  // request.
  bool error;
};

// Examples traced: {"-window-id","0x400007"} expects WindowId 0x400007, so hex and decimal are
// both read; "-root" alone gives Root with window 0, but with lent "0x600001" it gives Root
// 0x600001; an empty argument list with a lent window counts as Root, while an empty lent string
// counts as not lent.
const Row Rows[] = {
    {"the saver's own modes are taken for a host's", {"/s"}, nullptr, false, {}, 0, false},
    {"a preview's handle is read as a host's window id",
     {"/p", "123"},
     nullptr,
     false,
     {},
     0,
     false},
    {"no arguments outside a daemon no longer configure", {}, nullptr, false, {}, 0, false},
    {"a lent window is ignored with the saver's own modes", {"/s"}, "0x1234", false, {}, 0, false},
    {"a decimal window id is misread",
     {"-window-id", "4194311"},
     nullptr,
     true,
     HostKind::WindowId,
     4194311,
     false},
    {"a hexadecimal window id is misread",
     {"-window-id", "0x400007"},
     nullptr,
     true,
     HostKind::WindowId,
     0x400007,
     false},
    {"an upper-case 0X prefix is refused",
     {"--window-id", "0X1F"},
     nullptr,
     true,
     HostKind::WindowId,
     0x1F,
     false},
    {"the = form is refused", {"-window-id=0x20"}, nullptr, true, HostKind::WindowId, 0x20, false},
    {"-window-id without a value runs anyway", {"-window-id"}, nullptr, false, {}, 0, true},
    {"a window id with trailing text is accepted",
     {"-window-id", "12abc"},
     nullptr,
     false,
     {},
     0,
     true},
    {"window 0 is accepted", {"-window-id", "0"}, nullptr, false, {}, 0, true},
    {"a negative window id wraps around", {"-window-id", "-5"}, nullptr, false, {}, 0, true},
    {"a window id beyond 32 bits wraps around",
     {"-window-id", "0x100000000"},
     nullptr,
     false,
     {},
     0,
     true},
    {"a bare 0x is read as 0", {"-window-id", "0x"}, nullptr, false, {}, 0, true},
    {"-root without a lent window does not mean the root",
     {"-root"},
     nullptr,
     true,
     HostKind::Root,
     0,
     false},
    {"-root ignores the daemon's lent window",
     {"-root"},
     "0x600001",
     true,
     HostKind::Root,
     0x600001,
     false},
    {"a decimal lent window is misread",
     {"--root"},
     "6291457",
     true,
     HostKind::Root,
     6291457,
     false},
    {"a broken lent window is used", {"-root"}, "junk", false, {}, 0, true},
    {"the daemon's bare command line opens the configuration",
     {},
     "0x600001",
     true,
     HostKind::Root,
     0x600001,
     false},
    {"an empty lent window counts as lent", {}, "", false, {}, 0, false},
    {"-window is not a window of its own",
     {"-window"},
     "0x600001",
     true,
     HostKind::OwnWindow,
     0,
     false},
    {"the last host option does not decide",
     {"-root", "-window-id", "77"},
     nullptr,
     true,
     HostKind::WindowId,
     77,
     false},
    {"a stray argument beside a host option is ignored",
     {"-root", "/s"},
     nullptr,
     false,
     {},
     0,
     true},
    {"a host option after another argument is missed",
     {"--fps", "-window"},
     nullptr,
     false,
     {},
     0,
     true},
};

TEST(HostArguments, ReadsTheDaemonsCommandLine) {
  for (const Row& row : Rows) {
    SCOPED_TRACE(row.fault);
    const HostArguments result = ParseHostArguments(row.arguments, row.lent);
    // The error text is streamed so a failing row shows the message the parser produced.
    EXPECT_EQ(!result.error.empty(), row.error) << result.error;
    // ASSERT rather than EXPECT so `request` is never dereferenced when absent; a failure here
    // ends the whole test and skips the later rows.
    ASSERT_EQ(result.request.has_value(), row.hosted);
    if (!row.hosted) continue;
    EXPECT_EQ(result.request->kind, row.kind);
    EXPECT_EQ(result.request->window, row.window);
  }
}

}  // namespace
