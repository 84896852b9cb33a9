#include "trans/line_drop_effect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

using Lines = std::vector<std::string>;

// One line drop drawn from the tracer's dark old picture to its patterned new one, with the
// target as it stood after every frame (the last one being the target just before the final
// draw).
struct DropRun {
  QImage New;
  std::vector<QImage> AfterFrame;  // [k − 1] after frame k
  Lines Events;
  int Pauses = 0;
};

DropRun RunDrop(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t n) {
  DropRun run;
  run.New = TraceNewPicture(w, h);
  Bitmap drawn = Bitmap::FromImage(TraceOldPicture(w, h));
  Bitmap picture = Bitmap::FromImage(run.New);
  TraceCanvas canvas(drawn.Canvas());
  CanvasTarget target(canvas);
  TransitionHooks& hooks = TransitionContacts();
  const TransitionHooks saved = hooks;
  hooks.Reseed = [] {};
  hooks.Sleep = [&](std::int32_t) { ++run.Pauses; };
  hooks.ProcessMessages = [&] { run.AfterFrame.push_back(drawn.Image().copy()); };
  hooks.FinalDraw = [&] {
    run.AfterFrame.push_back(drawn.Image().copy());
    run.Events = canvas.Lines();
  };
  RunTransition(target, picture.Canvas(), effect, 0, n);
  hooks = saved;
  return run;
}

// True when every pixel of `area` in `shot` equals the new picture's pixel at (column, y), or at
// (x, row): the area is the new picture's column or row drawn out.
bool RepeatsColumn(const QImage& shot, const Rect& area, const QImage& picture,
                   std::int32_t column) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (shot.pixel(x, y) != picture.pixel(column, y)) return false;
  return true;
}

bool RepeatsRow(const QImage& shot, const Rect& area, const QImage& picture, std::int32_t row) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (shot.pixel(x, y) != picture.pixel(x, row)) return false;
  return true;
}

