#pragma once
// JPEG files for tests, written with libjpeg: any input colour space, baseline or progressive,
// with an APP1 block (a camera's EXIF) when one is given.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

struct JpegSpec {
  J_COLOR_SPACE input = JCS_RGB;       // the samples given: RGB, GRAYSCALE or CMYK
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // the file's colour space; UNKNOWN keeps the default
  bool adobeMarker = true;             // only for CMYK/YCCK files
  bool progressive = false;
  std::string app1 = {};  // the APP1 block's bytes; empty: none
};

// A JPEG of width × height (quality 95, colour subsampled 2 × 2, so in blocks of 16 × 16) whose
// pixel (x, y) has the components sample(x, y).
std::vector<std::uint8_t> MakeJpeg(int width, int height, const JpegSpec& spec,
                                   const std::function<std::vector<JSAMPLE>(int, int)>& sample);
