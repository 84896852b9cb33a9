#pragma once
// Drawing a decoded picture onto a surface.

#include <QImage>

#include "base/rect.h"
#include "gfx/canvas.h"

// Draws the whole of `image` (a decoded picture in QImage::Format_ARGB32, alpha 0 where it is
// transparent; `hasTransparency` says whether any alpha is below 255) into dest (put in order
// first, never mirrored), scaled without smoothing exactly as the canvas stretches a copy: each
// target pixel takes the picture pixel under its centre. Unscaled when dest has the picture's size.
// dest may reach beyond the surface on any side; drawing is clipped to the surface and to its clip
// region. Transparent picture pixels leave the surface as it was, opaque ones replace it, and the
// partly transparent pixels of an icon's alpha channel are blended over it.
void DrawPicture(BitmapCanvas& target, const Rect& dest, const QImage& image, bool hasTransparency);
