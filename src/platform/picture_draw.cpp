#include "platform/picture_draw.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// For destination pixels k0 … k0 + count − 1 of a destSize-wide stretch of sourceSize pixels:
// the source pixel under each one's centre, ⌊(2k + 1)·sourceSize ÷ (2·destSize)⌋, the canvas's
// own stretch rule. Always within [0, sourceSize).
void SourceIndexes(std::vector<std::int32_t>& table, std::int64_t k0, std::int64_t count,
                   std::int64_t sourceSize, std::int64_t destSize) {
  table.resize(std::size_t(count));
  for (std::int64_t i = 0; i < count; ++i) {
    table[std::size_t(i)] =
        static_cast<std::int32_t>((2 * (k0 + i) + 1) * sourceSize / (2 * destSize));
  }
}

// over with alpha a (1 … 254) blended onto an opaque under; ⌊v ÷ 255⌉ for each channel.
std::uint32_t Blend(std::uint32_t over, std::uint32_t under, std::uint32_t a) {
  std::uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t v = ((over >> shift) & 0xFFu) * a + ((under >> shift) & 0xFFu) * (255 - a);
    result |= ((v + 128 + ((v + 128) >> 8)) >> 8) << shift;
  }
  return result;
}

}  // namespace

void DrawPicture(BitmapCanvas& target, const Rect& dest, const Picture& picture) {
  QImage image = picture.Image;
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  if (image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) throw std::bad_alloc();
  }
  const Rect d = dest.Normalized();
  if (d.IsEmpty()) return;
  const Rect pictureRect{0, 0, image.width(), image.height()};

  if (!picture.HasTransparency) {
    // Opaque ARGB32 pixels are valid RGB32 pixels: the canvas copies straight from the
    // picture's memory.
    BitmapCanvas source(QImage(image.constBits(), image.width(), image.height(),
                               image.bytesPerLine(), QImage::Format_RGB32));
    target.CopyRect(d, source, pictureRect);
    return;
  }

  // The destination pixels on the surface are composed in a scratch image (the surface's
  // pixels where the picture is transparent), which the canvas then copies in at equal size,
  // through the surface's clip.
  const Rect area = d.Intersect({0, 0, target.Width(), target.Height()});
  if (area.IsEmpty()) return;
  const std::int32_t width = area.Right - area.Left;
  const std::int32_t height = area.Bottom - area.Top;
  std::vector<std::int32_t> columns;
  std::vector<std::int32_t> rows;
  SourceIndexes(columns, std::int64_t{area.Left} - d.Left, width, image.width(), d.Width());
  SourceIndexes(rows, std::int64_t{area.Top} - d.Top, height, image.height(), d.Height());

  QImage composed(width, height, QImage::Format_RGB32);
  if (composed.isNull()) throw std::bad_alloc();
  const QImage& surface = target.Image();
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(rows[y]));
    const auto* under =
        reinterpret_cast<const std::uint32_t*>(surface.constScanLine(area.Top + y)) + area.Left;
    auto* out = reinterpret_cast<std::uint32_t*>(composed.scanLine(y));
    std::memcpy(out, under, std::size_t(width) * 4);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = in[columns[std::size_t(x)]];
      const std::uint32_t a = pixel >> 24;
      if (a == 255) {
        out[x] = pixel;
      } else if (a != 0) {
        out[x] = Blend(pixel, out[x], a);
      }
    }
  }
  BitmapCanvas source(std::move(composed));
  target.CopyRect(area, source, {0, 0, width, height});
}
