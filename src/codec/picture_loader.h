#pragma once
// Pictures from files. The decoder is chosen by the file's extension alone: "jpg" and "jpeg"
// through libjpeg, "gif" through giflib, "bmp", "ico", "png" and "webp" through Qt's readers
// (WebP through Qt's image-format plugins). Every other extension (the metafiles "wmf" and "emf"
// among them) is refused, like a damaged file: the caller skips such a picture.

#include <string>

#include "codec/picture.h"

// Decodes the file by its extension: the part of the file name after its last dot, compared
// without regard to case. Throws PictureError for an unsupported extension, a file that cannot
// be read, a damaged or hostile file, or a picture beyond the limits.
Picture LoadPicture(const std::string& path);
