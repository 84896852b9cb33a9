#include "trans/line_drop_effect.h"

#include <cstdint>

#include "base/numeric.h"
#include "gfx/canvas.h"
#include "trans/slide_fold.h"

namespace {

using std::int32_t;

// The rows of the block that the bottom and top drops fill with the line first; the rest of the
// area ahead of the band is then stretched from that block.
constexpr int32_t kBlockRows = 60;

// The band wipes columns (from the left or, `fromFar`, from the right) or rows (from the top or
// from the bottom).
struct LineDropVariant {
  bool Columns;
  bool FromFar;
};

constexpr LineDropVariant kVariants[] = {
    {true, false},   // 1 "Line Drop From Right": the band moves right
    {true, true},    // 2 "Line Drop From Left": the band moves left
    {false, false},  // 3 "Line Drop From Bottom": the band moves down
    {false, true},   // 4 "Line Drop From Up": the band moves up
};

// Fills the area ahead of the band from the new picture's line at the band's advanced position.
void FillAhead(const LineDropVariant& v, Canvas& target, Canvas& source, const TFold& band,
               int32_t w, int32_t h) {
  if (v.Columns) {
    const int32_t x = Round32(band.PosX);
    const Rect line{x, 0, x + 1, h};
    target.CopyRect(v.FromFar ? Rect{0, 0, x, h} : Rect{x, 0, w, h}, source, line);
    return;
  }
  const int32_t y = Round32(band.PosY);
  const Rect line{0, y, w, y + 1};
  if (!v.FromFar) {
    const Rect block{0, y, w, y + kBlockRows};
    target.CopyRect(block, source, line);
    target.CopyRect(Rect{0, y + kBlockRows, w, h}, target, block);
  } else {
    const Rect block{0, y - kBlockRows, w, y};
    target.CopyRect(block, source, line);
    target.CopyRect(Rect{0, 0, w, y - kBlockRows}, target, block);
  }
}

}  // namespace

void LineDropEffect(TransitionTarget& target, Canvas& source, int32_t w, int32_t h, int32_t variant,
                    const FrameContext& frames) {
  const int32_t n = frames.NonZeroSteps();
  const LineDropVariant* row = VariantRow(kVariants, variant);
  if (row == nullptr) return;
  const LineDropVariant& v = *row;

  // One step long, anchored at the near edge, or at the far edge reaching back and moving back.
  const int32_t length = v.Columns ? w : h;
  const long double step = Quot(length, n);
  const int32_t anchor = v.FromFar ? length : 0;
  const int32_t size = v.FromFar ? -Ceil32(step) : Ceil32(step);
  const auto move = static_cast<double>(v.FromFar ? -step : step);
  TFold band;
  if (v.Columns)
    band.Init(anchor, 0, size, h, n, move, 0, target, source);
  else
    band.Init(0, anchor, w, size, n, 0, move, target, source);

  // The last frame draws the band only; an abort asked during a frame's messages skips the
  // fill of the frame after it.
  Canvas& canvas = target.TargetCanvas();
  for (;;) {
    canvas.BeginFrame();
    if (!band.Step() || frames.Aborted()) break;
    FillAhead(v, canvas, source, band, w, h);
    frames.Pause();
  }
}
