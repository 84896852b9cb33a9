// slidesaver-pack --list and --adopt: the listing of a show through the program's reader, and
// moving a show onto another program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pack/command_runner.h"

namespace {

using ::testing::HasSubstr;

// A listing without the lines that say where the package lies in its file.
std::string WithoutPositions(std::string listing) {
  // Only the first line holding each field is dropped, newline included. If that line is the last
  // and has no newline, npos + 1 wraps to zero, so the count becomes huge, and erase clips it to
  // the string's end.
  for (const char* field : {"FileSizeSlot: ", "PackageStart: "}) {
    const auto at = listing.find(field);
    if (at != std::string::npos) listing.erase(at, listing.find('\n', at) + 1 - at);
  }
  return listing;
}

using ListAdoptTest = PackFolderTest;

TEST_F(ListAdoptTest, ListingShowsTrailerTextsAndTables) {
  // Small enough to work every number out by hand: a 100-byte base, a 20-byte preview, one
  // 10-byte picture, one 5-byte melody; texts 12 x 2 + 8 (title) + 4 (effects) bytes.
  Write("base", std::string(100, 'x'));
  // "BM" plus 18 bytes makes the 20-byte preview that PreviewSize reports below.
  Write("p.bmp", "BM" + std::string(18, 'p'));
  Write("a.jpg", std::string(10, 'a'));
  Write("m.wav", std::string(5, 'm'));
  // --force: ten bytes of 'a' are no picture the saver can show.
  ASSERT_EQ(Pack({"--force", "-o", dir.File("show"), "--base", dir.File("base"), "--title",
                  "Caf\u00e9 \"q\"", "--effects", "1-3,65", "--preview", dir.File("p.bmp"),
                  "--melody", dir.File("m.wav"), dir.File("a.jpg")})
                .Status,
            0);

  // --raw prints every trailer field and both tables, so each number of the packed show can be
  // checked.
  const CommandResult r = Pack({"--list", dir.File("show"), "--raw"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  // The figures add up as follows. FileSizeSlot 317 is the 100-byte base plus the 217-byte
  // package. ImagesSize 26 and MusicSize 21 are the 10- and 5-byte files plus 16 bytes each.
  // Adding 26 + 20 + 21 + 36 gives 103, which leaves 114 package bytes. The title's é counts as
  // the single byte \xE9, so the title is 8 bytes, and 1-3,65 becomes the four effect bytes 1, 2,
  // 3 and 'A'.
  EXPECT_EQ(r.Out,
            "PackageSize: 217\n"
            "FileSizeSlot: 317\n"
            "PackageStart: 100\n"
            "ImageCount: 1\n"
            "MelodyCount: 1\n"
            "Seconds: 10\n"
            "DisplayOrder: 0\n"
            "ImagesSize: 26\n"
            "BackgroundSize: 0\n"
            "PreviewSize: 20\n"
            "MusicSize: 21\n"
            "TextsSize: 36\n"
            "BackColor1: 0x00000000 (RRGGBB 000000)\n"
            "BackColor2: 0x005F3A1E (RRGGBB 1E3A5F)\n"
            "GradientStyle: 1\n"
            "Stretch: 2\n"
            "Loop: 1\n"
            "Mute: 0\n"
            "ShuffleMelody: 0\n"
            "DesktopStart: 0\n"
            "EffectSpeed: 5\n"
            "BackgroundExt: \"\"\n"
            "ShowTitle: \"Caf\\xE9 \\\"q\\\"\"\n"
            "AboutText: \"\"\n"
            "WebsiteLink: \"\"\n"
            "Reserved4: \"\"\n"
            "Reserved5: \"\"\n"
            "Reserved6: \"\"\n"
            "Reserved7: \"\"\n"
            "Reserved8: \"\"\n"
            "Reserved9: \"\"\n"
            "HelpKeyLink: \"\"\n"
            "ExitLink: \"\"\n"
            "Effect: \"\\x01\\x02\\x03A\"\n"
            "Effects: 1-3,65\n"
            "images:\n"
            "  0 offset 36 size 10 extension \".jpg\"\n"
            "melodies:\n"
            "  0 offset 16 size 5 extension \".wav\"\n");
}

TEST_F(ListAdoptTest, ListingAFileWithoutAReadableShowGivesTheReadersError) {
  const std::string plain = Write("plain", "just a program, no show behind it");
  Write("a.jpg", std::string(10, 'a'));
  ASSERT_EQ(Pack({"--force", "-o", dir.File("damaged"), "--base", plain, dir.File("a.jpg")}).Status,
            0);
  // A trailer claiming a package larger than the whole file.
  std::string damaged = ReadWholeFile(dir.File("damaged"));
  // The four bytes 114 from the end are where the reader takes the package size from. One more
  // than the whole file makes that claim impossible.
  const std::int32_t tooLarge = static_cast<std::int32_t>(damaged.size()) + 1;
  std::memcpy(damaged.data() + damaged.size() - 114, &tooLarge, sizeof tooLarge);
  Write("damaged", damaged);

  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {plain, "the program file carries no show"},
      {dir.File("damaged"), "the package is larger than the program file"},
      {dir.File("missing"), "cannot open"},
  };
  // Each bad input must fail with status 1 and print nothing on stdout. Stderr must name the path
  // and then give the reader's own error.
  for (const auto& c : cases) {
    const CommandResult r = Pack({"--list", c.path});
    EXPECT_EQ(r.Status, 1) << c.path;
    EXPECT_EQ(r.Out, "");
    EXPECT_THAT(r.Err, ::testing::StartsWith("slidesaver-pack: " + c.path + ": " + c.error));
  }
}

TEST_F(ListAdoptTest, AdoptMovesThePackageOntoTheBaseUnchanged) {
  const std::string base1 = Write("base1", PatternBytes(500, 1));
  const std::string base2 = Write("base2", PatternBytes(800, 2));
  Write("a.jpg", PatternBytes(300, 3));
  Write("m.wav", PatternBytes(100, 4));
  ASSERT_EQ(Pack({"--force", "-o", dir.File("show1"), "--base", base1, "--title", "Adopted",
                  "--melody", dir.File("m.wav"), dir.File("a.jpg")})
                .Status,
            0);

  const CommandResult r =
      Pack({"--adopt", dir.File("show1"), "-o", dir.File("show2"), "--base", base2});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::string show1 = ReadWholeFile(dir.File("show1"));
  // The new file is base2 followed by show1 with its 500-byte base cut off. The package is carried
  // over byte for byte.
  EXPECT_EQ(ReadWholeFile(dir.File("show2")), PatternBytes(800, 2) + show1.substr(500));
  EXPECT_EQ(
      std::filesystem::status(dir.File("show2")).permissions() & std::filesystem::perms::owner_exec,
      std::filesystem::perms::owner_exec);

  // Both list the same show; only the positions of the package in the file differ.
  const CommandResult list1 = Pack({"--list", dir.File("show1"), "--raw"});
  const CommandResult list2 = Pack({"--list", dir.File("show2"), "--raw"});
  ASSERT_EQ(list2.Status, 0);
  // Only the start moves: from 500 to the new base's 800 bytes.
  EXPECT_THAT(list2.Out, HasSubstr("PackageStart: 800\n"));
  // Once the two position lines are removed, every other field and table entry must match.
  EXPECT_EQ(WithoutPositions(list2.Out), WithoutPositions(list1.Out));

  // Adopting onto a base that carries a show replaces that show.
  ASSERT_EQ(
      Pack({"--adopt", dir.File("show1"), "-o", dir.File("show3"), "--base", dir.File("show2")})
          .Status,
      0);
  // show2 is base2 plus the same package, so replacing its show gives back the very same bytes.
  EXPECT_EQ(ReadWholeFile(dir.File("show3")), ReadWholeFile(dir.File("show2")));

  // A file without a show is refused and nothing is written.
  const CommandResult refused = Pack({"--adopt", base1, "-o", dir.File("show4"), "--base", base2});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Err, "slidesaver-pack: " + base1 + ": the program file carries no show\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("show4")));
}

// 3 << 30 is 3221225472 bytes, past what a signed 32-bit number can hold. So the reader must work
// with 64-bit positions to find the package.
TEST_F(ListAdoptTest, AShowBehindA3GiBHoleIsListedAndAdoptedFromItsRealPosition) {
  constexpr std::int64_t FileSize = std::int64_t{3} << 30;
  const std::string package = BuildPackage(SampleShow());
  // start is chosen so that the package, written there, ends exactly at 3 GiB. That is why
  // FileSizeSlot must then equal FileSize.
  const std::int64_t start = FileSize - static_cast<std::int64_t>(package.size());
  WriteSparseShowFile(dir.File("huge"), start, package);
  const std::string base = Write("base", PatternBytes(700, 5));

  const CommandResult listed = Pack({"--list", dir.File("huge"), "--raw"});
  ASSERT_EQ(listed.Status, 0) << listed.Err;
  EXPECT_THAT(listed.Out, HasSubstr("FileSizeSlot: " + std::to_string(FileSize) + "\n"));
  EXPECT_THAT(listed.Out, HasSubstr("PackageStart: " + std::to_string(start) + "\n"));
  EXPECT_THAT(listed.Out, HasSubstr("ShowTitle: \"Sample \\xE9t\\xE9 show\"\n"));

  const CommandResult r =
      Pack({"--adopt", dir.File("huge"), "-o", dir.File("moved"), "--base", base});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The adopted file holds the 700-byte base and then the package read from far beyond 2 GiB.
  EXPECT_EQ(ReadWholeFile(dir.File("moved")), PatternBytes(700, 5) + package);
  const CommandResult moved = Pack({"--list", dir.File("moved"), "--raw"});
  EXPECT_THAT(moved.Out, HasSubstr("PackageStart: 700\n"));
  EXPECT_EQ(WithoutPositions(moved.Out), WithoutPositions(listed.Out));
}

}  // namespace
