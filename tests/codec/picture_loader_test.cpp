/*
 * Tests LoadPicture by building small pictures in memory, writing each to a scratch file whose
 * extension selects the decoder, and checking the returned Picture or the PictureError thrown. The
 * pictures come from the JPEG writer helper, giflib, Qt's image writers and hand edits of header
 * bytes. Most share one four-quadrant colour pattern, defined by Quadrant and kQuadrants for both
 * the generators and ExpectQuadrants. The checks cover the size, ARGB32 pixels matching the
 * pattern within a per-format tolerance, HasTransparency and Warnings. Every file, giflib's output
 * included, goes through the same folder, so each write replaces any earlier file of that name.
 */
#include "codec/picture_loader.h"

#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;

// Fixtures live in one scratch folder for the whole program.
std::string TestPath(const std::string& name) {
  // Created on the first call and kept until the program ends. Every test writes into this one
  // folder, so names are reused across tests.
  static const ScratchFolder folder;
  return folder.File(name);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // A new file each time: emptying and rewriting one makes the file system flush it to disk.
  fs::remove(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // An ASSERT in a void helper only returns from the helper. The calling test goes on and loads
  // whatever was written.
  ASSERT_TRUE(out.good()) << path;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes under the name and loads them.
Picture Load(const std::string& name, const Bytes& bytes) {
  const std::string path = TestPath(name);
  WriteFile(path, bytes);
  return LoadPicture(path);
}

// The colour of each quadrant of a quadrant picture: top-left, top-right, bottom-left,
// bottom-right.
constexpr QRgb kQuadrants[4] = {qRgb(230, 20, 20), qRgb(20, 200, 40), qRgb(30, 40, 220),
                                qRgb(250, 250, 250)};

// Bit 0 is set for the right half and bit 1 for the bottom half, giving 0–3 in kQuadrants order.
// With width 64 and height 48, (32, 24) is already quadrant 3. With an odd width such as 7, the
// middle column 3 counts as right.
int Quadrant(int x, int y, int width, int height) {
  return (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
}

// JPEG ----------------------------------------------------------------------------------------

Bytes QuadrantJpeg(int width, int height, const JpegSpec& spec = {}) {
  // One RGB sample triple per pixel, taken from the quadrant colours, passed through the writer
  // with the given JpegSpec.
  return MakeJpeg(width, height, spec, [&](int x, int y) {
    const QRgb c = kQuadrants[Quadrant(x, y, width, height)];
    return std::vector<JSAMPLE>{JSAMPLE(qRed(c)), JSAMPLE(qGreen(c)), JSAMPLE(qBlue(c))};
  });
}

// The offset of the first byte after the marker FF code, or 0.
std::size_t FindMarker(const Bytes& bytes, std::uint8_t code) {
  // Finds the first FF byte followed by the code. A hit returns at least 2, which leaves 0 free to
  // mean not found.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i + 2;
  }
  return 0;
}

// Rewrites the frame size of a baseline JPEG.
Bytes WithJpegSize(Bytes bytes, int width, int height) {
  // After the marker come a two-byte length and a one-byte precision, then height and width, each
  // big-endian, at offsets 3–4 and 5–6. Only the baseline frame marker is searched for, so this is
  // used only on baseline files.
  const std::size_t sof = FindMarker(bytes, 0xC0);
  EXPECT_NE(sof, 0u);
  bytes[sof + 3] = std::uint8_t(height >> 8);
  bytes[sof + 4] = std::uint8_t(height);
  bytes[sof + 5] = std::uint8_t(width >> 8);
  bytes[sof + 6] = std::uint8_t(width);
  return bytes;
}

// GIF -----------------------------------------------------------------------------------------

struct GifImage {
  // One image of a GIF to write: its place on the logical screen, whether it is stored interlaced,
  // an optional local table and transparent index, and the colour index of every pixel.
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<GifColorType> localMap;  // empty: none
  // Any value other than NO_TRANSPARENT_COLOR makes MakeGif write a graphics control extension
  // naming this index ahead of the image.
  int transparent = NO_TRANSPARENT_COLOR;
  std::function<int(int, int)> index;  // the colour index of the image's pixel (x, y)
};

// Drops alpha, which a GIF colour table cannot hold.
GifColorType GifColor(QRgb c) {
  return {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
}

// A GIF89a with the given logical screen, global colour table (size a power of two; empty:
// none) and images.
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifColorType>& globalMap,
              const std::vector<GifImage>& images) {
  // giflib writes to a file name here, so each GIF goes to one fixed scratch name and is read back
  // at once; the next call overwrites it. Failures are EXPECTs, so a broken write still returns
  // the bytes that reached the file, or nothing if the file could not be opened.
  const std::string path = TestPath("written.gif");
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (gif == nullptr) return {};
  // true selects GIF89a, the version that carries the graphics control extension.
  EGifSetGifVersion(gif, true);
  auto makeMap = [](const std::vector<GifColorType>& colors) -> ColorMapObject* {
    return colors.empty() ? nullptr : GifMakeMapObject(int(colors.size()), colors.data());
  };
  ColorMapObject* global = makeMap(globalMap);
  EXPECT_EQ(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global), GIF_OK);
  GifFreeMapObject(global);
  for (const GifImage& image : images) {
    if (image.transparent != NO_TRANSPARENT_COLOR) {
      GraphicsControlBlock control{};
      control.TransparentColor = image.transparent;
      GifByteType block[4];
      const std::size_t length = EGifGCBToExtension(&control, block);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block), GIF_OK);
    }
    ColorMapObject* local = makeMap(image.localMap);
    EXPECT_EQ(EGifPutImageDesc(gif, image.left, image.top, image.width, image.height,
                               image.interlace, local),
              GIF_OK);
    GifFreeMapObject(local);
    // EGifPutLine takes rows in file order, so an interlaced image's rows are queued in the four
    // GIF passes: every eighth row from 0, every eighth from 4, every fourth from 2, then every
    // second from 1. With height 5 that gives 0, 4, 2, 1, 3.
    std::vector<int> order;
    if (image.interlace) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = start; y < image.height; y += step) order.push_back(y);
      }
    } else {
      for (int y = 0; y < image.height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(std::size_t(image.width));
    for (const int y : order) {
      for (int x = 0; x < image.width; ++x) line[std::size_t(x)] = GifPixelType(image.index(x, y));
      EXPECT_EQ(EGifPutLine(gif, line.data(), image.width), GIF_OK);
    }
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return ReadFile(path);
}

// Entry i holds quadrant i's colour, so a pixel's index equals its Quadrant number.
std::vector<GifColorType> QuadrantMap() {
  return {GifColor(kQuadrants[0]), GifColor(kQuadrants[1]), GifColor(kQuadrants[2]),
          GifColor(kQuadrants[3])};
}

// An image at the origin whose indexes follow the quadrants; the lambda captures the size by
// value.
GifImage QuadrantImage(int width, int height) {
  GifImage image;
  image.width = width;
  image.height = height;
  image.index = [=](int x, int y) { return Quadrant(x, y, width, height); };
  return image;
}

// Keeps 2^bits entries of the global colour table (0: drops the table), leaving the rest of
// the file as it is: its indexes may then reach beyond the table.
Bytes WithGlobalTableBits(Bytes gif, int bits) {
  // Byte 10 is the screen's packed field. Bit 7 flags a global table, the low three bits n give
  // 2^(n+1) entries, and the three-byte entries start at byte 13. For the four-entry QuadrantMap
  // and bits = 1, the low bits become 0 and bytes 19 to 25 are erased. The image still uses
  // indexes 2 and 3. With bits = 0, only the colour resolution bits 0x70 remain.
  const std::uint8_t packed = gif[10];
  EXPECT_TRUE(packed & 0x80);
  const std::size_t entries = std::size_t(2) << (packed & 7);
  const std::size_t kept = bits == 0 ? 0 : std::size_t(1) << bits;
  gif[10] = bits == 0 ? std::uint8_t(packed & 0x70) : std::uint8_t((packed & 0xF8) | (bits - 1));
  gif.erase(gif.begin() + 13 + std::ptrdiff_t(kept * 3),
            gif.begin() + 13 + std::ptrdiff_t(entries * 3));
  return gif;
}

// Qt-written files -----------------------------------------------------------------------------

QImage QuadrantImageQt(int width, int height, QImage::Format format) {
  // Pixels are set to the opaque quadrant colours, so even an ARGB32 image has no transparency
  // until the caller changes pixels.
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, kQuadrants[Quadrant(x, y, width, height)]);
  }
  return image;
}

