#include <gtest/gtest.h>

#include <QImage>

#include "base/random.h"
#include "gfx/bitmap.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/effect_families.h"
#include "trans/slide_fold.h"
#include "trans/transition.h"

namespace {

// A stand-in for a picture control: a recording canvas of a given size.
class RecordingTarget final : public TransitionTarget {
 public:
  RecordingTarget(std::int32_t w, std::int32_t h) : canvas(w, h) {}
  std::int32_t Width() const override { return canvas.Width(); }
  std::int32_t Height() const override { return canvas.Height(); }
  Canvas& TargetCanvas() override { return canvas; }
  TraceCanvas canvas;
};

// Replaces the engine's contacts for one test and counts the pauses.
class QuietContacts {
 public:
  QuietContacts() : saved_(TransitionContacts()) {
    TransitionHooks& hooks = TransitionContacts();
    hooks.Sleep = [this](std::int32_t) { ++Sleeps; };
    hooks.ProcessMessages = [this] {
      ++Pumps;
      if (OnPump) OnPump();
    };
  }
  ~QuietContacts() { TransitionContacts() = saved_; }
  int Sleeps = 0, Pumps = 0;
  std::function<void()> OnPump;

 private:
  TransitionHooks saved_;
};

std::vector<std::string> Lines(const TraceCanvas& canvas) {
  return canvas.Lines();
}

TEST(TSlideTest, CopiesTheDisplacedPartOfItsStrip) {
  struct Case {
    std::int32_t OffsetX, OffsetY;  // after the first step
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {-40, 0, {"copy 0 0 60 50 from 40 0 100 50"}},
      {30, 10, {"copy 30 10 100 50 from 0 0 70 40"}},
      {0, 0, {"copy 0 0 100 50 from 0 0 100 50"}},
      {-100, 0, {"copy 0 0 0 50 from 100 0 100 50"}},  // nothing left: an empty copy
      {0, 60, {}},                                     // wholly outside: nothing drawn
  };
  for (const Case& c : cases) {
    RecordingTarget target(200, 100);
    Bitmap source(200, 100);
    TSlide slide;
    // The offsets move before drawing: start one step back.
    slide.Init(c.OffsetX - 1, c.OffsetY - 1, 2, 1.0, 1.0, 0, 0, 100, 50, target, source.Canvas());
    EXPECT_TRUE(slide.Step());
    EXPECT_EQ(Lines(target.canvas), c.Expected) << c.OffsetX << "," << c.OffsetY;
    EXPECT_EQ(slide.FramesLeft, 1);
    EXPECT_FALSE(slide.Step());
    EXPECT_FALSE(slide.Step()) << "no frames left: nothing more";
  }
}

TEST(TSlideTest, OffsetsAccumulateAndRoundTiesToEven) {
  RecordingTarget target(100, 10);
  Bitmap source(100, 10);
  TSlide slide;
  slide.Init(0, 0, 3, 0.5, 0, 0, 0, 100, 10, target, source.Canvas());
  slide.Step();  // 0.5 → 0
  slide.Step();  // 1.0 → 1
  slide.Step();  // 1.5 → 2
  EXPECT_EQ(Lines(target.canvas), (std::vector<std::string>{"copy 0 0 100 10 from 0 0 100 10",
                                                            "copy 1 0 100 10 from 0 0 99 10",
                                                            "copy 2 0 100 10 from 0 0 98 10"}));
}

TEST(TFoldTest, CopiesInPlaceThenMoves) {
  RecordingTarget target(100, 50);
  Bitmap source(100, 50);
  TFold fold;
  fold.Init(10, 0, -5, 20, 3, -20, 0, target, source.Canvas());
  fold.PosX = 10.4;
  EXPECT_TRUE(fold.Step());   // (5.4 .. 10.4) → 5 .. 10
  EXPECT_TRUE(fold.Step());   // at −9.6: both x-edges left of the target, nothing drawn
  EXPECT_FALSE(fold.Step());  // at −29.6: nothing, and the last frame
  EXPECT_FALSE(fold.Step());
  EXPECT_EQ(Lines(target.canvas), std::vector<std::string>{"copy 5 0 10 20 from 5 0 10 20"});
  EXPECT_DOUBLE_EQ(fold.PosX, 10.4 - 60);
}

TEST(TFoldTest, OneEdgeInsideIsEnoughAndTheSurfaceClips) {
  RecordingTarget target(100, 50);
  Bitmap source(100, 50);
  TFold fold;
  fold.Init(-10, 40, 30, 30, 1, 0, 0, target, source.Canvas());
  EXPECT_FALSE(fold.Step());
  EXPECT_EQ(Lines(target.canvas), std::vector<std::string>{"copy -10 40 20 70 from -10 40 20 70"});
}

TEST(FrameLoopTest, RunsTheLongestObjectsFramesWithAPauseBetweenFrames) {
  QuietContacts contacts;
  RecordingTarget target(100, 100);
  Bitmap source(100, 100);
  SlideSet set;
  set.SlideCount = 2;
  set.Slides[0].Init(-100, 0, 4, 25, 0, 0, 0, 100, 50, target, source.Canvas());
  set.Slides[1].Init(0, -100, 2, 0, 50, 0, 50, 100, 100, target, source.Canvas());
  TransitionAbort = false;
  RunSlideFrames(set, target.canvas, FrameContext{});
  EXPECT_EQ(target.canvas.Frames(), 4);
  EXPECT_EQ(contacts.Sleeps, 3) << "no pause after the last frame";
  EXPECT_EQ(contacts.Pumps, 3);
}

// The loop tests the flag before each pause: an abort asked while the messages after frame 3
// are handled lets frame 4, already under way, complete, and stops there.
TEST(FrameLoopTest, AnAbortDuringTheLoopStopsAfterTheFrameUnderWay) {
  QuietContacts contacts;
  RecordingTarget target(100, 100);
  Bitmap source(100, 100);
  FoldSet set;
  set.Count = 1;
  set.Folds[0].Init(0, 0, 10, 10, 10, 10, 0, target, source.Canvas());
  TransitionAbort = false;
  contacts.OnPump = [&] {
    if (target.canvas.Frames() == 3) TransitionAbort = true;
  };
  RunFoldFrames(set, target.canvas, FrameContext{});
  EXPECT_EQ(target.canvas.Frames(), 4);
  EXPECT_EQ(contacts.Pumps, 3);
  TransitionAbort = false;
}

// The families drawn through boxes, clip regions and the travelling block (69 to 108) test the
// flag before every frame: an abort asked during frame 3's pause ends the run there, after
// frames that drew, with no clip left selected and the complete picture drawn by the engine.
TEST(FrameLoopTest, AnAbortStopsTheShapeFamiliesBeforeTheNextFrameAndLeavesNoClip) {
  constexpr std::int32_t w = 119, h = 95;
  for (std::int32_t effect = 69; effect <= HighestEffectNo; ++effect) {
    const EffectTrace trace = TraceEffect(
        {.Effect = effect, .Width = w, .Height = h, .Steps = 32, .Seed = 3, .AbortAfter = 3});
    EXPECT_EQ(trace.Frames, 3) << effect;
    int clips = 0, copies = 0;
    for (const TraceEvent& e : trace.Events) {
      if (e.kind == TraceEvent::Kind::Clip) ++clips;
      if (e.kind == TraceEvent::Kind::Unclip) --clips;
      if (e.kind == TraceEvent::Kind::Copy) ++copies;
    }
    EXPECT_EQ(clips, 0) << effect;
    EXPECT_GT(copies, 0) << effect;
    EXPECT_TRUE(trace.AbortStillSet) << effect;
    EXPECT_EQ(trace.Final, (Rect{0, 0, w, h})) << effect;
  }
}

// In the same families every frame, the last one too, is followed by its pause: the sleep of
// the frame delay, for the large ellipses (100) a further n div 4 ms, then the messages.
TEST(FrameLoopTest, TheShapeFamiliesPauseAfterEveryFrame) {
  for (std::int32_t effect = 69; effect <= HighestEffectNo; ++effect) {
    RecordingTarget target(119, 95);
    Bitmap picture(119, 95);
    TransitionHooks& hooks = TransitionContacts();
    const TransitionHooks saved = hooks;
    std::vector<std::string> pauses;
    hooks.Reseed = [] { SetRandSeed(5); };
    hooks.Sleep = [&](std::int32_t ms) { pauses.push_back("sleep " + std::to_string(ms)); };
    hooks.ProcessMessages = [&] {
      pauses.push_back("messages " + std::to_string(target.canvas.Frames()));
    };
    RunTransition(target, picture.Canvas(), effect, 50, 32);
    hooks = saved;
    std::vector<std::string> expected;
    for (std::int32_t f = 1; f <= target.canvas.Frames(); ++f) {
      expected.push_back("sleep 50");
      if (effect == 100) expected.push_back("sleep 8");
      expected.push_back("messages " + std::to_string(f));
    }
    ASSERT_GT(target.canvas.Frames(), 0) << effect;
    EXPECT_EQ(pauses, expected) << effect;
  }
}

// Called with a variant it does not have, a family draws nothing and returns at once (the
// polygon family, whose frame loop runs regardless, is tested with its own).
TEST(FamilyTest, AnUnknownVariantDrawsNothing) {
  struct Case {
    const char* Family;
    EffectRoutine Routine;
    std::int32_t Variant;
  };
  const Case cases[] = {
      {"slide", SlideEffect, 0},        {"slide", SlideEffect, 23},
      {"unfold", UnfoldEffect, 0},      {"unfold", UnfoldEffect, 43},
      {"line drop", LineDropEffect, 0}, {"line drop", LineDropEffect, 5},
      {"ellipse", EllipseEffect, 0},    {"ellipse", EllipseEffect, 7},
      {"random", RandomShapeEffect, 0}, {"random", RandomShapeEffect, 6},
  };
  QuietContacts contacts;
  TransitionAbort = false;
  for (const Case& c : cases) {
    RecordingTarget target(119, 95);
    Bitmap picture(119, 95);
    c.Routine(target, picture.Canvas(), 119, 95, c.Variant, {.Steps = 32});
    EXPECT_EQ(target.canvas.Frames(), 0) << c.Family << " " << c.Variant;
    EXPECT_TRUE(target.canvas.Events().empty()) << c.Family << " " << c.Variant;
  }
  EXPECT_EQ(contacts.Sleeps + contacts.Pumps, 0);
}

TEST(EngineTest, EffectZeroDrawsAtOnceWithoutPausing) {
  QuietContacts contacts;
  RecordingTarget target(80, 60);
  Bitmap picture(100, 70);  // larger than the target: the final draw places the whole bitmap
  RunTransition(target, picture.Canvas(), 0, 50, 0);
  EXPECT_EQ(Lines(target.canvas), (std::vector<std::string>{"copy 0 0 80 60 from 0 0 80 60",
                                                            "copy 0 0 100 70 from 0 0 100 70"}));
  EXPECT_EQ(contacts.Sleeps + contacts.Pumps, 0);
  EXPECT_FALSE(TransitionBusy);
  EXPECT_EQ(TransitionSteps, 0);
}

TEST(EngineTest, AbortSetBeforeACallIsForgottenAndBusyFollowsTheCall) {
  QuietContacts contacts;
  RecordingTarget target(10, 10);
  Bitmap picture(10, 10);
  bool busyDuring = false;
  TransitionContacts().FinalDraw = [&] { busyDuring = TransitionBusy; };
  TransitionAbort = true;
  RunTransition(target, picture.Canvas(), 0, 0, 64);
  EXPECT_FALSE(TransitionAbort);
  EXPECT_TRUE(busyDuring);
  EXPECT_FALSE(TransitionBusy);
}

TEST(EngineTest, StepsZeroWithAnEffectDrawsNothingAndClearsBusy) {
  const EffectTrace trace = TraceEffect({.Effect = 5, .Width = 64, .Height = 48, .Steps = 0});
  EXPECT_TRUE(trace.Events.empty());
  EXPECT_FALSE(trace.Final) << "not even the final picture";
  ASSERT_TRUE(trace.Error);
  EXPECT_FALSE(trace.BusyAfter);
}

TEST(EngineTest, NumbersOutsideTheRangeRunARandomEffectNeverZero) {
  for (std::int32_t n : {0, 1, 64, 108}) EXPECT_EQ(EffectToRun(n), n);
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    SetRandSeed(seed);
    const std::int32_t e = EffectToRun(seed % 2 ? -1 : 109);
    ASSERT_GE(e, 1);
    ASSERT_LE(e, 108);
  }
  SetRandSeed(12345);
  const std::int32_t expected = Random(108) + 1;
  SetRandSeed(12345);
  EXPECT_EQ(EffectToRun(INT32_MIN), expected);
}

