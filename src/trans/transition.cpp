/*
 * Dispatches an effect number to its family's routine and runs it between setting and clearing the
 * shared flags, ending with a full copy of the new picture. A table maps number ranges to routines
 * and to the offset that turns a number into a variant. Families take the pause, abort test and
 * step check from FrameContext. All contact with the rest of the program goes through one
 * replaceable hooks object, and SpeedSteps turns a window width and speed setting into a step
 * count.
 */
#include "trans/transition.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include <QCoreApplication>

#include "base/numeric.h"
#include "base/random.h"
#include "gfx/canvas.h"
#include "trans/effect_families.h"

bool TransitionAbort = false;
bool TransitionBusy = false;
std::int32_t TransitionSteps = 64;

namespace {

struct FamilyRange {
  std::int32_t First, Last;
  EffectRoutine Routine;
  std::int32_t VariantBase;  // variant = effect number − base
};

// The effect numbers of each family; families that do not exist yet leave their numbers to the
// final draw.
const std::array<FamilyRange, 10> Families = {{
    {1, 22, SlideEffectRoutine, 0},
    {23, 42, UnfoldEffectRoutine, 22},
    {43, 64, UnfoldEffectRoutine, 22},
    {65, 68, LineDropEffectRoutine, 64},
    {69, 69, BoxOutEffectRoutine, 69},  // the box wipes take no variant
    {70, 70, BoxInEffectRoutine, 70},
    {71, 76, EllipseEffectRoutine, 70},
    {77, 95, PolygonEffectRoutine, 76},
    {96, 100, RandomShapeEffectRoutine, 95},
    {101, 108, SweepEffectRoutine, 100},
}};

}  // namespace

// Linear scan over ranges that do not overlap; example: 45 lies in 43..64 and gives the unfold
// routine with variant 23, 73 gives the ellipse routine with variant 3, and a number in no range,
// such as 0, gives a null routine.
EffectDispatch DispatchFor(std::int32_t effectNo) {
  for (const FamilyRange& f : Families)
    if (effectNo >= f.First && effectNo <= f.Last) return {f.Routine, effectNo - f.VariantBase};
  return {};
}

TransitionHooks DefaultTransitionContacts() {
  TransitionHooks hooks;
  hooks.Reseed = Randomize;
  // Zero or negative times yield the processor instead of sleeping.
  hooks.Sleep = [](std::int32_t ms) {
    if (ms > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
      std::this_thread::yield();
  };
  hooks.ProcessMessages = [] {
    // Messages are processed only when a Qt application object exists, so the engine also runs
    // where none has been created.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  };
  return hooks;
}

TransitionHooks& TransitionContacts() {
  // Built on first use and returned by reference, so a replaced hook stays in force for every
  // later call.
  static TransitionHooks hooks = DefaultTransitionContacts();
  return hooks;
}

namespace {

// Sleeps `delay`, then `extraMs` where there is one, then lets the messages be handled.
void PauseBetweenFrames(std::int32_t delay, const std::int32_t* extraMs) {
  TransitionHooks& hooks = TransitionContacts();
  // The extra sleep also depends on the Sleep hook, while messages are handled even without it.
  if (hooks.Sleep) {
    hooks.Sleep(delay);
    if (extraMs != nullptr) hooks.Sleep(*extraMs);
  }
  if (hooks.ProcessMessages) hooks.ProcessMessages();
}

}  // namespace

void FrameContext::Pause() const {
  PauseBetweenFrames(Delay, nullptr);
}

void FrameContext::Pause(std::int32_t extraMs) const {
  PauseBetweenFrames(Delay, &extraMs);
}

bool FrameContext::Aborted() const {
  return TransitionAbort;
}

std::int32_t FrameContext::NonZeroSteps() const {
  if (Steps == 0) throw DivisionByZero();
  return Steps;
}

std::int32_t EffectToRun(std::int32_t effectNo) {
  if (effectNo < 0 || effectNo > HighestEffectNo) return Random(HighestEffectNo) + 1;
  return effectNo;
}

void PlainDraw(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h) {
  const Rect all{0, 0, w, h};
  target.TargetCanvas().CopyRect(all, source, all);
}

void RunTransition(TransitionTarget& target, Canvas& newPicture, std::int32_t effectNo,
                   std::int32_t frameDelay, std::int32_t steps) {
  TransitionHooks& hooks = TransitionContacts();
  if (hooks.Reseed) hooks.Reseed();
  // Cleared here so that an abort asked during an earlier call does not stop this one.
  TransitionAbort = false;
  TransitionBusy = true;
  TransitionSteps = steps;
  try {
    effectNo = EffectToRun(effectNo);
    const std::int32_t w = target.Width();
    const std::int32_t h = target.Height();
    if (effectNo == 0) {
      PlainDraw(target, newPicture, w, h);
    } else {
      // Every family divides by the step count before its first frame.
      if (TransitionSteps == 0) throw DivisionByZero();
      const EffectDispatch dispatch = DispatchFor(effectNo);
      const FrameContext frames{.Steps = TransitionSteps, .Delay = frameDelay};
      // A null routine draws nothing, and the final copy below then shows the whole picture at
      // once.
      if (dispatch.Routine != nullptr)
        dispatch.Routine(target, newPicture, w, h, dispatch.Variant, frames);
    }
    if (hooks.FinalDraw) hooks.FinalDraw();
    // The final copy uses the new picture's own size, not the target's W × H.
    const Rect picture{0, 0, newPicture.Width(), newPicture.Height()};
    target.TargetCanvas().CopyRect(picture, newPicture, picture);
  } catch (const std::exception& e) {
    // A failed effect leaves what it drew; the show goes on.
    if (hooks.Discarded) hooks.Discarded(e.what());
  } catch (...) {
    if (hooks.Discarded) hooks.Discarded("unknown error");
  }
  // Reached after either catch as well, so the busy flag is cleared when an effect fails too.
  TransitionBusy = false;
}

std::int32_t SpeedSteps(std::int32_t windowWidth, std::int32_t effectSpeed) {
  static constexpr std::array<std::int32_t, 10> SpeedSteps800 = {800, 600, 400, 200, 100,
                                                                 60,  40,  20,  8,   4};
  static constexpr std::array<std::int32_t, 10> SpeedSteps1024 = {1024, 768, 400, 256, 128,
                                                                  64,   32,  16,  8,   4};
  // Clamping first keeps the table index s − 1 within 0..9.
  const std::int32_t s = std::clamp(effectSpeed, 1, 10);
  // Example: speed 3 gives 400 at width 800 and also 400 at width 1024.
  if (windowWidth == 800) return SpeedSteps800[static_cast<std::size_t>(s - 1)];
  if (windowWidth == 1024) return SpeedSteps1024[static_cast<std::size_t>(s - 1)];
  // Integer division truncates at each step; example: width 1280, speed 3 gives 1280 / 3 = 426,
  // then 426 / 4 · 4 = 424.
  return windowWidth / s / 4 * 4;
}