// quality: the writer's default when -1; for WebP, 100 is lossless.
Bytes Encode(const QImage& image, const char* format, int quality = -1) {
  // Saves through a QBuffer into memory with Qt's writer for the named format. A failed save is
  // reported but still returns the bytes written.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
  return Bytes(data.begin(), data.end());
}

// One icon file holding the images of several single-image icon files, in the given order.
Bytes CombineIcons(const std::vector<Bytes>& icons) {
  // Builds a 6-byte header holding the image count, then one copied 16-byte directory entry per
  // input, then the inputs' image data in the same order. Each entry keeps its size (bytes 8–11),
  // and its offset (bytes 12–15, little-endian) becomes 6 + 16·count + data so far. For two
  // inputs, the first image starts at 38 and the second at 38 plus the first's size. The count is
  // stored in one byte.
  const std::size_t count = icons.size();
  Bytes out = {0, 0, 1, 0, std::uint8_t(count), 0};
  Bytes data;
  for (const Bytes& icon : icons) {
    EXPECT_EQ(icon[4], 1);  // one image each
    Bytes entry(icon.begin() + 6, icon.begin() + 22);
    const std::uint32_t size =
        entry[8] | entry[9] << 8 | entry[10] << 16 | std::uint32_t(entry[11]) << 24;
    const std::uint32_t offset =
        entry[12] | entry[13] << 8 | entry[14] << 16 | std::uint32_t(entry[15]) << 24;
    const std::uint32_t newOffset = std::uint32_t(6 + 16 * count + data.size());
    for (int i = 0; i < 4; ++i) entry[std::size_t(12 + i)] = std::uint8_t(newOffset >> (8 * i));
    out.insert(out.end(), entry.begin(), entry.end());
    data.insert(data.end(), icon.begin() + offset, icon.begin() + offset + size);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void SetLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Writes value into four bytes from at, low byte first.
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

void SetBe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Writes value into four bytes from at, high byte first, the order PNG uses for its sizes and
  // CRCs.
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

// The CRC of a PNG chunk (type and data).
std::uint32_t Crc32(const Bytes& bytes) {
  // Bitwise CRC-32, least significant bit first. 0u - (crc & 1u) is all ones when the low bit is
  // set and zero otherwise, so the polynomial is xored in only for a set bit. Callers pass the
  // chunk type and data, without the length.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Checks ----------------------------------------------------------------------------------------

int Distance(QRgb a, QRgb b) {
  // The largest difference over the four channels, alpha included. So 0 means the pixels are
  // equal, and a tolerance bounds every channel at once.
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Every pixel against the quadrant colours, within the tolerance; the pixels next to a
// quadrant border are left out for lossy formats (tolerance above 0).
void ExpectQuadrants(
    const Picture& picture, int width, int height, int tolerance,
    const std::function<QRgb(QRgb)>& expected = [](QRgb c) { return c; }) {
  // The size is asserted first so the pixel loop cannot read outside the image. With a tolerance,
  // pixels within 4 of a centre line are skipped: for 64 × 48 that is columns 29–35 and rows
  // 21–27. Only the first three bad pixels are reported, but the final count covers them all.
  ASSERT_EQ(picture.Width(), width);
  ASSERT_EQ(picture.Height(), height);
  EXPECT_EQ(picture.Image.format(), QImage::Format_ARGB32);
  int mismatches = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (tolerance > 0 && (std::abs(x - width / 2) < 4 || std::abs(y - height / 2) < 4)) continue;
      const QRgb want = expected(kQuadrants[Quadrant(x, y, width, height)]);
      const QRgb got = picture.Image.pixel(x, y);
      if (Distance(want, got) > tolerance && ++mismatches <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                      << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The JPEG luminance of a colour.
QRgb Grey(QRgb c) {
  // Rounds to nearest by adding 0.5 before truncating: (230, 20, 20) gives 68.77 + 11.74 + 2.28 +
  // 0.5 = 83.29, so grey 83.
  const int v = int(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c) + 0.5);
  return qRgb(v, v, v);
}

// Tests -----------------------------------------------------------------------------------------

TEST(PictureLoaderTest, DecodesEachFormatToItsColours) {
  // CMYK inks that give the quadrant colours' pure counterparts.
  const std::vector<JSAMPLE> inks[4] = {
      {0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 128}};
  // The colours these inks should decode to, one per quadrant. The fourth has only black ink at
  // 128, which leaves 255 − 128 = 127 in each channel.
  const QRgb inkColours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(127, 127, 127)};
  // cmyk(inverted) returns a pixel function for a 64 × 48 image giving each quadrant's inks. Each
  // sample is flipped to 255 − v when the writer is to store them inverted.
  auto cmyk = [&](bool inverted) {
    return [&, inverted](int x, int y) {
      std::vector<JSAMPLE> s = inks[Quadrant(x, y, 64, 48)];
      if (inverted) {
        for (JSAMPLE& v : s) v = JSAMPLE(255 - v);
      }
      return s;
    };
  };
  // An exact compare works because the expected function is only ever given an entry of
  // kQuadrants; 0 is a fallback.
  auto toInk = [&](QRgb c) {
    for (int i = 0; i < 4; ++i) {
      if (c == kQuadrants[i]) return inkColours[i];
    }
    return QRgb(0);
  };
  const std::function<QRgb(QRgb)> same = [](QRgb c) { return c; };
  struct Case {
    std::string name;
    Bytes bytes;
    int tolerance;
    std::function<QRgb(QRgb)> expected;
  };
  // The tolerance is 0 for lossless formats and for the 8-bit BMP, whose four colours fit its
  // palette. It is 10 for colour JPEGs, 4 for grey ones and 12 for lossy WebP.
  const Case cases[] = {
      {"colour.jpg", QuadrantJpeg(64, 48), 10, same},
      {"progressive.jpg", QuadrantJpeg(64, 48, {.progressive = true}), 10, same},
      {"grey.jpg", QuadrantJpeg(64, 48, {.stored = JCS_GRAYSCALE}), 4, Grey},
      {"grey-input.jpg",
       MakeJpeg(64, 48, {.input = JCS_GRAYSCALE},
                [](int x, int y) {
                  return std::vector<JSAMPLE>{
                      JSAMPLE(qRed(Grey(kQuadrants[Quadrant(x, y, 64, 48)])))};
                }),
       4, Grey},
      // Adobe-marked CMYK stores the inks inverted; without the marker they are stored as is.
      {"adobe-cmyk.jpg", MakeJpeg(64, 48, {.input = JCS_CMYK}, cmyk(true)), 10, toInk},
      {"plain-cmyk.jpg", MakeJpeg(64, 48, {.input = JCS_CMYK, .adobeMarker = false}, cmyk(false)),
       10, toInk},
      {"ycck.jpg", MakeJpeg(64, 48, {.input = JCS_CMYK, .stored = JCS_YCCK}, cmyk(true)), 10,
       toInk},
      {"plain.gif", MakeGif(64, 48, QuadrantMap(), {QuadrantImage(64, 48)}), 0, same},
      {"24bit.bmp", Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "BMP"), 0, same},
      {"8bit.bmp",
       Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32)
                  .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither),
              "BMP"),
       0, same},
      {"opaque.ico", Encode(QuadrantImageQt(32, 32, QImage::Format_ARGB32), "ICO"), 0, same},
      {"opaque.png", Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "PNG"), 0, same},
      {"lossless.webp", Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "WEBP", 100), 0,
       same},
      {"lossy.webp", Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "WEBP", 90), 12, same},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Load(c.name, c.bytes);
    // Only the icon is 32 × 32; every other case is 64 × 48.
    const int width = c.name.ends_with(".ico") ? 32 : 64;
    const int height = c.name.ends_with(".ico") ? 32 : 48;
    ExpectQuadrants(picture, width, height, c.tolerance, c.expected);
    EXPECT_FALSE(picture.HasTransparency);
    EXPECT_EQ(picture.Warnings, 0);
  }
}

