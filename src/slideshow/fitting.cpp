/*
 * Computes where a picture or video is placed on the window for each display mode. It also maps
 * the package's gradient style number to the code the background is drawn with.
 */
#include "slideshow/fitting.h"

#include <array>

#include "base/numeric.h"

Rect FitPicture(std::int32_t stretch, std::int32_t w, std::int32_t h, std::int32_t pw,
                std::int32_t ph) {
  if (stretch == StretchToFit) return {0, 0, w, h};
  if (stretch == ResizeToFit) {
    if (pw <= 0 || ph <= 0) throw DivisionByZero();
    const long double byHeight = Quot(h, ph);
    const long double byWidth = Quot(w, pw);
    if (byHeight < byWidth) {
      // The picture takes the full height: 400×400 on 800×600 gives nw = 600 and the rectangle
      // from 100,0 to 700,600. Because each side is halved separately, an odd nw comes out one
      // pixel narrower.
      const std::int32_t nw = static_cast<std::int32_t>(std::int64_t{h} * pw / ph);
      return {w / 2 - nw / 2, 0, w / 2 + nw / 2, h};
    }
    const std::int32_t nh = static_cast<std::int32_t>(std::int64_t{w} * ph / pw);
    return {0, h / 2 - nh / 2, w, h / 2 + nh / 2};
  }
  // Unscaled and centred; a picture larger than the window gets a negative left or top and extends
  // past both edges.
  const std::int32_t left = (w - pw) / 2;
  const std::int32_t top = (h - ph) / 2;
  return {left, top, left + pw, top + ph};
}

Rect FitVideo(std::int32_t stretch, std::int32_t sw, std::int32_t sh, std::int32_t wf,
              std::int32_t hf, std::int32_t vw, std::int32_t vh) {
  if (stretch == StretchToFit) return {0, 0, wf, hf};
  if (stretch == ResizeToFit) {
    // A video without a picture size cannot be fitted; the caller skips it.
    if (vw <= 0 || vh <= 0) throw DivisionByZero();
    // The ratios come from the screen size, while the resulting size comes from the window size.
    if (Quot(sh, vh) < Quot(sw, vw)) {
      const std::int32_t width = static_cast<std::int32_t>(std::int64_t{hf} * vw / vh);
      const std::int32_t left = (wf - width) / 2;
      return {left, 0, left + width, hf};
    }
    const std::int32_t height = static_cast<std::int32_t>(std::int64_t{wf} * vh / vw);
    const std::int32_t top = (hf - height) / 2;
    return {0, top, wf, top + height};
  }
  const std::int32_t top = sh / 2 - vh / 2;
  const std::int32_t left = sw / 2 - vw / 2;
  return {left, top, left + vw, top + vh};
}

std::uint8_t GradientStyleCode(std::int32_t gradientStyle) {
  static constexpr std::array<std::uint8_t, 8> Codes = {1, 0, 2, 3, 4, 5, 10, 12};
  // Any value out of range falls back to Codes[0], the same code as style 1.
  if (gradientStyle < 1 || gradientStyle > 8) return Codes[0];
  return Codes[static_cast<std::size_t>(gradientStyle - 1)];
}
