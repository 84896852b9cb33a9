#pragma once
// The two moving-rectangle classes of the slide, unfold, line and line-drop effects, and the
// frame loop they share. Objects live in fixed slot lists built before the first frame, so no
// frame allocates.

#include <array>
#include <cstdint>

#include "trans/transition_target.h"

class Canvas;
struct FrameContext;

// One moving strip: shows the source's own content of the strip displaced by an offset that
// moves each frame; what the displaced content does not cover keeps the old picture.
class TSlide {
 public:
  void Init(std::int32_t offsetX0, std::int32_t offsetY0, std::int32_t frames, double stepX,
            double stepY, std::int32_t stripLeft, std::int32_t stripTop, std::int32_t stripRight,
            std::int32_t stripBottom, TransitionTarget& image, Canvas& source);
  // Draws one frame; true while frames remain after this one.
  bool Step();

  std::int32_t ImgWidth = 0;
  std::int32_t ImgHeight = 0;
  std::int32_t FramesLeft = 0;
  double OffsetX = 0;
  double OffsetY = 0;
  double StepX = 0;
  double StepY = 0;
  std::int32_t StripLeft = 0, StripRight = 0;
  std::int32_t StripTop = 0, StripBottom = 0;
  Canvas* Source = nullptr;
  Canvas* Target = nullptr;
};

// One rectangle of the source copied in place, then moved.
class TFold {
 public:
  void Init(std::int32_t posX0, std::int32_t posY0, std::int32_t sizeX, std::int32_t sizeY,
            std::int32_t frames, double stepX, double stepY, TransitionTarget& image,
            Canvas& source);
  // Draws one frame; true while frames remain after this one.
  bool Step();

  std::int32_t ImgWidth = 0;
  std::int32_t ImgHeight = 0;
  std::int32_t FramesLeft = 0;
  double PosX = 0, PosY = 0;
  double SizeX = 0, SizeY = 0;
  double StepX = 0, StepY = 0;
  Canvas* Source = nullptr;
  Canvas* Target = nullptr;
};

// A slide effect's objects: up to 40 strips, then up to 2 folds; slots past the counts are
// empty.
struct SlideSet {
  std::array<TSlide, 40> Slides;
  int SlideCount = 0;
  std::array<TFold, 2> Folds;
  int FoldCount = 0;
};

// An unfold or line effect's objects: up to 40 folds.
struct FoldSet {
  std::array<TFold, 40> Folds;
  int Count = 0;
};

// One frame: every object steps in slot order (slides before folds); true if any has frames
// left.
bool StepSlides(SlideSet& set);
bool StepFolds(FoldSet& set);

// The frame loop of these families: a frame at once; then, while frames remain and no abort is
// asked, pause (sleep, messages) and draw the next. Each frame's start is reported to the
// target canvas.
void RunSlideFrames(SlideSet& set, Canvas& target, const FrameContext& frames);
void RunFoldFrames(FoldSet& set, Canvas& target, const FrameContext& frames);
