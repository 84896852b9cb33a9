#include "trans/polygon_effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "gfx/region.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/polygon_region.h"
#include "trans/transition.h"

namespace {

// A target that records, besides the trace, the region of every clip selected on it (within
// the surface), so that a frame's triangles can be compared pixel for pixel.
class RegionTarget final : public TransitionTarget {
 public:
  RegionTarget(std::int32_t w, std::int32_t h) : canvas(w, h, clips) {}
  std::int32_t Width() const override { return canvas.Width(); }
  std::int32_t Height() const override { return canvas.Height(); }
  Canvas& TargetCanvas() override { return canvas; }

  class Recorder final : public TraceCanvas {
   public:
    Recorder(std::int32_t w, std::int32_t h, std::vector<Region>& clips)
        : TraceCanvas(w, h), clips_(clips) {}
    void SelectClipRegion(const Region* region) override {
      if (region != nullptr) {
        Region inside;
        inside.AssignIntersection(*region, Rect{0, 0, Width(), Height()});
        clips_.push_back(std::move(inside));
      }
      TraceCanvas::SelectClipRegion(region);
    }

   private:
    std::vector<Region>& clips_;
  };

  std::vector<Region> clips;
  Recorder canvas;
};

// Runs the routine directly (not through the engine) with quiet pauses; `onPause` runs in each
// pause's message processing.
class PolygonRun {
 public:
  PolygonRun(std::int32_t w, std::int32_t h) : target(w, h), source(w, h) {
    saved_ = TransitionContacts();
    TransitionContacts().Sleep = [this](std::int32_t) { ++Sleeps; };
    TransitionContacts().ProcessMessages = [this] {
      if (OnPause) OnPause();
    };
  }
  ~PolygonRun() {
    TransitionContacts() = saved_;
    TransitionAbort = false;
  }
  void Run(std::int32_t variant, std::int32_t steps) {
    PolygonEffect(target, source.Canvas(), target.Width(), target.Height(), variant,
                  {.Steps = steps});
  }

  RegionTarget target;
  Bitmap source;
  int Sleeps = 0;
  std::function<void()> OnPause;

 private:
  TransitionHooks saved_;
};

Region Triangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                std::int32_t y3, std::int32_t w, std::int32_t h) {
  Region inside;
  inside.AssignIntersection(TriangleRgn(x1, y1, x2, y2, x3, y3), Rect{0, 0, w, h});
  return inside;
}

EffectTrace Trace(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t steps,
                  bool draw = false) {
  return TraceEffectAt(effect, w, h, steps, draw);
}

TEST(TriangleRgnTest, CornersInEitherOrderAndDegenerateTriangles) {
  // A right triangle with legs 4: the pixels whose centres lie inside, rows of 3, 2 and 1 (the
  // four centres on the long side go to the neighbour beyond it).
  const Region t = TriangleRgn(0, 0, 0, 4, 4, 0);
  EXPECT_EQ(t.PixelCount(), 6);
  EXPECT_EQ(TriangleRgn(4, 0, 0, 4, 0, 0), t) << "the winding sense does not matter";
  EXPECT_TRUE(TriangleRgn(0, 0, 5, 5, 10, 10).IsEmpty()) << "collinear";
  EXPECT_TRUE(TriangleRgn(3, 3, 3, 3, 3, 3).IsEmpty());
}

TEST(TriangleRgnTest, AddRgnUnitesAndFreesTheAddedRegion) {
  Region r = TriangleRgn(0, 0, 0, 10, 10, 0);
  Region added = TriangleRgn(10, 10, 10, 0, 0, 10);
  const std::int64_t both = r.PixelCount() + added.PixelCount();
  AddRgn(r, added);
  EXPECT_TRUE(added.IsEmpty());
  // Two triangles sharing their long side share no pixel and leave no gap.
  EXPECT_EQ(r.PixelCount(), both);
  EXPECT_EQ(r, CreateRectRgn(0, 0, 10, 10));
}

