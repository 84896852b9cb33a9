/*
 * Checks Canvas drawing on a Bitmap pixel by pixel against expectations computed independently of
 * the drawing code. Copies and stretches are compared with a model that samples the source under
 * each destination pixel's centre, with and without a clip and within one surface. Filled shapes
 * are compared with membership in the matching Region. Further tests cover the clip box and clip
 * ownership, the changed rectangles the surface reports, degenerate surfaces and sizes, and the
 * size and value rules of Bitmap.
 */
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/region.h"

namespace {

// Every pixel a different colour, so that a wrong source pixel shows.
Bitmap Pattern(std::int32_t width, std::int32_t height, std::uint32_t salt) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The value is masked to 24 bits, so the top byte of each Color stays zero and neighbouring
      // pixels differ.
      image.setPixel(x, y,
                     ColorToPixel((salt + static_cast<std::uint32_t>(x + 977 * y)) & 0xFFFFFF));
    }
  }
  return Bitmap::FromImage(image);
}

Color At(const QImage& image, std::int64_t x, std::int64_t y) {
  // Callers pass only coordinates inside the image: CopyResult checks the source bounds, and the
  // target loop stays within the bitmap.
  return PixelToColor(image.pixel(static_cast<int>(x), static_cast<int>(y)));
}

using PixelRule = std::function<Color(std::int32_t x, std::int32_t y)>;

void ExpectImage(const Bitmap& bitmap, const PixelRule& expected, const std::string& what) {
  int mismatches = 0;
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
      const Color want = expected(x, y);
      // Every mismatch is counted but only the first five are printed, so one bad case does not
      // flood the output.
      if (bitmap.Pixel(x, y) != want && ++mismatches <= 5) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                      << bitmap.Pixel(x, y) << ", expected " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
}

// What CopyRect must leave: inside the destination (in order, clipped by `reach`), the source
// pixel under the destination pixel's centre if it lies on the source surface, else the old
// pixel.
PixelRule CopyResult(const QImage& before, const QImage& source, const Rect& dest,
                     const Rect& sourceRect, const std::function<bool(int, int)>& reach) {
  // Normalizing both rectangles makes reversed corners describe the same pixels, which is why the
  // model expects no mirroring.
  const Rect d = dest.Normalized();
  const Rect s = sourceRect.Normalized();
  return [=](std::int32_t x, std::int32_t y) {
    // Pixels outside the destination, every pixel of an empty source copy, and pixels outside the
    // clip all keep their old colour.
    if (!d.Contains(x, y) || s.IsEmpty() || !reach(x, y)) return At(before, x, y);
    const std::int64_t k = std::int64_t{x} - d.Left;
    const std::int64_t j = std::int64_t{y} - d.Top;
    // For dest 0..50 from source 0..20 (the 2.5 stretch): k=0 gives 20/100=0, k=2 gives 100/100=1,
    // k=49 gives 1980/100=19. For the shrink to width 13 from width 40: k=0 gives 40/26=1, k=12
    // gives 1000/26=38.
    const std::int64_t sx = s.Left + (2 * k + 1) * s.Width() / (2 * d.Width());
    const std::int64_t sy = s.Top + (2 * j + 1) * s.Height() / (2 * d.Height());
    // A sample that falls off the source surface leaves the target pixel unchanged rather than
    // reading outside the image.
    if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) {
      return At(before, x, y);
    }
    return At(source, sx, sy);
  };
}

std::string Describe(const Rect& d, const Rect& s) {
  auto text = [](const Rect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
  };
  return "copy " + text(d) + " from " + text(s);
}

struct CopyCase {
  Rect dest;
  Rect source;
};

