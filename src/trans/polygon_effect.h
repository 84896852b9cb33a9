#pragma once
// The polygon effects, numbers 77 to 95 (variant = number − 76): the new picture shows through
// regions made of triangles (corners unfolding along a diagonal, propellers, clock hands, a
// star, a grid of small triangles, diamonds).

#include <cstdint>

#include "trans/transition.h"

class Canvas;

// Frames i = 0 to n (the grid of small triangles: 0 to Ceil(n ÷ 2) and one more), each copying
// the clip box of its region from the source through that region.
void PolygonEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                   std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine PolygonEffectRoutine = PolygonEffect;