TEST(PolygonEffectTest, PreviewFrameCountsAndOneClippedCopyOfTheClipBoxPerFrame) {
  for (std::int32_t effect = 77; effect <= 95; ++effect) {
    const EffectTrace trace = Trace(effect, 119, 95, 32);
    // The grid of small triangles: frames 0 to m = 16 and one more; all others i = 0 to 32.
    EXPECT_EQ(trace.Frames, effect == 87 ? 18 : 33) << effect;
    ASSERT_TRUE(trace.Final.has_value()) << effect;
    ASSERT_EQ(trace.Events.size(), static_cast<std::size_t>(trace.Frames) * 4) << effect;
    for (std::size_t k = 0; k < trace.Events.size(); k += 4) {
      const TraceEvent& clip = trace.Events[k + 1];
      const TraceEvent& copy = trace.Events[k + 2];
      ASSERT_EQ(trace.Events[k].kind, TraceEvent::Kind::Frame);
      ASSERT_EQ(clip.kind, TraceEvent::Kind::Clip);
      ASSERT_EQ(copy.kind, TraceEvent::Kind::Copy);
      EXPECT_EQ(copy.dest, clip.dest) << effect << " event " << k;
      EXPECT_EQ(copy.source, clip.dest) << effect << " event " << k;
      ASSERT_EQ(trace.Events[k + 3].kind, TraceEvent::Kind::Unclip);
    }
    // Frame 0: empty triangles everywhere (the star's two outer corners coincide at (cx, cx)).
    EXPECT_EQ(trace.Events[1].pixels, 0) << effect;
  }
}

// The pixels where the target, just before the engine's final draw, differs from the new picture.
std::vector<Point> Missed(const EffectTrace& trace) {
  std::vector<Point> missed;
  for (std::int32_t y = 0; y < trace.NewPicture.height(); ++y)
    for (std::int32_t x = 0; x < trace.NewPicture.width(); ++x)
      if (trace.BeforeFinal.pixel(x, y) != trace.NewPicture.pixel(x, y)) missed.push_back({x, y});
  return missed;
}

TEST(PolygonEffectTest, EveryVariantButTheStarRevealsTheWholePicture) {
  struct Size {
    std::int32_t W, H, Steps;
  };
  for (const Size& s : {Size{119, 95, 32}, Size{160, 120, 8}, Size{200, 64, 12}}) {
    for (std::int32_t effect = 77; effect <= 95; ++effect) {
      if (effect == 85) continue;
      const EffectTrace trace = Trace(effect, s.W, s.H, s.Steps, true);
      ASSERT_FALSE(trace.BeforeFinal.isNull());
      std::vector<Point> expected;
      // The last diamond's edge runs exactly through the centre of the bottom-right pixel when
      // W and H are both odd; the polygon rule gives that pixel to the outside.
      if (effect == 93 && s.W % 2 == 1 && s.H % 2 == 1) expected.push_back({s.W - 1, s.H - 1});
      EXPECT_EQ(Missed(trace), expected)
          << "effect " << effect << " at " << s.W << "x" << s.H << " n " << s.Steps;
    }
  }
  // The star leaves gaps that the engine's final draw fills.
  const EffectTrace star = Trace(85, 119, 95, 32, true);
  EXPECT_FALSE(Missed(star).empty());
}

