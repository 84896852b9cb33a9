#pragma once
// The family of the random shapes, numbers 96 to 100 (variant = number − 95).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine RandomShapeEffectRoutine = nullptr;
