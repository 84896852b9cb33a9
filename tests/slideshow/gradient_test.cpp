/*
 * Tests the gradient filler in several ways. It checks each band's colour on its own and which
 * band ends up on each pixel for the left-to-right and mirrored styles. It checks that the target
 * rectangle only sets the size. For every style code, the fill must equal a slow reference that
 * paints the bands with the canvas primitives. PixelAt reads pixels straight from the canvas
 * image, so each comparison is exact to the pixel.
 */
#include "slideshow/gradient.h"

#include <gtest/gtest.h>

#include "base/numeric.h"
#include "gfx/canvas.h"

namespace {

// The scanline is read as 32-bit pixels, so this assumes the canvas image stores 32 bits per
// pixel.
Color PixelAt(const BitmapCanvas& canvas, int x, int y) {
  return PixelToColor(reinterpret_cast<const std::uint32_t*>(canvas.Image().constScanLine(y))[x]);
}

// Each channel of a band's colour is the first colour's channel plus MulDiv(band, channel
// difference, divisor). So band 0 gives the first colour and band == divisor gives the second.
TEST(GradientTest, BandColoursFollowMulDivOfTheChannelDeltas) {
  struct Case {
    Color First, Second;
    std::int32_t Band, Divisor;
    Color Expected;
  };
  const Case cases[] = {
      {0x000000, 0x000080, 1, 155, 0x000001},    // MulDiv(1, 128, 155) = 1
      {0x000000, 0x000080, 155, 155, 0x000080},  // the last band is the second colour
      {0x000000, 0x000080, 77, 155, 0x000040},   // 77·128/155 = 63.59 → 64
      {0x0000FF, 0x000000, 1, 2, 0x00007F},      // MulDiv(1, −255, 2) = −128 (half away from 0)
      {0x000001, 0x000000, 1, 2, 0x000000},      // MulDiv(1, −1, 2) = −1
      {0x123456, 0xABCDEF, 0, 255, 0x123456},   {0x123456, 0xABCDEF, 255, 255, 0xABCDEF},
      {0x00FF00, 0x0000FF, 128, 255, 0x007F80},  // red 0 + 128; green 255 − 128 (−127.5 away from
                                                 // 0)
  };
  // The two colours are printed in hex and the band in decimal.
  for (const Case& c : cases) {
    EXPECT_EQ(GradientBandColor(c.First, c.Second, c.Band, c.Divisor), c.Expected)
        << std::hex << c.First << " " << c.Second << " band " << std::dec << c.Band;
  }
}

TEST(GradientTest, LeftToRightColumnsTakeTheLastBandCoveringThem) {
  // 256 bands share 100 columns, so several bands start on the same column and the later ones
  // paint over the earlier ones. For column 0, band 1 spans [MulDiv(1,100,256), MulDiv(2,100,256))
  // = [0, 1), which makes column 0 band 1, that is 0x000001.
  BitmapCanvas target(100, 3);
  FillGradient(target, GradientLeftToRight, 0x000000, 0x0000FF, {0, 0, 100, 3});
  for (int x = 0; x < 100; ++x) {
    // The last band i with MulDiv(i, 100, 256) <= x < MulDiv(i + 1, 100, 256).
    int last = -1;
    for (int i = 0; i <= 255; ++i)
      if (MulDiv(i, 100, 256) <= x && x < MulDiv(i + 1, 100, 256)) last = i;
    // Every column must be covered by at least one band.
    ASSERT_GE(last, 0);
    for (int y = 0; y < 3; ++y)
      ASSERT_EQ(PixelAt(target, x, y), GradientBandColor(0, 0xFF, last, 255)) << x << "," << y;
  }
  // Band 255 would start at MulDiv(255, 100, 256) = 100: empty, so the last column shows band 254.
  EXPECT_EQ(PixelAt(target, 99, 0), 0x0000FEu);
}

TEST(GradientTest, MirroredRowsMeetOnTheSecondColour) {
  BitmapCanvas target(4, 5);
  // With height 5 the divisor is h/2 = 2. Rows 0 and 4 take band 0, and rows 1 and 3 take band 1,
  // MulDiv(1, 200, 2) = 100 = 0x64. Row 2 takes band 2, 0xC8.
  FillGradient(target, GradientToHorizontalCentre, 0x000000, 0x0000C8, {0, 0, 4, 5});
  const Color rows[5] = {0x000000, 0x000064, 0x0000C8, 0x000064, 0x000000};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(PixelAt(target, 2, y), rows[y]) << y;

  // An even height: band h paints both middle rows.
  BitmapCanvas even(2, 4);
  FillGradient(even, GradientToHorizontalCentre, 0x000000, 0x0000C8, {0, 0, 2, 4});
  const Color evenRows[4] = {0x000000, 0x0000C8, 0x0000C8, 0x000000};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(even, 0, y), evenRows[y]) << y;
}

// Both fills must match even though b's rectangle starts at (10, 10).
TEST(GradientTest, TheRectangleOnlyGivesTheSizeAndDrawingStartsAtTheOrigin) {
  BitmapCanvas a(40, 30), b(40, 30);
  FillGradient(a, GradientRectangles, 0x102030, 0xF0E0D0, {0, 0, 40, 30});
  FillGradient(b, GradientRectangles, 0x102030, 0xF0E0D0, {10, 10, 40, 30});
  EXPECT_EQ(a.Image(), b.Image());
  // The corner stays covered while Trunc(i · 20/255) and Trunc(i · 15/255) are 0: up to band 12.
  EXPECT_EQ(PixelAt(a, 0, 0), GradientBandColor(0x102030, 0xF0E0D0, 12, 255));
  // Worked check on the first channel: 0x10 + MulDiv(12, 0xF0 − 0x10, 255) = 16 + 11 = 0x1B.
  EXPECT_EQ(PixelAt(a, 0, 0), 0x1B2938u);
}

