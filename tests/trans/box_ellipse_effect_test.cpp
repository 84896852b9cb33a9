#include "trans/box_effect.h"
#include "trans/ellipse_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/region.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

// The configuration panel's preview: 119 × 95 pixels, 32 steps.
constexpr std::int32_t PreviewW = 119, PreviewH = 95, PreviewSteps = 32;

EffectTrace Trace(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t steps,
                  bool draw = false) {
  return TraceEffectAt(effect, w, h, steps, draw);
}

// The lines each frame drew, frame 1 first.
std::vector<std::vector<std::string>> FrameLines(const EffectTrace& trace) {
  std::vector<std::vector<std::string>> frames;
  for (const TraceEvent& e : trace.Events) {
    if (e.kind == TraceEvent::Kind::Frame)
      frames.emplace_back();
    else if (!frames.empty())
      frames.back().push_back(e.ToString());
  }
  return frames;
}

std::string Copy(const Rect& r) {
  const std::string text = std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                           std::to_string(r.Right) + " " + std::to_string(r.Bottom);
  return "copy " + text + " from " + text;
}

// The clip line a region gives on a W × H surface.
std::string ClipLine(const Region& region, std::int32_t w, std::int32_t h) {
  Region inside;
  inside.AssignIntersection(region, {0, 0, w, h});
  const Rect box = inside.ClipBox();
  return "clip " + std::to_string(box.Left) + " " + std::to_string(box.Top) + " " +
         std::to_string(box.Right) + " " + std::to_string(box.Bottom) + " pixels " +
         std::to_string(inside.PixelCount());
}

// One ellipse frame: the clip, the whole picture copied through it, the clip removed.
std::vector<std::string> ClippedFrame(const Region& region, std::int32_t w, std::int32_t h) {
  return {ClipLine(region, w, h), Copy({0, 0, w, h}), "unclip"};
}

TEST(BoxOutTest, PreviewGrowsTwentyBoxesByThreeColumns) {
  const EffectTrace trace = Trace(69, PreviewW, PreviewH, PreviewSteps);
  const auto frames = FrameLines(trace);
  ASSERT_EQ(trace.Frames, 20);
  ASSERT_EQ(frames.size(), 20u);
  // q = 95 / 119; centre (59, 47); d = 3, 6, …, 60.
  EXPECT_EQ(frames[0], std::vector<std::string>{Copy({56, 45, 62, 49})});    // e = Round(2.39)
  EXPECT_EQ(frames[9], std::vector<std::string>{Copy({29, 23, 89, 71})});    // d = 30, e = 24
  EXPECT_EQ(frames[19], std::vector<std::string>{Copy({-1, -1, 119, 95})});  // d = 60, e = 48
  EXPECT_TRUE(trace.Final);
}

TEST(BoxOutTest, HalfHeightsRoundTiesToEven) {
  // 800 × 600: q = 0.75. With n = 400 the step is 2: d = 2 gives Round(1.5) = 2, d = 6 gives
  // Round(4.5) = 4.
  const auto frames = FrameLines(Trace(69, 800, 600, 400));
  ASSERT_EQ(frames.size(), 200u);
  EXPECT_EQ(frames[0], std::vector<std::string>{Copy({398, 298, 402, 302})});
  EXPECT_EQ(frames[2], std::vector<std::string>{Copy({394, 296, 406, 304})});
  EXPECT_EQ(frames[199], std::vector<std::string>{Copy({0, 0, 800, 600})});
  EXPECT_EQ(Trace(69, 800, 600, 800).Frames, 400);
}

TEST(BoxInTest, PreviewClosesInWithTwentyRings) {
  const EffectTrace trace = Trace(70, PreviewW, PreviewH, PreviewSteps);
  const auto frames = FrameLines(trace);
  ASSERT_EQ(frames.size(), 20u);
  // d = 62 (mostly outside the picture), e = Round(49.50) = 49.
  EXPECT_EQ(frames[0], (std::vector<std::string>{Copy({-3, -2, 0, 96}), Copy({118, -2, 121, 96}),
                                                 Copy({0, -2, 119, 2}), Copy({0, 92, 119, 96})}));
  // d = 5, e = 4: the last ring; top and bottom strips are step + 1 = 4 rows high.
  EXPECT_EQ(frames[19], (std::vector<std::string>{Copy({54, 43, 57, 51}), Copy({61, 43, 64, 51}),
                                                  Copy({57, 43, 62, 47}), Copy({57, 47, 62, 51})}));
  EXPECT_TRUE(trace.Final);
}

// More steps than columns would give a step of 0: the wipe draws nothing and the engine's
// final draw shows the picture.
TEST(BoxWipeTest, MoreStepsThanColumnsDrawNothing) {
  for (std::int32_t effect : {69, 70}) {
    const EffectTrace trace = Trace(effect, 64, 48, 65);
    EXPECT_EQ(trace.Frames, 0) << effect;
    EXPECT_TRUE(trace.Events.empty()) << effect;
    EXPECT_FALSE(trace.Error) << effect;
    EXPECT_EQ(trace.Final, (Rect{0, 0, 64, 48})) << effect;
  }
}

