#pragma once
// The two sample pictures of the configuration panel's effect preview, drawn in code: the
// preview passes from the one on display to the other through the chosen effect.

#include "gfx/bitmap.h"

inline constexpr int SamplePictureWidth = 119;
inline constexpr int SamplePictureHeight = 95;

// A sunrise over the sea, in warm colours (ImgPT1).
Bitmap SamplePicture1();
// A night sky with a crescent moon and stars over hills, in cool colours (ImgPT2).
Bitmap SamplePicture2();
