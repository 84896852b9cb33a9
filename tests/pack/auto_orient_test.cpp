// slidesaver-pack --auto-orient: a JPEG with each of the eight EXIF orientations comes out
// upright, compared pixel by pixel with the tag applied by hand; losslessly (the markers kept,
// the tag reset) where the size is a whole number of blocks, encoded again elsewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "codec/picture_loader.h"
#include "pack/command_runner.h"
#include "showdata/extract_entry.h"
#include "support/jpeg_writer.h"

namespace {

// The four quadrants' colours: top-left, top-right, bottom-left, bottom-right. Any turn or
// mirror of the picture puts a different colour in some corner.
constexpr QRgb kQuadrants[4] = {qRgb(230, 20, 20), qRgb(20, 200, 40), qRgb(30, 40, 220),
                                qRgb(250, 250, 250)};

// The EXIF block of a camera, cut to its one tag: orientation, in either byte order.
std::string ExifBlock(int orientation, bool bigEndian) {
  auto u16 = [&](unsigned v) {
    return bigEndian ? std::string{char(v >> 8), char(v & 0xFF)}
                     : std::string{char(v & 0xFF), char(v >> 8)};
  };
  auto u32 = [&](unsigned v) {
    return bigEndian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  return std::string("Exif\0\0", 6) + (bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(1) +
         u16(0x0112) + u16(3) + u32(1) + u16(unsigned(orientation)) + u16(0) + u32(0);
}

// A quadrant JPEG (its blocks 16 x 16) carrying `exif` as its APP1 block.
std::string QuadrantJpeg(int width, int height, const std::string& exif) {
  const std::vector<std::uint8_t> bytes =
      MakeJpeg(width, height, {.app1 = exif}, [&](int x, int y) {
        const QRgb c = kQuadrants[(x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0)];
        return std::vector<JSAMPLE>{JSAMPLE(qRed(c)), JSAMPLE(qGreen(c)), JSAMPLE(qBlue(c))};
      });
  return std::string(bytes.begin(), bytes.end());
}

// The stored pixel that the upright picture shows at (x, y), by the EXIF definition of each
// orientation, for a stored picture of w x h.
QPoint StoredPixelOf(int orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case 2:
      return {w - 1 - x, y};
    case 3:
      return {w - 1 - x, h - 1 - y};
    case 4:
      return {x, h - 1 - y};
    case 5:
      return {y, x};
    case 6:
      return {y, h - 1 - x};
    case 7:
      return {w - 1 - y, h - 1 - x};
    case 8:
      return {w - 1 - y, x};
    default:
      return {x, y};
  }
}

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The orientation value the file's tag holds, or 0 when it has none.
int TagIn(const std::string& jpeg, bool bigEndian) {
  const std::string entry = bigEndian ? std::string("\x01\x12\0\x03\0\0\0\x01", 8)
                                      : std::string("\x12\x01\x03\0\x01\0\0\0", 8);
  const auto at = jpeg.find(entry);
  if (at == std::string::npos) return 0;
  const auto a = static_cast<unsigned char>(jpeg[at + 8]),
             b = static_cast<unsigned char>(jpeg[at + 9]);
  return bigEndian ? a << 8 | b : b << 8 | a;
}

class AutoOrientTest : public ::testing::Test {
 protected:
  // Packs `jpeg` as the show's one picture and returns the bytes the show stores for it.
  std::string Packed(const std::string& jpeg, bool autoOrient) {
    WriteWholeFile(dir.File("photo.jpg"), jpeg);
    std::vector<std::string> args = {"-o", dir.File("show"), dir.File("photo.jpg")};
    if (autoOrient) args.push_back("--auto-orient");
    const CommandResult r = RunPack(dir, args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const ShowPackage show = ReadShow(dir.File("show"));
    const PackageEntry& e = show.Images.at(0);
    ExtractEntry(dir.File("show"), dir.File("packed.jpg"), ImageFileOffset(show, e), e.Size);
    return ReadWholeFile(dir.File("packed.jpg"));
  }

  ScratchFolder dir;
};

TEST_F(AutoOrientTest, EachOrientationComesOutUpright) {
  const struct {
    int width, height;
    bool lossless;  // a whole number of 16 x 16 blocks: the markers survive
  } sizes[] = {{64, 48, true}, {61, 37, false}};
  for (const auto& size : sizes) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const bool bigEndian = orientation % 2 == 0;
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                   ", orientation " + std::to_string(orientation));
      const std::string original =
          QuadrantJpeg(size.width, size.height, ExifBlock(orientation, bigEndian));
      const std::string packed = Packed(original, true);
      if (orientation == 1) {
        EXPECT_EQ(packed, original) << "an upright picture is packed as it is";
        continue;
      }
      // A transpose moves no block across an edge, so it is lossless at any size.
      const bool lossless = size.lossless || orientation == 5;
      EXPECT_EQ(TagIn(packed, bigEndian), lossless ? 1 : 0);

      WriteWholeFile(dir.File("original.jpg"), original);
      const QImage stored = LoadPicture(dir.File("original.jpg")).Image;
      const QImage upright = LoadPicture(dir.File("packed.jpg")).Image;
      const bool turned = orientation >= 5;
      ASSERT_EQ(upright.width(), turned ? size.height : size.width);
      ASSERT_EQ(upright.height(), turned ? size.width : size.height);
      int worst = 0;
      for (int y = 0; y < upright.height(); ++y) {
        for (int x = 0; x < upright.width(); ++x) {
          const QPoint s = StoredPixelOf(orientation, x, y, size.width, size.height);
          // Encoded again, the colours bleed a few pixels across the quadrants' borders.
          const bool nearBorder =
              std::abs(s.x() - size.width / 2) < 4 || std::abs(s.y() - size.height / 2) < 4;
          if (lossless || !nearBorder)
            worst = std::max(worst, Distance(upright.pixel(x, y), stored.pixel(s)));
        }
      }
      // The same blocks moved: the decoder's rounding alone; encoded again: a little more.
      EXPECT_LE(worst, lossless ? 8 : 24);
    }
  }
}

