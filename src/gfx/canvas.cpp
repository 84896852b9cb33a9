#include "gfx/canvas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

using Wide = __int128;

constexpr std::uint32_t kWhitePixel = ColorToPixel(kWhite);

// Calls visit(top, bottom, runs) for every band of `reach` that meets `area`: rows [top, bottom)
// within the area, and the band's spans that meet the area (the first and last may reach
// beyond it). bottomUp walks the bands from the bottom.
template <typename Visit>
void ForEachBand(const Region& reach, const Rect& area, bool bottomUp, Visit&& visit) {
  const auto bands = reach.Bands();
  const auto first =
      std::upper_bound(bands.begin(), bands.end(), area.Top,
                       [](std::int32_t v, const Region::Band& b) { return v < b.Bottom; });
  auto last = first;
  while (last != bands.end() && last->Top < area.Bottom) ++last;
  auto visitBand = [&](const Region::Band& band) {
    const auto spans = reach.Spans(band);
    const auto begin = std::upper_bound(spans.begin(), spans.end(), area.Left,
                                        [](std::int32_t v, const Span& s) { return v < s.Right; });
    auto end = begin;
    while (end != spans.end() && end->Left < area.Right) ++end;
    if (begin == end) return;
    visit(std::max(band.Top, area.Top), std::min(band.Bottom, area.Bottom),
          std::span<const Span>(begin, end));
  };
  if (!bottomUp) {
    for (auto b = first; b != last; ++b) visitBand(*b);
  } else {
    for (auto b = last; b != first;) visitBand(*--b);
  }
}

// Calls visit(y, left, right) for every run of pixels of `reach` inside `area`; bottomUp walks
// the rows from the bottom, rightToLeft the runs of a row from the right (the orders that an
// overlapping copy within one surface needs).
template <typename Visit>
void ForEachRun(const Region& reach, const Rect& area, bool bottomUp, bool rightToLeft,
                Visit&& visit) {
  ForEachBand(reach, area, bottomUp,
              [&](std::int32_t top, std::int32_t bottom, std::span<const Span> runs) {
                auto visitRow = [&](std::int32_t y) {
                  const std::size_t n = runs.size();
                  for (std::size_t i = 0; i < n; ++i) {
                    const Span& s = runs[rightToLeft ? n - 1 - i : i];
                    visit(y, std::max(s.Left, area.Left), std::min(s.Right, area.Right));
                  }
                };
                if (!bottomUp) {
                  for (std::int32_t y = top; y < bottom; ++y) visitRow(y);
                } else {
                  for (std::int32_t y = bottom; y > top;) visitRow(--y);
                }
              });
}

// out[i] = in[index[i]] for i < n: the inner loop of a stretch. The pointers never alias (the
// source of an overlapping copy within one surface is a temporary copy), which lets the
// compiler keep the indexes in registers; four at a time hides the load latency.
void GatherScalar(std::uint32_t* __restrict out, const std::uint32_t* __restrict in,
                  const std::int32_t* __restrict index, std::int32_t n) {
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint32_t a = in[index[i]];
    const std::uint32_t b = in[index[i + 1]];
    const std::uint32_t c = in[index[i + 2]];
    const std::uint32_t d = in[index[i + 3]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < n; ++i) out[i] = in[index[i]];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with the processor's gather instruction, eight pixels at a time, where it has one.
__attribute__((target("avx2"))) void GatherAvx2(std::uint32_t* __restrict out,
                                                const std::uint32_t* __restrict in,
                                                const std::int32_t* __restrict index,
                                                std::int32_t n) {
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i indexes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
    const __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), indexes, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
  }
  for (; i < n; ++i) out[i] = in[index[i]];
}
#endif

using GatherFunction = void (*)(std::uint32_t*, const std::uint32_t*, const std::int32_t*,
                                std::int32_t);

GatherFunction PickGather() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return GatherAvx2;
#endif
  return GatherScalar;
}

const GatherFunction Gather = PickGather();

