#include "trans/slide_effect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

// Replaces the engine's contacts for one test.
class ContactsGuard {
 public:
  ContactsGuard() : saved_(TransitionContacts()) {}
  ~ContactsGuard() { TransitionContacts() = saved_; }

 private:
  TransitionHooks saved_;
};

// One effect drawn from the tracer's dark old picture to its patterned new one, with the target
// as it stood after every frame (the last one being the target just before the final draw).
struct EffectRun {
  QImage Old, New;
  std::vector<QImage> AfterFrame;  // [k − 1] after frame k
  std::vector<std::string> Lines;
  int Pauses = 0;
};

EffectRun RunEffect(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t n) {
  EffectRun run;
  run.Old = TraceOldPicture(w, h);
  run.New = TraceNewPicture(w, h);
  Bitmap drawn = Bitmap::FromImage(run.Old);
  Bitmap picture = Bitmap::FromImage(run.New);
  TraceCanvas canvas(drawn.Canvas());
  CanvasTarget target(canvas);
  ContactsGuard guard;
  TransitionHooks& hooks = TransitionContacts();
  hooks.Reseed = [] {};
  hooks.Sleep = [&](std::int32_t) { ++run.Pauses; };
  hooks.ProcessMessages = [&] { run.AfterFrame.push_back(drawn.Image().copy()); };
  hooks.FinalDraw = [&] {
    run.AfterFrame.push_back(drawn.Image().copy());
    run.Lines = canvas.Lines();
  };
  RunTransition(target, picture.Canvas(), effect, 0, n);
  return run;
}

// True when every pixel of `area` in `shot` equals the pixel of `picture` shifted by dx columns
// (shot(x, y) = picture(x + dx, y)).
bool Shows(const QImage& shot, const Rect& area, const QImage& picture, std::int32_t dx = 0) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (shot.pixel(x, y) != picture.pixel(x + dx, y)) return false;
  return true;
}

std::vector<std::string> FrameLines(const std::vector<std::string>& lines, int frame) {
  std::vector<std::string> result;
  int current = 0;
  for (const std::string& line : lines) {
    if (line.rfind("frame ", 0) == 0)
      current = std::stoi(line.substr(6));
    else if (current == frame)
      result.push_back(line);
  }
  return result;
}

