#pragma once
// The family of the box wipes (69, 70) and the ellipses, numbers 71 to 76 (variant = number − 70).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine BoxOutEffectRoutine = nullptr;
inline constexpr EffectRoutine BoxInEffectRoutine = nullptr;
inline constexpr EffectRoutine EllipseEffectRoutine = nullptr;