// The target is 50x40 and the source 40x30, so the corners at 40, 50 and 60 reach past one surface
// or the other. The INT32 extremes test the arithmetic at its limits.
const CopyCase kCopyCases[] = {
    {{0, 0, 40, 30}, {0, 0, 40, 30}},      // whole source
    {{5, 7, 25, 17}, {10, 3, 30, 13}},     // displaced
    {{25, 17, 5, 7}, {30, 13, 10, 3}},     // both given in reverse order: same pixels, no mirror
    {{-6, -4, 14, 6}, {0, 0, 20, 10}},     // partly off the target
    {{40, 30, 60, 50}, {0, 0, 20, 20}},    // partly off at the far side
    {{0, 0, 20, 20}, {30, 20, 50, 40}},    // partly off the source surface
    {{0, 0, 50, 40}, {0, 0, 20, 16}},      // stretched up by 2.5
    {{3, 2, 47, 39}, {1, 1, 40, 30}},      // stretched by uneven ratios
    {{0, 0, 13, 11}, {0, 0, 40, 30}},      // shrunk
    {{10, 0, 50, 40}, {10, 0, 11, 30}},    // one column drawn out to the right
    {{0, 9, 50, 40}, {0, 9, 40, 10}},      // one row drawn out downwards
    {{0, 0, 50, 40}, {-10, -10, 30, 20}},  // stretch reading partly off the source
    {{50, 40, 0, 0}, {40, 30, 0, 0}},      // stretch, reverse order
    {{60, 0, 80, 10}, {0, 0, 20, 10}},     // wholly off the target
    {{0, 0, 20, 10}, {5, 5, 5, 15}},       // empty source
    {{7, 7, 7, 20}, {0, 0, 10, 10}},       // empty destination
    {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 40, 30}},  // absurd stretch
    {{0, 0, 50, 40}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
};

TEST(CanvasTest, CopiesAndStretchesPixelExactly) {
  const Bitmap source = Pattern(40, 30, 0x100000);
  for (const CopyCase& c : kCopyCases) {
    // A fresh target for each case keeps one case's result from feeding the next. CopyRect takes a
    // non-const source canvas, which is why a copy of the source is made.
    Bitmap target = Pattern(50, 40, 0x800000);
    const QImage before = target.Image().copy();
    Bitmap from = source;
    target.Canvas().CopyRect(c.dest, from.Canvas(), c.source);
    ExpectImage(target,
                CopyResult(before, source.Image(), c.dest, c.source, [](int, int) { return true; }),
                Describe(c.dest, c.source));
  }
}

TEST(CanvasTest, CopiesAndStretchesThroughAClip) {
  const Bitmap source = Pattern(40, 30, 0x100000);
  // A frame with an elliptic hole: several runs per row.
  const Region clip =
      CombineRgn(CreateRectRgn(-5, 2, 45, 36), CreateEllipticRgn(8, 6, 38, 30), RGN_XOR);
  for (const CopyCase& c : kCopyCases) {
    Bitmap target = Pattern(50, 40, 0x800000);
    const QImage before = target.Image().copy();
    Bitmap from = source;
    target.Canvas().SelectClipRegion(&clip);
    target.Canvas().CopyRect(c.dest, from.Canvas(), c.source);
    ExpectImage(target,
                CopyResult(before, source.Image(), c.dest, c.source,
                           [&](int x, int y) { return clip.Contains(x, y); }),
                "clipped " + Describe(c.dest, c.source));
  }
}

