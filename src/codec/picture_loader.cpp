/*
 * Picks a decoder from the file name's extension and passes the path on; the contents are not
 * looked at here, so a misnamed file fails in the decoder its name selects.
 */
#include "codec/picture_loader.h"

#include <algorithm>
#include <cctype>

#include "codec/gif_decoder.h"
#include "codec/jpeg_decoder.h"
#include "codec/qt_reader.h"

namespace {

// The extension of the file name (not of a folder on its path), lower case; empty when the
// name has no dot.
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: for "/a.b/c" the dot lies before nameStart,
  // so the name has no extension. A trailing dot, as in "photo.", gives an empty extension.
  if (dot == std::string::npos || dot < nameStart) return {};
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

Picture LoadPicture(const std::string& path) {
  const std::string extension = Extension(path);
  if (extension == "jpg" || extension == "jpeg") return DecodeJpeg(path);
  if (extension == "gif") return DecodeGif(path);
  if (extension == "bmp") return DecodeWithQt(path, "bmp", "BMP");
  if (extension == "ico") return DecodeWithQt(path, "ico", "ICO");
  if (extension == "png") return DecodeWithQt(path, "png", "PNG");
  if (extension == "webp") return DecodeWithQt(path, "webp", "WebP");
  // Reached both for a name without a dot and for a name ending in a dot.
  if (extension.empty())
    throw PictureError(PictureErrorText(path, {}, "the file has no extension"));
  throw PictureError(
      PictureErrorText(path, {}, "pictures of the type \"" + extension + "\" are not supported"));
}
