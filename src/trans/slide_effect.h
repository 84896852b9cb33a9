#pragma once
// The family of the slide effects, numbers 1 to 22 (variant = number): the new picture, whole or
// cut into strips, slides into place over the old one, each strip showing its own part of the
// new picture displaced by an offset that shrinks to zero. "Door Open" (10) instead moves the two
// halves of the old picture apart and uncovers the new picture between them.

#include <cstdint>

#include "trans/slide_fold.h"
#include "trans/transition.h"

// Runs variant 1..22 with n = frames.Steps; any other variant draws nothing. Fails with
// DivisionByZero before the first frame when n is 0.
void SlideEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                 std::int32_t variant, const FrameContext& frames);

// Creates and initialises the objects of a variant for a W × H target and step count n, in slot
// order (none for an unknown variant), without drawing anything. The strips read `source`, except
// Door Open's two halves, which read `oldPicture` (a copy of what the target showed).
void InitSlideObjects(SlideSet& set, TransitionTarget& target, Canvas& source, Canvas& oldPicture,
                      std::int32_t w, std::int32_t h, std::int32_t variant, std::int32_t n);

inline constexpr EffectRoutine SlideEffectRoutine = SlideEffect;
