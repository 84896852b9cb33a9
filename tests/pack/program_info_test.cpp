// What the programs say about themselves: --help and --version on standard output with exit
// status 0 (the saver without a display), and manual pages that say everything --help says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "pack/command_runner.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string BinDir = SLIDESAVER_BINARY_DIR "/bin/";

// A manual page as it reads: roff's escaped minus signs as plain ones.
std::string ManPage(const std::string& name) {
  std::string text = ReadWholeFile(SLIDESAVER_SOURCE_DIR "/packaging/" + name);
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
    text.erase(at, 1);
  return text;
}

TEST(ProgramInfoTest, EveryProgramAnswersHelpAndTheTwoProgramsTheirVersion) {
  ScratchFolder dir;
  // The saver answers without a display: nothing of Qt starts.
  unsetenv("DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  const struct {
    std::string program, argument, begins;
  } cases[] = {
      {"slidesaver", "--help", "usage: SHOW /s | /p WINDOW | /c[:WINDOW] | /a WINDOW\n"},
      {"slidesaver", "--version", "slidesaver "},
      {"slidesaver-pack", "--help", "usage: slidesaver-pack -o OUT"},
      {"slidesaver-pack", "--version", "slidesaver-pack "},
      {"slidesaver-trace", "--help", "usage: slidesaver-trace --effect N"},
      {"slidesaver-gallery", "--help", "usage: slidesaver-gallery --size WxH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.argument);
    const CommandResult r = RunProgram(dir, BinDir + c.program, {c.argument});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_THAT(r.Out, StartsWith(c.begins));
    if (c.argument == "--version") {
      EXPECT_TRUE(std::regex_match(r.Out, std::regex(c.begins + "[0-9]+\\.[0-9]+(\\.[0-9]+)?\n")))
          << r.Out;
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

TEST(ProgramInfoTest, TheManualPagesSayEverythingHelpSays) {
  ScratchFolder dir;
  const std::string pack = ManPage("slidesaver-pack.1");
  const CommandResult help = RunPack(dir, {"--help"});
  std::istringstream lines(help.Out);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  -")) continue;
    // "  -o, --output OUT      the program file ...": every name of the line.
    std::istringstream names(line.substr(2, line.find("  ", 2) - 2));
    for (std::string name; names >> name;) {
      if (!name.starts_with("-")) continue;
      if (name.ends_with(",")) name.pop_back();
      ++options;
      EXPECT_THAT(pack, HasSubstr(name)) << "slidesaver-pack(1) does not name " << name;
    }
  }
  EXPECT_GT(options, 25);
  for (const std::string synopsis : {"--list", "--raw", "--adopt", "--host-descriptor"})
    EXPECT_THAT(pack, HasSubstr(synopsis));

  const std::string saver = ManPage("slidesaver.1");
  for (const std::string said :
       {"/s", "/p", "/c", "/a", "-root", "-window-id", "XSCREENSAVER_WINDOW", "--help", "--version",
        "registry.json", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR", "SLIDESAVER_MODULE_DIR",
        "lib/slidesaver", "F1", "F2"})
    EXPECT_THAT(saver, HasSubstr(said)) << "slidesaver(1) does not say " << said;
}

}  // namespace
