#pragma once
// Any canvas as the target of a transition (tools, tests and benchmarks draw on bitmaps and
// tracing canvases instead of a picture control).

#include "gfx/canvas.h"
#include "trans/transition_target.h"

class CanvasTarget final : public TransitionTarget {
 public:
  explicit CanvasTarget(Canvas& canvas) : canvas_(canvas) {}
  std::int32_t Width() const override { return canvas_.Width(); }
  std::int32_t Height() const override { return canvas_.Height(); }
  Canvas& TargetCanvas() override { return canvas_; }

 private:
  Canvas& canvas_;
};