// The source index of every destination index k in [0, count) starting at k0 for a stretch of
// `sourceSize` over `destSize`: sourceStart + ⌊(2k + 1)·sourceSize ÷ (2·destSize)⌋, the source
// pixel under the destination pixel's centre. Values are clamped to [−1, limit] (keeping their
// order) so that the caller can find the run that reads inside the source surface.
void BuildIndexTable(std::vector<std::int32_t>& table, std::int64_t k0, std::int64_t count,
                     std::int64_t sourceStart, std::int64_t sourceSize, std::int64_t destSize,
                     std::int32_t limit) {
  table.resize(static_cast<std::size_t>(count));
  const std::int64_t den = 2 * destSize;
  const Wide num = (Wide{2} * k0 + 1) * sourceSize;
  std::int64_t q = static_cast<std::int64_t>(num / den);
  std::int64_t r = static_cast<std::int64_t>(num % den);
  const std::int64_t stepQ = (2 * sourceSize) / den;
  const std::int64_t stepR = (2 * sourceSize) % den;
  for (std::int64_t i = 0; i < count; ++i) {
    table[static_cast<std::size_t>(i)] =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sourceStart + q, -1, limit));
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

// The first index of the ordered table at or above 0 and the first at or above limit.
std::pair<std::int64_t, std::int64_t> ValidRun(const std::vector<std::int32_t>& table,
                                               std::int32_t limit) {
  const auto begin = std::lower_bound(table.begin(), table.end(), 0);
  const auto end = std::lower_bound(begin, table.end(), limit);
  return {begin - table.begin(), end - table.begin()};
}

}  // namespace

Canvas::~Canvas() = default;

void Canvas::Draw(std::int32_t x, std::int32_t y, Canvas& source) {
  const std::int64_t right = std::int64_t{x} + source.Width();
  const std::int64_t bottom = std::int64_t{y} + source.Height();
  if (right > std::numeric_limits<std::int32_t>::max() ||
      bottom > std::numeric_limits<std::int32_t>::max()) {
    return;  // wholly beyond any surface
  }
  CopyRect({x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)}, source,
           {0, 0, source.Width(), source.Height()});
}

// BitmapCanvas ---------------------------------------------------------------------------------

BitmapCanvas::BitmapCanvas(std::int32_t width, std::int32_t height) {
  SetSize(width, height);
}

BitmapCanvas::BitmapCanvas(QImage image) {
  SetImage(std::move(image));
}

void BitmapCanvas::SetImage(QImage image) {
  if (!image.isNull() && image.format() != QImage::Format_RGB32) {
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
  }
  const std::int32_t width = image.width();
  const std::int32_t height = image.height();
  Adopt(std::move(image), width, height);
}

void BitmapCanvas::SetSize(std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) throw std::invalid_argument("Negative bitmap size");
  if (width == width_ && height == height_ && (!image_.isNull() || width == 0 || height == 0)) {
    return;
  }
  QImage image;
  if (width > 0 && height > 0) {
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    image.fill(kWhitePixel);
    // What the old surface held stays at the top-left.
    const std::int32_t keepW = std::min(width, width_);
    const std::int32_t keepH = std::min(height, height_);
    for (std::int32_t y = 0; y < keepH; ++y) {
      std::memcpy(image.scanLine(y), image_.constScanLine(y), std::size_t(keepW) * 4);
    }
  }
  Adopt(std::move(image), width, height);
}

void BitmapCanvas::Adopt(QImage image, std::int32_t width, std::int32_t height) {
  image_ = std::move(image);
  width_ = width;
  height_ = height;
  surface_ = CreateRectRgn(0, 0, width_, height_);
  clip_.Clear();
  hasClip_ = false;
  if (changed_) changed_(SurfaceRect());
}

std::uint32_t* BitmapCanvas::Row(std::int32_t y) {
  // scanLine detaches the image if it is shared, so a copy taken elsewhere keeps its pixels.
  return reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
}

void BitmapCanvas::Changed(const Rect& area) {
  if (!changed_) return;
  const Rect touched = area.Intersect(Reach().ClipBox());
  if (!touched.IsEmpty()) changed_(touched);
}

Rect BitmapCanvas::GetClipBox() const {
  return Reach().ClipBox();
}

void BitmapCanvas::SelectClipRegion(const Region* region) {
  if (region == nullptr) {
    hasClip_ = false;
    clip_.Clear();
    return;
  }
  clip_.AssignIntersection(*region, SurfaceRect());
  hasClip_ = true;
}

