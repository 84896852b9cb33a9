/*
 * Exercises ExtractEntry, which copies a byte range of one file into a destination file, along
 * with the temp-name and preview helpers that sit beside it. The source holds a pattern one and a
 * half buffers plus 17 bytes long, so ranges can start, end or straddle the copy buffer's
 * boundary. Further tests cover truncation of a longer existing destination and ranges outside the
 * source. They also replace the destination with a symbolic link, a FIFO or a hard link, each of
 * which must raise FileError and leave the linked file as it was.
 */
#include "showdata/extract_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "os/file.h"
#include "support/show_fixture.h"

namespace {

class ExtractEntryTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string source = folder.File("source");
  std::string destination = folder.File("SSIMG.jpg");
  // Three halves of a buffer plus 17 bytes: a whole-file copy needs two reads, and the last read
  // ends off any buffer boundary.
  std::string content = PatternBytes(3 * ExtractBufferSize / 2 + 17, 9);

  void SetUp() override { WriteWholeFile(source, content); }
};

TEST_F(ExtractEntryTest, CopiesExactRangesAcrossBufferBoundaries) {
  struct Range {
    std::int64_t Offset, Size;
  };
  const Range ranges[] = {
      {0, static_cast<std::int64_t>(content.size())},           // the whole file, two buffers
      {5, static_cast<std::int64_t>(ExtractBufferSize)},        // exactly one buffer
      {100, static_cast<std::int64_t>(ExtractBufferSize) + 1},  // one byte into the second
      {static_cast<std::int64_t>(content.size()) - 1, 1},       // the last byte
      {42, 0},                                                  // nothing: an empty file
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.Offset) + "+" + std::to_string(r.Size));
    // The same destination is reused in every round, so each copy must replace the previous
    // round's content completely.
    ExtractEntry(source, destination, r.Offset, r.Size);
    EXPECT_EQ(ReadWholeFile(destination),
              content.substr(static_cast<std::size_t>(r.Offset), static_cast<std::size_t>(r.Size)));
  }
}

TEST_F(ExtractEntryTest, EmptiesAnExistingLongerDestination) {
  // An existing destination of 5000 bytes must end up holding only the 20 copied bytes.
  WriteWholeFile(destination, std::string(5000, 'x'));
  ExtractEntry(source, destination, 10, 20);
  EXPECT_EQ(ReadWholeFile(destination), content.substr(10, 20));
}

TEST_F(ExtractEntryTest, RangesOutsideTheFileAreErrorsNotReadsPastTheEnd) {
  const auto size = static_cast<std::int64_t>(content.size());
  // A negative offset or length, a start at or past the end, a range ending one byte past the end,
  // and a sum that overflows 64 bits all throw instead of reading.
  const std::pair<std::int64_t, std::int64_t> bad[] = {
      {-1, 10}, {0, -1}, {size, 1}, {size - 5, 6}, {size + 100, 0}, {INT64_MAX, INT64_MAX}};
  for (const auto& [offset, length] : bad) {
    SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(length));
    EXPECT_THROW(ExtractEntry(source, destination, offset, length), FileError);
  }
}

TEST_F(ExtractEntryTest, NeverWritesThroughALinkPlantedAtTheDestination) {
  const std::string victim = folder.File("victim");
  WriteWholeFile(victim, "keep me");
  // The destination name is a symbolic link to another file before the call.
  ASSERT_EQ(symlink(victim.c_str(), destination.c_str()), 0);
  EXPECT_THROW(ExtractEntry(source, destination, 0, 10), FileError);
  EXPECT_EQ(ReadWholeFile(victim), "keep me");
}

// A FIFO or a second name of a user's file planted at the destination: refused without
// blocking, and the user's file keeps its content.
TEST_F(ExtractEntryTest, RefusesAFifoOrAHardLinkPlantedAtTheDestination) {
  // Opening a FIFO for writing could block, so the expected throw also shows that the call
  // returns.
  ASSERT_EQ(mkfifo(destination.c_str(), 0600), 0);
  EXPECT_THROW(ExtractEntry(source, destination, 0, 10), FileError);
  std::filesystem::remove(destination);
  const std::string victim = folder.File("victim");
  WriteWholeFile(victim, "keep");
  // A second name for the victim file; writing through it would change the victim's content.
  std::filesystem::create_hard_link(victim, destination);
  EXPECT_THROW(ExtractEntry(source, destination, 0, 10), FileError);
  EXPECT_EQ(ReadWholeFile(victim), "keep");
}

TEST(TempFileNameTest, JoinsFolderPrefixAndExtensionAndRefusesSeparators) {
  // The folder, prefix and extension are joined as given, and an extension that carries a path
  // separator is refused.
  EXPECT_EQ(TempFileName("/run/x/", ImagePrefix, ".jpg"), "/run/x/SSIMG.jpg");
  EXPECT_EQ(TempFileName("/run/x/", MelodyPrefix, ".MPEG"), "/run/x/SSSND.MPEG");
  EXPECT_EQ(TempFileName("/run/x/", BackgroundPrefix, ""), "/run/x/SSBG");
  EXPECT_THROW(TempFileName("/run/x/", ImagePrefix, "/../a"), FileError);
}

// The stored preview is written as SSIMG.BMP in the given folder and its path is returned. A
// package without a preview, or a file without a package, returns an empty string and writes no
// file.
TEST(ExtractPreviewTest, CopiesThePreviewOrNothing) {
  ScratchFolder folder;
  const std::string program = folder.File("show");
  ShowSource show = SampleShow();
  WriteShowFile(program, BuildPackage(show));
  const std::string preview = ExtractPreview(program, folder.Path());
  EXPECT_EQ(preview, folder.File("SSIMG.BMP"));
  EXPECT_EQ(ReadWholeFile(preview), show.Preview->Bytes);
  std::filesystem::remove(preview);

  show.Preview.reset();
  WriteShowFile(program, BuildPackage(show));
  EXPECT_EQ(ExtractPreview(program, folder.Path()), "");
  WriteWholeFile(program, StandInProgram);
  EXPECT_EQ(ExtractPreview(program, folder.Path()), "");
  EXPECT_FALSE(std::filesystem::exists(folder.File("SSIMG.BMP")));
}

}  // namespace
