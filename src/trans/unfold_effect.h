#pragma once
// The family of the unfold, line and sweep wipes, numbers 23 to 64 (variant = number − 22): the
// new picture is revealed in place by TFold rectangles travelling across the target, copying the
// new picture beneath them.

#include <cstdint>

#include "trans/slide_fold.h"
#include "trans/transition.h"

// Runs variant 1..42 with n = frames.Steps; any other variant draws nothing. Fails with
// DivisionByZero before the first frame when n, or a variant's own step count, is 0.
void UnfoldEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                  std::int32_t variant, const FrameContext& frames);

// Creates and initialises the folds of a variant for a W × H target and step count n, in slot
// order (set.Count of them; none for an unknown variant), without drawing anything.
void InitUnfoldFolds(FoldSet& set, TransitionTarget& target, Canvas& source, std::int32_t w,
                     std::int32_t h, std::int32_t variant, std::int32_t n);

inline constexpr EffectRoutine UnfoldEffectRoutine = UnfoldEffect;
