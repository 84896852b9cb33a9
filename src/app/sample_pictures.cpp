/*
 * Paints the two sample pictures for the effect preview, pixel by pixel, into RGB32 QImages and
 * converts each one to a Bitmap. Colours are worked out in doubles through small helpers: Mix
 * blends two colours, Gradient interpolates along evenly spaced stops, Distance measures from a
 * pixel centre to a point, and Put and Get write and read raw scanline pixels. Each picture is
 * drawn in layers, with later passes overwriting or blending over earlier ones, so the order of
 * the passes decides what lies in front.
 */
#include "app/sample_pictures.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int W = SamplePictureWidth;
constexpr int H = SamplePictureHeight;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double f) {
  // The factor is clamped, so callers may pass values outside 0..1 without overshooting either
  // colour.
  f = std::clamp(f, 0.0, 1.0);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// A colour along a few stops spread evenly over 0..1.
template <std::size_t N>
Rgb Gradient(const Rgb (&stops)[N], double t) {
  // t is scaled by the stop count minus one, and the segment index is capped at N-2, so t = 1
  // lands at the end of the last segment instead of indexing past it. Example with 4 stops: t =
  // 0.5 becomes 1.5, which picks segment 1, mixed halfway between stops 1 and 2.
  t = std::clamp(t, 0.0, 1.0) * (N - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(t), N - 2);
  return Mix(stops[i], stops[i + 1], t - static_cast<double>(i));
}

double Distance(double x, double y, double cx, double cy) {
  return std::hypot(x - cx, y - cy);
}

void Put(QImage& image, int x, int y, Rgb c) {
  // Channels are clamped to 0..255 and rounded. Put and Get index the scanline directly, so they
  // rely on a 32-bit format and on coordinates inside the image.
  auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
}

Rgb Get(const QImage& image, int x, int y) {
  const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
  return {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
}

}  // namespace

Bitmap SamplePicture1() {
  QImage image(W, H, QImage::Format_RGB32);
  constexpr int horizon = 60;
  constexpr double sunX = 70, sunY = horizon, sunRadius = 15;
  const Rgb sky[] = {{38, 48, 120}, {150, 80, 140}, {240, 130, 90}, {255, 205, 120}};
  const Rgb sea[] = {{205, 115, 100}, {110, 70, 110}, {40, 40, 90}};
  const Rgb sun = {255, 242, 185};
  const Rgb glow = {255, 220, 150};
  const Rgb land = {72, 40, 82};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Distances are measured from pixel centres (x + 0.5), so the sun's disc is symmetric about
      // sunX.
      const double d = Distance(x + 0.5, y + 0.5, sunX, sunY);
      Rgb c;
      if (y < horizon) {
        c = Gradient(sky, y / double(horizon - 1));
        if (d <= sunRadius) {
          // Inside the disc the colour runs from sun to glow going down. The factor is 0 at the
          // disc's top (y = 45) and about 0.47 at the last sky row (y = 59).
          c = Mix(sun, glow, (y - (sunY - sunRadius)) / (2 * sunRadius));
        } else if (d < 42) {
          // Between the disc's rim and a distance of 42 the glow fades quadratically. f falls from
          // 1 at the rim to 0 at 42, and 0.65 times f squared sets the blend.
          const double f = 1 - (d - sunRadius) / (42 - sunRadius);
          c = Mix(c, glow, 0.65 * f * f);
        }
        // A headland on the left, fading into the sea towards the sun.
        const double fade = std::clamp((48.0 - x) / 18.0, 0.0, 1.0);
        const double ridge =
            horizon - fade * (9 + 4 * std::sin(x / 8.0) + 2 * std::sin(x / 3.5 + 1));
        if (y >= ridge) c = land;
      } else {
        const double depth = (y - horizon) / double(H - 1 - horizon);
        c = Gradient(sea, depth);
        // The sun's path on the water: broken bright strokes that narrow with depth.
        const double halfWidth = 16 - depth * 11;
        // Every third row is skipped, with the rows shifted by x / 6 (integer division) along the
        // way, which breaks the reflection into slanted strokes.
        const bool stroke = (y + x / 6) % 3 != 0;
        if (std::abs(x + 0.5 - sunX) < halfWidth && stroke) {
          c = Mix(c, glow, 0.75 * (1 - depth * 0.6));
        }
      }
      Put(image, x, y, c);
    }
  }
  return Bitmap::FromImage(image);
}

