#pragma once
// The family of the line drops, numbers 65 to 68 (variant = number − 64).
// Until it is built, its numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine LineDropEffectRoutine = nullptr;