void BitmapCanvas::FillRect(const Rect& rect) {
  const Rect area = rect.Intersect(SurfaceRect());
  if (area.IsEmpty()) return;
  const std::uint32_t pixel = ColorToPixel(brushColor_);
  std::uint32_t* base = Row(0);
  const std::int64_t stride = image_.bytesPerLine() / 4;
  ForEachRun(Reach(), area, false, false,
             [&](std::int32_t y, std::int32_t left, std::int32_t right) {
               std::fill_n(base + y * stride + left, right - left, pixel);
             });
  Changed(area);
}

void BitmapCanvas::FillReach(const Region& shape) {
  if (hasClip_) {
    CombineRgn(clipped_, shape, clip_, RGN_AND);
  } else {
    clipped_.AssignIntersection(shape, SurfaceRect());
  }
  if (clipped_.IsEmpty()) return;
  const std::uint32_t pixel = ColorToPixel(brushColor_);
  std::uint32_t* base = Row(0);
  const std::int64_t stride = image_.bytesPerLine() / 4;
  ForEachRun(clipped_, clipped_.ClipBox(), false, false,
             [&](std::int32_t y, std::int32_t left, std::int32_t right) {
               std::fill_n(base + y * stride + left, right - left, pixel);
             });
  Changed(clipped_.ClipBox());
}

void BitmapCanvas::Ellipse(const Rect& bounds) {
  BuildEllipse(shape_, bounds);
  FillReach(shape_);
}

void BitmapCanvas::Polygon(std::span<const Point> points) {
  BuildPolygon(shape_, points, WINDING);
  FillReach(shape_);
}

void BitmapCanvas::CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) {
  BitmapCanvas* from = source.Pixels();
  if (from == nullptr) throw std::invalid_argument("The source of a copy holds no bitmap");
  const Rect d = dest.Normalized();
  const Rect s = sourceRect.Normalized();
  if (d.IsEmpty() || s.IsEmpty() || width_ == 0 || height_ == 0 || from->width_ == 0 ||
      from->height_ == 0) {
    return;
  }
  const bool self = from == this;
  // Writing first: for a copy within this surface the read pointer must be the detached one.
  Row(0);
  const SourceView view{from->image_.constBits(), from->image_.bytesPerLine(), from->width_,
                        from->height_};
  if (d.Width() == s.Width() && d.Height() == s.Height()) {
    CopySame(d, view, s.Left, s.Top, self);
  } else {
    CopyStretch(d, view, s, self);
  }
}

