/*
 * Runs one transition effect against a tracing canvas with the global transition hooks replaced,
 * and returns its draw events, frame count, final rectangle and any error. With Draw set, it
 * starts from generated old and new pictures so that tests can inspect pixels; without it, the
 * canvas only records. The hooks are copied before the run and put back after it, which makes
 * repeated traces independent of each other.
 */
#include "trace/effect_trace.h"

#include "base/random.h"
#include "gfx/bitmap.h"
#include "trace/canvas_target.h"
#include "trans/transition.h"

namespace {

std::string RectText(const Rect& r) {
  return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) +
         " " + std::to_string(r.Bottom);
}

}  // namespace

QImage TraceOldPicture(std::int32_t width, std::int32_t height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (std::int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (std::int32_t x = 0; x < width; ++x)
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(x * 3 % 64) << 16) |
               (static_cast<std::uint32_t>(y * 5 % 64) << 8) | 0x20u;
  }
  return image;
}

QImage TraceNewPicture(std::int32_t width, std::int32_t height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (std::int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (std::int32_t x = 0; x < width; ++x)
      row[x] = 0xFF000000u | ((128u + static_cast<std::uint32_t>(x % 128)) << 16) |
               ((128u + static_cast<std::uint32_t>(y % 128)) << 8) |
               (128u + static_cast<std::uint32_t>((x + y) % 128));
  }
  return image;
}

EffectTrace TraceEffect(const EffectTraceOptions& options) {
  EffectTrace trace;
  Bitmap newPicture(options.Width, options.Height);
  std::optional<Bitmap> drawn;
  // Either wraps the drawn bitmap's canvas or records alone at the given size.
  std::optional<TraceCanvas> canvas;
  if (options.Draw) {
    trace.OldPicture = TraceOldPicture(options.Width, options.Height);
    trace.NewPicture = TraceNewPicture(options.Width, options.Height);
    newPicture = Bitmap::FromImage(trace.NewPicture);
    drawn = Bitmap::FromImage(trace.OldPicture);
    canvas.emplace(drawn->Canvas());
  } else {
    canvas.emplace(options.Width, options.Height);
  }
  CanvasTarget target(*canvas);

  TransitionHooks& hooks = TransitionContacts();
  const TransitionHooks saved = hooks;
  std::optional<std::size_t> finalAt;
  // A given seed makes the effect's random choices repeatable; without one, it reseeds from the
  // platform.
  hooks.Reseed = [&options] {
    if (options.Seed)
      SetRandSeed(*options.Seed);
    else
      Randomize();
  };
  // No waiting between frames, so traces run at full speed.
  hooks.Sleep = [](std::int32_t) {};
  hooks.ProcessMessages = [&] {
    // Sets the abort flag when the frame count reaches AbortAfter, which tests the effect's abort
    // path.
    if (options.AbortAfter && canvas->Frames() == *options.AbortAfter) TransitionAbort = true;
  };
  hooks.FinalDraw = [&] {
    // Records where the final draw's events begin and, when pixels are drawn, the picture just
    // before it.
    finalAt = canvas->Events().size();
    if (drawn) trace.BeforeFinal = drawn->Image().copy();
  };
  hooks.Discarded = [&trace](const char* what) { trace.Error = what; };

  RunTransition(target, newPicture.Canvas(), options.Effect, 0, options.Steps);
  hooks = saved;

  trace.AbortStillSet = TransitionAbort;
  trace.BusyAfter = TransitionBusy;
  trace.Frames = canvas->Frames();
  trace.Events = canvas->Events();
  // The first event of the final draw gives Final's rectangle, and it and everything after it are
  // cut from Events; this is skipped when an error was reported.
  if (finalAt && !trace.Error && *finalAt < trace.Events.size()) {
    trace.Final = trace.Events[*finalAt].dest;
    trace.Events.erase(trace.Events.begin() + static_cast<std::ptrdiff_t>(*finalAt),
                       trace.Events.end());
  }
  return trace;
}

EffectTrace TraceEffectAt(std::int32_t effect, std::int32_t w, std::int32_t h, std::int32_t steps,
                          bool draw) {
  // Seed 1 gives the same trace on every run.
  return TraceEffect(
      {.Effect = effect, .Width = w, .Height = h, .Steps = steps, .Seed = 1, .Draw = draw});
}

// One line per event, then "final L T R B" if present, "frames N" and any "error ..." line last.
std::vector<std::string> EffectTrace::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(Events.size() + 3);
  for (const TraceEvent& event : Events) lines.push_back(event.ToString());
  if (Final) lines.push_back("final " + RectText(*Final));
  lines.push_back("frames " + std::to_string(Frames));
  if (Error) lines.push_back("error " + *Error);
  return lines;
}
