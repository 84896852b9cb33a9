#pragma once
// JPEG pictures through libjpeg: colour, grey and CMYK/YCCK files, baseline and progressive.

#include <string>

#include "codec/picture.h"

// Decodes the JPEG file at path into an opaque picture. A file cut short decodes with its
// missing part grey and Warnings above 0; anything libjpeg cannot make sense of throws
// PictureError.
Picture DecodeJpeg(const std::string& path);
