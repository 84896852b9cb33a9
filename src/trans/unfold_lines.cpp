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

void AddThirtyTwoLines(AxisFolds folds, Int along, Int across, Int n, LinePasses passes) {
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

// Ten bands in tenths, band j starting j − 1 target lengths out, alternately from the near and
// the far side, so that they cross the target one after another in m frames each.
void AddSweep(AxisFolds folds, Int along, Int across, Int m) {
  const Real step = Per(along, m);
  const Int length = Ceil(step);
  const Int width = Ceil(Per(across, 10));
  for (Int j = 1; j <= 10; ++j) {
    const Int start = Round(Per(across * (j - 1), 10));
    if (j % 2 == 1)
      folds.Add((j - 1) * -along, start, length, width, step, j * m);
    else
      folds.Add(along * j, start, -length, width, -step, j * m + 1);
  }
}

// Four passes of a band a quarter step long, pass i entering after i − 1 others and shifted by
// i − 1 band lengths.
void AddDownload(AxisFolds folds, Int along, Int across, Int m) {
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
    // Bands half a step long: a partner pass covers the other halves, at the same time from
    // the far edge or afterwards on its way back (one pixel longer).
    case 21:
    case 23: {
      const Int m = std::min(n, w / 2);
      const Real wm = Per(w, m);
      columns(0, Ceil(Per(wm, 2)), wm, m);
      if (variant == 21)
        columns(w, -Ceil(Per(wm, 2)), -wm, m);
      else
        columns(2 * w, -Ceil(Per(wm, 2) + 1), -wm, 2 * m);
      break;
    }
    case 22:
    case 24: {
      const Int m = std::min(n, h / 2);
      const Real hm = Per(h, m);
      rows(0, Ceil(Per(hm, 2)), hm, m);
      if (variant == 22)
        rows(h, -Ceil(Per(hm, 2)), -hm, m);
      else
        rows(2 * h, -Ceil(Per(hm, 2) + 1), -hm, 2 * m);
      break;
    }
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
      AddThirtyTwoLines(AxisFolds(list, false), w, h, n,
                        ThirtyTwoLinePasses[static_cast<std::size_t>(variant - 25)]);
      break;
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
      AddThirtyTwoLines(AxisFolds(list, true), h, w, n,
                        ThirtyTwoLinePasses[static_cast<std::size_t>(variant - 30)]);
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
    case 39:
      AddSweep(AxisFolds(list, true), h, w, std::max<Int>(4, n / 3));
      break;
    case 40:
      AddSweep(AxisFolds(list, false), w, h, std::max<Int>(4, n / 3));
      break;
    // The height limits both: a picture lower than 4 pixels has no step to take.
    case 41:
      AddDownload(AxisFolds(list, false), w, h, std::min(n / 4, h / 4));
      break;
    case 42:
      AddDownload(AxisFolds(list, true), h, w, std::min(n / 4, h / 4));
      break;
    default:
      break;
  }
}

}  // namespace unfold
