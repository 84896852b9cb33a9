#include "gfx/picture_draw.h"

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

// Four pixels at a time, in the compiler's portable vectors: these loops run over every pixel
// of a picture and are not vectorised by the compiler at our optimisation level.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Signed4 = std::int32_t __attribute__((vector_size(16)));

Pixels4 Load4(const std::uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// All ones where the pixel's alpha has its top bit set, else zero.
std::uint32_t TopBitMask(std::uint32_t pixel) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(pixel) >> 31);
}
Pixels4 TopBitMask(Pixels4 pixels) {
  return reinterpret_cast<Pixels4>(reinterpret_cast<Signed4>(pixels) >> 31);
}

// Whether some pixel is neither fully transparent nor opaque (only icons have such pixels):
// an alpha of 0 or 255 equals its own top bit spread over the byte.
bool HasPartialAlpha(const QImage& image) {
  const int n = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    Pixels4 any4 = {};
    int x = 0;
    for (; x + 4 <= n; x += 4) {
      const Pixels4 p = Load4(row + x);
      any4 |= (p ^ TopBitMask(p)) >> 24;
    }
    std::uint32_t any = any4[0] | any4[1] | any4[2] | any4[3];
    for (; x < n; ++x) any |= (row[x] ^ TopBitMask(row[x])) >> 24;
    if (any != 0) return true;
  }
  return false;
}

// out = over where over is opaque, under where it is transparent; over holds alpha 0 or 255
// only, so its top bit decides, without a branch.
void Select(std::uint32_t* out, const std::uint32_t* over, const std::uint32_t* under,
            std::int32_t n) {
  std::int32_t x = 0;
  for (; x + 4 <= n; x += 4) {
    const Pixels4 o = Load4(over + x);
    const Pixels4 mask = TopBitMask(o);
    const Pixels4 result = (o & mask) | (Load4(under + x) & ~mask);
    std::memcpy(out + x, &result, sizeof result);
  }
  for (; x < n; ++x) {
    const std::uint32_t mask = TopBitMask(over[x]);
    out[x] = (over[x] & mask) | (under[x] & ~mask);
  }
}

void SelectAndBlend(std::uint32_t* out, const std::uint32_t* over, const std::uint32_t* under,
                    std::int32_t n) {
  for (std::int32_t x = 0; x < n; ++x) {
    const std::uint32_t a = over[x] >> 24;
    out[x] = a == 255 ? over[x] : a == 0 ? under[x] : Blend(over[x], under[x], a);
  }
}

}  // namespace

void DrawPicture(BitmapCanvas& target, const Rect& dest, const QImage& picture,
                 bool hasTransparency) {
  QImage image = picture;
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  if (image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) throw std::bad_alloc();
  }
  const Rect d = dest.Normalized();
  if (d.IsEmpty()) return;
  const Rect pictureRect{0, 0, image.width(), image.height()};

  if (!hasTransparency) {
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
  const bool partial = HasPartialAlpha(image);
  // At the picture's own width a row is read in place; a stretched one is gathered once per
  // picture row it shows.
  const bool sameWidth = d.Width() == image.width();
  std::vector<std::uint32_t> line(sameWidth ? 0 : std::size_t(width));
  std::int32_t gathered = -1;
  const QImage& surface = target.Image();
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(rows[y]));
    const std::uint32_t* over = in + columns[0];
    if (!sameWidth) {
      if (rows[y] != gathered) {
        for (std::int32_t x = 0; x < width; ++x) line[std::size_t(x)] = in[columns[std::size_t(x)]];
        gathered = rows[y];
      }
      over = line.data();
    }
    const auto* under =
        reinterpret_cast<const std::uint32_t*>(surface.constScanLine(area.Top + y)) + area.Left;
    auto* out = reinterpret_cast<std::uint32_t*>(composed.scanLine(y));
    if (partial) {
      SelectAndBlend(out, over, under, width);
    } else {
      Select(out, over, under, width);
    }
  }
  BitmapCanvas source(std::move(composed));
  target.CopyRect(area, source, {0, 0, width, height});
}