TEST(EllipseOutTest, PreviewGrowsFromTheCentreForFramesOneToTwentyTwo) {
  const EffectTrace trace = Trace(71, PreviewW, PreviewH, PreviewSteps);
  const auto frames = FrameLines(trace);
  ASSERT_EQ(frames.size(), 23u);  // i = 0 to 22, the first above 32 ÷ 1.5
  EXPECT_TRUE(frames[0].empty()) << "no region at i = 0";
  // sx = 4, sy = 3.
  EXPECT_EQ(frames[1], ClippedFrame(CreateEllipticRgn(55, 44, 63, 50), PreviewW, PreviewH));
  EXPECT_EQ(frames[22], ClippedFrame(CreateRoundRectRgn(-29, -19, 147, 113, PreviewW, PreviewH),
                                     PreviewW, PreviewH));
  for (std::size_t i = 1; i < frames.size(); ++i) ASSERT_EQ(frames[i].size(), 3u) << i;
}

TEST(EllipseInTest, PreviewShowsEverythingOutsideAShrinkingEllipse) {
  const auto frames = FrameLines(Trace(72, PreviewW, PreviewH, PreviewSteps));
  ASSERT_EQ(frames.size(), 23u);
  const Region picture = CreateRectRgn(0, 0, PreviewW, PreviewH);
  // i = 0: k = Round(21.33) = 21, the rounded rectangle still covers the picture.
  EXPECT_EQ(
      frames[0],
      ClippedFrame(CombineRgn(picture, CreateRoundRectRgn(-25, -16, 143, 110, 119, 95), RGN_XOR),
                   PreviewW, PreviewH));
  // i = 21: k = 0, an empty rounded rectangle: the whole picture.
  EXPECT_EQ(frames[21], ClippedFrame(picture, PreviewW, PreviewH));
  // i = 22: k = −1, corners put in order: everything but the small ellipse at the centre.
  EXPECT_EQ(frames[22],
            ClippedFrame(CombineRgn(picture, CreateEllipticRgn(55, 44, 63, 50), RGN_XOR), PreviewW,
                         PreviewH));
}

// The side wipes in the preview: a half ellipse growing from the edge, then the full picture
// with two corners rounded by shrinking ellipses, a plain rectangle from i = 45, the last
// frame i = 49. The corner sizes are shrink(D) = D − Ceil((i − 28.8) × D ÷ 32 × 2).
TEST(EllipseSideTest, PreviewPhasesAndCorners) {
  struct Case {
    std::int32_t Effect, I;
    Region Expected;
  };
  const std::int32_t w = PreviewW, h = PreviewH;
  const Case cases[] = {
      // From the left, sx = 4: phase A up to i = 29 (116 ≤ 119).
      {73, 1, CreateRoundRectRgn(-4, 0, 4, 96, w, h)},
      {73, 29, CreateRoundRectRgn(-116, 0, 116, 96, w, h)},
      {73, 30, CreateRoundRectRgn(-119, 0, 119, 96, 110, 87)},
      {73, 44, CreateRoundRectRgn(-119, 0, 119, 96, 5, 4)},
      {73, 45, CreateRectRgn(0, 0, w, h)},
      {73, 49, CreateRectRgn(0, 0, w, h)},
      // From the right.
      {74, 29, CreateRoundRectRgn(3, 0, 235, 96, w, h)},
      {74, 30, CreateRoundRectRgn(0, 0, 238, 96, 110, 87)},
      // From the top, on H + 1 = 96 rows with sy = 3: phase A up to i = 32.
      {75, 32, CreateRoundRectRgn(0, -96, 120, 96, w, 96)},
      {75, 33, CreateRoundRectRgn(0, -96, 120, 96, 87, 70)},
      // From the bottom, sy = 3: phase A up to i = 31.
      {76, 31, CreateRoundRectRgn(0, 2, 120, 188, w, h)},
      {76, 33, CreateRoundRectRgn(0, 0, 120, 190, 87, 70)},
  };
  for (std::int32_t effect = 73; effect <= 76; ++effect) {
    const auto frames = FrameLines(Trace(effect, w, h, PreviewSteps));
    ASSERT_EQ(frames.size(), 50u) << effect;  // i = 0 to 49, the first above 1.5 × 32
    EXPECT_TRUE(frames[0].empty()) << effect;
    for (const Case& c : cases) {
      if (c.Effect != effect) continue;
      EXPECT_EQ(frames[static_cast<std::size_t>(c.I)], ClippedFrame(c.Expected, w, h))
          << effect << " i = " << c.I;
    }
  }
}

// What the frames copy, before the engine's final draw, is the whole new picture.
TEST(ShapeWipeTest, FramesCoverThePicture) {
  struct Case {
    std::int32_t W, H, Steps;
  };
  const Case sizes[] = {{PreviewW, PreviewH, PreviewSteps}, {160, 90, 20}, {101, 77, 7}};
  for (std::int32_t effect : {69, 71, 72, 73, 74, 75, 76}) {
    for (const Case& s : sizes) {
      const EffectTrace trace = Trace(effect, s.W, s.H, s.Steps, true);
      EXPECT_EQ(trace.BeforeFinal, trace.NewPicture)
          << effect << " at " << s.W << "x" << s.H << " n = " << s.Steps;
    }
  }
}

// Box In's rings meet: only pixels in a small centre area are left to the final draw.
TEST(BoxInTest, LeavesAtMostASmallCentreArea) {
  const EffectTrace trace = Trace(70, PreviewW, PreviewH, PreviewSteps, true);
  const Rect centre{54, 43, 64, 51};  // the last ring, d = 5, e = 4
  for (std::int32_t y = 0; y < PreviewH; ++y)
    for (std::int32_t x = 0; x < PreviewW; ++x)
      if (trace.BeforeFinal.pixel(x, y) != trace.NewPicture.pixel(x, y)) {
        ASSERT_TRUE(centre.Contains(x, y)) << x << "," << y;
      }
}

}  // namespace
