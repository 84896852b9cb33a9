#pragma once
// The effect families the engine dispatches to. A family not built yet is a null routine: its
// numbers are drawn by the engine's final draw alone.

#include "trans/transition.h"

inline constexpr EffectRoutine SlideEffectRoutine = nullptr;
inline constexpr EffectRoutine UnfoldEffectRoutine = nullptr;
inline constexpr EffectRoutine LineDropEffectRoutine = nullptr;
inline constexpr EffectRoutine BoxOutEffectRoutine = nullptr;
inline constexpr EffectRoutine BoxInEffectRoutine = nullptr;
inline constexpr EffectRoutine EllipseEffectRoutine = nullptr;
inline constexpr EffectRoutine PolygonEffectRoutine = nullptr;
inline constexpr EffectRoutine RandomShapeEffectRoutine = nullptr;
inline constexpr EffectRoutine SweepEffectRoutine = nullptr;
