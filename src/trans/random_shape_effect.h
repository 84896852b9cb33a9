#pragma once
// The family of the random shapes, numbers 96 to 100 (variant = number − 95): strips, grid
// cells or ellipses about grid points, shuffled once and revealed a few per frame.

#include <cstdint>

#include "trans/transition.h"

class Canvas;

// Variants 1 "Random Horizontal Lines", 2 "Random Vertical Lines", 3 "Random Rectangles",
// 4 "Random Ellipses", 5 "Random Large Ellipses".
void RandomShapeEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                       std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine RandomShapeEffectRoutine = RandomShapeEffect;
