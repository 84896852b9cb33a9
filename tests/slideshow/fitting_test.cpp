/*
 * Checks FitPicture and FitVideo against worked rectangles for each display mode, and checks that
 * GradientStyleCode turns panel styles into the codes FillGradient draws. Each picture case gives
 * a mode, a screen size, a picture size and the rectangle expected. On a mismatch, the loop prints
 * the mode and the picture size.
 */
#include "slideshow/fitting.h"

#include <gtest/gtest.h>

namespace {

// Worked example for the first row: 500/400 = 1.25 is narrower than 1024/768, so the height limits
// the picture. The width becomes 500·768/400 = 960, which is centred at (1024−960)/2 = 32. In the
// 1000×500 row, the width is 333·500/400 = 416, giving left 500−208 = 292 and right 708.
TEST(FittingTest, PicturesByDisplayMode) {
  struct Case {
    // In the 1000×400 row, the height is 400·1024/1000 = 409. Both halves of it are truncated: 384
    // − 204 = 180 and 384 + 204 = 588, so only 408 rows are filled.
    std::int32_t Stretch, W, H, Pw, Ph;
    Rect Expected;
  };
  const Case cases[] = {
      {ResizeToFit, 1024, 768, 500, 400, {32, 0, 992, 768}},  // limited by the height
      {NoResize, 1024, 768, 500, 400, {262, 184, 762, 584}},
      {StretchToFit, 1024, 768, 500, 400, {0, 0, 1024, 768}},
      {NoResize, 1024, 768, 1200, 800, {-88, -16, 1112, 784}},   // cut on all sides
      {ResizeToFit, 1024, 768, 2048, 1536, {0, 0, 1024, 768}},   // equal ratios: width branch
      {ResizeToFit, 1024, 768, 1000, 400, {0, 180, 1024, 588}},  // nh = 409: each half cut
      {ResizeToFit, 1000, 500, 333, 400, {(1000 / 2) - 416 / 2, 0, 500 + 416 / 2, 500}},
      {7, 100, 100, 10, 10, {45, 45, 55, 55}},  // any other value: unscaled
      {-1, 101, 101, 10, 10, {45, 45, 55, 55}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitPicture(c.Stretch, c.W, c.H, c.Pw, c.Ph), c.Expected)
        << c.Stretch << " " << c.Pw << "x" << c.Ph;
}

TEST(FittingTest, VideosByDisplayMode) {
  EXPECT_EQ(FitVideo(StretchToFit, 1024, 768, 1024, 768, 320, 240), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(FitVideo(ResizeToFit, 1280, 720, 1280, 720, 320, 240), (Rect{160, 0, 1120, 720}));
  EXPECT_EQ(FitVideo(ResizeToFit, 1024, 768, 1024, 768, 400, 200), (Rect{0, 128, 1024, 640}));
  EXPECT_EQ(FitVideo(NoResize, 1024, 768, 1024, 768, 321, 241), (Rect{352, 264, 673, 505}));
  // A 0×0 source must raise an exception rather than return a rectangle.
  EXPECT_THROW(FitVideo(ResizeToFit, 1024, 768, 1024, 768, 0, 0), std::exception);
}

TEST(FittingTest, GradientStylesMapToTheirCodes) {
  // Codes 0, 1, 2, 3, 4, 5, 10 and 12 are the style codes the gradient tests paint. Style 0 and
  // style 9, which lie outside 1..8, both fall back to code 1.
  const std::pair<std::int32_t, std::uint8_t> map[] = {{1, 1}, {2, 0},  {3, 2},  {4, 3}, {5, 4},
                                                       {6, 5}, {7, 10}, {8, 12}, {0, 1}, {9, 1}};
  for (const auto& [style, code] : map) EXPECT_EQ(GradientStyleCode(style), code) << style;
}

}  // namespace
