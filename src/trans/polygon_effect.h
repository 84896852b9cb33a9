#pragma once
// The family of the polygon effects, numbers 77 to 95 (variant = number − 76).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine PolygonEffectRoutine = nullptr;
