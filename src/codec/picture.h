#pragma once
// A decoded picture and the errors and limits every decoder shares.
//
// Decoding never trusts a header: a picture larger than kMaxPictureDimension in either
// direction, or one whose decoded pixels would take more than kMaxPictureBytes, is refused
// before its pixel memory is allocated.

#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Why a picture could not be loaded; the message names the file, the format and the reason.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::int64_t kMaxPictureDimension = 16384;
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{256} << 20;  // as ARGB32

// A decoded picture: Image is QImage::Format_ARGB32 (not premultiplied). Alpha is 0 where the
// picture is transparent (a GIF's transparent colour or uncovered screen, an icon's mask) and
// 255 elsewhere, except for icons with an alpha channel of their own, which may hold any value.
struct Picture {
  QImage Image;
  // Some pixel has an alpha below 255; an opaque picture can be drawn by a plain copy.
  bool HasTransparency = false;
  // Damage the decoder worked around (a truncated JPEG decodes with its missing part grey).
  int Warnings = 0;

  int Width() const { return Image.width(); }
  int Height() const { return Image.height(); }
};

// Why a width × height picture may not be decoded (zero, negative, too large), or nullptr when
// it may.
const char* PictureSizeProblem(std::int64_t width, std::int64_t height);
// The message of a PictureError: the file, the format and the reason.
std::string PictureErrorText(const std::string& path, std::string_view format,
                             std::string_view reason);
