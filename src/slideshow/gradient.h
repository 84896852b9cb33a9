#pragma once
// The two-colour background gradient painted when a show has no background picture.

#include <cstdint>

#include "base/rect.h"

class Canvas;

// The style codes: 0 bands across the width, 1 down the height, 2 concentric ellipses, 3 nested
// rectangles, 4 mirrored rows towards the horizontal centre line, 5 mirrored columns towards the
// vertical one, 10 a pinwheel of wedges, 12 a figure closing on the anti-diagonal.
enum GradientStyleCode : std::uint8_t {
  GradientLeftToRight = 0,
  GradientTopToBottom = 1,
  GradientEllipses = 2,
  GradientRectangles = 3,
  GradientToHorizontalCentre = 4,
  GradientToVerticalCentre = 5,
  GradientPinwheel = 10,
  GradientAntiDiagonal = 12,
};

// Paints the gradient from color1 to color2 (0x00BBGGRR) at (0, 0) of the canvas, its size
// being rect's Right × Bottom. Drawn off screen and copied onto the canvas in one block.
void FillGradient(Canvas& canvas, std::uint8_t style, Color color1, Color color2, const Rect& rect);

// The colour of band i of a gradient whose last band is `divisor`.
Color GradientBandColor(Color color1, Color color2, std::int32_t band, std::int32_t divisor);