// Upper-case, mixed-case and lower-case extensions must all select their decoder.
TEST(PictureLoaderTest, ExtensionsAreMatchedWithoutCase) {
  const Bytes jpeg = QuadrantJpeg(64, 48);
  for (const std::string name : {"PHOTO.JPG", "Photo.Jpeg", "photo.jpeg"}) {
    SCOPED_TRACE(name);
    ExpectQuadrants(Load(name, jpeg), 64, 48, 10);
  }
  ExpectQuadrants(Load("ANIM.GIF", MakeGif(64, 48, QuadrantMap(), {QuadrantImage(64, 48)})), 64, 48,
                  0);
  ExpectQuadrants(Load("Image.Bmp", Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "BMP")),
                  64, 48, 0);
}

// Each file must fail with a PictureError whose text names the full path and holds the expected
// reason. Refused cases include an unsupported extension, no extension at all, and a picture
// extension over another format's content.
TEST(PictureLoaderTest, RefusesOtherExtensionsWhateverTheContent) {
  const Bytes jpeg = QuadrantJpeg(64, 48);
  const Bytes bmp = Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "BMP");
  // A directory named folder.jpg lets the case folder.jpg/photo check that only the last path
  // component's extension counts.
  fs::create_directories(TestPath("folder.jpg"));
  struct Case {
    std::string name;
    Bytes bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"drawing.wmf", bmp, "\"wmf\" are not supported"},
      {"drawing.emf", bmp, "\"emf\" are not supported"},
      {"image.tiff", bmp, "\"tiff\" are not supported"},
      {"photo.jpg.part", jpeg, "\"part\" are not supported"},
      {"photo", jpeg, "no extension"},
      {"photo.", jpeg, "no extension"},
      {"folder.jpg/photo", jpeg, "no extension"},
      // The format is the extension's: a bitmap under another picture name is not sniffed.
      {"bitmap.ico", bmp, "ICO"},
      {"bitmap.jpg", bmp, "JPEG"},
      {"bitmap.gif", bmp, "GIF"},
      {"photo.bmp", jpeg, "BMP"},
      {"bitmap.png", bmp, "PNG"},
      {"photo.webp", jpeg, "WebP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TestPath(c.name);
    WriteFile(path, c.bytes);
    try {
      // Any exception other than PictureError escapes and fails the test.
      LoadPicture(path);
      ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path));
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

