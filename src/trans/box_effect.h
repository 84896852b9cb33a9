#pragma once
// The family of the box wipes (69 "Box Out", 70 "Box In") and the ellipse wipes, numbers 71 to
// 76 (variant = number − 70). The box wipes grow or shrink a rectangle about the centre with
// plain copies; the ellipse wipes copy the whole picture through one clip region per frame.

#include <cstdint>

#include "trans/transition.h"

class Canvas;

// A rectangle with the picture's aspect ratio growing from the centre to the left and right
// edges. Takes no variant (the engine passes 0).
void BoxOutEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                  std::int32_t variant, std::int32_t frameDelay);
// A rectangular ring closing in from the edges, each frame's ring just inside the last. Takes
// no variant (the engine passes 0).
void BoxInEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                 std::int32_t variant, std::int32_t frameDelay);
// Variants 1 "Ellipse Out", 2 "Ellipse In", 3 to 6 "Ellipse From" left, right, up, bottom.
void EllipseEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                   std::int32_t variant, std::int32_t frameDelay);

inline constexpr EffectRoutine BoxOutEffectRoutine = BoxOutEffect;
inline constexpr EffectRoutine BoxInEffectRoutine = BoxInEffect;
inline constexpr EffectRoutine EllipseEffectRoutine = EllipseEffect;
