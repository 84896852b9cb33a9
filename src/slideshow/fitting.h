#pragma once
// Where a picture or a video goes on the window, by the display mode: 1 stretched over the
// whole window, 2 resized to fit with its aspect kept, anything else unscaled and centred.
// All divisions are integer divisions that cut toward zero.

#include <cstdint>

#include "base/rect.h"

enum StretchMode : std::int32_t { NoResize = 0, StretchToFit = 1, ResizeToFit = 2 };

// The rectangle a pw × ph picture is drawn into on a w × h window.
Rect FitPicture(std::int32_t stretch, std::int32_t w, std::int32_t h, std::int32_t pw,
                std::int32_t ph);

// The video panel's bounds for a vw × vh video: screen sw × sh, window wf × hf.
Rect FitVideo(std::int32_t stretch, std::int32_t sw, std::int32_t sh, std::int32_t wf,
              std::int32_t hf, std::int32_t vw, std::int32_t vh);

// The style code of the background gradient for the package's GradientStyle (1..8); any other
// value draws style code 1.
std::uint8_t GradientStyleCode(std::int32_t gradientStyle);