TEST(EngineTest, DispatchTableNamesTheFamilyVariants) {
  struct Case {
    std::int32_t Effect, Variant;
  };
  const Case cases[] = {{1, 1},  {22, 22}, {23, 1}, {42, 20}, {43, 21}, {64, 42},
                        {65, 1}, {68, 4},  {69, 0}, {70, 0},  {71, 1},  {76, 6},
                        {77, 1}, {95, 19}, {96, 1}, {100, 5}, {101, 1}, {108, 8}};
  for (const Case& c : cases) EXPECT_EQ(DispatchFor(c.Effect).Variant, c.Variant) << c.Effect;
  EXPECT_EQ(DispatchFor(0).Routine, nullptr);
  EXPECT_EQ(DispatchFor(109).Routine, nullptr);
}

TEST(EngineTest, StepsFollowTheSpeedTablesAndTheWidthRule) {
  struct Case {
    std::int32_t Width, Speed, Steps;
  };
  const Case cases[] = {
      {800, 1, 800},  {800, 4, 200},  {800, 10, 4},   {1024, 1, 1024},  {1024, 3, 400},
      {1024, 10, 4},  {1280, 4, 320}, {1366, 4, 340}, {640, 3, 212},    {1920, 1, 1920},
      {1920, 7, 272}, {800, 0, 800},  {800, 11, 4},   {1366, -5, 1364},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpeedSteps(c.Width, c.Speed), c.Steps) << c.Width << " speed " << c.Speed;
}

}  // namespace
