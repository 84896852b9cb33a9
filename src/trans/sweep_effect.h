#pragma once
// The family of the sweeps, numbers 101 to 108 (variant = number − 100).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine SweepEffectRoutine = nullptr;