bool ShowsNew(const QImage& shot, const Rect& area, const QImage& picture) {
  return shot.copy(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top) ==
         picture.copy(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
}

TEST(LineDropEffectTest, FromRightWithFourStepsDropsTheLineAheadOfEachBand) {
  const DropRun run = RunDrop(65, 1000, 60, 4);
  EXPECT_EQ(run.Events, (Lines{"frame 1", "copy 0 0 250 60 from 0 0 250 60",
                               "stretch 250 0 1000 60 from 250 0 251 60",  //
                               "frame 2", "copy 250 0 500 60 from 250 0 500 60",
                               "stretch 500 0 1000 60 from 500 0 501 60",  //
                               "frame 3", "copy 500 0 750 60 from 500 0 750 60",
                               "stretch 750 0 1000 60 from 750 0 751 60",  //
                               "frame 4", "copy 750 0 1000 60 from 750 0 1000 60"}));
  EXPECT_EQ(run.Pauses, 3) << "n frames, n − 1 pauses";
  ASSERT_EQ(run.AfterFrame.size(), 4u);
  EXPECT_TRUE(ShowsNew(run.AfterFrame[0], {0, 0, 250, 60}, run.New));
  EXPECT_TRUE(RepeatsColumn(run.AfterFrame[0], {250, 0, 1000, 60}, run.New, 250));
  EXPECT_EQ(run.AfterFrame[3], run.New);
}

// With W/n not whole, the fill's column is Round(W − k·W/n) at the advanced position, which
// need not be the band's own leftmost column (frames 2 and 5 here).
TEST(LineDropEffectTest, FromLeftFillsFromTheAdvancedPosition) {
  const DropRun run = RunDrop(66, 1000, 10, 6);
  EXPECT_EQ(run.Events, (Lines{"frame 1", "copy 833 0 1000 10 from 833 0 1000 10",
                               "stretch 0 0 833 10 from 833 0 834 10",  //
                               "frame 2", "copy 666 0 833 10 from 666 0 833 10",
                               "stretch 0 0 667 10 from 667 0 668 10",  //
                               "frame 3", "copy 500 0 667 10 from 500 0 667 10",
                               "stretch 0 0 500 10 from 500 0 501 10",  //
                               "frame 4", "copy 333 0 500 10 from 333 0 500 10",
                               "stretch 0 0 333 10 from 333 0 334 10",  //
                               "frame 5", "copy 166 0 333 10 from 166 0 333 10",
                               "stretch 0 0 167 10 from 167 0 168 10",  //
                               "frame 6", "copy 0 0 167 10 from 0 0 167 10"}));
  ASSERT_EQ(run.AfterFrame.size(), 6u);
  EXPECT_TRUE(RepeatsColumn(run.AfterFrame[1], {0, 0, 667, 10}, run.New, 667));
  EXPECT_TRUE(ShowsNew(run.AfterFrame[1], {667, 0, 1000, 10}, run.New));
}

// Past the edge, the block's fill is clipped and the stretch below (above) it has nothing to
// fill: the picture equals the line drawn out over the whole rest.
TEST(LineDropEffectTest, FromBottomAndFromUpClipTheirBlockAtTheEdge) {
  const DropRun down = RunDrop(67, 30, 100, 4);
  EXPECT_EQ(
      down.Events,
      (Lines{"frame 1", "copy 0 0 30 25 from 0 0 30 25", "stretch 0 25 30 85 from 0 25 30 26",
             "stretch 0 85 30 100 from 0 25 30 85 self",  //
             "frame 2", "copy 0 25 30 50 from 0 25 30 50", "stretch 0 50 30 110 from 0 50 30 51",
             "stretch 0 100 30 110 from 0 50 30 110 self",  //
             "frame 3", "copy 0 50 30 75 from 0 50 30 75", "stretch 0 75 30 135 from 0 75 30 76",
             "stretch 0 100 30 135 from 0 75 30 135 self",  //
             "frame 4", "copy 0 75 30 100 from 0 75 30 100"}));
  ASSERT_EQ(down.AfterFrame.size(), 4u);
  EXPECT_TRUE(ShowsNew(down.AfterFrame[0], {0, 0, 30, 25}, down.New));
  EXPECT_TRUE(RepeatsRow(down.AfterFrame[0], {0, 25, 30, 100}, down.New, 25));
  EXPECT_TRUE(ShowsNew(down.AfterFrame[1], {0, 0, 30, 50}, down.New));
  EXPECT_TRUE(RepeatsRow(down.AfterFrame[1], {0, 50, 30, 100}, down.New, 50));

  const DropRun up = RunDrop(68, 30, 100, 4);
  EXPECT_EQ(
      up.Events,
      (Lines{"frame 1", "copy 0 75 30 100 from 0 75 30 100", "stretch 0 15 30 75 from 0 75 30 76",
             "stretch 0 0 30 15 from 0 15 30 75 self", "frame 2", "copy 0 50 30 75 from 0 50 30 75",
             "stretch 0 -10 30 50 from 0 50 30 51",
             "stretch 0 -10 30 0 from 0 -10 30 50 self",  //
             "frame 3", "copy 0 25 30 50 from 0 25 30 50", "stretch 0 -35 30 25 from 0 25 30 26",
             "stretch 0 -35 30 0 from 0 -35 30 25 self",  //
             "frame 4", "copy 0 0 30 25 from 0 0 30 25"}));
  ASSERT_EQ(up.AfterFrame.size(), 4u);
  EXPECT_TRUE(RepeatsRow(up.AfterFrame[0], {0, 0, 30, 75}, up.New, 75));
  EXPECT_TRUE(ShowsNew(up.AfterFrame[0], {0, 75, 30, 100}, up.New));
  EXPECT_TRUE(RepeatsRow(up.AfterFrame[1], {0, 0, 30, 50}, up.New, 50));
  EXPECT_TRUE(ShowsNew(up.AfterFrame[1], {0, 50, 30, 100}, up.New));
}

TEST(LineDropEffectTest, AnAbortSkipsTheFillOfTheFrameUnderWay) {
  const EffectTrace trace =
      TraceEffect({.Effect = 65, .Width = 30, .Height = 10, .Steps = 4, .AbortAfter = 2});
  const Lines lines = trace.Lines();
  EXPECT_EQ(lines, (Lines{"frame 1", "copy 0 0 8 10 from 0 0 8 10",
                          "stretch 8 0 30 10 from 8 0 9 10",  //
                          "frame 2", "copy 8 0 16 10 from 8 0 16 10",
                          "stretch 15 0 30 10 from 15 0 16 10",          //
                          "frame 3", "copy 15 0 23 10 from 15 0 23 10",  //
                          "final 0 0 30 10", "frames 3"}));
  EXPECT_TRUE(trace.AbortStillSet);
}

TEST(LineDropEffectTest, ZeroStepsFailBeforeAnythingIsDrawn) {
  for (std::int32_t variant = 1; variant <= 4; ++variant) {
    TraceCanvas canvas(40, 30);
    CanvasTarget target(canvas);
    Bitmap source(40, 30);
    EXPECT_THROW(LineDropEffect(target, source.Canvas(), 40, 30, variant, {.Steps = 0}),
                 DivisionByZero);
    EXPECT_TRUE(canvas.Events().empty()) << variant;
  }
}

// Every variant over sizes odd and even, small and large, steps finer and coarser than a pixel:
// n frames, and the bands leave the whole new picture before the final draw.
TEST(LineDropFamilyTest, EveryVariantRunsNFramesAndUncoversThePicture) {
  struct Size {
    std::int32_t W, H, N;
  };
  const Size sizes[] = {{1000, 600, 40}, {1366, 768, 340}, {1001, 601, 40},
                        {101, 77, 8},    {9, 7, 4},        {64, 48, 400}};
  for (const Size& s : sizes) {
    for (std::int32_t effect = 65; effect <= 68; ++effect) {
      const EffectTrace trace =
          TraceEffect({.Effect = effect, .Width = s.W, .Height = s.H, .Steps = s.N, .Draw = true});
      const std::string where = "effect " + std::to_string(effect) + " at " + std::to_string(s.W) +
                                "x" + std::to_string(s.H) + " n " + std::to_string(s.N);
      EXPECT_FALSE(trace.Error) << where;
      EXPECT_EQ(trace.Frames, s.N) << where;
      EXPECT_TRUE(trace.BeforeFinal == trace.NewPicture) << where;
    }
  }
}

// A target without pixels in one direction, or a step count below 1 (the callers never pass
// one): every variant returns normally and draws nothing.
TEST(LineDropFamilyTest, EmptyTargetsAndNegativeStepsDrawNothing) {
  struct Case {
    std::int32_t W, H, N;
  };
  for (const Case& c : {Case{0, 10, 4}, Case{10, 0, 4}, Case{40, 30, -4}}) {
    for (std::int32_t effect = 65; effect <= 68; ++effect) {
      const EffectTrace trace = TraceEffectAt(effect, c.W, c.H, c.N, /*draw=*/true);
      EXPECT_FALSE(trace.Error) << effect;
      EXPECT_TRUE(trace.BeforeFinal == trace.OldPicture) << effect;
    }
  }
}

}  // namespace