void BitmapCanvas::CopySame(const Rect& d, const SourceView& source, std::int32_t sourceLeft,
                            std::int32_t sourceTop, bool self) {
  const std::int64_t ox = std::int64_t{sourceLeft} - d.Left;
  const std::int64_t oy = std::int64_t{sourceTop} - d.Top;
  // Destination pixels inside this surface whose source pixel lies inside the source surface.
  const std::int64_t left = std::max<std::int64_t>({d.Left, 0, -ox});
  const std::int64_t right = std::min<std::int64_t>({d.Right, width_, source.width - ox});
  const std::int64_t top = std::max<std::int64_t>({d.Top, 0, -oy});
  const std::int64_t bottom = std::min<std::int64_t>({d.Bottom, height_, source.height - oy});
  if (left >= right || top >= bottom) return;
  const Rect area{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                  static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
  std::uint8_t* base = image_.bits();
  const std::int64_t stride = image_.bytesPerLine();
  if (!self && !hasClip_) {
    // The common case of the wipes: a plain block, often a narrow band down the whole picture,
    // where the cost is per row; short rows are copied pixel by pixel rather than by a call.
    const std::size_t count = std::size_t(area.Right - area.Left);
    const std::uint8_t* from = source.bits + (area.Top + oy) * source.stride + (area.Left + ox) * 4;
    std::uint8_t* to = base + area.Top * stride + area.Left * 4;
    for (std::int32_t y = area.Top; y < area.Bottom; ++y, from += source.stride, to += stride) {
      if (count <= 8) {
        const auto* f = reinterpret_cast<const std::uint32_t*>(from);
        auto* t = reinterpret_cast<std::uint32_t*>(to);
        for (std::size_t i = 0; i < count; ++i) t[i] = f[i];
      } else {
        std::memcpy(to, from, count * 4);
      }
    }
  } else if (!self) {
    ForEachRun(Reach(), area, false, false, [&](std::int32_t y, std::int32_t l, std::int32_t r) {
      std::memcpy(base + y * stride + l * 4, source.bits + (y + oy) * source.stride + (l + ox) * 4,
                  std::size_t(r - l) * 4);
    });
  } else {
    // Within one surface: rows from the bottom when moving down, runs from the right when
    // moving right along the same rows, each run by memmove; the result is that of copying
    // through a temporary, at the cost of a plain copy.
    ForEachRun(Reach(), area, oy < 0, oy == 0 && ox < 0,
               [&](std::int32_t y, std::int32_t l, std::int32_t r) {
                 std::memmove(base + y * stride + l * 4, base + (y + oy) * stride + (l + ox) * 4,
                              std::size_t(r - l) * 4);
               });
  }
  Changed(area);
}

void BitmapCanvas::CopyStretch(const Rect& d, const SourceView& source, const Rect& s, bool self) {
  const std::int64_t x0 = std::max<std::int64_t>(d.Left, 0);
  const std::int64_t x1 = std::min<std::int64_t>(d.Right, width_);
  const std::int64_t y0 = std::max<std::int64_t>(d.Top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(d.Bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  BuildIndexTable(columns_, x0 - d.Left, x1 - x0, s.Left, s.Width(), d.Width(), source.width);
  BuildIndexTable(rows_, y0 - d.Top, y1 - y0, s.Top, s.Height(), d.Height(), source.height);
  const auto [c0, c1] = ValidRun(columns_, source.width);
  const auto [r0, r1] = ValidRun(rows_, source.height);
  if (c0 >= c1 || r0 >= r1) return;
  const Rect area{static_cast<std::int32_t>(x0 + c0), static_cast<std::int32_t>(y0 + r0),
                  static_cast<std::int32_t>(x0 + c1), static_cast<std::int32_t>(y0 + r1)};

  SourceView from = source;
  std::int32_t rowShift = 0;
  if (self) {
    // The source pixels read span [columns_[c0], columns_[c1 − 1]] × [rows_[r0], rows_[r1 − 1]];
    // if that overlaps what is written, read from a copy of it.
    const Rect read{columns_[c0], rows_[r0], columns_[c1 - 1] + 1, rows_[r1 - 1] + 1};
    if (!read.Intersect(area).IsEmpty()) {
      const std::int32_t w = read.Right - read.Left;
      const std::int32_t h = read.Bottom - read.Top;
      temporary_.resize(std::size_t(w) * h);
      for (std::int32_t y = 0; y < h; ++y) {
        std::memcpy(temporary_.data() + std::size_t(y) * w,
                    source.bits + (read.Top + y) * source.stride + read.Left * 4,
                    std::size_t(w) * 4);
      }
      from = {reinterpret_cast<const std::uint8_t*>(temporary_.data()), std::int64_t{w} * 4, w, h};
      for (std::int64_t i = c0; i < c1; ++i) columns_[std::size_t(i)] -= read.Left;
      rowShift = read.Top;
    }
  }

  std::uint8_t* base = image_.bits();
  const std::int64_t stride = image_.bytesPerLine();
  ForEachBand(
      Reach(), area, false, [&](std::int32_t top, std::int32_t bottom, std::span<const Span> runs) {
        std::int32_t previous = -1;
        for (std::int32_t y = top; y < bottom; ++y) {
          const std::int32_t sourceRow = rows_[std::size_t(y - y0)] - rowShift;
          auto* out = reinterpret_cast<std::uint32_t*>(base + y * stride);
          if (sourceRow == previous) {
            // Same source row as the row above, with the same runs: copy that row.
            const auto* above = reinterpret_cast<const std::uint32_t*>(base + (y - 1) * stride);
            for (const Span& run : runs) {
              const std::int32_t l = std::max(run.Left, area.Left);
              const std::int32_t r = std::min(run.Right, area.Right);
              std::memcpy(out + l, above + l, std::size_t(r - l) * 4);
            }
            continue;
          }
          previous = sourceRow;
          const auto* in =
              reinterpret_cast<const std::uint32_t*>(from.bits + sourceRow * from.stride);
          for (const Span& run : runs) {
            const std::int32_t l = std::max(run.Left, area.Left);
            Gather(out + l, in, columns_.data() + (l - x0), std::min(run.Right, area.Right) - l);
          }
        }
      });
  Changed(area);
}
