// slidesaver-pack --host-descriptor: the daemon's descriptor of a show and its programs line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pack/command_runner.h"

namespace {

using ::testing::HasSubstr;
using HostDescriptorTest = PackFolderTest;

TEST_F(HostDescriptorTest, NamesTheProgramEscapesTheTitleAndRunsInTheLentWindow) {
  Write("p.bmp", "BM" + std::string(18, 'p'));
  Write("a.jpg", std::string(10, 'a'));
  const std::string show = dir.File("my show");
  ASSERT_EQ(Pack({"--force", "-o", show, "--title", "Caf\u00e9 & \"Co\" <x>", "--preview",
                  dir.File("p.bmp"), dir.File("a.jpg")})
                .Status,
            0);

  const CommandResult r = Pack({"--host-descriptor", show, "-o", dir.File("d.xml")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::string xml = ReadWholeFile(dir.File("d.xml"));
  // The daemon finds a descriptor by the program's file name; markup in the title stays text.
  EXPECT_THAT(
      xml,
      HasSubstr(
          "<screensaver name=\"my show\" _label=\"Caf\u00e9 &amp; &quot;Co&quot; &lt;x&gt;\">"));
  EXPECT_THAT(xml, HasSubstr("<command arg=\"-root\"/>"));
  // One line of the programs list: the label cannot hold a quote, the path holds a space.
  EXPECT_EQ(r.Out, "  \"Caf\u00e9 & 'Co' <x>\"  '" + show + "' -root \\n\\\n");
}

TEST_F(HostDescriptorTest, AFileWithoutAShowWritesNothing) {
  Write("plain", "no show here");
  const CommandResult r = Pack({"--host-descriptor", dir.File("plain"), "-o", dir.File("d.xml")});
  EXPECT_EQ(r.Status, 1);
  EXPECT_THAT(r.Err, HasSubstr("plain"));
  EXPECT_EQ(r.Out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("d.xml")));
}

}  // namespace
