// The line, sweep and download wipes (variants 21 to 42): bands that leave lines on a first pass
// for a partner or a return pass to fill, thirty-two lines wiped in turn, columns uncovered one
// after another, and interlaced passes. Each row lists position; size; step; frames.

#include <algorithm>
#include <array>

#include "base/numeric.h"
#include "trans/unfold_folds.h"

namespace unfold {
namespace {

// How one of the thirty-two lines is wiped: from the near or the far edge, at once or starting
// one target length farther out, so that it enters when the lines wiped first are done.
enum class Pass { Near, NearLate, Far, FarLate };

struct LinePasses {
  Pass Odd, Even;
};

// Variants 25..29 (lines wiped sideways) and 30..34 (columns wiped up or down), in that order.
constexpr std::array<LinePasses, 5> ThirtyTwoLinePasses = {{
    {Pass::Near, Pass::NearLate},  // odd, then even, from the near edge
    {Pass::Far, Pass::FarLate},    // odd, then even, from the far edge
    {Pass::Near, Pass::FarLate},   // odd out, even back
    {Pass::Far, Pass::NearLate},   // odd from the far edge, even back from the near one
    {Pass::Near, Pass::Far},       // odd and even at once, from opposite edges
}};

// Bands half a step long, in min(n, length div 2) frames: a partner pass covers the other
// halves, at the same time from the far edge or, `back`, afterwards on its way back (one pixel
// longer).
void AddHalfStepLines(AxisFolds folds, Int n, bool back) {
  const Int along = folds.Along, across = folds.Across;
  const Int m = std::min(n, along / 2);
  const Real step = Per(along, m);
  folds.Add(0, 0, Ceil(Per(step, 2)), across, step, m);
  if (back)
    folds.Add(2 * along, 0, -Ceil(Per(step, 2) + 1), across, -step, 2 * m);
  else
    folds.Add(along, 0, -Ceil(Per(step, 2)), across, -step, m);
}

void AddThirtyTwoLines(AxisFolds folds, Int n, LinePasses passes) {
  const Int along = folds.Along, across = folds.Across;
  const Real step = Per(along, n);
  const Int length = Ceil(step);
  const Int line = Ceil(Per(across, 32));  // 32 lines can reach past the edge: clipped there
  for (Int c = 1; c <= 32; ++c) {
    const Int start = (c - 1) * line;
    switch (c % 2 == 1 ? passes.Odd : passes.Even) {
      case Pass::Near:
        folds.Add(0, start, length, line, step, n);
        break;
      case Pass::NearLate:
        folds.Add(-along, start, length, line, step, 2 * n);
        break;
      case Pass::Far:
        folds.Add(along, start, -length, line, -step, n + 1);
        break;
      case Pass::FarLate:
        folds.Add(2 * along, start, -length, line, -step, 2 * n + 1);
        break;
    }
  }
}

// Four passes of a band a quarter step long, pass i entering after i − 1 others and shifted by
// i − 1 band lengths.
void AddDownload(AxisFolds folds, Int m) {
  const Int along = folds.Along, across = folds.Across;
  const Real step = Per(along, m);
  const Int band = Ceil(Per(step, 4));
  for (Int i = 1; i <= 4; ++i)
    folds.Add((i - 1) * band - (i - 1) * along, 0, band, across, step, i * m);
}

}  // namespace

void AddLineFolds(FoldList& list, const UnfoldSize& size, std::int32_t variant) {
  const Int w = size.W, h = size.H, n = size.N;
  // Full-height bands moving sideways, and full-width bands moving up or down.
  const auto columns = [&](Int x, Int sizeX, Real stepX, Int frames) {
    list.Add(x, 0, sizeX, h, stepX, 0, frames);
  };
  const auto rows = [&](Int y, Int sizeY, Real stepY, Int frames) {
    list.Add(0, y, w, sizeY, 0, stepY, frames);
  };
  switch (variant) {
    // Half-step lines: 21 and 23 sideways, 22 and 24 up and down; 23 and 24 come back.
    case 21:
    case 22:
    case 23:
    case 24:
      AddHalfStepLines(AxisFolds(list, size, variant % 2 == 0), n, variant >= 23);
      break;
    // Thirty-two lines: 25 to 29 wiped sideways, 30 to 34 up or down.
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
      AddThirtyTwoLines(AxisFolds(list, size, variant >= 30), n,
                        ThirtyTwoLinePasses[static_cast<std::size_t>((variant - 25) % 5)]);
      break;
    // Crossed half-step lines: a sideways pass and its return from the left (35, 36) or the
    // right (37, 38), and an up-or-down pass and its return from the bottom (35, 37) or the top
    // (36, 38). Passes from the right or bottom start one pixel inside the edge.
    case 35:
    case 36:
    case 37:
    case 38: {
      const Int m = std::min(n, h / 2);
      const Real wm = Per(w, m), hm = Per(h, m);
      const bool fromLeft = variant == 35 || variant == 36;
      const bool fromBottom = variant == 35 || variant == 37;
      if (fromLeft)
        columns(0, Ceil(Per(wm, 2)), wm, m);
      else
        columns(w - 1, -Ceil(Per(wm, 2)), -wm, m);
      if (fromBottom) {
        rows(h - 1, -Ceil(Per(hm, 2)), -hm, m);
        rows(-h - 1, Ceil(Per(hm, 2) + 1), hm, 2 * m);
      } else {
        rows(0, Ceil(Per(hm, 2)), hm, m);
        rows(2 * h, -Ceil(Per(hm, 2) + 1), -hm, 2 * m);
      }
      if (fromLeft)
        columns(2 * w, -Ceil(Per(wm, 2) + 1), -wm, 2 * m);
      else
        columns(-w - 1, Ceil(Per(wm, 2) + 1), wm, 2 * m);
      break;
    }
    // Sweeps, the tenths crossing one after another: 39 up and down, 40 sideways.
    case 39:
    case 40:
      AddTenths(AxisFolds(list, size, variant == 39), std::max<Int>(4, n / 3), true);
      break;
    // Downloads, 41 sideways and 42 down. The height limits both: a picture lower than 4 pixels
    // has no step to take.
    case 41:
    case 42:
      AddDownload(AxisFolds(list, size, variant == 42), std::min(n / 4, h / 4));
      break;
    default:
      break;
  }
}

}  // namespace unfold