// The objects of a variant, one line per slot: slides, then folds.
std::vector<std::string> Objects(std::int32_t variant, std::int32_t w, std::int32_t h,
                                 std::int32_t n) {
  TraceCanvas canvas(w, h);
  CanvasTarget target(canvas);
  Bitmap source(w, h), old(w, h);
  SlideSet set;
  InitSlideObjects(set, target, source.Canvas(), old.Canvas(), w, h, variant, n);
  std::vector<std::string> lines;
  char text[200];
  for (int i = 0; i < set.SlideCount; ++i) {
    const TSlide& s = set.Slides[static_cast<std::size_t>(i)];
    std::snprintf(text, sizeof text, "strip %d %d %d %d offset %g %g step %.10g %.10g frames %d%s",
                  s.StripLeft, s.StripTop, s.StripRight, s.StripBottom, s.OffsetX, s.OffsetY,
                  s.StepX, s.StepY, s.FramesLeft, s.Source == &old.Canvas() ? " old" : "");
    lines.push_back(text);
  }
  for (int i = 0; i < set.FoldCount; ++i) {
    const TFold& f = set.Folds[static_cast<std::size_t>(i)];
    std::snprintf(text, sizeof text, "fold %g %g size %g %g step %.10g %.10g frames %d", f.PosX,
                  f.PosY, f.SizeX, f.SizeY, f.StepX, f.StepY, f.FramesLeft);
    lines.push_back(text);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(SlideEffectTest, FromLeftWithFourStepsSlidesAQuarterPerFrame) {
  const EffectRun run = RunEffect(5, 1000, 600, 4);
  EXPECT_EQ(run.Lines, (Lines{"frame 1", "copy 0 0 250 600 from 750 0 1000 600",  //
                              "frame 2", "copy 0 0 500 600 from 500 0 1000 600",  //
                              "frame 3", "copy 0 0 750 600 from 250 0 1000 600",  //
                              "frame 4", "copy 0 0 1000 600 from 0 0 1000 600"}));
  EXPECT_EQ(run.Pauses, 3) << "no pause after the last frame";
  ASSERT_EQ(run.AfterFrame.size(), 4u);
  // Frame 1: the new picture's right quarter at the left, the old picture beside it.
  EXPECT_TRUE(Shows(run.AfterFrame[0], {0, 0, 250, 600}, run.New, 750));
  EXPECT_TRUE(Shows(run.AfterFrame[0], {250, 0, 1000, 600}, run.Old));
  EXPECT_EQ(run.AfterFrame[3], run.New);
}

TEST(SlideEffectTest, DoorOpenPartsTheOldHalvesAndSpreadsTheNewPictureFromTheCentre) {
  const EffectRun run = RunEffect(10, 1000, 600, 4);
  ASSERT_EQ(run.AfterFrame.size(), 5u) << "n + 1 frames";
  EXPECT_EQ(
      FrameLines(run.Lines, 1),
      (Lines{"copy 0 0 500 600 from 0 0 500 600", "copy 500 0 1000 600 from 500 0 1000 600",
             "copy 499 0 624 600 from 499 0 624 600", "copy 376 0 501 600 from 376 0 501 600"}));
  EXPECT_EQ(FrameLines(run.Lines, 5), Lines{"copy -124 0 1 600 from -124 0 1 600"})
      << "the last frame: the band moving left alone";
  // Frame 1: both halves of the old picture in place, a band of the new one across the centre.
  const QImage& first = run.AfterFrame[0];
  EXPECT_TRUE(Shows(first, {0, 0, 376, 600}, run.Old));
  EXPECT_TRUE(Shows(first, {376, 0, 624, 600}, run.New));
  EXPECT_TRUE(Shows(first, {624, 0, 1000, 600}, run.Old));
  // Frame 2: the halves have moved apart by a step, read from the copy of the old picture.
  const QImage& second = run.AfterFrame[1];
  EXPECT_TRUE(Shows(second, {0, 0, 251, 600}, run.Old, 125));
  EXPECT_TRUE(Shows(second, {251, 0, 749, 600}, run.New));
  EXPECT_TRUE(Shows(second, {749, 0, 1000, 600}, run.Old, -125));
  // The band moving right stops one column short of the edge, where the right half's last
  // frame left the old picture's column 624.
  const QImage& last = run.AfterFrame[4];
  EXPECT_TRUE(Shows(last, {0, 0, 999, 600}, run.New));
  EXPECT_TRUE(Shows(last, {999, 0, 1000, 600}, run.Old, 624 - 999));
}

TEST(SlideEffectTest, DoorOpenOnATargetWithoutPixelsMovesBlankHalves) {
  // A recording canvas keeps no pixels.
  const EffectTrace trace = TraceEffect({.Effect = 10, .Width = 64, .Height = 48, .Steps = 8});
  EXPECT_FALSE(trace.Error);
  EXPECT_EQ(trace.Frames, 9);
  EXPECT_TRUE(trace.Final);
}

TEST(SlideEffectTest, ObjectsFollowTheVariantTables) {
  struct Case {
    std::int32_t Variant, W, H, N;
    Lines Expected;
  };
  const Case cases[] = {
      // Odd width: the negative half start is −(W div 2); the right half is a column wider;
      // the half step is W / n / 2.
      {9,
       101,
       50,
       8,
       {"strip 0 0 50 50 offset -50 0 step 6.3125 0 frames 8",
        "strip 50 0 101 50 offset 50 0 step -6.3125 0 frames 8"}},
      {12,
       101,
       51,
       8,
       {"strip 0 0 50 25 offset -50 0 step 6.3125 0 frames 8",
        "strip 50 0 101 25 offset 0 -25 step 0 3.1875 frames 8",
        "strip 0 25 50 51 offset 0 25 step 0 -3.1875 frames 8",
        "strip 50 25 101 51 offset 50 0 step -6.3125 0 frames 8"}},
      // Door open on an odd width: the halves start Round(±125.125) out, the bands are
      // Ceil(125.125) wide, and the band moving left runs a frame longer.
      {10,
       1001,
       50,
       4,
       {"strip 0 0 500 50 offset 125 0 step -125.125 0 frames 4 old",
        "strip 500 0 1001 50 offset -125 0 step 125.125 0 frames 4 old",
        "fold 499 0 size 126 50 step 125.125 0 frames 4",
        "fold 501 0 size -126 50 step -125.125 0 frames 5"}},
      // Jaws: the odd columns take the first five slots.
      {13,
       100,
       50,
       10,
       {"strip 0 0 10 50 offset 0 -50 step 0 5 frames 10",
        "strip 20 0 30 50 offset 0 -50 step 0 5 frames 10",
        "strip 40 0 50 50 offset 0 -50 step 0 5 frames 10",
        "strip 60 0 70 50 offset 0 -50 step 0 5 frames 10",
        "strip 80 0 90 50 offset 0 -50 step 0 5 frames 10",
        "strip 10 0 20 50 offset 0 50 step 0 -5 frames 10",
        "strip 30 0 40 50 offset 0 50 step 0 -5 frames 10",
        "strip 50 0 60 50 offset 0 50 step 0 -5 frames 10",
        "strip 70 0 80 50 offset 0 50 step 0 -5 frames 10",
        "strip 90 0 100 50 offset 0 50 step 0 -5 frames 10"}},
      // Falling columns: starts Round(1.5 (k − 1) − 2 k) with ties to even (−2.5 → −2,
      // −3.5 → −4, −5.5 → −6, −6.5 → −6), a quarter of n frames more per column.
      {14,
       10,
       2,
       4,
       {"strip 0 0 1 2 offset 0 -2 step 0 0.5 frames 4",
        "strip 1 0 2 2 offset 0 -2 step 0 0.5 frames 5",
        "strip 2 0 3 2 offset 0 -3 step 0 0.5 frames 6",
        "strip 3 0 4 2 offset 0 -4 step 0 0.5 frames 7",
        "strip 4 0 5 2 offset 0 -4 step 0 0.5 frames 8",
        "strip 5 0 6 2 offset 0 -4 step 0 0.5 frames 9",
        "strip 6 0 7 2 offset 0 -5 step 0 0.5 frames 10",
        "strip 7 0 8 2 offset 0 -6 step 0 0.5 frames 11",
        "strip 8 0 9 2 offset 0 -6 step 0 0.5 frames 12",
        "strip 9 0 10 2 offset 0 -6 step 0 0.5 frames 13"}},
      // Rows split along a diagonal: left parts end at Round(25 − 2.5 (k − 1)), right parts
      // begin at Round(2.5 a), both with ties to even, so each row's parts meet; the top row's
      // right part is empty and the bottom row's left part a tenth wide.
      {19,
       25,
       20,
       8,
       {"strip 0 0 25 2 offset -25 0 step 3.125 0 frames 8",
        "strip 0 2 22 4 offset -31 0 step 3.125 0 frames 10",
        "strip 0 4 20 6 offset -38 0 step 3.125 0 frames 12",
        "strip 0 6 18 8 offset -44 0 step 3.125 0 frames 14",
        "strip 0 8 15 10 offset -50 0 step 3.125 0 frames 16",
        "strip 0 10 12 12 offset -56 0 step 3.125 0 frames 18",
        "strip 0 12 10 14 offset -62 0 step 3.125 0 frames 20",
        "strip 0 14 8 16 offset -69 0 step 3.125 0 frames 22",
        "strip 0 16 5 18 offset -75 0 step 3.125 0 frames 24",
        "strip 0 18 2 20 offset -81 0 step 3.125 0 frames 26",
        "strip 2 18 25 20 offset 25 0 step -3.125 0 frames 8",
        "strip 5 16 25 18 offset 31 0 step -3.125 0 frames 10",
        "strip 8 14 25 16 offset 38 0 step -3.125 0 frames 12",
        "strip 10 12 25 14 offset 44 0 step -3.125 0 frames 14",
        "strip 12 10 25 12 offset 50 0 step -3.125 0 frames 16",
        "strip 15 8 25 10 offset 56 0 step -3.125 0 frames 18",
        "strip 18 6 25 8 offset 62 0 step -3.125 0 frames 20",
        "strip 20 4 25 6 offset 69 0 step -3.125 0 frames 22",
        "strip 22 2 25 4 offset 75 0 step -3.125 0 frames 24",
        "strip 25 0 25 2 offset 81 0 step -3.125 0 frames 26"}},
      // Blinds: shifted by Ceil of the real tenth, moving a tenth over n frames.
      {21,
       1001,
       50,
       40,
       {"strip 0 0 100 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 100 0 200 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 200 0 300 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 300 0 400 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 400 0 500 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 500 0 600 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 600 0 700 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 700 0 800 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 800 0 900 50 offset -101 0 step 2.5025 0 frames 40",
        "strip 900 0 1001 50 offset -101 0 step 2.5025 0 frames 40"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Objects(c.Variant, c.W, c.H, c.N), c.Expected) << "variant " << c.Variant;
}

TEST(SlideEffectTest, UpAndBottomColumnsOverlapByOneRow) {
  const Lines objects = Objects(20, 20, 25, 8);
  ASSERT_EQ(objects.size(), 20u);
  EXPECT_EQ(objects[0], "strip 0 0 2 25 offset 0 -25 step 0 3.125 frames 8");
  EXPECT_EQ(objects[1], "strip 2 0 4 22 offset 0 -31 step 0 3.125 frames 10");
  // The lower part of a column begins a row above where its upper part ends.
  EXPECT_EQ(objects[10], "strip 18 1 20 25 offset 0 25 step 0 -3.125 frames 8");
  EXPECT_EQ(objects[18], "strip 2 21 4 25 offset 0 75 step 0 -3.125 frames 24");
  EXPECT_EQ(objects[19], "strip 0 24 2 25 offset 0 81 step 0 -3.125 frames 26");
}

TEST(SlideEffectTest, AnAbortDuringFallingColumnsStopsAfterTheFrameUnderWay) {
  const EffectTrace trace = TraceEffect(
      {.Effect = 14, .Width = 200, .Height = 100, .Steps = 40, .AbortAfter = 5, .Draw = true});
  EXPECT_EQ(trace.Frames, 6) << "asked during the messages after frame 5";
  EXPECT_NE(trace.BeforeFinal, trace.NewPicture);
  ASSERT_TRUE(trace.Final) << "the engine's final draw completes the picture";
  EXPECT_EQ(*trace.Final, (Rect{0, 0, 200, 100}));
  EXPECT_TRUE(trace.AbortStillSet);
  EXPECT_FALSE(trace.BusyAfter);
}

TEST(SlideEffectTest, ZeroStepsFailBeforeAnythingIsDrawn) {
  for (std::int32_t variant : {1, 10, 14, 22}) {
    TraceCanvas canvas(40, 30);
    CanvasTarget target(canvas);
    Bitmap source(40, 30);
    EXPECT_THROW(SlideEffect(target, source.Canvas(), 40, 30, variant, {.Steps = 0}),
                 DivisionByZero);
    EXPECT_TRUE(canvas.Events().empty()) << variant;
  }
}

// Every variant over sizes odd and even, small and large: the frame count of its rules, the
// same rectangles whether or not the target keeps pixels, and, where the rules bring every strip
// to rest exactly in place, the whole new picture before the final draw. The half-size parts
// (9, 11, 12) land exactly only on even sizes, the staggered ones (14, 16, 19, 20) on multiples
// of 4 (elsewhere a start rounded from a .5 can leave them a pixel off), the blinds on
// multiples of 10 (elsewhere Ceil of the tenth leaves the content a pixel short); Door Open
// never reaches the last column.
TEST(SlideFamilyTest, EveryVariantRunsItsFramesAndLandsInPlace) {
  const std::set<std::int32_t> anySize = {1, 2, 3, 4, 5, 6, 7, 8, 13, 15, 17, 18};
  std::set<std::int32_t> evenSize = anySize;
  evenSize.insert({9, 11, 12});
  std::set<std::int32_t> foursSize = evenSize;
  foursSize.insert({14, 16, 19, 20});
  std::set<std::int32_t> tensSize = foursSize;
  tensSize.insert({21, 22});
  struct Size {
    std::int32_t W, H, N;
    const std::set<std::int32_t>& Exact;
  };
  const Size sizes[] = {
      {1000, 600, 40, tensSize},  {640, 480, 32, tensSize}, {160, 120, 400, tensSize},
      {1366, 768, 340, evenSize}, {64, 48, 16, foursSize},  {1001, 601, 40, anySize},
      {101, 77, 8, anySize},      {9, 7, 4, anySize},       {3, 2, 8, anySize},
  };
  for (const Size& s : sizes) {
    const std::int32_t q = s.N / 4;
    for (std::int32_t effect = 1; effect <= 22; ++effect) {
      const std::int32_t frames = (effect == 14 || effect == 16 || effect == 19 || effect == 20)
                                      ? s.N + 9 * q
                                  : effect == 10 ? s.N + 1
                                                 : s.N;
      EffectTraceOptions options{.Effect = effect, .Width = s.W, .Height = s.H, .Steps = s.N};
      const EffectTrace recorded = TraceEffect(options);
      options.Draw = true;
      const EffectTrace drawn = TraceEffect(options);
      const std::string where = "effect " + std::to_string(effect) + " at " + std::to_string(s.W) +
                                "x" + std::to_string(s.H) + " n " + std::to_string(s.N);
      EXPECT_FALSE(drawn.Error) << where;
      EXPECT_EQ(drawn.Frames, frames) << where;
      EXPECT_EQ(recorded.Lines(), drawn.Lines()) << where;
      if (s.Exact.count(effect) != 0) {
        EXPECT_TRUE(drawn.BeforeFinal == drawn.NewPicture) << where;
      }
    }
  }
}

// A target without pixels in one direction, or a step count below 1 (the callers never pass
// one): every variant returns normally and draws nothing.
TEST(SlideFamilyTest, EmptyTargetsAndNegativeStepsDrawNothing) {
  struct Case {
    std::int32_t W, H, N;
  };
  for (const Case& c : {Case{0, 10, 4}, Case{10, 0, 4}, Case{40, 30, -4}}) {
    for (std::int32_t effect = 1; effect <= 22; ++effect) {
      const EffectTrace trace = TraceEffectAt(effect, c.W, c.H, c.N, /*draw=*/true);
      EXPECT_FALSE(trace.Error) << effect;
      EXPECT_TRUE(trace.BeforeFinal == trace.OldPicture) << effect;
    }
  }
}

}  // namespace
