#pragma once
// Runs one transition against a tracing target and gives back what it drew, frame by frame:
// the core of the trace program, and of the tests that check effects against their worked
// examples.

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trace/trace_canvas.h"

// Every member has a default, so that designated initialisers may leave any of them out.
struct EffectTraceOptions {
  std::int32_t Effect = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Steps = 64;
  // Replaces the clock seeding of the transition.
  std::optional<std::uint32_t> Seed = std::nullopt;
  // Asks for the abort after this frame's pause.
  std::optional<std::int32_t> AbortAfter = std::nullopt;
  // Also draw, from a dark old picture to a patterned new one (slower; for pixel checks).
  bool Draw = false;
};

struct EffectTrace {
  std::vector<TraceEvent> Events;  // without the final draw
  std::optional<Rect> Final;       // the engine's final full draw, when it took place
  std::int32_t Frames = 0;
  std::optional<std::string> Error;  // the exception the engine discarded
  bool AbortStillSet = false;
  bool BusyAfter = false;
  // With Draw: the pictures, and the target as it was just before the final draw.
  QImage OldPicture, NewPicture, BeforeFinal;

  // The trace program's output lines.
  std::vector<std::string> Lines() const;
};

// Written with designated initialisers, naming only what differs from the defaults:
//   TraceEffect({.Effect = 14, .Width = 200, .Height = 100, .Steps = 40, .AbortAfter = 5})
EffectTrace TraceEffect(const EffectTraceOptions& options);

// One effect on a width × height target with `steps` steps and the random source seeded with 1,
// so that every run makes the same choices.
EffectTrace TraceEffectAt(std::int32_t effect, std::int32_t width, std::int32_t height,
                          std::int32_t steps, bool draw = false);

// The pictures used when drawing: a dark old picture and a bright new one whose every pixel
// differs from the old (so a pixel left behind shows).
QImage TraceOldPicture(std::int32_t width, std::int32_t height);
QImage TraceNewPicture(std::int32_t width, std::int32_t height);
