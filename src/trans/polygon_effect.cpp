#include "trans/polygon_effect.h"

#include "base/numeric.h"
#include "gfx/canvas.h"
#include "gfx/region.h"
#include "trans/polygon_frames.h"

void PolygonEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                   std::int32_t variant, const FrameContext& frames) {
  const std::int32_t n = frames.NonZeroSteps();
  Canvas& canvas = target.TargetCanvas();
  Region region;
  PolygonScratch scratch;
  std::int32_t i = 0;
  while (!frames.Aborted() && i <= n) {
    canvas.BeginFrame();
    if (PolygonFrameRegion(region, scratch, variant, i, w, h, n)) {
      // Only the clip box is copied, and only what the region holds of it reaches the target.
      canvas.SelectClipRegion(&region);
      const Rect box = canvas.GetClipBox();
      canvas.CopyRect(box, source, box);
      canvas.SelectClipRegion(nullptr);
      region.Clear();
    }
    ++i;
    frames.Pause();
  }
}
