#include "trans/random_shape_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "gfx/region.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

constexpr std::int32_t PreviewW = 119, PreviewH = 95, PreviewSteps = 32;

EffectTrace Trace(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t steps,
                  std::uint32_t seed = 1, bool draw = false) {
  return TraceEffect(
      {.Effect = effect, .Width = w, .Height = h, .Steps = steps, .Seed = seed, .Draw = draw});
}

// Each drawing frame's clip and what it copied.
struct ClippedCopy {
  std::int32_t Frame;
  Rect Clip;
  std::int64_t Pixels;
  std::vector<Rect> Copies;
  bool Unclipped = false;
};

std::vector<ClippedCopy> ClippedCopies(const EffectTrace& trace) {
  std::vector<ClippedCopy> result;
  std::int32_t frame = 0;
  for (const TraceEvent& e : trace.Events) {
    switch (e.kind) {
      case TraceEvent::Kind::Frame:
        frame = e.frame;
        break;
      case TraceEvent::Kind::Clip:
        result.push_back({frame, e.dest, e.pixels, {}, false});
        break;
      case TraceEvent::Kind::Copy:
        if (!result.empty() && !result.back().Unclipped)
          result.back().Copies.push_back(e.dest);
        else
          ADD_FAILURE() << "a copy without a clip: " << e.ToString();
        EXPECT_EQ(e.dest, e.source) << "copies stay in place";
        break;
      case TraceEvent::Kind::Unclip:
        if (!result.empty()) result.back().Unclipped = true;
        break;
      default:
        ADD_FAILURE() << "unexpected " << e.ToString();
    }
  }
  return result;
}

TEST(RandomShapeTest, PreviewFrameCounts) {
  struct Case {
    std::int32_t Effect, Frames;
  };
  // Lines: k = 32 strips. Rectangles: g = 23, 576 cells, 5 a frame. Ellipses: g = 11, 144
  // points, 2 a frame (the last frame takes the 143rd and 144th). Large ellipses: g = 10, 121.
  const Case cases[] = {{96, 32}, {97, 32}, {98, 116}, {99, 72}, {100, 121}};
  for (const Case& c : cases) {
    const EffectTrace trace = Trace(c.Effect, PreviewW, PreviewH, PreviewSteps);
    EXPECT_EQ(trace.Frames, c.Frames) << c.Effect;
    EXPECT_FALSE(trace.Error) << c.Effect;
    EXPECT_EQ(trace.Final, (Rect{0, 0, PreviewW, PreviewH})) << c.Effect;
  }
}

// Every frame that reveals anything clips to its shapes, copies the clip box alone through the
// clip, and removes the clip; and what the frames copied is the whole new picture.
TEST(RandomShapeTest, FramesCopyTheirClipBoxAndCoverThePicture) {
  struct Case {
    std::int32_t W, H, Steps;
  };
  const Case sizes[] = {{PreviewW, PreviewH, PreviewSteps}, {64, 200, 48}, {200, 33, 9}};
  for (std::int32_t effect = 96; effect <= 100; ++effect) {
    for (const Case& s : sizes) {
      for (std::uint32_t seed : {1u, 0xDEADBEEFu}) {
        const EffectTrace trace = Trace(effect, s.W, s.H, s.Steps, seed, true);
        for (const ClippedCopy& c : ClippedCopies(trace)) {
          ASSERT_TRUE(c.Unclipped) << effect << " frame " << c.Frame;
          ASSERT_EQ(c.Copies, std::vector<Rect>{c.Clip}) << effect << " frame " << c.Frame;
        }
        EXPECT_EQ(trace.BeforeFinal, trace.NewPicture)
            << effect << " at " << s.W << "x" << s.H << " n = " << s.Steps << " seed " << seed;
      }
    }
  }
}

// Strips and cells do not overlap: with the picture covered, pixel counts that add up to the
// picture's area mean that no pixel is revealed twice.
TEST(RandomShapeTest, StripsAndCellsAreRevealedExactlyOnce) {
  for (std::int32_t effect : {96, 97, 98}) {
    for (std::uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
      const EffectTrace trace = Trace(effect, PreviewW, PreviewH, PreviewSteps, seed, true);
      std::int64_t pixels = 0;
      for (const ClippedCopy& c : ClippedCopies(trace)) pixels += c.Pixels;
      EXPECT_EQ(pixels, std::int64_t{PreviewW} * PreviewH) << effect << " seed " << seed;
      EXPECT_EQ(trace.BeforeFinal, trace.NewPicture) << effect << " seed " << seed;
    }
  }
}

// The strips are shuffled once (every entry exchanged with one drawn from the whole list) and
// taken from the end of the list.
TEST(RandomShapeTest, LinesComeInTheShuffledOrderFromTheEnd) {
  const std::uint32_t seed = 4242;
  SetRandSeed(seed);
  std::vector<std::int32_t> order = {0, 1, 2, 3};
  for (std::size_t j = 0; j < order.size(); ++j) std::swap(order[j], order[Random(4)]);

  const EffectTrace horizontal = Trace(96, PreviewW, PreviewH, 4, seed);
  const EffectTrace vertical = Trace(97, PreviewW, PreviewH, 4, seed);
  const auto rows = ClippedCopies(horizontal);
  const auto columns = ClippedCopies(vertical);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(columns.size(), 4u);
  for (std::size_t f = 0; f < 4; ++f) {
    const std::int32_t c = order[3 - f];
    EXPECT_EQ(rows[f].Clip, (Rect{0, c * PreviewH / 4, PreviewW, (c + 1) * PreviewH / 4})) << f;
    EXPECT_EQ(columns[f].Clip, (Rect{c * PreviewW / 4, 0, (c + 1) * PreviewW / 4, PreviewH})) << f;
    EXPECT_EQ(rows[f].Frame, static_cast<std::int32_t>(f + 1));
  }
}

