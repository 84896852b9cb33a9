#pragma once
// The ellipse wipes, numbers 71 to 76 (variant = number − 70): the whole picture is copied
// through one clip region per frame, a rounded rectangle growing from the centre or from an
// edge, or everything outside one shrinking to the centre.

#include <cstdint>

#include "trans/transition.h"

class Canvas;

// Variants 1 "Ellipse Out", 2 "Ellipse In", 3 to 6 "Ellipse From" left, right, up, bottom; any
// other variant draws nothing. Fails with DivisionByZero before the first frame when n is 0.
void EllipseEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                   std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine EllipseEffectRoutine = EllipseEffect;
