// The unfold, line and sweep wipes (effects 23 to 64): their folds as built, the rectangles they
// copy frame by frame, their frame counts, whether they uncover the whole picture, and the
// failures of a step count of 0.

#include "trans/unfold_effect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"

namespace {

constexpr std::int32_t FirstEffect = 23;  // variant = effect − 22

EffectTrace Traced(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t n,
                   bool draw = false) {
  return TraceEffect(
      {.Effect = effect, .Width = w, .Height = h, .Steps = n, .Seed = 1, .Draw = draw});
}

// The destination rectangles of each frame's copies, clipped to the target; a copy that
// reaches no pixel of the target is left out.
std::vector<std::vector<Rect>> VisibleCopies(const EffectTrace& trace, std::int32_t w,
                                             std::int32_t h) {
  std::vector<std::vector<Rect>> frames;
  for (const TraceEvent& e : trace.Events) {
    if (e.kind == TraceEvent::Kind::Frame) frames.emplace_back();
    if (e.kind != TraceEvent::Kind::Copy) continue;
    EXPECT_EQ(e.dest, e.source) << "folds copy in place";
    const Rect r = e.dest.Intersect({0, 0, w, h});
    if (!r.IsEmpty() && !frames.empty()) frames.back().push_back(r);
  }
  return frames;
}

// The folds of a variant as they stand before the first frame.
struct Folds {
  Folds(std::int32_t variant, std::int32_t w, std::int32_t h, std::int32_t n)
      : picture(w, h), target(picture.Canvas()) {
    InitUnfoldFolds(set, target, picture.Canvas(), w, h, variant, n);
  }
  const TFold& operator[](int slot) const { return set.Folds[static_cast<std::size_t>(slot - 1)]; }
  std::vector<std::int32_t> Frames() const {
    std::vector<std::int32_t> frames;
    for (int i = 0; i < set.Count; ++i)
      frames.push_back(set.Folds[static_cast<std::size_t>(i)].FramesLeft);
    return frames;
  }
  Bitmap picture;
  CanvasTarget target;
  FoldSet set;
};

TEST(UnfoldEffectTest, FromLeftMovesOneBandAStepWidePerFrame) {
  const EffectTrace trace = Traced(23, 1000, 600, 40);
  EXPECT_EQ(trace.Frames, 40);
  const auto frames = VisibleCopies(trace, 1000, 600);
  ASSERT_EQ(frames.size(), 40u);
  for (std::int32_t k = 0; k < 40; ++k)
    EXPECT_EQ(frames[static_cast<std::size_t>(k)],
              (std::vector<Rect>{{25 * k, 0, 25 * k + 25, 600}}))
        << "frame " << k;
  ASSERT_TRUE(trace.Final);
}

TEST(UnfoldEffectTest, FromRightRunsAFrameMoreThatShowsNothing) {
  const EffectTrace trace = Traced(24, 1000, 600, 40);
  EXPECT_EQ(trace.Frames, 41);
  const auto frames = VisibleCopies(trace, 1000, 600);
  ASSERT_EQ(frames.size(), 41u);
  for (std::int32_t k = 0; k < 40; ++k)
    EXPECT_EQ(frames[static_cast<std::size_t>(k)],
              (std::vector<Rect>{{975 - 25 * k, 0, 1000 - 25 * k, 600}}))
        << "frame " << k;
  EXPECT_TRUE(frames[40].empty()) << "the last band lies left of the target";
}

// The full-width band of a corner unfold starts one target width out and is a step longer than
// the target: when the step is not a whole number of pixels, in the last frame both its ends lie
// beyond the target's sides, and it is not drawn.
TEST(UnfoldEffectTest, CornerUnfoldDrawsItsLastWideBandOnlyWhenAnEndIsOnTheTarget) {
  const auto whole = VisibleCopies(Traced(27, 1000, 800, 40), 1000, 800);
  ASSERT_EQ(whole.size(), 40u);
  EXPECT_EQ(whole[39], (std::vector<Rect>{{975, 0, 1000, 780}, {0, 780, 1000, 800}}));

  const auto frames = VisibleCopies(Traced(27, 801, 601, 40), 801, 601);
  ASSERT_EQ(frames.size(), 40u);
  EXPECT_EQ(frames[38].size(), 2u);
  ASSERT_EQ(frames[39].size(), 1u) << "the last full-width band reaches past both sides";
  EXPECT_EQ(frames[39][0], (Rect{781, 0, 801, 586}));
}

TEST(UnfoldEffectTest, AllCornersMovesWholeQuartersInFromOutside) {
  const Folds folds(11, 1000, 800, 40);
  ASSERT_EQ(folds.set.Count, 4);
  EXPECT_EQ(folds[1].PosX, -500);
  EXPECT_EQ(folds[1].PosY, -400);
  EXPECT_EQ(folds[1].SizeX, 500);
  EXPECT_EQ(folds[1].SizeY, 400);
  EXPECT_EQ(folds[1].StepX, 12.5);
  EXPECT_EQ(folds[1].StepY, 10);
  EXPECT_EQ(folds[2].PosX, 1500);
  EXPECT_EQ(folds[2].SizeY, -400);
  EXPECT_EQ(folds[3].PosX, 1500);
  EXPECT_EQ(folds[3].PosY, -400);
  EXPECT_EQ(folds[4].PosX, -500);
  EXPECT_EQ(folds[4].PosY, 1200);
  EXPECT_EQ(folds.Frames(), (std::vector<std::int32_t>{41, 41, 42, 42}));
  EXPECT_EQ(Traced(33, 1000, 800, 40).Frames, 42);
}

TEST(UnfoldEffectTest, FallingColumnsStartHalfATargetApart) {
  // 801 rows: the tenth column starts at −4.5 × 801 = −3604.5, a tie rounded to even.
  const Folds folds(14, 1000, 801, 40);
  ASSERT_EQ(folds.set.Count, 10);
  EXPECT_EQ(folds[10].PosX, 900);
  EXPECT_EQ(folds[10].PosY, -3604);
  EXPECT_EQ(folds[2].PosY, -400);  // −400.5, to even
  EXPECT_EQ(folds[3].PosY, -801);
  EXPECT_EQ(folds[10].SizeY, 21);  // Ceil(801 / 40)
  EXPECT_EQ(folds.Frames(),
            (std::vector<std::int32_t>{40, 60, 80, 100, 120, 140, 160, 180, 200, 220}));
  EXPECT_EQ(Traced(36, 1000, 801, 40).Frames, 220);
}

TEST(UnfoldEffectTest, ColumnsHorizontallyStaggerBothHalves) {
  const Folds folds(19, 1000, 800, 40);
  ASSERT_EQ(folds.set.Count, 20);
  const std::vector<std::int32_t> half = {40, 46, 52, 58, 64, 70, 76, 82, 88, 94};
  std::vector<std::int32_t> both = half;
  both.insert(both.end(), half.begin(), half.end());
  EXPECT_EQ(folds.Frames(), both);
  EXPECT_EQ(folds[2].PosX, -250);  // 0.75·W − W
  EXPECT_EQ(folds[2].PosY, 80);
  EXPECT_EQ(folds[2].SizeX, 26);  // one pixel more than a step
  EXPECT_EQ(folds[11].PosX, 1000);
  EXPECT_EQ(folds[11].PosY, 800);  // the row below the target
  EXPECT_EQ(folds[11].SizeX, -26);
  EXPECT_EQ(folds[12].PosX, 1250);
  EXPECT_EQ(folds[20].PosX, 3250);
  EXPECT_EQ(folds[20].PosY, 80);
  EXPECT_EQ(Traced(41, 1000, 800, 40).Frames, 94);
  // Turned a quarter, the returning folds are one step long without the extra pixel.
  const Folds vertical(20, 1000, 800, 40);
  EXPECT_EQ(vertical[1].SizeY, 21);
  EXPECT_EQ(vertical[11].SizeY, -20);
  EXPECT_EQ(vertical[11].PosX, 1000);
}

TEST(UnfoldEffectTest, MiddleToSidesOnAnOddWidthLeavesTheCentreColumnToTheRightMovingBand) {
  const auto frames = VisibleCopies(Traced(32, 1001, 50, 40), 1001, 50);
  ASSERT_EQ(frames.size(), 41u);
  // Both bands start at column 500; half-open, only the right-moving one covers it.
  EXPECT_EQ(frames[0], (std::vector<Rect>{{500, 0, 513, 50}, {487, 0, 500, 50}}));
}

TEST(LineWipeTest, HalfStepLinesAtFullSmoothness) {
  // m = 512: the bands jump 2 pixels a frame and are 1 pixel wide.
  const EffectTrace trace = Traced(43, 1024, 300, 1024);
  EXPECT_EQ(trace.Frames, 512);
  const auto frames = VisibleCopies(trace, 1024, 300);
  ASSERT_EQ(frames.size(), 512u);
  for (std::int32_t k : {0, 1, 255, 511})
    EXPECT_EQ(frames[static_cast<std::size_t>(k)],
              (std::vector<Rect>{{2 * k, 0, 2 * k + 1, 300}, {1023 - 2 * k, 0, 1024 - 2 * k, 300}}))
        << "frame " << k;
}

TEST(LineWipeTest, LeftAndBackReturnsOnlyAfterTheFirstPass) {
  const Folds folds(23, 1000, 600, 40);
  ASSERT_EQ(folds.set.Count, 2);
  EXPECT_EQ(folds[2].PosX, 2000);
  EXPECT_EQ(folds[2].SizeX, -14);
  EXPECT_EQ(folds.Frames(), (std::vector<std::int32_t>{40, 80}));

  const EffectTrace trace = Traced(45, 1000, 600, 40);
  EXPECT_EQ(trace.Frames, 80);
  const auto frames = VisibleCopies(trace, 1000, 600);
  ASSERT_EQ(frames.size(), 80u);
  for (std::size_t k = 0; k < 40; ++k) {
    ASSERT_EQ(frames[k].size(), 1u) << "frame " << k;
    EXPECT_EQ(frames[k][0].Width(), 13);  // the first half of a 25-pixel step
  }
  EXPECT_EQ(frames[40], (std::vector<Rect>{{986, 0, 1000, 600}}));
  EXPECT_EQ(frames[79], (std::vector<Rect>{{11, 0, 25, 600}}));
}

TEST(LineWipeTest, ThirtyTwoLinesClipTheirExcess) {
  const Folds even(25, 1000, 800, 40);
  ASSERT_EQ(even.set.Count, 32);
  EXPECT_EQ(even[1].SizeY, 25);
  EXPECT_EQ(even[32].PosY, 775);
  EXPECT_EQ(even[2].PosX, -1000);

  const Folds odd(25, 1000, 801, 40);
  EXPECT_EQ(odd[1].SizeY, 26);
  EXPECT_EQ(odd[31].PosY, 780);  // reaches past the bottom: clipped
  EXPECT_EQ(odd[32].PosY, 806);  // wholly below the target
  const EffectTrace trace = Traced(47, 1000, 801, 40);
  EXPECT_EQ(trace.Frames, 80);
  for (const TraceEvent& e : trace.Events)
    if (e.kind == TraceEvent::Kind::Copy) {
      EXPECT_LT(e.dest.Top, 801);
    }
}

TEST(LineWipeTest, CrossLinesFromTheBottomStartOnePixelInside) {
  const Folds folds(35, 1000, 800, 40);
  ASSERT_EQ(folds.set.Count, 4);
  EXPECT_EQ(folds[1].SizeX, 13);
  EXPECT_EQ(folds[2].PosY, 799);
  EXPECT_EQ(folds[2].SizeY, -10);
  EXPECT_EQ(folds[3].PosY, -801);
  EXPECT_EQ(folds[3].SizeY, 11);
  EXPECT_EQ(folds[4].PosX, 2000);
  EXPECT_EQ(folds[4].SizeX, -14);
  EXPECT_EQ(folds.Frames(), (std::vector<std::int32_t>{40, 40, 80, 80}));
  const Folds right(38, 1000, 800, 40);
  EXPECT_EQ(right[1].PosX, 999);
  EXPECT_EQ(right[1].SizeX, -13);
  EXPECT_EQ(right[2].PosY, 0);
  EXPECT_EQ(right[3].PosY, 1600);
  EXPECT_EQ(right[4].PosX, -1001);
  EXPECT_EQ(right[4].SizeX, 14);
}

// Both first passes start one pixel inside the right and bottom edges, and each return pass
// stops short of them: the corner pixel is left to the final draw.
TEST(LineWipeTest, CrossLinesFromBottomRightNeverReachTheCornerPixel) {
  const EffectTrace trace = Traced(59, 1000, 800, 40, true);
  ASSERT_TRUE(trace.Final);
  QImage expected = trace.NewPicture.copy();
  expected.setPixel(999, 799, trace.OldPicture.pixel(999, 799));
  EXPECT_TRUE(trace.BeforeFinal == expected);
}

TEST(LineWipeTest, SweepColumnsEnterOneAfterAnother) {
  const Folds folds(39, 1000, 800, 40);  // m = 13
  ASSERT_EQ(folds.set.Count, 10);
  EXPECT_EQ(folds.Frames(), (std::vector<std::int32_t>{13, 27, 39, 53, 65, 79, 91, 105, 117, 131}));
  EXPECT_EQ(folds[3].PosY, -1600);
  EXPECT_EQ(folds[4].PosY, 3200);
  EXPECT_EQ(folds[4].PosX, 300);
  EXPECT_EQ(Traced(61, 1000, 800, 40).Frames, 131);
}

TEST(LineWipeTest, DownloadInFourInterlacedPasses) {
  const Folds folds(41, 1000, 800, 40);  // m = 10, bands of 25
  ASSERT_EQ(folds.set.Count, 4);
  EXPECT_EQ(folds[1].PosX, 0);
  EXPECT_EQ(folds[2].PosX, -975);
  EXPECT_EQ(folds[3].PosX, -1950);
  EXPECT_EQ(folds[4].PosX, -2925);
  EXPECT_EQ(folds[4].SizeX, 25);
  EXPECT_EQ(folds.Frames(), (std::vector<std::int32_t>{10, 20, 30, 40}));

  // n = 4: one step is the whole target, each pass one quarter.
  const EffectTrace trace = Traced(63, 1000, 800, 4);
  EXPECT_EQ(trace.Frames, 4);
  const auto frames = VisibleCopies(trace, 1000, 800);
  ASSERT_EQ(frames.size(), 4u);
  for (std::int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(frames[static_cast<std::size_t>(k)],
              (std::vector<Rect>{{250 * k, 0, 250 * k + 250, 800}}))
        << "frame " << k;
}

// A target too small for a variant's own step count fails before anything is drawn; the engine
// discards the failure, and no final draw follows.
TEST(LineWipeTest, AStepCountOfZeroFailsBeforeTheFirstFrame) {
  struct Case {
    std::int32_t Effect, W, H, N;
  };
  const Case cases[] = {
      {43, 1, 100, 40}, {45, 1, 100, 40}, {44, 100, 1, 40}, {46, 100, 1, 40},  {57, 100, 1, 40},
      {60, 100, 1, 40}, {63, 100, 3, 40}, {64, 100, 3, 40}, {63, 100, 100, 3}, {64, 100, 100, 2},
  };
  for (const Case& c : cases) {
    const EffectTrace trace = Traced(c.Effect, c.W, c.H, c.N);
    EXPECT_EQ(trace.Error, std::optional<std::string>("Division by zero"))
        << "effect " << c.Effect << " " << c.W << "x" << c.H << " n " << c.N;
    EXPECT_FALSE(trace.Final);
    EXPECT_TRUE(trace.Events.empty());
    EXPECT_FALSE(trace.BusyAfter);
  }
  // The sideways lines take their step count from the width alone.
  EXPECT_FALSE(Traced(45, 2, 1, 40).Error);
}

TEST(UnfoldEffectTest, ZeroStepsFailInTheFamilyToo) {
  FoldSet set;
  Bitmap picture(100, 100);
  CanvasTarget target(picture.Canvas());
  for (std::int32_t variant = 1; variant <= 42; ++variant) {
    if (variant == 39 || variant == 40) continue;  // at least 4 steps whatever n is
    EXPECT_THROW(InitUnfoldFolds(set, target, picture.Canvas(), 100, 100, variant, 0),
                 DivisionByZero)
        << "variant " << variant;
  }
}

// The frame count each variant's longest fold gives it, and the fold count.
struct VariantShape {
  std::int32_t Frames;
  std::int32_t Folds;
};

VariantShape Expected(std::int32_t variant, std::int32_t w, std::int32_t h, std::int32_t n) {
  const std::int32_t mSides = std::min(n, w / 2), mEdges = std::min(n, h / 2);
  const std::int32_t mSweep = std::max(4, n / 3), mDownload = std::min(n / 4, h / 4);
  const auto staggered = static_cast<std::int32_t>(std::nearbyint(9 * (0.15L * n) + n));
  switch (variant) {
    case 1:
    case 3:
      return {n, 1};
    case 2:
    case 4:
      return {n + 1, 1};
    case 5:
      return {n, 2};
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      return {n + 1, 2};
    case 11:
      return {n + 2, 4};
    case 12:
      return {n + 1, 4};
    case 13:
    case 15:
      return {n + 1, 10};
    case 14:
    case 16:
      return {n + 9 * (n / 2), 10};
    case 17:
    case 18:
      return {n + 1, 2};
    case 19:
    case 20:
      return {staggered, 20};
    case 21:
      return {mSides, 2};
    case 22:
      return {mEdges, 2};
    case 23:
      return {2 * mSides, 2};
    case 24:
      return {2 * mEdges, 2};
    case 25:
    case 28:
    case 30:
    case 33:
      return {2 * n, 32};
    case 26:
    case 27:
    case 31:
    case 32:
      return {2 * n + 1, 32};
    case 29:
    case 34:
      return {n + 1, 32};
    case 35:
    case 36:
    case 37:
    case 38:
      return {2 * mEdges, 4};
    case 39:
    case 40:
      return {10 * mSweep + 1, 10};
    case 41:
    case 42:
      return {4 * mDownload, 4};
    default:
      return {0, 0};
  }
}

// True where a variant's rules leave a pixel of the old picture for the engine's final draw,
// which follows the last frame at once. Besides the corner that cross lines from the bottom
// right never reach and the last band of the corner unfolds (drawn only while one of its edges
// lies on the target), these are lines where two separately moved folds meet at a position
// that is exactly a half pixel: the positions accumulate by addition, so a tie can round either
// way on each side of the seam.
bool LeftToFinalDraw(std::int32_t variant, std::int32_t w, std::int32_t h, std::int32_t n,
                     std::int32_t x, std::int32_t y) {
  // A seam at line + ½ = k · length / steps for some whole k.
  const auto halfWaySeam = [](std::int64_t line, std::int64_t length, std::int64_t steps) {
    return (2 * line + 1) * steps % (2 * length) == 0;
  };
  const auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
  switch (variant) {
    case 5:
    case 6:
      return y >= h - ceilDiv(h, n) - 1 || halfWaySeam(y, h, n);
    case 7:
    case 8:
      return y <= ceilDiv(h, n) || halfWaySeam(h - 1 - y, h, n);
    case 11:  // odd sides: the quarters are rounded down and their edges fall on half pixels
      return (w % 2 == 1 || h % 2 == 1) &&
             (x == 0 || x == w / 2 || x == w - 1 || y == 0 || y == h / 2 || y == h - 1);
    case 21:
      return halfWaySeam(x, w, std::min(n, w / 2));
    case 22:
      return halfWaySeam(y, h, std::min(n, h / 2));
    case 37:
      return x == w - 1 && y == h - 1;
    case 41:
    case 42: {
      const std::int64_t m = std::min(n / 4, h / 4);
      const std::int64_t along = variant == 41 ? w : h, line = variant == 41 ? x : y;
      const std::int64_t band = ceilDiv(along, 4 * m);  // Ceil(along / m / 4)
      for (std::int64_t i = 0; i < 4; ++i)
        if (line >= i * band && halfWaySeam(line - i * band, along, m)) return true;
      return false;
    }
    default:
      return false;
  }
}

// The pixels the effect left showing the old picture, outside those its rules leave.
std::int64_t Uncovered(const EffectTrace& trace, std::int32_t variant, std::int32_t n) {
  const QImage& before = trace.BeforeFinal;
  std::int64_t count = 0;
  for (std::int32_t y = 0; y < before.height(); ++y) {
    const auto* drawn = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    const auto* wanted = reinterpret_cast<const QRgb*>(trace.NewPicture.constScanLine(y));
    for (std::int32_t x = 0; x < before.width(); ++x)
      if (drawn[x] != wanted[x] &&
          !LeftToFinalDraw(variant, before.width(), before.height(), n, x, y))
        ++count;
  }
  return count;
}

TEST(UnfoldFamilyTest, EveryVariantRunsItsFramesAndUncoversThePicture) {
  struct Size {
    std::int32_t W, H, N;
  };
  const Size sizes[] = {
      {1000, 800, 40}, {801, 601, 40},    {37, 23, 40},      {64, 48, 8},
      {333, 250, 4},   {1920, 1080, 400}, {1024, 768, 1024},
  };
  for (const Size& s : sizes) {
    for (std::int32_t variant = 1; variant <= 42; ++variant) {
      const std::int32_t effect = variant + FirstEffect - 1;
      SCOPED_TRACE("effect " + std::to_string(effect) + " at " + std::to_string(s.W) + "x" +
                   std::to_string(s.H) + " n " + std::to_string(s.N));
      const VariantShape shape = Expected(variant, s.W, s.H, s.N);
      EXPECT_EQ(Folds(variant, s.W, s.H, s.N).set.Count, shape.Folds);
      const EffectTrace trace = Traced(effect, s.W, s.H, s.N, true);
      ASSERT_FALSE(trace.Error) << *trace.Error;
      EXPECT_EQ(trace.Frames, shape.Frames);
      ASSERT_TRUE(trace.Final);
      EXPECT_EQ(Uncovered(trace, variant, s.N), 0) << "pixels the effect should have uncovered";
    }
  }
}

}  // namespace