TEST(PolygonEffectTest, QuarterClocksTurnTheirCornerInOneFrame) {
  // W + H = 1400 in 100 steps: the tip moves 14 pixels a frame. The first edge (W = 800 or
  // H = 600) is passed at frame 58 or 43; that frame draws the whole first triangle, the next
  // starts the second edge.
  struct Case {
    std::int32_t Variant, Frame;
    std::int32_t X1, Y1, X2, Y2, X3, Y3;
  };
  const Case cases[] = {
      {12, 57, 0, 0, 0, 600, 798, 0},      {12, 58, 0, 0, 0, 600, 800, 0},
      {12, 59, 800, 0, 0, 600, 800, 26},   {12, 100, 800, 0, 0, 600, 800, 600},
      {13, 42, 800, 600, 0, 600, 800, 12}, {13, 43, 0, 600, 800, 600, 800, 0},
      {13, 44, 800, 0, 0, 600, 784, 0},    {14, 57, 800, 600, 800, 0, 2, 600},
      {14, 58, 800, 600, 800, 0, 0, 600},  {14, 59, 0, 600, 800, 0, 0, 574},
      {15, 42, 0, 0, 800, 0, 0, 588},      {15, 43, 800, 0, 0, 0, 0, 600},
      {15, 44, 0, 600, 800, 0, 16, 600},
  };
  for (const Case& c : cases) {
    PolygonRun run(800, 600);
    run.Run(c.Variant, 100);
    ASSERT_EQ(run.target.clips.size(), 101u);
    EXPECT_EQ(run.target.clips[static_cast<std::size_t>(c.Frame)],
              Triangle(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, 800, 600))
        << "variant " << c.Variant << " frame " << c.Frame;
  }
}

TEST(PolygonEffectTest, ClocksWithFourStepsTurnAQuarterPerFrame) {
  // Phases i ≤ 1, ≤ 2, ≤ 3 and i = 4 about the centre (400, 300); at i = 1 the tip has reached
  // the first corner.
  PolygonRun clockwise(800, 600);
  clockwise.Run(7, 4);
  const std::vector<Region> expected7 = {Region(), Triangle(0, 0, 400, 300, 800, 0, 800, 600),
                                         Triangle(800, 0, 400, 300, 800, 600, 800, 600),
                                         Triangle(800, 600, 400, 300, 0, 600, 800, 600),
                                         Triangle(0, 600, 400, 300, 0, 0, 800, 600)};
  EXPECT_EQ(clockwise.target.clips, expected7);

  PolygonRun counter(800, 600);
  counter.Run(8, 4);
  const std::vector<Region> expected8 = {Region(), Triangle(0, 0, 400, 300, 0, 600, 800, 600),
                                         Triangle(0, 600, 400, 300, 800, 600, 800, 600),
                                         Triangle(800, 600, 400, 300, 800, 0, 800, 600),
                                         Triangle(800, 0, 400, 300, 0, 0, 800, 600)};
  EXPECT_EQ(counter.target.clips, expected8);
}

TEST(PolygonEffectTest, ChaosStarOffsetsItsCornersByHalfTheWidthWithCrossedReaches) {
  // 119 × 95, n = 32: cx = 59, cy = 47. Frame 5: rW = 18.59375, rH = 14.84375, θ = 5 rad.
  // P2 = (59 + Round(cos 5 · rH), 59 + Round(sin 5 · rW)) = (63, 41);
  // P3 = (59 + Round(−sin 5 · rH), 59 + Round(cos 5 · rW)) = (73, 64).
  PolygonRun run(119, 95);
  run.Run(9, 32);
  ASSERT_EQ(run.target.clips.size(), 33u);
  EXPECT_EQ(run.target.clips[5], Triangle(59, 47, 63, 41, 73, 64, 119, 95));
  // Frame 32: P2 = (138, 125), P3 = (7, 158), mostly below the picture.
  EXPECT_EQ(run.target.clips[32], Triangle(59, 47, 138, 125, 7, 158, 119, 95));
  EXPECT_FALSE(run.target.clips[32].IsEmpty());
}