Bitmap SamplePicture2() {
  QImage image(W, H, QImage::Format_RGB32);
  const Rgb sky[] = {{6, 10, 32}, {16, 26, 64}, {34, 54, 104}};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) Put(image, x, y, Gradient(sky, y / double(H - 1)));
  }

  // Stars at fixed pseudo-random places; the brightest with a small cross.
  std::uint32_t seed = 20240611u;
  // A linear congruential step on a fixed seed puts the stars in the same places on every run.
  // Multiplying the top 24 bits of the state by n and shifting right by 24 scales the result to
  // 0..n-1.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((std::uint64_t{seed >> 8} * n) >> 24);
  };
  for (int i = 0; i < 48; ++i) {
    const int x = next(W);
    // Stars are kept to rows 0..67. Any that fall where the hills are drawn later get covered by
    // the hills.
    const int y = next(68);
    const double light = 140 + next(116);
    const Rgb star = {light, light, std::min(255.0, light + 20)};
    Put(image, x, y, star);
    // Only the brightest stars (light above 235) get a cross, and only away from the border, so
    // that all four neighbours exist.
    if (light > 235 && x > 0 && y > 0 && x + 1 < W && y + 1 < H) {
      constexpr int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& [dx, dy] : offsets) {
        // Each neighbour is blended halfway from its current colour towards the star's.
        Put(image, x + dx, y + dy, Mix(Get(image, x + dx, y + dy), star, 0.5));
      }
    }
  }

  // A crescent moon with a faint halo and the unlit part barely showing.
  constexpr double moonX = 88, moonY = 24, moonRadius = 12;
  constexpr double shadowX = 82, shadowY = 20, shadowRadius = 11;
  const Rgb moon = {250, 245, 212};
  const Rgb halo = {190, 205, 255};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const double d = Distance(x + 0.5, y + 0.5, moonX, moonY);
      // here is read before the pixel is written, so the halo blends over the sky and over any
      // star already drawn there.
      const Rgb here = Get(image, x, y);
      if (d <= moonRadius) {
        // The shadow circle sits up and to the left of the moon and covers most of the disc. Only
        // disc pixels outside it are lit, which leaves a crescent on the right. The unlit part
        // gets sky[0] mixed with 12% of the moon's colour.
        const bool lit = Distance(x + 0.5, y + 0.5, shadowX, shadowY) > shadowRadius;
        Put(image, x, y, lit ? moon : Mix(sky[0], moon, 0.12));
      } else if (d < 28) {
        const double f = 1 - (d - moonRadius) / (28 - moonRadius);
        Put(image, x, y, Mix(here, halo, 0.3 * f * f));
      }
    }
  }

  // Far hills, a cottage with a lit window, and the near hill in front.
  const Rgb farHill = {16, 30, 40};
  const Rgb nearHill = {6, 14, 18};
  const Rgb wall = {30, 34, 44};
  const Rgb roof = {22, 20, 30};
  const Rgb window = {255, 212, 120};
  // Each column is painted back to front: far hill, then the cottage's wall, roof and window, then
  // the near hill, which can cover their lower parts.
  for (int x = 0; x < W; ++x) {
    const double far = 72 + 5 * std::sin(x / 11.0) + 3 * std::sin(x / 5.0 + 2);
    const double near = 85 + 4 * std::sin(x / 9.0 + 1);
    for (int y = 0; y < H; ++y) {
      if (y >= far) Put(image, x, y, farHill);
      if (x >= 20 && x < 35 && y >= 77) Put(image, x, y, wall);
      // The roof is a triangle whose top row, at row 69, is three pixels wide around column 27. It
      // grows one pixel wider on each side per row, down to row 76.
      if (y >= 69 && y < 77 && std::abs(x - 27) <= (y - 69) + 1) Put(image, x, y, roof);
      if (x >= 25 && x < 29 && y >= 80 && y < 84) Put(image, x, y, window);
      if (y >= near) Put(image, x, y, nearHill);
    }
  }
  return Bitmap::FromImage(image);
}
