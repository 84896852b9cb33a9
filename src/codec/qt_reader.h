#pragma once
// Pictures through Qt's image readers (BMP, ICO, PNG and WebP), under the same size and memory
// limits as the other decoders.

#include <string>
#include <string_view>

#include "codec/picture.h"

// Decodes path with Qt's reader for `format` alone (a file of another format under that name is
// refused, not sniffed); `name` is the format as error messages say it. Of an icon file's
// several images, the largest is taken (the first of equal ones): it loses the least when
// scaled. Throws PictureError.
Picture DecodeWithQt(const std::string& path, const char* format, std::string_view name);
