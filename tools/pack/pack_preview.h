#pragma once
// The preview bitmap that the display settings show in their 152 x 112 window.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int PreviewWidth = 152;
inline constexpr int PreviewHeight = 112;

struct Preview {
  std::string Bmp;     // a complete 24-bit BMP file
  std::string Source;  // the picture it was made from; empty when none could be read
};

// Makes the preview from the first of `pictures` that can be read, scaled smoothly to
// 152 x 112 without keeping its aspect; transparent parts show `backColor` (0x00BBGGRR).
// When none can be read, the preview is filled with `backColor`. `upright`: a picture is
// turned by its EXIF orientation first, as --auto-orient packs it.
Preview MakePreview(const std::vector<std::string>& pictures, std::int32_t backColor, bool upright);

// True when the bytes of the file begin like a Windows BMP.
bool LooksLikeBmp(const std::string& path);