// For a missing file, the inner catch checks that the message names the path and then rethrows, so
// EXPECT_THROW still sees the PictureError. An empty file written at the same path must throw too.
TEST(PictureLoaderTest, MissingAndEmptyFilesAreErrorsNamingTheFile) {
  for (const std::string name : {"missing.jpg", "missing.gif", "missing.bmp", "missing.ico"}) {
    const std::string path = TestPath(name);
    fs::remove(path);
    EXPECT_THROW(
        {
          try {
            LoadPicture(path);
          } catch (const PictureError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path));
            throw;
          }
        },
        PictureError)
        << name;
    WriteFile(path, {});
    EXPECT_THROW(LoadPicture(path), PictureError) << "empty " << name;
  }
}

TEST(PictureLoaderTest, GifTransparentColourGivesAlphaZeroExactlyThere) {
  // The diagonal x == y also uses index 3 inside the other quadrants, so the checks prove that
  // transparency follows the index, not the position.
  GifImage image = QuadrantImage(16, 12);
  // Index 3 (the bottom-right quadrant) is transparent; a diagonal of index 3 too.
  image.index = [](int x, int y) { return x == y ? 3 : Quadrant(x, y, 16, 12); };
  image.transparent = 3;
  const Picture picture = Load("transparent.gif", MakeGif(16, 12, QuadrantMap(), {image}));
  ASSERT_EQ(picture.Width(), 16);
  EXPECT_TRUE(picture.HasTransparency);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int index = image.index(x, y);
      const QRgb got = picture.Image.pixel(x, y);
      // Transparent pixels are checked for alpha only; their colour channels may hold anything.
      if (index == 3) {
        EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
      } else {
        EXPECT_EQ(got, kQuadrants[index]) << x << "," << y;
      }
    }
  }
}

