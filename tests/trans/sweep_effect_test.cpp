/*
 * Checks the block sweep effects (101, and 102 to 108) by tracing runs on a recording canvas.
 * Blocks turns a trace's events into block corners, checking the event pattern and each block's
 * size. ExpectStartsWith then compares the opening moves of the path. Other tests check frame
 * counts, what an abort does and the failure for zero steps. The test that sets the engine's hooks
 * and abort flag by hand saves them first and puts them back afterwards.
 */
#include "trans/sweep_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

struct Block {
  std::int32_t X, Y;
};

// The top-left corners of the blocks a trace copied, checking that each frame copies exactly one
// block of the given size, in place.
std::vector<Block> Blocks(const EffectTrace& trace, std::int32_t bw, std::int32_t bh) {
  std::vector<Block> blocks;
  for (std::size_t k = 0; k < trace.Events.size(); ++k) {
    const TraceEvent& e = trace.Events[k];
    // Even events must be frame markers and odd ones copies. A frame with no copy or with two
    // breaks this pattern, and the kind checks then fail.
    if (k % 2 == 0) {
      EXPECT_EQ(e.kind, TraceEvent::Kind::Frame) << "event " << k;
      continue;
    }
    EXPECT_EQ(e.kind, TraceEvent::Kind::Copy) << "event " << k;
    // A source equal to its destination means the block is copied in place, uncovering the new
    // picture where it sits.
    EXPECT_EQ(e.dest, e.source);
    EXPECT_EQ(e.dest.Width(), bw);
    EXPECT_EQ(e.dest.Height(), bh);
    blocks.push_back({e.dest.Left, e.dest.Top});
  }
  return blocks;
}

// Only the leading blocks are compared, so a longer path still passes; the size check stops the
// indexing from running past the end.
void ExpectStartsWith(const std::vector<Block>& blocks, const std::vector<Block>& expected,
                      const char* what) {
  ASSERT_GE(blocks.size(), expected.size()) << what;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(blocks[k].X, expected[k].X) << what << " block " << k;
    EXPECT_EQ(blocks[k].Y, expected[k].Y) << what << " block " << k;
  }
}

TEST(SweepEffectTest, PreviewInwardSpiralFromTheTopLeftCorner) {
  // 119 × 95, n = 32: blocks of 15 × 12 moving 12 pixels a frame; turns at Right = 105 and
  // Bottom = 84, which then move one block inward.
  const EffectTrace trace = TraceEffectAt(101, 119, 95, 32);
  EXPECT_EQ(trace.Frames, 82);
  const std::vector<Block> blocks = Blocks(trace, 15, 12);
  ExpectStartsWith(blocks,
                   {{0, 0},    {12, 0},   {24, 0},   {36, 0},   {48, 0},   {60, 0},   {72, 0},
                    {84, 0},   {96, 0},   {105, 0},  {105, 12}, {105, 24}, {105, 36}, {105, 48},
                    {105, 60}, {105, 72}, {105, 84}, {93, 84},  {81, 84},  {69, 84}},
                   "inward");
  EXPECT_TRUE(trace.Final.has_value());
}

TEST(SweepEffectTest, PreviewOutwardSpiralFromTheMiddle) {
  const EffectTrace trace = TraceEffectAt(102, 119, 95, 32);
  EXPECT_EQ(trace.Frames, 75);
  const std::vector<Block> blocks = Blocks(trace, 15, 12);
  ExpectStartsWith(blocks, {{44, 35}, {56, 35}, {59, 35}, {59, 47}, {47, 47}, {44, 47}, {44, 35}},
                   "outward");
  // Without this guard, the back() call below would be undefined on an empty result.
  ASSERT_FALSE(blocks.empty());
  // The outward path ends on a block one column left of the target.
  EXPECT_EQ(blocks.back().X, -1);
  EXPECT_EQ(blocks.back().Y, 11);
  // The unnamed numbers behave exactly as 102.
  for (std::int32_t effect = 103; effect <= 108; ++effect)
    EXPECT_EQ(TraceEffectAt(effect, 119, 95, 32).Lines(), trace.Lines()) << effect;
}

TEST(SweepEffectTest, FastestSpeedJumpsCornerToCornerAndStopsAtTheFrameLimit) {
  // 800 × 600, n = 4: 600 pixels a frame, blocks of 100 × 75; 4·n + 1 = 17 frames.
  const EffectTrace inward = TraceEffectAt(101, 800, 600, 4);
  EXPECT_EQ(inward.Frames, 17);
  ExpectStartsWith(Blocks(inward, 100, 75),
                   {{0, 0}, {600, 0}, {701, 0}, {701, 526}, {101, 526}, {-1, 526}, {-1, 74}},
                   "inward");
  const EffectTrace outward = TraceEffectAt(102, 800, 600, 4);
  EXPECT_EQ(outward.Frames, 17);
  ExpectStartsWith(Blocks(outward, 100, 75), {{300, 225}, {400, 225}, {400, 300}, {300, 300}},
                   "outward");
}

TEST(SweepEffectTest, FrameCountsOnEightHundredBySixHundred) {
  struct Case {
    std::int32_t Effect, Steps, Frames;
  };
  // Both 101 and 102 are checked at n = 8, 40 and 800, so each direction is seen at a coarse, a
  // middle and a fine speed.
  const Case cases[] = {{101, 40, 102},   {102, 40, 98}, {101, 800, 1881},
                        {102, 800, 1845}, {101, 8, 28},  {102, 8, 25}};
  for (const Case& c : cases)
    EXPECT_EQ(TraceEffectAt(c.Effect, 800, 600, c.Steps).Frames, c.Frames)
        << "effect " << c.Effect << " n " << c.Steps;
}

TEST(SweepEffectTest, EachFrameCopiesBeforeItsPauseAndAnAbortEndsTheSpiral) {
  // The abort is asked in the pause after frame 5: that frame's block is already drawn.
  const EffectTrace trace = TraceEffect(
      {.Effect = 101, .Width = 119, .Height = 95, .Steps = 32, .Seed = 1, .AbortAfter = 5});
  EXPECT_EQ(trace.Frames, 5);
  // One block per frame: frame 5's copy is kept and no sixth frame begins, yet the final draw
  // still follows.
  EXPECT_EQ(Blocks(trace, 15, 12).size(), 5u);
  EXPECT_TRUE(trace.AbortStillSet);
  EXPECT_TRUE(trace.Final.has_value());
}

TEST(SweepEffectTest, AbortBeforeTheCallAndZeroStepsDrawNothing) {
  // Sleep and ProcessMessages are replaced so the aborted call returns at once.
  const TransitionHooks saved = TransitionContacts();
  TransitionContacts().Sleep = [](std::int32_t) {};
  TransitionContacts().ProcessMessages = [] {};
  TraceCanvas canvas(119, 95);
  CanvasTarget target(canvas);
  Bitmap source(119, 95);

  TransitionAbort = true;
  SweepEffect(target, source.Canvas(), 119, 95, 2, {.Steps = 32});
  // The global flag is cleared right away, so the calls that follow run without an abort.
  TransitionAbort = false;
  EXPECT_EQ(canvas.Frames(), 0);

  // With zero steps the call throws DivisionByZero. The empty event list shows that neither call
  // recorded anything.
  EXPECT_THROW(SweepEffect(target, source.Canvas(), 119, 95, 1, {.Steps = 0}), DivisionByZero);
  EXPECT_TRUE(canvas.Events().empty());
  TransitionContacts() = saved;
}

}  // namespace
