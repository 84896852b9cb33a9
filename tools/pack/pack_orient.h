#pragma once
// Turning a JPEG upright by its EXIF orientation tag, for --auto-orient: the saver draws a
// picture as stored, so a camera's sideways picture is turned before it is packed.

#include <string>
#include <string_view>

// The EXIF orientation of a JPEG file's bytes, 1 to 8 (1: as stored). 1 when the file has no
// EXIF block, no orientation tag, a value outside 1 to 8, or an EXIF block cut short.
int JpegOrientation(std::string_view jpeg);

struct OrientedJpeg {
  std::string Bytes;  // the upright JPEG; its orientation tag, if it keeps one, says 1
  bool Lossless = false;
};

// Applies `orientation` (2 to 8) to the JPEG. Lossless (libjpeg-turbo's transform of the
// compressed blocks, every marker kept) when the picture's size is a whole number of blocks in
// the directions that move; otherwise decoded, turned and encoded again at quality 95. Throws
// InputError naming `path` when libjpeg-turbo can do neither (a CMYK file that needs decoding).
OrientedJpeg OrientJpeg(std::string_view jpeg, int orientation, const std::string& path);
