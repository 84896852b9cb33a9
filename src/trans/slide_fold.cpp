/*
 * Moves the rectangles of the slide and unfold effects one frame at a time and runs their shared
 * frame loop. Each TSlide or TFold is initialised once with its geometry, step and frame count,
 * and keeps pointers to the source and target canvases. Each Step draws at most one copy.
 * StepSlides and StepFolds step a whole set in slot order. RunFrames repeats that, pausing between
 * frames, until no object has frames left or an abort is asked.
 */
#include "trans/slide_fold.h"

#include <algorithm>

#include "base/numeric.h"
#include "gfx/canvas.h"
#include "trans/transition.h"

namespace {

// The destination and source extents of one axis of a strip displaced by `offset`; false when
// the displaced content lies wholly outside the strip.
bool DisplacedAxis(std::int32_t low, std::int32_t high, double offset, std::int32_t& destLow,
                   std::int32_t& destHigh, std::int32_t& srcLow, std::int32_t& srcHigh) {
  // A positive offset moves the content toward high, so the destination begins at the rounded
  // displaced edge and the source loses as much at its high end; example: low 0, high 100, offset
  // 30.4 gives d = 30, destination 30..100 and source 0..70.
  if (offset >= 0) {
    const std::int32_t d = Round32(static_cast<long double>(low) + offset);
    destLow = d;
    destHigh = high;
    srcLow = low;
    srcHigh = high - (d - low);
    return d <= high;
  }
  // A negative offset mirrors it: the destination ends at the rounded displaced high edge and the
  // source starts that far in; example: high 100, offset −30 gives e = 70, destination 0..70 and
  // source 30..100.
  const std::int32_t e = Round32(static_cast<long double>(high) + offset);
  destLow = low;
  destHigh = e;
  srcLow = low + (high - e);
  srcHigh = high;
  return e >= low;
}

template <typename Set, typename StepFn>
void RunFrames(Set& set, Canvas& target, const FrameContext& frames, StepFn step) {
  // The first frame is drawn without an abort test or a pause; pauses come only between two
  // frames, never after the last.
  target.BeginFrame();
  bool any = step(set);
  while (any && !frames.Aborted()) {
    frames.Pause();
    target.BeginFrame();
    any = step(set);
  }
}

}  // namespace

void TSlide::Init(std::int32_t offsetX0, std::int32_t offsetY0, std::int32_t frames, double stepX,
                  double stepY, std::int32_t stripLeft, std::int32_t stripTop,
                  std::int32_t stripRight, std::int32_t stripBottom, TransitionTarget& image,
                  Canvas& source) {
  OffsetX = offsetX0;
  OffsetY = offsetY0;
  FramesLeft = frames;
  StepX = stepX;
  StepY = stepY;
  StripLeft = stripLeft;
  StripTop = stripTop;
  StripRight = stripRight;
  StripBottom = stripBottom;
  Source = &source;
  Target = &image.TargetCanvas();
  ImgWidth = image.Width();
  ImgHeight = image.Height();
}

bool TSlide::Step() {
  // An exhausted slide draws nothing and reports false, so stepping it again does nothing.
  if (FramesLeft <= 0) return false;
  --FramesLeft;
  // The offset moves before drawing, so frame k (counting from 1) shows offset0 + k·step.
  OffsetX += StepX;
  OffsetY += StepY;
  Rect dest, src;
  const bool columns =
      DisplacedAxis(StripLeft, StripRight, OffsetX, dest.Left, dest.Right, src.Left, src.Right);
  const bool rows =
      DisplacedAxis(StripTop, StripBottom, OffsetY, dest.Top, dest.Bottom, src.Top, src.Bottom);
  // Nothing is copied when the displaced content misses the strip on either axis, yet the frame is
  // still used up.
  if (columns && rows) Target->CopyRect(dest.Normalized(), *Source, src.Normalized());
  return FramesLeft > 0;
}

void TFold::Init(std::int32_t posX0, std::int32_t posY0, std::int32_t sizeX, std::int32_t sizeY,
                 std::int32_t frames, double stepX, double stepY, TransitionTarget& image,
                 Canvas& source) {
  PosX = posX0;
  PosY = posY0;
  SizeX = sizeX;
  SizeY = sizeY;
  FramesLeft = frames;
  StepX = stepX;
  StepY = stepY;
  Source = &source;
  Target = &image.TargetCanvas();
  ImgWidth = image.Width();
  ImgHeight = image.Height();
}

bool TFold::Step() {
  if (FramesLeft <= 0) return false;
  --FramesLeft;
  // Unlike TSlide, a fold draws at its current position and moves afterwards, so frame k (counting
  // from 0) draws at pos0 + k·step.
  const bool result = FramesLeft > 0;
  // A negative size puts the anchor on the far side, and min and max order the corners either way;
  // example: PosX 800 with SizeX −20 covers 780..800.
  const long double x1 = PosX, x2 = static_cast<long double>(PosX) + SizeX;
  const long double y1 = PosY, y2 = static_cast<long double>(PosY) + SizeY;
  const Rect r{Round32(std::min(x1, x2)), Round32(std::min(y1, y2)), Round32(std::max(x1, x2)),
               Round32(std::max(y1, y2))};
  const auto within = [](long double v, std::int32_t limit) { return v >= 0 && v <= limit; };
  // Copied only when at least one x edge lies in 0..ImgWidth and at least one y edge in
  // 0..ImgHeight.
  if ((within(x1, ImgWidth) || within(x2, ImgWidth)) &&
      (within(y1, ImgHeight) || within(y2, ImgHeight)))
    Target->CopyRect(r, *Source, r);
  PosX += StepX;
  PosY += StepY;
  return result;
}

bool StepSlides(SlideSet& set) {
  bool any = false;
  for (int i = 0; i < set.SlideCount; ++i)
    any = set.Slides[static_cast<std::size_t>(i)].Step() || any;
  for (int i = 0; i < set.FoldCount; ++i)
    any = set.Folds[static_cast<std::size_t>(i)].Step() || any;
  return any;
}

bool StepFolds(FoldSet& set) {
  bool any = false;
  // Same order rule as above: every fold steps each frame.
  for (int i = 0; i < set.Count; ++i) any = set.Folds[static_cast<std::size_t>(i)].Step() || any;
  return any;
}

void RunSlideFrames(SlideSet& set, Canvas& target, const FrameContext& frames) {
  RunFrames(set, target, frames, StepSlides);
}

void RunFoldFrames(FoldSet& set, Canvas& target, const FrameContext& frames) {
  RunFrames(set, target, frames, StepFolds);
}