TEST(CanvasTest, CopyWithinOneSurfaceActsAsThroughACopy) {
  // The same frame-and-hole clip as in the previous test, here sized to the 40x30 pattern.
  const Region frame =
      CombineRgn(CreateRectRgn(0, 0, 40, 30), CreateEllipticRgn(10, 5, 30, 25), RGN_XOR);
  // Most cases come in pairs that shift in opposite directions, so overlapping copies are tried
  // both forwards and backwards, plus one-row stretches and a full-size copy onto itself.
  const CopyCase cases[] = {
      {{5, 0, 35, 30}, {0, 0, 30, 30}},   {{0, 0, 30, 30}, {5, 0, 35, 30}},
      {{0, 4, 40, 30}, {0, 0, 40, 26}},   {{0, 0, 40, 26}, {0, 4, 40, 30}},
      {{3, 3, 40, 30}, {0, 0, 37, 27}},   {{0, 0, 37, 27}, {3, 3, 40, 30}},
      {{6, 2, 40, 30}, {0, 5, 34, 33}},   {{0, 10, 40, 30}, {0, 10, 40, 11}},
      {{0, 5, 40, 30}, {0, 0, 40, 12}},   {{0, 0, 40, 30}, {10, 10, 20, 20}},
      {{10, 10, 20, 20}, {0, 0, 40, 30}}, {{0, 0, 40, 30}, {0, 0, 40, 30}},
  };
  for (const bool clipped : {false, true}) {
    for (const CopyCase& c : cases) {
      Bitmap target = Pattern(40, 30, 0x300000);
      Bitmap reference = target;
      // The reference copy reads from an untouched duplicate, so a self-copy must give the same
      // pixels as if the whole source had been read before any pixel was written.
      const Bitmap original = target;  // a separate source: the copy through a temporary
      if (clipped) {
        target.Canvas().SelectClipRegion(&frame);
        reference.Canvas().SelectClipRegion(&frame);
      }
      Bitmap separate = original;
      reference.Canvas().CopyRect(c.dest, separate.Canvas(), c.source);
      // Source and destination are the same canvas here.
      target.Canvas().CopyRect(c.dest, target.Canvas(), c.source);
      ExpectImage(
          target, [&](int x, int y) { return reference.Pixel(x, y); },
          std::string(clipped ? "clipped self " : "self ") + Describe(c.dest, c.source));
    }
  }
}

TEST(CanvasTest, FillsUseTheBrushColourInPixelOrder) {
  Bitmap bitmap(8, 4);
  EXPECT_EQ(bitmap.Pixel(0, 0), kWhite);  // a new bitmap is white
  bitmap.Canvas().SetBrushColor(0x00112233);
  // {6,3,2,1} normalizes to x 2..6, y 1..3 with the right and bottom edges excluded, so (5,2) is
  // filled while (6,2) and (2,3) stay white.
  bitmap.Canvas().FillRect({6, 3, 2, 1});  // reverse order
  EXPECT_EQ(bitmap.Pixel(2, 1), 0x00112233u);
  EXPECT_EQ(bitmap.Pixel(5, 2), 0x00112233u);
  EXPECT_EQ(bitmap.Pixel(6, 2), kWhite);
  EXPECT_EQ(bitmap.Pixel(2, 3), kWhite);
  // Red is the lowest byte of a colour and the third byte of the RGB32 pixel.
  EXPECT_EQ(qRed(bitmap.Image().pixel(2, 1)), 0x33);
  EXPECT_EQ(qBlue(bitmap.Image().pixel(2, 1)), 0x11);
  // Colour red 0xFF becomes pixel 0xFFFF0000: the pixel carries alpha FF in its top byte and red
  // in its third. Going back, the pixel's low byte (blue) becomes the colour's third byte.
  EXPECT_EQ(ColorToPixel(0x000000FF), 0xFFFF0000u);
  EXPECT_EQ(PixelToColor(0xFF0000FFu), 0x00FF0000u);
}

TEST(CanvasTest, ShapesFillExactlyTheirRegionsWithinTheClip) {
  struct Case {
    std::string name;
    std::function<void(Canvas&)> draw;
    Region shape;
  };
  // The star's edges cross each other and its points lie outside the 40x30 bitmap. The wedge
  // repeats a vertex.
  const std::vector<Point> star = {{25, -3}, {40, 50}, {0, 18}, {55, 18}, {10, 50}};
  const std::vector<Point> wedge = {{20, 15}, {0, 8}, {0, 11}, {0, 11}};
  const std::vector<Case> cases = {
      {"rect",
       [](Canvas& c) {
         c.FillRect({-5, 3, 30, 12});
       },
       CreateRectRgn(-5, 3, 30, 12)},
      {"ellipse",
       [](Canvas& c) {
         c.Ellipse({-8, -2, 33, 27});
       },
       CreateEllipticRgn(-8, -2, 33, 27)},
      {"small ellipse",
       [](Canvas& c) {
         c.Ellipse({13, 9, 17, 12});
       },
       CreateEllipticRgn(13, 9, 17, 12)},
      {"star", [&](Canvas& c) { c.Polygon(star); }, CreatePolygonRgn(star)},
      {"wedge", [&](Canvas& c) { c.Polygon(wedge); }, CreatePolygonRgn(wedge)},
  };
  // Each shape is drawn once unclipped and once through this ellipse. A pixel is expected green
  // only if the shape's region contains it and, when clipped, the ellipse does too.
  const Region clip = CreateEllipticRgn(0, 0, 40, 30);
  for (const bool clipped : {false, true}) {
    for (const Case& c : cases) {
      Bitmap bitmap(40, 30);
      if (clipped) bitmap.Canvas().SelectClipRegion(&clip);
      bitmap.Canvas().SetBrushColor(0x0000FF00);
      c.draw(bitmap.Canvas());
      ExpectImage(
          bitmap,
          [&](int x, int y) {
            const bool in = c.shape.Contains(x, y) && (!clipped || clip.Contains(x, y));
            return in ? Color{0x0000FF00} : kWhite;
          },
          c.name + (clipped ? " clipped" : ""));
    }
  }
}