TEST(PictureLoaderTest, PngAndWebpKeepTheirAlpha) {
  // Left half see-through, a band of half-covered pixels, the rest the quadrant colours.
  QImage image = QuadrantImageQt(16, 12, QImage::Format_ARGB32);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    image.setPixel(4, y, qRgba(230, 20, 20, 128));
  }
  for (const auto& [name, bytes] : {std::pair{"alpha.png", Encode(image, "PNG")},
                                    std::pair{"alpha.webp", Encode(image, "WEBP", 100)}}) {
    SCOPED_TRACE(name);
    const Picture picture = Load(name, bytes);
    ASSERT_EQ(picture.Width(), 16);
    EXPECT_TRUE(picture.HasTransparency);
    for (int y = 0; y < 12; ++y) {
      EXPECT_EQ(qAlpha(picture.Image.pixel(0, y)), 0);
      EXPECT_EQ(qAlpha(picture.Image.pixel(3, y)), 0);
      EXPECT_EQ(picture.Image.pixel(4, y), qRgba(230, 20, 20, 128));
      EXPECT_EQ(picture.Image.pixel(12, y), image.pixel(12, y));
    }
  }
}

TEST(PictureLoaderTest, GifImageSitsOnItsScreen) {
  // A GIF image whose every pixel has the same index.
  auto solid = [](int left, int top, int width, int height, int index) {
    GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.index = [index](int, int) { return index; };
    return image;
  };
  // A small image on a larger screen: uncovered pixels are transparent. Its local colour table
  // wins over the global one.
  {
    GifImage image = solid(5, 2, 4, 3, 1);
    // Index 1 of the local table is 0xFF405060, unlike quadrant 1's colour in the global table, so
    // the pixel value shows which table was used. Uncovered screen pixels must be 0, transparent
    // black.
    image.localMap = {GifColor(0xFF102030), GifColor(0xFF405060)};
    const Picture picture = Load("offset.gif", MakeGif(20, 10, QuadrantMap(), {image}));
    ASSERT_EQ(picture.Width(), 20);
    ASSERT_EQ(picture.Height(), 10);
    EXPECT_TRUE(picture.HasTransparency);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= 5 && x < 9 && y >= 2 && y < 5;
        EXPECT_EQ(picture.Image.pixel(x, y), inside ? 0xFF405060u : 0u) << x << "," << y;
      }
    }
  }
  // Reaching beyond the screen: cut there.
  {
    // An 8 × 8 image at (6, 7) on a 10 × 10 screen keeps only columns 6–9 and rows 7–9. (5, 9)
    // lies left of it and stays transparent.
    const Picture picture =
        Load("beyond.gif", MakeGif(10, 10, QuadrantMap(), {solid(6, 7, 8, 8, 2)}));
    ASSERT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.Image.pixel(9, 9), kQuadrants[2]);
    EXPECT_EQ(picture.Image.pixel(6, 7), kQuadrants[2]);
    EXPECT_EQ(qAlpha(picture.Image.pixel(5, 9)), 0);
  }
  // Wholly outside: nothing to show.
  EXPECT_THROW(Load("outside.gif", MakeGif(10, 10, QuadrantMap(), {solid(10, 0, 4, 4, 0)})),
               PictureError);
  // Only the first image of an animation counts.
  {
    // Both frames cover the screen, so the first one's index 0 fills it, the second frame's index
    // 1 never shows, and nothing is transparent.
    const Picture picture =
        Load("animation.gif",
             MakeGif(8, 8, QuadrantMap(), {solid(0, 0, 8, 8, 0), solid(0, 0, 8, 8, 1)}));
    EXPECT_EQ(picture.Image.pixel(3, 3), kQuadrants[0]);
    EXPECT_FALSE(picture.HasTransparency);
  }
}

