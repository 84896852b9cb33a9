#pragma once
// The box wipes, 69 "Box Out" and 70 "Box In": a rectangle with the picture's aspect ratio
// grows from the centre, or a rectangular ring closes in from the edges, drawn with plain
// copies.

#include <cstdint>

#include "trans/transition.h"

class Canvas;

// A rectangle with the picture's aspect ratio growing from the centre to the left and right
// edges. Takes no variant (the engine passes 0).
void BoxOutEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                  std::int32_t variant, const FrameContext& frames);
// A rectangular ring closing in from the edges, each frame's ring just inside the last. Takes
// no variant (the engine passes 0).
void BoxInEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                 std::int32_t variant, const FrameContext& frames);

inline constexpr EffectRoutine BoxOutEffectRoutine = BoxOutEffect;
inline constexpr EffectRoutine BoxInEffectRoutine = BoxInEffect;