TEST(CanvasTest, ClipBoxAndClipRemoval) {
  Bitmap bitmap(100, 80);
  Canvas& canvas = bitmap.Canvas();
  EXPECT_EQ(canvas.GetClipBox(), (Rect{0, 0, 100, 80}));
  const Region ellipse = CreateEllipticRgn(-20, 10, 60, 70);
  canvas.SelectClipRegion(&ellipse);
  // The ellipse's box -20..60 is cut to the surface, giving a left edge of 0.
  EXPECT_EQ(canvas.GetClipBox(), (Rect{0, 10, 60, 70}));
  const Region outside = CreateRectRgn(200, 0, 300, 50);
  canvas.SelectClipRegion(&outside);
  // A clip that misses the surface yields an empty box, and the fill that follows changes nothing.
  EXPECT_EQ(canvas.GetClipBox(), Rect{});
  canvas.SetBrushColor(0);
  canvas.FillRect({0, 0, 100, 80});
  EXPECT_EQ(bitmap.Pixel(50, 40), kWhite);  // nothing reachable, nothing drawn
  // Passing nullptr removes the clip, and the box returns to the whole surface.
  canvas.SelectClipRegion(nullptr);
  EXPECT_EQ(canvas.GetClipBox(), (Rect{0, 0, 100, 80}));
  canvas.FillRect({0, 0, 100, 80});
  EXPECT_EQ(bitmap.Pixel(50, 40), 0u);
}

TEST(CanvasTest, TheClipIsACopy) {
  Bitmap bitmap(20, 20);
  {
    // The region is destroyed before drawing, yet the fill still stops at 5,5, so the canvas keeps
    // its own copy of the clip.
    const Region clip = CreateRectRgn(0, 0, 5, 5);
    bitmap.Canvas().SelectClipRegion(&clip);
  }
  bitmap.Canvas().SetBrushColor(0);
  bitmap.Canvas().FillRect({0, 0, 20, 20});
  EXPECT_EQ(bitmap.Pixel(4, 4), 0u);
  EXPECT_EQ(bitmap.Pixel(5, 5), kWhite);
}

TEST(CanvasTest, DrawingReportsTheChangedRectangle) {
  Bitmap bitmap(100, 80);
  std::vector<Rect> changes;
  bitmap.Surface().SetChangeHandler([&](const Rect& r) { changes.push_back(r); });
  Canvas& canvas = bitmap.Canvas();
  Bitmap source(100, 80);
  // The fill's rectangle is reported cut to the surface: 90,70,120,100 becomes 90,70,100,80.
  canvas.FillRect({90, 70, 120, 100});
  // The destination -10..20 is reported as 0..20. The stretched copy on the next line reports its
  // whole destination.
  canvas.CopyRect({-10, 5, 20, 15}, source.Canvas(), {0, 5, 30, 15});
  canvas.CopyRect({0, 0, 100, 80}, source.Canvas(), {0, 0, 10, 10});
  const Region clip = CreateRectRgn(40, 40, 50, 50);
  canvas.SelectClipRegion(&clip);
  // Under the 40..50 clip, a full-surface fill reports only the clip's rectangle, and a draw
  // wholly outside the clip reports nothing.
  canvas.FillRect({0, 0, 100, 80});
  canvas.Ellipse({0, 0, 10, 10});  // wholly outside the clip: no change
  const std::vector<Rect> expected = {
      {90, 70, 100, 80}, {0, 5, 20, 15}, {0, 0, 100, 80}, {40, 40, 50, 50}};
  EXPECT_EQ(changes, expected);
}

