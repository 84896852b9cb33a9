#include "trans/box_effect.h"

#include "base/numeric.h"
#include "gfx/canvas.h"

namespace {

using int32 = std::int32_t;

// One run of a box wipe, outward or inward. The step per frame is W div n pixels of half width;
// a step of 0 (more steps than columns) would never move the box: the run then draws nothing
// and leaves the picture to the engine's final draw.
void RunBoxWipe(TransitionTarget& target, Canvas& source, int32 w, int32 h,
                const FrameContext& frames, bool inward) {
  const double ratio = static_cast<double>(CheckedQuot(h, w));  // height to width
  const int32 step = Div(w, frames.Steps);
  if (step <= 0) return;
  Canvas& canvas = target.TargetCanvas();
  const int32 cx = Div(w, 2);
  const int32 cy = Div(h, 2);
  // Half widths d: outward step, 2 step, … while below cx + step; inward cx + step, cx, … while
  // at least step.
  for (int32 d = inward ? cx + step : step;
       (inward ? d >= step : d < cx + step) && !frames.Aborted(); d += inward ? -step : step) {
    canvas.BeginFrame();
    // Half the box's height: the rounded product in extended precision.
    const int32 e = Round32(static_cast<long double>(d) * ratio);
    if (!inward) {
      const Rect r{cx - d, cy - e, cx + d, cy + e};
      canvas.CopyRect(r, source, r);
    } else {
      // The ring's four sides; the top and bottom ones are step + 1 rows high whatever the
      // aspect ratio, and reach one column past the inner edge of the right side.
      const Rect strips[] = {
          {cx - d, cy - e, cx - d + step, cy + e},
          {cx + d - step, cy - e, cx + d, cy + e},
          {cx - d + step, cy - e, cx + d - step + 1, cy - e + step + 1},
          {cx - d + step, cy + e - step - 1, cx + d - step + 1, cy + e},
      };
      for (const Rect& r : strips) canvas.CopyRect(r, source, r);
    }
    frames.Pause();
  }
}

}  // namespace

void BoxOutEffect(TransitionTarget& target, Canvas& source, int32 w, int32 h, int32 /*variant*/,
                  const FrameContext& frames) {
  RunBoxWipe(target, source, w, h, frames, false);
}

void BoxInEffect(TransitionTarget& target, Canvas& source, int32 w, int32 h, int32 /*variant*/,
                 const FrameContext& frames) {
  RunBoxWipe(target, source, w, h, frames, true);
}