TEST_F(AutoOrientTest, WithoutTheOptionOrWithoutATagThePictureIsPackedAsItIs) {
  const std::string sideways = QuadrantJpeg(64, 48, ExifBlock(6, false));
  EXPECT_EQ(Packed(sideways, false), sideways);
  const std::string plain = QuadrantJpeg(64, 48, "");
  EXPECT_EQ(Packed(plain, true), plain);
  // An EXIF block cut short, or a value no orientation has, leaves the picture alone.
  std::string cut = ExifBlock(6, false);
  cut.resize(cut.size() - 10);
  const std::string damaged = QuadrantJpeg(64, 48, cut);
  EXPECT_EQ(Packed(damaged, true), damaged);
  const std::string strange = QuadrantJpeg(64, 48, ExifBlock(9, false));
  EXPECT_EQ(Packed(strange, true), strange);
}

TEST_F(AutoOrientTest, APictureThatCannotBeTurnedIsPackedAsItIsWithAWarning) {
  // A CMYK file of a size that needs decoding: libjpeg-turbo decodes CMYK to no RGB.
  const std::vector<std::uint8_t> bytes =
      MakeJpeg(61, 37, {.input = JCS_CMYK, .app1 = ExifBlock(6, false)}, [](int, int) {
        return std::vector<JSAMPLE>{0, 255, 255, 0};
      });
  const std::string cmyk(bytes.begin(), bytes.end());
  WriteWholeFile(dir.File("photo.jpg"), cmyk);
  const CommandResult r =
      RunPack(dir, {"-o", dir.File("show"), "--auto-orient", dir.File("photo.jpg")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_THAT(r.Err, ::testing::StartsWith("slidesaver-pack: warning: " + dir.File("photo.jpg") +
                                           ": cannot turn the picture upright"));
  EXPECT_THAT(r.Err, ::testing::EndsWith("; packed as it is\n"));
  const ShowPackage show = ReadShow(dir.File("show"));
  EXPECT_EQ(show.Images.at(0).Size, std::int32_t(cmyk.size()));
}

}  // namespace