TEST(CanvasTest, DegenerateSurfacesAndSources) {
  Bitmap empty;
  Bitmap picture = Pattern(10, 10, 0);
  // An empty bitmap as target or as source, and a draw placed near INT32_MAX, are all expected to
  // pass without throwing.
  empty.Canvas().FillRect({0, 0, 10, 10});
  empty.Canvas().CopyRect({0, 0, 10, 10}, picture.Canvas(), {0, 0, 10, 10});
  picture.Canvas().CopyRect({0, 0, 10, 10}, empty.Canvas(), {0, 0, 10, 10});
  picture.Canvas().Draw(INT32_MAX - 3, INT32_MAX - 3, picture.Canvas());
  EXPECT_EQ(empty.Canvas().GetClipBox(), Rect{});

  // A canvas with no pixels of its own cannot be a copy's source.
  struct NoPixels : Canvas {
    std::int32_t Width() const override { return 10; }
    std::int32_t Height() const override { return 10; }
    void CopyRect(const Rect&, Canvas&, const Rect&) override {}
    void FillRect(const Rect&) override {}
    void Ellipse(const Rect&) override {}
    void Polygon(std::span<const Point>) override {}
    void SelectClipRegion(const Region*) override {}
    Rect GetClipBox() const override { return {}; }
  } none;
  // A source canvas that is not backed by a bitmap's pixels is rejected with
  // std::invalid_argument.
  EXPECT_THROW(picture.Canvas().CopyRect({0, 0, 5, 5}, none, {0, 0, 5, 5}), std::invalid_argument);
}

TEST(BitmapTest, SizeRulesAndValueSemantics) {
  // Negative sizes and sizes above kMaxDimension throw, while a zero width is accepted.
  EXPECT_THROW(Bitmap(-1, 5), std::invalid_argument);
  EXPECT_THROW(Bitmap(5, Bitmap::kMaxDimension + 1), std::invalid_argument);
  EXPECT_EQ(Bitmap(0, 7).Height(), 7);

  Bitmap bitmap = Pattern(6, 4, 0);
  const Color kept = bitmap.Pixel(5, 3);
  // Growing 6x4 to 9x5 keeps the old pixels, fills the new area white and resets the clip box to
  // the new size.
  bitmap.SetSize(9, 5);
  EXPECT_EQ(bitmap.Pixel(5, 3), kept);
  EXPECT_EQ(bitmap.Pixel(8, 4), kWhite);
  EXPECT_EQ(bitmap.Canvas().GetClipBox(), (Rect{0, 0, 9, 5}));

  // Copies are independent, also while their pixels are shared.
  Bitmap copy = bitmap;
  // Filling the copy must not reach the original. Copying back with CopyRect then makes the black
  // pixel reach it.
  copy.Canvas().SetBrushColor(0);
  copy.Canvas().FillRect({0, 0, 9, 5});
  EXPECT_EQ(bitmap.Pixel(5, 3), kept);
  EXPECT_EQ(copy.Pixel(5, 3), 0u);
  bitmap.Canvas().CopyRect({0, 0, 9, 5}, copy.Canvas(), {0, 0, 9, 5});
  EXPECT_EQ(bitmap.Pixel(5, 3), 0u);

  // After the move, the moved-to bitmap holds the 9x5 image and the moved-from one reads as width
  // 0, and drawing on it must still work.
  Bitmap moved = std::move(copy);
  EXPECT_EQ(moved.Width(), 9);
  EXPECT_EQ(copy.Width(), 0);  // NOLINT: a moved-from bitmap is empty and usable
  copy.Canvas().FillRect({0, 0, 1, 1});
}

}  // namespace