// The back-to-front painting must give the pixels that painting every band in order gives.
TEST(GradientTest, EveryStyleMatchesPaintingTheBandsInOrder) {
  // These are the codes GradientStyleCode produces.
  const std::uint8_t styles[] = {0, 1, 2, 3, 4, 5, 10, 12};
  for (const std::uint8_t style : styles) {
    // The second size is odd in both directions, so the halving and rounding differ from the even
    // case.
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{37, 53}}) {
      SCOPED_TRACE(testing::Message() << "style " << int(style) << " " << w << "x" << h);
      BitmapCanvas fast(w, h);
      FillGradient(fast, style, 0x204060, 0xE0A010, {0, 0, w, h});

      BitmapCanvas slow(w, h);
      const auto color = [](int i, int d) { return GradientBandColor(0x204060, 0xE0A010, i, d); };
      const auto band = [&](Color c) { slow.SetBrushColor(c); };
      switch (style) {
        case 0:
          // Vertical strips: band i spans columns MulDiv(i, w, 256) to MulDiv(i+1, w, 256).
          for (int i = 0; i <= 255; ++i)
            band(color(i, 255)), slow.FillRect({MulDiv(i, w, 256), 0, MulDiv(i + 1, w, 256), h});
          break;
        case 1:
          for (int i = 0; i <= 255; ++i)
            band(color(i, 255)), slow.FillRect({0, MulDiv(i, h, 256), w, MulDiv(i + 1, h, 256)});
          break;
        // There are 156 ellipses, starting from a box a quarter of the size beyond each side (plus
        // 4 on the right and bottom) and shrinking towards the centre. The bounds move before each
        // ellipse is drawn, so even band 0 is drawn after one step inwards.
        case 2: {
          double x1 = -w / 4.0, x2 = w + w / 4.0 + 4, y1 = -h / 4.0, y2 = h + h / 4.0 + 4;
          const double sx = (w / 2.0 + w / 4.0) / 155, sy = (h / 2.0 + h / 4.0) / 155;
          for (int i = 0; i <= 155; ++i) {
            x1 += sx, x2 -= sx, y1 += sy, y2 -= sy;
            band(color(i, 155));
            slow.Ellipse({int(std::trunc(x1)), int(std::trunc(y1)), int(std::trunc(x2)),
                          int(std::trunc(y2))});
          }
          break;
        }
        case 3: {
          // Here the bounds move after drawing, so band 0 fills the whole canvas. Each later
          // rectangle has been moved inwards i times by half the size divided by 255.
          double x1 = 0, x2 = w, y1 = 0, y2 = h;
          const double sx = w / 2.0 / 255, sy = h / 2.0 / 255;
          for (int i = 0; i <= 255; ++i) {
            band(color(i, 255));
            slow.FillRect({int(std::trunc(x1)), int(std::trunc(y1)), int(std::trunc(x2)),
                           int(std::trunc(y2))});
            x1 += sx, x2 -= sx, y1 += sy, y2 -= sy;
          }
          break;
        }
        case 4:
          // Band j paints row j and its mirror row h−1−j. For odd h the last band paints the
          // middle row twice, and for even h it repaints both middle rows.
          for (int j = 0; j <= h / 2; ++j)
            band(color(j, h / 2)), slow.FillRect({0, j, w, j + 1}),
                slow.FillRect({0, h - 1 - j, w, h - j});
          break;
        case 5:
          for (int j = 0; j <= w / 2; ++j)
            band(color(j, w / 2)), slow.FillRect({j, 0, j + 1, h}),
                slow.FillRect({w - 1 - j, 0, w - j, h});
          break;
        case 10:
          // Each band draws four triangles from the centre to one edge strip each. The left strip
          // runs downwards, the right upwards, the top rightwards and the bottom leftwards. The
          // last point is repeated so each polygon has four points.
          for (int i = 0; i <= 255; ++i) {
            const int a = MulDiv(i, w, 255), a1 = MulDiv(i + 1, w, 255), b = MulDiv(i, h, 255),
                      b1 = MulDiv(i + 1, h, 255);
            const Point c{w / 2, h / 2};
            band(color(i, 255));
            const Point t1[] = {c, {0, b}, {0, b1}, {0, b1}},
                        t2[] = {c, {w, h - b}, {w, h - b1}, {w, h - b1}},
                        t3[] = {c, {a, 0}, {a1, 0}, {a1, 0}},
                        t4[] = {c, {w - a, h}, {w - a1, h}, {w - a1, h}};
            slow.Polygon(t1), slow.Polygon(t2), slow.Polygon(t3), slow.Polygon(t4);
          }
          break;
        case 12:
          for (int i = 0; i <= 255; ++i) {
            // The corners (0,h) and (w,0) stay fixed, while (0,0) and (w,h) move towards the
            // centre. By band 255 they are halfway there.
            const int a = MulDiv(i, w / 2, 255), b = MulDiv(i, h / 2, 255);
            const Point p[] = {{a, b}, {0, h}, {w - a, h - b}, {w, 0}};
            band(color(i, 255)), slow.Polygon(p);
          }
          break;
      }
      EXPECT_EQ(fast.Image(), slow.Image());
    }
  }
}

}  // namespace