TEST(PictureLoaderTest, InterlacedGifDecodesAsThePlainOne) {
  // Every row its own colour, and a height that is no multiple of 8, so that a row of the
  // wrong pass shows.
  std::vector<GifColorType> map;
  // Index y mod 32 gives every row its own colour, and column 3 is shifted by 16. So a row placed
  // by the wrong pass shows. Heights 1 and 2 leave some passes empty, and 21 and 33 end partway
  // through a pass.
  for (int i = 0; i < 32; ++i) map.push_back(GifColor(qRgb(i * 8, 255 - i * 8, i * 3)));
  for (const int height : {1, 2, 5, 21, 33}) {
    GifImage image;
    image.width = 7;
    image.height = height;
    image.index = [](int x, int y) { return (y + (x == 3 ? 16 : 0)) % 32; };
    const Picture plain = Load("plain-rows.gif", MakeGif(7, height, map, {image}));
    image.interlace = true;
    const Picture interlaced = Load("interlaced-rows.gif", MakeGif(7, height, map, {image}));
    ASSERT_EQ(plain.Height(), height);
    // The plain file's last row is checked against its table colour first, so the interlaced file
    // is compared with a known-good decode.
    const GifColorType last = map[std::size_t(image.index(0, height - 1))];
    EXPECT_EQ(plain.Image.pixel(0, height - 1), qRgb(last.Red, last.Green, last.Blue));
    EXPECT_EQ(interlaced.Image, plain.Image) << "height " << height;
  }
}

TEST(PictureLoaderTest, GifColourTableProblems) {
  // Indexes 2 and 3 left without colours when the table is cut to two entries: transparent.
  const Bytes full = MakeGif(16, 12, QuadrantMap(), {QuadrantImage(16, 12)});
  const Picture picture = Load("short-table.gif", WithGlobalTableBits(full, 1));
  EXPECT_TRUE(picture.HasTransparency);
  EXPECT_EQ(picture.Image.pixel(0, 0), kQuadrants[0]);
  EXPECT_EQ(picture.Image.pixel(15, 0), kQuadrants[1]);
  EXPECT_EQ(picture.Image.pixel(0, 11), 0u);
  EXPECT_EQ(picture.Image.pixel(15, 11), 0u);
  // No table at all.
  EXPECT_THROW(Load("no-table.gif", WithGlobalTableBits(full, 0)), PictureError);
}

TEST(PictureLoaderTest, IconTransparencyAndTheLargestImage) {
  // Every pixel where x + y is divisible by 5 is cleared to 0 before writing, so the icon's
  // transparency must come back at exactly those pixels.
  QImage masked = QuadrantImageQt(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if ((x + y) % 5 == 0) masked.setPixel(x, y, 0);
    }
  }
  const Picture picture = Load("masked.ico", Encode(masked, "ICO"));
  ASSERT_EQ(picture.Width(), 32);
  EXPECT_TRUE(picture.HasTransparency);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb got = picture.Image.pixel(x, y);
      if ((x + y) % 5 == 0) {
        EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
      } else {
        EXPECT_EQ(got, kQuadrants[Quadrant(x, y, 32, 32)]) << x << "," << y;
      }
    }
  }

  QImage small(16, 16, QImage::Format_ARGB32);
  small.fill(qRgb(200, 0, 0));
  QImage large(48, 48, QImage::Format_ARGB32);
  large.fill(qRgb(0, 0, 200));
  // The 48 × 48 image must be chosen whichever order the directory lists it in; only that image is
  // blue.
  for (const bool largeFirst : {false, true}) {
    const Bytes a = Encode(small, "ICO");
    const Bytes b = Encode(large, "ICO");
    const Picture chosen =
        Load("sizes.ico", largeFirst ? CombineIcons({b, a}) : CombineIcons({a, b}));
    EXPECT_EQ(chosen.Width(), 48);
    EXPECT_EQ(chosen.Image.pixel(20, 20), qRgb(0, 0, 200));
  }
}

