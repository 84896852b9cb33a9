/*
 * Builds the folds of the unfold and line wipes from their variant tables and then runs them.
 * FoldList fills a FoldSet's slots in order. AxisFolds lets one row serve both a horizontal and a
 * vertical variant by swapping coordinates. AddTenths writes the ten-band rows, and UnfoldEffect
 * builds the whole set before stepping it through the shared fold frame loop.
 */
#include "trans/unfold_effect.h"

#include "base/numeric.h"
#include "trans/transition_target.h"
#include "trans/unfold_folds.h"

namespace unfold {

Real Per(Real a, Int b) {
  return CheckedQuot(a, static_cast<Real>(b));
}

FoldList::FoldList(FoldSet& set, TransitionTarget& target, Canvas& source)
    : set_(set), target_(target), source_(source) {
  // Starting the count at zero makes a reused set refill from its first slot.
  set_.Count = 0;
}

void FoldList::Add(Int posX, Int posY, Int sizeX, Int sizeY, Real stepX, Real stepY, Int frames) {
  if (set_.Count >= static_cast<int>(set_.Folds.size())) return;  // no variant has that many
  set_.Folds[static_cast<std::size_t>(set_.Count)].Init(
      static_cast<std::int32_t>(posX), static_cast<std::int32_t>(posY),
      static_cast<std::int32_t>(sizeX), static_cast<std::int32_t>(sizeY),
      static_cast<std::int32_t>(frames), static_cast<double>(stepX), static_cast<double>(stepY),
      target_, source_);
  ++set_.Count;
}

void AxisFolds::Add(Int along, Int across, Int alongSize, Int acrossSize, Real step, Int frames) {
  // Vertical bands put along on y and the step on StepY; horizontal bands the reverse.
  if (vertical_)
    list_.Add(across, along, acrossSize, alongSize, 0, step, frames);
  else
    list_.Add(along, across, alongSize, acrossSize, step, 0, frames);
}

void AddTenths(AxisFolds folds, Int m, bool staggered) {
  const Int along = folds.Along, across = folds.Across;
  const Real step = Per(along, m);
  const Int length = Ceil(step);
  const Int width = Ceil(Per(across, 10));
  // Example, unstaggered, with Along 800, Across 600 and m 40: step 20, length 20, width 60. Band
  // 1 anchors at 0 and draws at 0, 20, …, 780 over 40 frames. Band 2 starts across at 60, anchors
  // at 800 with size −20, and draws from 800 down to 0 over 41 frames.
  for (Int j = 1; j <= 10; ++j) {
    const Int start = Round(Per(across * (j - 1), 10));
    const Int lag = staggered ? j - 1 : 0;  // target lengths out, and m frames more
    if (j % 2 == 1)
      folds.Add(-lag * along, start, length, width, step, (lag + 1) * m);
    else
      folds.Add((lag + 1) * along, start, -length, width, -step, (lag + 1) * m + 1);
  }
}

}  // namespace unfold

void InitUnfoldFolds(FoldSet& set, TransitionTarget& target, Canvas& source, std::int32_t w,
                     std::int32_t h, std::int32_t variant, std::int32_t n) {
  unfold::FoldList list(set, target, source);
  const unfold::UnfoldSize size{w, h, n};
  // Any other variant adds nothing and leaves Count at 0.
  if (variant >= 1 && variant <= 20) unfold::AddUnfoldFolds(list, size, variant);
  if (variant >= 21 && variant <= 42) unfold::AddLineFolds(list, size, variant);
}

void UnfoldEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                  std::int32_t variant, const FrameContext& frames) {
  // Every object exists before the first frame; the frames only step them.
  FoldSet set;
  InitUnfoldFolds(set, target, source, w, h, variant, frames.Steps);
  // With no folds, no frame is begun at all.
  if (set.Count == 0) return;
  RunFoldFrames(set, target.TargetCanvas(), frames);
}
