/*
 * Checks claimed sizes against the shared limits and formats the PictureError messages that every
 * decoder throws.
 */
#include "codec/picture.h"

const char* PictureSizeProblem(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return "the picture is empty";
  if (width > kMaxPictureDimension || height > kMaxPictureDimension) {
    return "the picture is wider or taller than 16384 pixels";
  }
  // The product is taken in 64 bits: 16384 × 16384 passes the side check yet needs 1 GiB, so it is
  // refused here.
  if (width * height * 4 > kMaxPictureBytes) return "the picture would take more than 256 MiB";
  return nullptr;
}

std::string PictureErrorText(const std::string& path, std::string_view format,
                             std::string_view reason) {
  std::string text = "Cannot load the picture \"" + path + "\"";
  if (!format.empty()) text.append(" (").append(format).append(")");
  return text.append(": ").append(reason);
}
