// The unfolds (variants 1 to 20): bands one step long sweeping the whole target, alone, in
// pairs, in tenths or in staggered columns. Each row lists position; size; step; frames.

#include "base/numeric.h"
#include "trans/unfold_folds.h"

namespace unfold {
namespace {

// Ten bands in tenths, band k starting half a target length farther out per index and running
// as much longer, so that they set off one after another.
void AddFallingColumns(AxisFolds folds, Int n) {
  const Int along = folds.Along, across = folds.Across;
  const Real step = Per(along, n);
  for (Int k = 1; k <= 10; ++k)
    folds.Add(Round(Per(along, 2) * (k - 1) - along * (k - 1)), Round(Per(across * (k - 1), 10)),
              Ceil(step), Ceil(Per(across, 10)), step, (k - 1) * (n / 2) + n);
}

// Ten bands in from the near edge and ten from the far edge, each pair meeting further along
// for each tenth; the returning bands are `returnExtra` pixels longer than one step.
void AddColumnsBothWays(AxisFolds folds, Int n, Int returnExtra) {
  const Int along = folds.Along, across = folds.Across;
  const Real step = Per(along, n);
  const Real lag = 0.15L * n;
  const Int width = Ceil(Per(across, 10));
  for (Int k = 1; k <= 10; ++k)
    folds.Add(Round(0.75L * along * (k - 1) - along * (k - 1)), across * (k - 1) / 10,
              Ceil(step + 1), width, step, Round((k - 1) * lag + n));
  for (Int a = 1; a <= 10; ++a)
    folds.Add(Round(along * a - 0.75L * along * (a - 1)), across * (11 - a) / 10,
              -Ceil(step + returnExtra), width, -step, Round((a - 1) * lag + n));
}

}  // namespace

void AddUnfoldFolds(FoldList& list, const UnfoldSize& size, std::int32_t variant) {
  const Int w = size.W, h = size.H, n = size.N;
  const Int w2 = w / 2, h2 = h / 2;
  const Real wn = Per(w, n), hn = Per(h, n);
  const Int cw = Ceil(wn), ch = Ceil(hn);
  // A quarter target travelled in n steps, from each side's half.
  const Real qx = Per(Per(w, 2), n), qy = Per(Per(h, 2), n);
  switch (variant) {
    case 1:  // from the left
      list.Add(0, 0, cw, h, wn, 0, n);
      break;
    case 2:  // from the right
      list.Add(w, 0, -cw, h, -wn, 0, n + 1);
      break;
    case 3:  // from the top
      list.Add(0, 0, w, ch, 0, hn, n);
      break;
    case 4:  // from the bottom
      list.Add(0, h, w, -ch, 0, -hn, n + 1);
      break;
    // From a corner: a full-height and a full-width band, each one target size outside, moving
    // together diagonally.
    case 5:
      list.Add(0, -h, cw, h, wn, hn, n);
      list.Add(-w, 0, w + cw, ch, wn, hn, n);
      break;
    case 6:
      list.Add(w, -h, -cw, h, -wn, hn, n + 1);
      list.Add(2 * w, 0, -w - cw, ch, -wn, hn, n + 1);
      break;
    case 7:
      list.Add(w, 2 * h, -cw, -h, -wn, -hn, n + 1);
      list.Add(2 * w, h, -w - cw, -ch, -wn, -hn, n + 1);
      break;
    case 8:
      list.Add(0, 2 * h, cw, -h, wn, -hn, n + 1);
      list.Add(-w, h, w + cw, -ch, wn, -hn, n + 1);
      break;
    case 9: {  // from both sides to the middle
      const Real half = Per(w, 2 * n);
      list.Add(0, 0, Ceil(half), h, half, 0, n);
      list.Add(w, 0, -Ceil(half), h, -half, 0, n + 1);
      break;
    }
    case 10: {  // from the middle to both sides
      const Real half = Per(wn, 2);
      list.Add(w2, 0, Ceil(half), h, half, 0, n);
      list.Add(w2, 0, -Ceil(half), h, -half, 0, n + 1);
      break;
    }
    case 11:  // whole quarters moving in from beyond the corners
      list.Add(-w2, -h2, w2, h2, qx, qy, n + 1);
      list.Add(w + w2, h + h2, -w2, -h2, -qx, -qy, n + 1);
      list.Add(w + w2, -h2, -w2, h2, -qx, qy, n + 2);
      list.Add(-w2, h + h2, w2, -h2, qx, -qy, n + 2);
      break;
    case 12: {  // a pinwheel of four bands, one per quarter
      const Int bandX = Ceil(Per(wn, 2)), bandY = Ceil(Per(hn, 2));
      const Int halfW = Ceil(Per(w, 2)), halfH = Ceil(Per(h, 2));
      list.Add(0, 0, bandX, halfH, qx, 0, n + 1);
      list.Add(w2, 0, halfW, bandY, 0, qy, n + 1);
      list.Add(w, h2, bandX, halfH, -qx, 0, n + 1);
      list.Add(0, h, halfW, bandY, 0, -qy, n + 1);
      break;
    }
    case 13:  // jaws, up and down
    case 15:  // jaws, sideways
      AddTenths(AxisFolds(list, size, variant == 13), n, false);
      break;
    case 14:  // falling columns
    case 16:  // and their sideways form
      AddFallingColumns(AxisFolds(list, size, variant == 14), n);
      break;
    case 17:  // left half down, right half up (its band reaches past the right edge)
      list.Add(0, 0, w2, ch, 0, hn, n);
      list.Add(w2, h, w, -ch, 0, -hn, n + 1);
      break;
    case 18:  // top half rightwards, bottom half leftwards
      list.Add(0, 0, cw, h2, wn, 0, n);
      list.Add(w, h2, -cw, h, -wn, 0, n + 1);
      break;
    case 19:  // sideways; the returning bands one pixel longer
    case 20:  // up and down
      AddColumnsBothWays(AxisFolds(list, size, variant == 20), n, variant == 19 ? 1 : 0);
      break;
    default:
      break;
  }
}

}  // namespace unfold