TEST(PictureLoaderTest, DamagedFilesFailCleanly) {
  // Every format is cut to many lengths, replaced by garbage and scrambled. Each load may throw
  // PictureError or return a picture of the full size; any other exception or a wrong size fails.
  const Bytes jpeg = QuadrantJpeg(64, 48);
  const Bytes progressive = QuadrantJpeg(64, 48, {.progressive = true});
  const Bytes gif = MakeGif(64, 48, QuadrantMap(), {QuadrantImage(64, 48)});
  const Bytes bmp = Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "BMP");
  const Bytes ico = Encode(QuadrantImageQt(32, 32, QImage::Format_ARGB32), "ICO");
  const Bytes png = Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "PNG");
  const Bytes webp = Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "WEBP", 90);
  struct Case {
    std::string name;
    const Bytes& bytes;
    int width, height;
  };
  const Case cases[] = {{"cut.jpg", jpeg, 64, 48}, {"cut-progressive.jpg", progressive, 64, 48},
                        {"cut.gif", gif, 64, 48},  {"cut.bmp", bmp, 64, 48},
                        {"cut.ico", ico, 32, 32},  {"cut.png", png, 64, 48},
                        {"cut.webp", webp, 64, 48}};
  for (const Case& c : cases) {
    // Every cut: a clean error or a picture of the full size.
    for (std::size_t length = 0; length < c.bytes.size(); length += 1 + length / 16) {
      // The step 1 + length / 16 tries every length up to 16 and then grows with the length: 16 →
      // 18 → 20, and from 32 in steps of 3.
      SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
      try {
        const Picture picture =
            Load(c.name, Bytes(c.bytes.begin(), c.bytes.begin() + std::ptrdiff_t(length)));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
      } catch (const PictureError&) {
      }
    }
    // Garbage under the name, and garbage after a valid header.
    Bytes garbage(4000);
    // A fixed byte pattern, the same on every run, so a failure repeats.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 7919 >> 3);
    EXPECT_THROW(Load(c.name, garbage), PictureError) << c.name;
    Bytes scrambled = c.bytes;
    // XORs every third byte from the first quarter on, leaving the start of the file as written.
    for (std::size_t i = scrambled.size() / 4; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
    try {
      const Picture picture = Load(c.name, scrambled);
      EXPECT_EQ(picture.Width(), c.width) << "scrambled " << c.name;
      EXPECT_EQ(picture.Height(), c.height) << "scrambled " << c.name;
    } catch (const PictureError&) {
    }
  }
  // A JPEG cut in the middle of its pixel data still shows, its missing part grey, and says it
  // was damaged.
  for (const Bytes* whole : {&jpeg, &progressive}) {
    // The offset just after the first start-of-scan marker; the file is cut halfway between it and
    // the end.
    const std::size_t data = FindMarker(*whole, 0xDA);
    ASSERT_NE(data, 0u);
    const Bytes cut(whole->begin(),
                    whole->begin() + std::ptrdiff_t(data + (whole->size() - data) / 2));
    const Picture half = Load("half.jpg", cut);
    EXPECT_EQ(half.Width(), 64);
    // Warnings must count at least one problem reported by the decoder.
    EXPECT_GT(half.Warnings, 0);
    if (whole == &jpeg) {
      // In the baseline file the top-left still decodes red, while the missing bottom-right is
      // filled with mid grey.
      EXPECT_LE(Distance(half.Image.pixel(2, 2), kQuadrants[0]), 10);
      EXPECT_LE(Distance(half.Image.pixel(60, 46), qRgb(128, 128, 128)), 2);
    }
  }
  // A GIF cut in its pixel data is an error.
  EXPECT_THROW(Load("half.gif", Bytes(gif.begin(), gif.begin() + std::ptrdiff_t(gif.size() / 2))),
               PictureError);
}

