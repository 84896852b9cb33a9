#include "gfx/picture_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/region.h"

namespace {

// A decoded picture as the loader gives it: ARGB32 pixels and whether any is transparent.
struct Picture {
  QImage Image;
  bool HasTransparency = false;
};

void Draw(BitmapCanvas& target, const Rect& dest, const Picture& picture) {
  DrawPicture(target, dest, picture.Image, picture.HasTransparency);
}

// No pattern pixel has this colour, so it marks the transparent pixels in a reference copy.
constexpr QRgb kMarker = 0xFFFF00FFu;

// Every pixel a different colour, so that a wrong source pixel shows.
QRgb PatternPixel(int x, int y, std::uint32_t salt) {
  return 0xFF000000u | ((salt + static_cast<std::uint32_t>(x + 977 * y)) & 0x7FFFFF);
}

Bitmap Background(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, PatternPixel(x, y, 0x400000));
  }
  return Bitmap::FromImage(image);
}

// A picture whose pixels are opaque where opaque(x, y) holds, fully transparent elsewhere.
Picture MakePicture(int width, int height, const std::function<bool(int, int)>& opaque) {
  Picture picture;
  picture.Image = QImage(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool shown = opaque(x, y);
      picture.Image.setPixel(x, y, shown ? PatternPixel(x, y, 0x100000) : 0x00123456u);
      picture.HasTransparency |= !shown;
    }
  }
  return picture;
}

// What the canvas leaves when it stretch-copies the picture with its transparent pixels
// replaced by the marker, with every marker pixel then given back the surface's own pixel.
Bitmap Reference(const Bitmap& background, const Rect& dest, const Picture& picture,
                 const Region* clip, int* transparentHits) {
  QImage marked = picture.Image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < marked.height(); ++y) {
    for (int x = 0; x < marked.width(); ++x) {
      if (qAlpha(picture.Image.pixel(x, y)) == 0) marked.setPixel(x, y, kMarker);
    }
  }
  Bitmap result = background;
  Bitmap source = Bitmap::FromImage(marked);
  result.Canvas().SelectClipRegion(clip);
  result.Canvas().CopyRect(dest, source.Canvas(), {0, 0, marked.width(), marked.height()});
  *transparentHits = 0;
  QImage image = result.Image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kMarker) {
        image.setPixel(x, y, background.Image().pixel(x, y));
        ++*transparentHits;
      }
    }
  }
  return Bitmap::FromImage(image);
}

std::string Describe(const Rect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

void ExpectSame(const Bitmap& got, const Bitmap& want, const std::string& what) {
  int mismatches = 0;
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      if (got.Pixel(x, y) != want.Pixel(x, y) && ++mismatches <= 5) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                      << got.Pixel(x, y) << ", expected " << want.Pixel(x, y);
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
}

// Destinations on a 50 × 40 surface for a 13 × 9 picture.
const Rect kDestinations[] = {
    {3, 2, 16, 11},                                // unscaled
    {0, 0, 50, 40},                                // enlarged, uneven ratios
    {4, 5, 10, 9},                                 // reduced
    {0, 10, 50, 19},                               // widened only
    {-7, -5, 20, 14},                              // partly beyond the top-left corner
    {30, 25, 70, 52},                              // partly beyond the bottom-right corner
    {-20, -30, 90, 75},                            // beyond every side
    {16, 11, 3, 2},                                // given in reverse order: the same, not mirrored
    {60, 0, 80, 10},                               // wholly off the surface
    {5, 5, 5, 20},                                 // empty
    {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},  // absurd
};

TEST(PictureDrawTest, OpaquePictureDrawsAsTheCanvasStretch) {
  const Picture picture = MakePicture(13, 9, [](int, int) { return true; });
  ASSERT_FALSE(picture.HasTransparency);
  const Bitmap background = Background(50, 40);
  for (const Rect& dest : kDestinations) {
    Bitmap target = background;
    Draw(target.Surface(), dest, picture);
    int hits = 0;
    ExpectSame(target, Reference(background, dest, picture, nullptr, &hits), Describe(dest));
  }
}

TEST(PictureDrawTest, TransparentPixelsLeaveTheSurfaceAsItWas) {
  // A scattered mask, a transparent border column and row, so that every stretch meets both.
  const Picture picture =
      MakePicture(13, 9, [](int x, int y) { return (x * 3 + y) % 4 != 0 && x != 12 && y != 0; });
  const Bitmap background = Background(50, 40);
  const Region clip =
      CombineRgn(CreateRectRgn(-5, 2, 45, 36), CreateEllipticRgn(8, 6, 38, 30), RGN_XOR);
  for (const Region* c : {static_cast<const Region*>(nullptr), &clip}) {
    for (const Rect& dest : kDestinations) {
      const std::string what = (c ? "clipped " : "") + Describe(dest);
      Bitmap target = background;
      target.Canvas().SelectClipRegion(c);
      Draw(target.Surface(), dest, picture);
      int transparentHits = 0;
      ExpectSame(target, Reference(background, dest, picture, c, &transparentHits), what);
      const Rect area = dest.Intersect({0, 0, 50, 40});
      if (!area.IsEmpty() && dest.Normalized().Width() < 1000) {
        EXPECT_GT(transparentHits, 0) << what << ": the case shows no transparent pixel";
      }
    }
  }
}

TEST(PictureDrawTest, PartialAlphaBlendsOverTheSurface) {
  Picture picture;
  picture.Image = QImage(4, 1, QImage::Format_ARGB32);
  picture.Image.setPixel(0, 0, qRgba(255, 0, 0, 128));
  picture.Image.setPixel(1, 0, qRgba(255, 255, 255, 1));
  picture.Image.setPixel(2, 0, qRgba(10, 20, 30, 0));
  picture.Image.setPixel(3, 0, qRgba(10, 20, 30, 255));
  picture.HasTransparency = true;
  Bitmap target(8, 2);
  target.Canvas().SetBrushColor(0x00FF0000);  // blue
  target.Canvas().FillRect({0, 0, 8, 2});
  Draw(target.Surface(), {0, 0, 8, 2}, picture);
  // Each picture pixel covers two columns and both rows.
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(target.Image().pixel(0, y), qRgb(128, 0, 127));
    EXPECT_EQ(target.Image().pixel(3, y), qRgb(1, 1, 255));
    EXPECT_EQ(target.Image().pixel(5, y), qRgb(0, 0, 255));
    EXPECT_EQ(target.Image().pixel(7, y), qRgb(10, 20, 30));
  }
}

TEST(PictureDrawTest, ReportsTheChangedArea) {
  Bitmap target(50, 40);
  std::vector<Rect> changes;
  target.Surface().SetChangeHandler([&](const Rect& r) { changes.push_back(r); });
  const Picture opaque = MakePicture(13, 9, [](int, int) { return true; });
  const Picture holes = MakePicture(13, 9, [](int x, int) { return x % 2 == 0; });
  Draw(target.Surface(), {-7, -5, 20, 14}, opaque);
  Draw(target.Surface(), {30, 25, 70, 52}, holes);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], (Rect{0, 0, 20, 14}));
  EXPECT_EQ(changes[1], (Rect{30, 25, 50, 40}));
}

}  // namespace