TEST(PolygonEffectTest, TrianglesGridEndsWithOneFrameOfTwiceTheSize) {
  // The union of T((0, 0), (0, ly), (lx, 0)) and the 49 grid triangles at ((u·W) div 6,
  // (v·H) div 6), built triangle by triangle.
  auto grid = [](std::int32_t w, std::int32_t h, std::int32_t lx, std::int32_t ly) {
    Region r = Triangle(0, 0, 0, ly, lx, 0, w, h);
    for (std::int32_t u = 0; u <= 6; ++u) {
      for (std::int32_t v = 0; v <= 6; ++v) {
        const std::int32_t x = u * w / 6, y = v * h / 6;
        Region t = Triangle(x, y, x, y + ly, x + lx, y, w, h);
        AddRgn(r, t);
      }
    }
    return r;
  };
  struct Case {
    std::int32_t W, H, Steps, Frame, Lx, Ly;
  };
  // n = 32: m = 16; legs Ceil(i·119 ÷ 16 ÷ 3) and Ceil(i·95 ÷ 16 ÷ 3); the last frame takes
  // i = 33 (81.8125 and 65.3125). n = 12 on 200 × 64: m = 6, the last frame i = 13.
  const Case cases[] = {{119, 95, 32, 1, 3, 2},    {119, 95, 32, 8, 20, 16},
                        {119, 95, 32, 16, 40, 32}, {119, 95, 32, 17, 82, 66},
                        {200, 64, 12, 6, 67, 22},  {200, 64, 12, 7, 145, 47}};
  for (const Case& c : cases) {
    PolygonRun run(c.W, c.H);
    run.Run(11, c.Steps);
    ASSERT_EQ(run.target.clips.size(), static_cast<std::size_t>(Ceil(c.Steps / 2.0) + 2));
    EXPECT_TRUE(run.target.clips[0].IsEmpty());
    EXPECT_EQ(run.target.clips[static_cast<std::size_t>(c.Frame)], grid(c.W, c.H, c.Lx, c.Ly))
        << c.W << "x" << c.H << " frame " << c.Frame;
    EXPECT_EQ(run.Sleeps, static_cast<int>(run.target.clips.size()))
        << "a pause after every frame, the last one too";
  }

  // Odd n: m = Ceil(5 ÷ 2) = 3, frames 0 to 3 and one with i = 6. With n = 1 no frame passes m.
  struct Count {
    std::int32_t Steps, Frames;
  };
  for (const Count& c : {Count{5, 5}, Count{2, 3}, Count{1, 2}}) {
    PolygonRun small(119, 95);
    small.Run(11, c.Steps);
    EXPECT_EQ(small.target.canvas.Frames(), c.Frames) << "n " << c.Steps;
  }
}

TEST(PolygonEffectTest, AbortStopsBeforeTheNextFrameWithNoClipLeft) {
  for (std::int32_t variant : {1, 11, 17}) {
    PolygonRun run(119, 95);
    run.OnPause = [&run] {
      if (run.target.canvas.Frames() == 3) TransitionAbort = true;
    };
    run.Run(variant, 32);
    EXPECT_EQ(run.target.canvas.Frames(), 3) << variant;
    EXPECT_EQ(run.target.canvas.Lines().back(), "unclip") << variant;
    EXPECT_EQ(run.target.canvas.GetClipBox(), (Rect{0, 0, 119, 95}));
  }
  // Set before the call: no frame at all.
  PolygonRun early(119, 95);
  TransitionAbort = true;
  early.Run(5, 32);
  EXPECT_EQ(early.target.canvas.Frames(), 0);
  EXPECT_EQ(early.Sleeps, 0);
}

TEST(PolygonEffectTest, ZeroStepsThrowAndUnknownVariantsDrawNothing) {
  PolygonRun zero(119, 95);
  EXPECT_THROW(zero.Run(1, 0), DivisionByZero);
  EXPECT_EQ(zero.target.canvas.Frames(), 0);

  PolygonRun unknown(119, 95);
  unknown.Run(20, 8);
  EXPECT_EQ(unknown.target.canvas.Frames(), 9);
  EXPECT_EQ(unknown.target.canvas.Lines().size(), 9u) << "frame starts only";
}

}  // namespace
