#pragma once
// The transition engine: replaces the picture of a target control by a new picture, frame by
// frame, through one of 108 numbered effects (0 draws at once). It runs on the user-interface
// thread and lets pending messages be handled after every frame, so the rest of the program
// sees a running transition through TransitionBusy and stops it through TransitionAbort.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "trans/transition_target.h"

class Canvas;

// Set by anyone who wants the running transition stopped at its next frame; cleared at the
// start of every call, never at its end.
extern bool TransitionAbort;
// True from the start of a call to its end.
extern bool TransitionBusy;
// The step count n of the running call; the engine hands it to the effect family in its frame
// context.
extern std::int32_t TransitionSteps;

inline constexpr std::int32_t HighestEffectNo = 108;

// Draws the new picture over the target through effect `effectNo` (any number outside 0..108 is
// replaced by a random effect from 1 to 108), pausing `frameDelay` ms between frames (0
// yields), with `steps` as the effect's step count. Always ends with the complete new picture
// on the target, unless an effect failed; every exception is discarded.
void RunTransition(TransitionTarget& target, Canvas& newPicture, std::int32_t effectNo,
                   std::int32_t frameDelay, std::int32_t steps);

// The effect a call runs: 0..108 as they are, any other number a random effect from 1 to 108.
std::int32_t EffectToRun(std::int32_t effectNo);

// Effect 0: the source's (0, 0, W, H) onto the same rectangle of the target.
void PlainDraw(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h);

// What an effect family takes from the running call for its frames: the step count n, the delay
// between two frames, the pause it makes between them and the test whether to stop. Families
// read nothing else of the engine's state.
struct FrameContext {
  std::int32_t Steps = 64;
  std::int32_t Delay = 0;  // ms; 0 yields the processor instead

  // The pause between two frames: sleep Delay, then let the application handle its pending
  // messages (through the engine's contacts).
  void Pause() const;
  // The same with a further sleep of `extraMs` before the messages.
  void Pause(std::int32_t extraMs) const;
  // True once anyone has asked the running transition to stop (TransitionAbort).
  bool Aborted() const;
  // Steps, for a family that divides by it before its first frame: fails with DivisionByZero
  // when it is 0.
  std::int32_t NonZeroSteps() const;
};

// The row of `variant` in a family's table of variants 1, 2, 3, …; null for a number the family
// does not have.
template <typename Row, std::size_t N>
const Row* VariantRow(const Row (&rows)[N], std::int32_t variant) {
  return variant >= 1 && variant <= static_cast<std::int32_t>(N) ? &rows[variant - 1] : nullptr;
}
// The same for a table of some of the variants, each row naming its own in a field Variant.
template <typename Row, std::size_t N>
const Row* FindVariantRow(const Row (&rows)[N], std::int32_t variant) {
  for (const Row& row : rows)
    if (row.Variant == variant) return &row;
  return nullptr;
}

// An effect family: the target, the source canvas, W, H, the variant and the frame context.
using EffectRoutine = void (*)(TransitionTarget& target, Canvas& source, std::int32_t w,
                               std::int32_t h, std::int32_t variant, const FrameContext& frames);

// The routine and variant an effect number dispatches to; Routine is null where no family
// draws the number (the engine's final draw alone then shows the picture).
struct EffectDispatch {
  EffectRoutine Routine = nullptr;
  std::int32_t Variant = 0;
};
EffectDispatch DispatchFor(std::int32_t effectNo);

// The engine's contacts with the rest of the program, replaceable by tests and tools: the
// seeding of the random source at the start of every call, what happens between two frames
// (sleep, 0 yielding the processor, then let the application handle its pending messages), and
// two observers that the program leaves empty: the start of the final full draw, and an
// exception the engine discards.
struct TransitionHooks {
  std::function<void()> Reseed;
  std::function<void(std::int32_t ms)> Sleep;
  std::function<void()> ProcessMessages;
  std::function<void()> FinalDraw;
  std::function<void(const char* what)> Discarded;
};
TransitionHooks& TransitionContacts();
// The program's own contacts: clock seeding, real sleep, Qt's message processing.
TransitionHooks DefaultTransitionContacts();

// The step count for a window width and EffectSpeed (1 "Smooth" .. 10 "Fast"; values outside
// are clamped): tables for 800 and 1024 pixels, else (w div s) rounded down to a multiple of 4.
std::int32_t SpeedSteps(std::int32_t windowWidth, std::int32_t effectSpeed);
