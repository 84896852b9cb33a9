#pragma once
// The command line the screen-saver machinery sends: "/s", "/p HANDLE", "/c[:HANDLE]",
// "/a HANDLE", or nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RunMode { Preview, MainSaver, PasswordChange, Configuration };

// The first argument upper-cased (ASCII letters only), its first character removed whatever it
// is, and of the rest only the first character: "" when there is no argument or it has one
// character.
std::string RunModeLetter(const std::vector<std::string>& arguments);

// The mode a letter selects, tested in the order P, S, A; everything else configures.
RunMode RunModeFor(std::string_view letter);

// The second argument as a signed 32-bit decimal number, when it is one.
std::optional<std::int32_t> HandleArgument(const std::vector<std::string>& arguments);

// The preview's parent window: present only when the handle converts and is not −1.
std::optional<std::int32_t> PreviewParent(const std::vector<std::string>& arguments);

// The password dialog's parent: 0 when missing or not a number.
std::int32_t PasswordParent(const std::vector<std::string>& arguments);

const char* RunModeName(RunMode mode);
