#include "saver/run_mode.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(RunModeTest, TheLetterIsTheSecondCharacterUpperCased) {
  struct Case {
    Args Arguments;
    const char* Letter;
    RunMode Mode;
  };
  const Case cases[] = {
      {{"/S"}, "S", RunMode::MainSaver},
      {{"-s"}, "S", RunMode::MainSaver},
      {{"/s:1"}, "S", RunMode::MainSaver},
      {{"xs"}, "S", RunMode::MainSaver},
      {{"/save"}, "S", RunMode::MainSaver},
      {{"s"}, "", RunMode::Configuration},  // its only character is removed
      {{}, "", RunMode::Configuration},
      {{""}, "", RunMode::Configuration},
      {{"/p", "1234"}, "P", RunMode::Preview},
      {{"/password"}, "P", RunMode::Preview},
      {{"/a", "1234"}, "A", RunMode::PasswordChange},
      {{"/c:1234"}, "C", RunMode::Configuration},
      {{"/c"}, "C", RunMode::Configuration},
      {{"/x"}, "X", RunMode::Configuration},
      {{"/\xE9"}, "\xE9", RunMode::Configuration},  // only ASCII letters change case
      {{"/s", "extra", "ignored"}, "S", RunMode::MainSaver},
  };
  for (const Case& c : cases) {
    const std::string letter = RunModeLetter(c.Arguments);
    EXPECT_EQ(letter, c.Letter) << (c.Arguments.empty() ? "(none)" : c.Arguments[0]);
    EXPECT_EQ(RunModeFor(letter), c.Mode) << letter;
  }
}

TEST(RunModeTest, HandlesAreSigned32BitDecimals) {
  struct Case {
    Args Arguments;
    std::optional<std::int32_t> Preview;
    std::int32_t Password;
  };
  const Case cases[] = {
      {{"/p", "1234"}, 1234, 1234},
      {{"/p:1234"}, std::nullopt, 0},
      {{"/p", "-1"}, std::nullopt, -1},
      {{"/p", "abc"}, std::nullopt, 0},
      {{"/p", "-2"}, -2, -2},
      {{"/p", "2147483647"}, 2147483647, 2147483647},
      {{"/p", "2147483648"}, std::nullopt, 0},
      {{"/p", "-2147483648"}, INT32_MIN, INT32_MIN},
      {{"/p", "12x"}, std::nullopt, 0},
      {{"/p", ""}, std::nullopt, 0},
      {{"/p", "+7"}, 7, 7},
      {{"/a"}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::string shown = c.Arguments.size() > 1 ? c.Arguments[1] : "(none)";
    EXPECT_EQ(PreviewParent(c.Arguments), c.Preview) << shown;
    EXPECT_EQ(PasswordParent(c.Arguments), c.Password) << shown;
  }
}

}  // namespace