TEST(PictureLoaderTest, HugeSizesAreRefusedFromTheHeader) {
  // Each oversized file must be refused from its header with a PictureError holding the reason: no
  // side above 16384 and no picture over 256 MiB. The area cases keep each side within the limit,
  // so only the total can refuse them.
  const Bytes jpeg = QuadrantJpeg(64, 48);
  const Bytes gif = MakeGif(64, 48, QuadrantMap(), {QuadrantImage(64, 48)});
  Bytes bigScreen = gif;
  bigScreen[6] = bigScreen[7] = bigScreen[8] = bigScreen[9] = 0xFF;  // 65535 x 65535
  // The image descriptor follows the screen, the colour table and the version's extension.
  Bytes bigImage = gif;
  const std::size_t descriptor = std::size_t(13 + 4 * 3);
  ASSERT_EQ(bigImage[descriptor], 0x2C);
  // Bytes 5–8 after the 0x2C separator are the image width and height, little-endian, each set
  // here to 65535.
  bigImage[descriptor + 5] = bigImage[descriptor + 6] = 0xFF;
  bigImage[descriptor + 7] = bigImage[descriptor + 8] = 0xFF;
  const Bytes bmp = Encode(QuadrantImageQt(64, 48, QImage::Format_RGB32), "BMP");
  auto bmpOfSize = [&](std::uint32_t width, std::uint32_t height) {
    Bytes bytes = bmp;
    // The BMP info header's width and height, little-endian at bytes 18 and 22.
    SetLe32(bytes, 18, width);
    SetLe32(bytes, 22, height);
    return bytes;
  };
  // An icon's size is that of its directory entry, at most 256, unless the image is a PNG,
  // whose header can claim anything.
  Bytes png = Encode(QuadrantImageQt(32, 32, QImage::Format_RGB32), "PNG");
  // IHDR's width and height sit at 16 and 20. The chunk's CRC at 29 covers its type and data,
  // bytes 12–28, and is recomputed so the file still checks.
  SetBe32(png, 16, 100000);
  SetBe32(png, 20, 100000);
  SetBe32(png, 29, Crc32(Bytes(png.begin() + 12, png.begin() + 29)));
  // One header and one directory entry, 22 bytes, with the PNG appended right after. The size
  // field at 14 gets the PNG's length, the field CombineIcons reads from entry byte 8.
  Bytes ico = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 22, 0, 0, 0};
  SetLe32(ico, 14, std::uint32_t(png.size()));
  ico.insert(ico.end(), png.begin(), png.end());
  auto pngOfSize = [](std::uint32_t width, std::uint32_t height) {
    Bytes bytes = Encode(QuadrantImageQt(32, 32, QImage::Format_RGB32), "PNG");
    SetBe32(bytes, 16, width);
    SetBe32(bytes, 20, height);
    SetBe32(bytes, 29, Crc32(Bytes(bytes.begin() + 12, bytes.begin() + 29)));
    return bytes;
  };
  // A lossy WebP's frame header holds 14-bit sizes; an extended one's canvas 24-bit sizes.
  const Bytes webp = Encode(QuadrantImageQt(32, 32, QImage::Format_RGB32), "WEBP", 90);
  // The VP8 chunk's payload starts at 20. After the frame tag and start code, its width and height
  // sit at 26 and 28 as little-endian values.
  Bytes bigFrame = webp;
  ASSERT_EQ(std::string(bigFrame.begin() + 12, bigFrame.begin() + 16), "VP8 ");
  bigFrame[26] = bigFrame[28] = 0xFF;
  bigFrame[27] = bigFrame[29] = 0x3F;  // 16383 x 16383
  Bytes bigCanvas = {
      'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E',  'B',  'P',  'V',  'P',  '8',
      'X', 10,  0,   0,   0, 0, 0, 0, 0,   0x9F, 0x86, 0x01, 0x9F, 0x86, 0x01};  // 100000²
  // The lossy file's chunks from byte 12 on follow the extended header, and the RIFF size at 4 is
  // set to the length after the first 8 bytes.
  bigCanvas.insert(bigCanvas.end(), webp.begin() + 12, webp.end());
  SetLe32(bigCanvas, 4, std::uint32_t(bigCanvas.size() - 8));
  const std::string tooLarge = "wider or taller than 16384";
  const std::string tooMuch = "more than 256 MiB";
  struct Case {
    std::string name;
    Bytes bytes;
    std::string reason;  // empty: Qt's reader refuses it with a reason of its own
  };
  const Case cases[] = {
      {"wide.jpg", WithJpegSize(jpeg, 65000, 48), tooLarge},
      {"huge.jpg", WithJpegSize(jpeg, 65000, 65000), tooLarge},
      {"area.jpg", WithJpegSize(jpeg, 16000, 16000), tooMuch},  // each side allowed, not the area
      {"screen.gif", bigScreen, tooLarge},
      {"image.gif", bigImage, tooLarge},
      {"wide.bmp", bmpOfSize(20000, 100), tooLarge},
      {"area.bmp", bmpOfSize(16000, 16000), tooMuch},
      {"huge.bmp", bmpOfSize(100000, 100000), ""},
      {"huge.ico", ico, ""},
      {"wide.png", pngOfSize(100000, 10), tooLarge},
      {"area.png", pngOfSize(16000, 16000), tooMuch},
      {"frame.webp", bigFrame, tooMuch},
      {"canvas.webp", bigCanvas, ""},
  };
  // An empty reason always matches HasSubstr, so those cases only need the PictureError.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Load(c.name, c.bytes);
      ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

}  // namespace
