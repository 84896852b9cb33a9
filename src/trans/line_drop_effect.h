#pragma once
// The family of the line drops, numbers 65 to 68 (variant = number − 64): a band one step wide
// wipes the new picture in place across the target, and after each band the part not yet
// uncovered is filled with the new picture's line at the band's leading edge, stretched to the
// far edge.

#include <cstdint>

#include "trans/transition.h"

// Runs variant 1..4 with n = frames.Steps; any other variant draws nothing. Fails with
// DivisionByZero before the first frame when n is 0.
void LineDropEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                    std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine LineDropEffectRoutine = LineDropEffect;
