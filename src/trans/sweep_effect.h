#pragma once
// The sweeps, numbers 101 to 108 (variant = number − 100): a block one eighth of the picture
// wide and high travels a rectangular spiral and reveals the new picture behind it. Variant 1
// winds inward from the top-left corner; every other variant winds outward from the middle.

#include <cstdint>

#include "trans/transition.h"

class Canvas;

void SweepEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                 std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine SweepEffectRoutine = SweepEffect;
