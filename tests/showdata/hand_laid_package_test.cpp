// A package laid out byte by byte from the format, without the package writer or the layout
// structs, so that a mistake the writer and the reader share (an offset, a field's order, a
// width) shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "os/file.h"
#include "pack/package_writer.h"
#include "showdata/extract_entry.h"
#include "showdata/show_reader.h"
#include "support/scratch_folder.h"

namespace {

// Little-endian integers, spelled out.
std::string U32(std::uint32_t v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
std::string U16(std::uint16_t v) {
  return {char(v & 0xFF), char(v >> 8)};
}
std::string Zeros(std::size_t n) {
  return std::string(n, '\0');
}
// An entry: offset, size, a five-byte extension, three reserved bytes.
std::string Entry(std::uint32_t offset, std::uint32_t size, const std::string& ext5) {
  return U32(offset) + U32(size) + ext5 + Zeros(3);
}

const std::string kProgram = "#!program bytes\n";
const std::string kPreview = "PREVIEW";        // 7 bytes
const std::string kPicture1 = "picture-one";   // 11 bytes
const std::string kPicture2 = "PICTURE-TWO!";  // 12 bytes
const std::string kBackground = "bgbg";
const std::string kMelody = "tune";

// The package of a show with a preview, two pictures, a background, one melody and three texts.
// Sizes: preview 7; images 2×16 + 11 + 12 = 55; background 4; music 16 + 4 = 20;
// texts 2+4 (title) + 2+5 (about) + 9×2 + 2+3 (effect) = 36; trailer 104; marker 10.
std::string HandLaidPackage() {
  std::string p;
  p += kPreview;                                         // P + 0
  p += Entry(7 + 32, 11, std::string(".jpg\0", 5));      // P + 7: image table
  p += Entry(7 + 32 + 11, 12, std::string(".jpeg", 5));  //   offsets count from P
  p += kPicture1 + kPicture2;                            // P + 39
  p += kBackground;                                      // P + 62
  p += Entry(16, 4, std::string(".mid\0", 5));           // M = P + 66; from M
  p += kMelody;
  p += U16(4) + "Show" + U16(5) + "About";  // P + 86: texts
  for (int i = 2; i < 11; ++i) p += U16(0);
  p += U16(3) + std::string("\x01\x02\x66", 3);
  const std::uint32_t packageSize = 7 + 55 + 4 + 20 + 36 + 104 + 10;
  p += U32(packageSize) + U32(0) + U32(2) + U32(1);  // size, file size slot, counts
  p += U32(9) + U32(1) + U32(55) + U32(4) + U32(7) + U32(20) + U32(36);  // seconds .. texts
  p += U32(0x00332211) + U32(0x00665544) + U32(3) + U32(2);  // colours, gradient, stretch
  p += std::string("\x01\x00\x01\x01", 4);                   // loop, mute, shuffle, desktop
  p += U32(6) + std::string(".gif\0", 5) + Zeros(31);        // speed, background ext
  p += "MOSAICDATA";
  return p;
}

TEST(HandLaidPackage, ReadsEveryFieldAndStoredFileFromItsPlace) {
  ScratchFolder folder;
  const std::string package = HandLaidPackage();
  ASSERT_EQ(package.size(), 236u);  // the sum in the comment above, so the layout is complete
  const std::string path = folder.File("show");
  WriteWholeFile(path, kProgram + package);

  ShowPackage show;
  ReadPackage(File::OpenRead(path), false, show, {});
  const PackageTrailer& t = show.Trailer;
  EXPECT_EQ(show.FileSize, std::int64_t(kProgram.size() + package.size()));
  EXPECT_EQ(t.FileSizeSlot, std::int32_t(kProgram.size() + package.size()));
  EXPECT_EQ(PackageStart(show), std::int64_t(kProgram.size()));
  EXPECT_EQ(t.ImageCount, 2);
  EXPECT_EQ(t.MelodyCount, 1);
  EXPECT_EQ(t.Seconds, 9);
  EXPECT_EQ(t.DisplayOrder, 1);
  EXPECT_EQ(t.BackColor1, 0x00332211);
  EXPECT_EQ(t.BackColor2, 0x00665544);
  EXPECT_EQ(t.GradientStyle, 3);
  EXPECT_EQ(t.Stretch, 2);
  EXPECT_EQ(t.Loop, 1);
  EXPECT_EQ(t.Mute, 0);
  EXPECT_EQ(t.ShuffleMelody, 1);
  EXPECT_EQ(t.DesktopStart, 1);
  EXPECT_EQ(t.EffectSpeed, 6);
  EXPECT_EQ(ExtensionText(t.BackgroundExt), ".gif");
  EXPECT_EQ(show.Texts.ShowTitle(), "Show");
  EXPECT_EQ(show.Texts.AboutText(), "About");
  EXPECT_EQ(show.Texts.WebsiteLink(), "");
  EXPECT_EQ(show.Texts.Effect(), std::string("\x01\x02\x66", 3));

  ASSERT_EQ(show.Images.size(), 2u);
  ASSERT_EQ(show.Melodies.size(), 1u);
  EXPECT_EQ(ExtensionText(show.Images[0].Extension), ".jpg");
  EXPECT_EQ(ExtensionText(show.Images[1].Extension), ".jpeg");  // all five bytes, no NUL
  EXPECT_EQ(ExtensionText(show.Melodies[0].Extension), ".mid");
  const auto extracted = [&](std::int64_t offset, std::int64_t size) {
    ExtractEntry(path, folder.File("copy"), offset, size);
    return ReadWholeFile(folder.File("copy"));
  };
  EXPECT_EQ(extracted(ImageFileOffset(show, show.Images[0]), show.Images[0].Size), kPicture1);
  EXPECT_EQ(extracted(ImageFileOffset(show, show.Images[1]), show.Images[1].Size), kPicture2);
  EXPECT_EQ(extracted(MelodyFileOffset(show, show.Melodies[0]), show.Melodies[0].Size), kMelody);
  EXPECT_EQ(extracted(BackgroundFileOffset(show), t.BackgroundSize), kBackground);
  EXPECT_EQ(extracted(PreviewFileOffset(show), t.PreviewSize), kPreview);
}

// The writer, given the same show, lays out the very same bytes.
TEST(HandLaidPackage, WriterProducesTheSameBytes) {
  ShowSource source;
  source.Texts.ShowTitle() = "Show";
  source.Texts.AboutText() = "About";
  source.Texts.Effect() = std::string("\x01\x02\x66", 3);
  source.Defaults.Seconds = 9;
  source.Defaults.DisplayOrder = 1;
  source.Defaults.BackColor1 = 0x00332211;
  source.Defaults.BackColor2 = 0x00665544;
  source.Defaults.GradientStyle = 3;
  source.Defaults.Stretch = 2;
  source.Defaults.Loop = 1;
  source.Defaults.ShuffleMelody = 1;
  source.Defaults.DesktopStart = 1;
  source.Defaults.EffectSpeed = 6;
  source.Preview = PackagePayload::FromBytes(kPreview, ".bmp");
  source.Images = {PackagePayload::FromBytes(kPicture1, ".jpg"),
                   PackagePayload::FromBytes(kPicture2, ".jpeg")};
  source.Background = PackagePayload::FromBytes(kBackground, ".gif");
  source.Melodies = {PackagePayload::FromBytes(kMelody, ".mid")};
  EXPECT_EQ(BuildPackage(source), HandLaidPackage());
}

}  // namespace
