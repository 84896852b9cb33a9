#pragma once
// The family of the unfold, line and sweep wipes, numbers 23 to 64 (variant = number − 22).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine UnfoldEffectRoutine = nullptr;
