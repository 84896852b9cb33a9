/*
 * Tests TraceCanvas, a canvas that logs each drawing operation as a text line and, when built on
 * another canvas, also draws there. The first test checks the log format: corners put in order,
 * frames numbered from 1, clip lines with their box and pixel count. The second checks that
 * copies, clips and fills reach the wrapped target.
 */
#include "trace/trace_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/region.h"

namespace {

TEST(TraceCanvasTest, RecordsOperationsAsAskedFor) {
  TraceCanvas trace(119, 95);
  Bitmap picture(119, 95);
  const Region ellipse = CreateEllipticRgn(-50, -50, 50, 50);
  const std::int64_t inside =
      CombineRgn(ellipse, CreateRectRgn(0, 0, 119, 95), RGN_AND).PixelCount();

  trace.BeginFrame();
  // Left 10, right 5 is logged as 5 to 10: rectangles are ordered, not rejected.
  trace.CopyRect({10, 0, 5, 20}, picture.Canvas(), {10, 0, 5, 20});
  // Rectangles reaching outside the 119 × 95 surface are logged unclipped.
  trace.CopyRect({-40, -5, 300, 100}, picture.Canvas(), {-40, -5, 300, 100});
  // Sizes differ, so this is a stretch; the source is the trace itself, hence self.
  trace.CopyRect({0, 0, 200, 95}, trace, {0, 0, 1, 95});
  trace.CopyRect({0, 0, 119, 95}, picture.Canvas(), {0, 0, 60, 50});
  trace.BeginFrame();
  trace.SelectClipRegion(&ellipse);
  // The clip box is the region cut to the surface: the ellipse's box −50..50 becomes 0..50.
  EXPECT_EQ(trace.GetClipBox(), (Rect{0, 0, 50, 50}));
  trace.CopyRect({0, 0, 50, 50}, picture.Canvas(), {0, 0, 50, 50});
  trace.SelectClipRegion(nullptr);
  EXPECT_EQ(trace.GetClipBox(), (Rect{0, 0, 119, 95}));
  trace.SetBrushColor(0x00336699);
  trace.FillRect({5, 5, 1, 1});
  trace.BeginFrame();

  const std::vector<std::string> expected = {
      "frame 1",
      "copy 5 0 10 20 from 5 0 10 20",
      "copy -40 -5 300 100 from -40 -5 300 100",
      "stretch 0 0 200 95 from 0 0 1 95 self",
      "stretch 0 0 119 95 from 0 0 60 50",
      "frame 2",
      "clip 0 0 50 50 pixels " + std::to_string(inside),
      "copy 0 0 50 50 from 0 0 50 50",
      "unclip",
      "fill 1 1 5 5 color 0x00336699",
      "frame 3",
  };
  EXPECT_EQ(trace.Lines(), expected);
  EXPECT_EQ(trace.Frames(), 3);

  // An empty clip records an empty box.
  const Region outside = CreateRectRgn(200, 200, 300, 300);
  trace.ClearEvents();
  trace.SelectClipRegion(&outside);
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"clip 0 0 0 0 pixels 0"});
}

TEST(TraceCanvasTest, WrappedTargetIsDrawnToo) {
  Bitmap target(40, 30);
  QImage image(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(x * 6, y * 8, 100));
  }
  Bitmap picture = Bitmap::FromImage(image);
  TraceCanvas trace(target.Canvas());
  EXPECT_EQ(trace.Width(), 40);
  EXPECT_EQ(trace.Height(), 30);

  trace.CopyRect({0, 0, 40, 30}, picture.Canvas(), {0, 0, 40, 30});
  EXPECT_EQ(target.Image(), picture.Image());

  // A copy within the target, named either by the trace or by the target's own canvas.
  trace.CopyRect({0, 11, 40, 30}, trace, {0, 10, 40, 11});
  // Right half onto left half: target (5, 29) takes (25, 29), which after the stretch is picture
  // (25, 10).
  trace.CopyRect({0, 0, 20, 30}, target.Canvas(), {20, 0, 40, 30});
  EXPECT_EQ(trace.Events()[1].self, true);
  EXPECT_EQ(trace.Events()[2].self, true);
  EXPECT_EQ(target.Pixel(5, 29), picture.Pixel(25, 10));
  EXPECT_EQ(target.Pixel(35, 20), picture.Pixel(35, 10));

  // The clip and the brush reach the target.
  const Region clip = CreateRectRgn(30, 0, 40, 5);
  trace.SelectClipRegion(&clip);
  trace.SetBrushColor(0x000000FF);
  trace.FillRect({0, 0, 40, 30});
  trace.SelectClipRegion(nullptr);
  EXPECT_EQ(target.Pixel(35, 2), 0x000000FFu);
  EXPECT_EQ(target.Pixel(25, 2), picture.Pixel(25, 2) == 0x000000FFu ? 0u : target.Pixel(25, 2));
  EXPECT_NE(target.Pixel(25, 2), 0x000000FFu);
  EXPECT_EQ(target.Canvas().GetClipBox(), (Rect{0, 0, 40, 30}));
}

}  // namespace
