#include "trans/line_drop_effect.h"

#include <cstdint>

#include "gfx/canvas.h"
#include "base/numeric.h"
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
    const auto x = static_cast<int32_t>(Round(band.PosX));
    const Rect line{x, 0, x + 1, h};
    target.CopyRect(v.FromFar ? Rect{0, 0, x, h} : Rect{x, 0, w, h}, source, line);
    return;
  }
  const auto y = static_cast<int32_t>(Round(band.PosY));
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
                    int32_t frameDelay) {
  const int32_t n = TransitionSteps;
  if (n == 0) throw DivisionByZero();
  if (variant < 1 || variant > 4) return;
  const LineDropVariant& v = kVariants[variant - 1];

  TFold band;
  if (v.Columns) {
    const long double step = Quot(w, n);
    const auto size = static_cast<int32_t>(Ceil(step));
    if (v.FromFar)
      band.Init(w, 0, -size, h, n, static_cast<double>(-step), 0, target, source);
    else
      band.Init(0, 0, size, h, n, static_cast<double>(step), 0, target, source);
  } else {
    const long double step = Quot(h, n);
    const auto size = static_cast<int32_t>(Ceil(step));
    if (v.FromFar)
      band.Init(0, h, w, -size, n, 0, static_cast<double>(-step), target, source);
    else
      band.Init(0, 0, w, size, n, 0, static_cast<double>(step), target, source);
  }

  // The last frame draws the band only; an abort asked during a frame's messages skips the
  // fill of the frame after it.
  Canvas& canvas = target.TargetCanvas();
  for (;;) {
    canvas.BeginFrame();
    if (!band.Step() || TransitionAbort) break;
    FillAhead(v, canvas, source, band, w, h);
    FramePause(frameDelay);
  }
}