// The grid points as a run with this seed shuffles them (taken from the end).
std::vector<Point> ShuffledGrid(std::uint32_t seed, std::int32_t g) {
  std::vector<Point> points;
  for (std::int32_t y = 0; y <= g; ++y)
    for (std::int32_t x = 0; x <= g; ++x) points.push_back({x, y});
  SetRandSeed(seed);
  const auto length = static_cast<std::int32_t>(points.size());
  for (std::size_t j = 0; j < points.size(); ++j)
    std::swap(points[j], points[static_cast<std::size_t>(Random(length))]);
  return points;
}

// Every frame's region unites its cells or ellipses, each from the end of the shuffled list:
// the cell whose top-left corner is the point, or the ellipse two cells wide and high about it.
TEST(RandomShapeTest, GridFramesUniteShapesFromTheEndOfTheShuffledList) {
  struct Case {
    std::int32_t Effect, Grid, PerFrame;
  };
  // The preview: g = Min(32, 95 div 4) = 23, Min(32, 95 div 8) = 11, and 10.
  const Case cases[] = {{98, 23, 5}, {99, 11, 2}, {100, 10, 1}};
  const std::int32_t w = PreviewW, h = PreviewH;
  const std::uint32_t seed = 99;
  for (const Case& c : cases) {
    const std::vector<Point> points = ShuffledGrid(seed, c.Grid);
    const auto copies = ClippedCopies(Trace(c.Effect, w, h, PreviewSteps, seed));
    std::size_t next = points.size();
    ASSERT_EQ(copies.size(), (next + c.PerFrame - 1) / c.PerFrame) << c.Effect;
    for (std::size_t f = 0; f < copies.size(); ++f) {
      Region expected;
      for (std::int32_t turn = 0; turn < c.PerFrame && next > 0; ++turn) {
        const Point p = points[--next];
        const std::int32_t g = c.Grid;
        const Region shape =
            c.Effect == 98
                ? CreateRectRgn(p.X * w / g, p.Y * h / g, (p.X + 1) * w / g, (p.Y + 1) * h / g)
                : CreateEllipticRgn((p.X - 1) * w / g, (p.Y - 1) * h / g, (p.X + 1) * w / g,
                                    (p.Y + 1) * h / g);
        expected = CombineRgn(expected, shape, RGN_OR);
      }
      Region inside;
      inside.AssignIntersection(expected, {0, 0, w, h});
      EXPECT_EQ(copies[f].Clip, inside.ClipBox()) << c.Effect << " frame " << f + 1;
      EXPECT_EQ(copies[f].Pixels, inside.PixelCount()) << c.Effect << " frame " << f + 1;
    }
  }
}

// The frame limit n³: with n = 4 only the large ellipses (121 frames) reach it, after 64; with
// n = 1 every variant stops after its first frame. Stopping there shows nothing: the engine
// completes the picture.
TEST(RandomShapeTest, FrameLimitStopsQuietly) {
  struct Case {
    std::int32_t Effect, Steps, Frames;
  };
  const Case cases[] = {{96, 4, 4}, {97, 4, 4}, {98, 4, 25}, {99, 4, 25}, {100, 4, 64},
                        {96, 1, 1}, {97, 1, 1}, {98, 1, 1},  {99, 1, 1},  {100, 1, 1}};
  for (const Case& c : cases) {
    const EffectTrace trace = Trace(c.Effect, PreviewW, PreviewH, c.Steps);
    EXPECT_EQ(trace.Frames, c.Frames) << c.Effect << " n = " << c.Steps;
    EXPECT_FALSE(trace.Error) << c.Effect << " n = " << c.Steps;
    EXPECT_EQ(trace.Final, (Rect{0, 0, PreviewW, PreviewH})) << c.Effect << " n = " << c.Steps;
  }
}

// n³ above 2³¹ (n ≥ 1291) is no limit at all rather than a wrapped one.
TEST(RandomShapeTest, ALargeStepCountDoesNotWrapTheLimit) {
  const EffectTrace trace = Trace(96, 64, 48, 1300);
  EXPECT_EQ(trace.Frames, 48);  // k = Min(n, H)
  EXPECT_EQ(ClippedCopies(trace).size(), 48u);
}

// A grid of 0 cells (rectangles on a picture under 4 rows) divides by zero: the transition
// fails before drawing, as the engine handles any failing effect.
TEST(RandomShapeTest, AnEmptyGridFails) {
  const EffectTrace trace = Trace(98, 40, 3, 8);
  EXPECT_TRUE(trace.Error);
  EXPECT_FALSE(trace.Final);
  EXPECT_EQ(ClippedCopies(trace).size(), 0u);
}

// A picture without rows has no strips: one frame, nothing revealed, no waiting for a limit.
TEST(RandomShapeTest, NothingToRevealEndsAtOnce) {
  const EffectTrace trace = Trace(96, 40, 0, 400);
  EXPECT_EQ(trace.Frames, 1);
  EXPECT_FALSE(trace.Error);
}

}  // namespace
