#pragma once
// The family of the slide effects, numbers 1 to 22 (variant = number).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine SlideEffectRoutine = nullptr;
