// The demo pictures: each a different scene, drawn at a size that makes the saver fit it, with
// its number and format in large letters.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "demo_assets.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Pixel size rather than point size keeps label sizes independent of the screen's resolution.
QFont LabelFont(int pixelSize, bool bold = true) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// Text centred in `box`, filled with `fill` and outlined with `outline`.
void OutlinedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                  const QColor& fill, const QColor& outline, double outlineWidth) {
  // The text is laid out at the origin, then moved so the centre of its glyph outline's bounds
  // meets the box centre.
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  path.translate(box.center() - bounds.center());
  // The outline is stroked first and the fill drawn over it, so only the outer half of the stroke
  // shows; a width of 0 skips the outline.
  if (outlineWidth > 0) {
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
}

// A small deterministic generator for scattered details (stars).
struct Scatter {
  std::uint32_t state;
  double Next() {
    // A multiply-add that wraps at 2^32; the top 24 bits divided by 2^24 give a value in [0,1),
    // and the same seed gives the same sequence on every run.
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  // The result is 3x²−2x³ after clamping: 0 gives 0, 0.5 gives 0.5, and 1 gives 1.
  return x * x * (3 - 2 * x);
}

}  // namespace

QImage DrawJpegPicture() {
  constexpr int W = 1600, H = 1000, Shore = 660;
  const QPointF sunCentre(1100, 600);
  QImage image(W, H, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, Shore);
  sky.setColorAt(0.0, QColor(0x14, 0x1e, 0x4a));
  sky.setColorAt(0.45, QColor(0x5b, 0x3a, 0x8c));
  sky.setColorAt(0.78, QColor(0xf0, 0x7a, 0x4a));
  sky.setColorAt(1.0, QColor(0xff, 0xd0, 0x80));
  p.fillRect(0, 0, W, Shore, sky);

  Scatter stars{20260612};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 160; ++i) {
    // Three draws per star, for x, y and radius in that order; changing the order or the count
    // moves every later star.
    const double x = stars.Next() * W, y = stars.Next() * 300, r = 0.8 + stars.Next() * 1.6;
    // Alpha falls from 240 at the top to 90 at y = 300.
    p.setBrush(QColor(255, 255, 255, static_cast<int>(90 + 150 * (1 - y / 300))));
    p.drawEllipse(QPointF(x, y), r, r);
  }

  QRadialGradient glow(sunCentre, 460);
  glow.setColorAt(0.0, QColor(255, 236, 180, 210));
  glow.setColorAt(1.0, QColor(255, 150, 80, 0));
  p.fillRect(0, 0, W, Shore, glow);
  QRadialGradient sun(sunCentre, 130);
  sun.setColorAt(0.0, QColor(255, 252, 228));
  sun.setColorAt(0.8, QColor(255, 214, 120));
  sun.setColorAt(1.0, QColor(255, 176, 80));
  p.setBrush(sun);
  p.drawEllipse(sunCentre, 130, 130);

  // Three ranges of mountains, the far ones lighter, all low where the sun sets.
  const QColor far(0x6a, 0x4a, 0x8e), near(0x1c, 0x14, 0x34);
  for (int layer = 0; layer < 3; ++layer) {
    // t is 0, 0.5 and 1, so the colours blend from far to near, and each later, nearer range is
    // drawn over the earlier ones.
    const double t = layer / 2.0;
    const QColor colour = QColor::fromRgbF(far.redF() + (near.redF() - far.redF()) * t,
                                           far.greenF() + (near.greenF() - far.greenF()) * t,
                                           far.blueF() + (near.blueF() - far.blueF()) * t);
    // The bases are 650, 654 and 658, and the peak heights are 250, 195 and 140.
    const double base = Shore - 10 + layer * 4, height = 250 - layer * 55;
    QPainterPath ridge;
    // The ridge closes one pixel below the shore line; the lake filled afterwards covers from the
    // shore line down.
    ridge.moveTo(0, Shore + 1);
    for (int x = 0; x <= W; x += 8) {
      const double shape =
          0.55 + 0.3 * std::sin(x * 0.004 + layer * 1.7) + 0.15 * std::sin(x * 0.013 + layer * 0.9);
      // Directly under the sun the distance is 0, which gives a quarter of the height; from 520 px
      // away onward the full height is used.
      const double dip = 0.25 + 0.75 * SmoothStep(std::abs(x - sunCentre.x()) / 520.0);
      ridge.lineTo(x, base - height * shape * dip);
    }
    ridge.lineTo(W, Shore + 1);
    ridge.closeSubpath();
    p.setBrush(colour);
    p.drawPath(ridge);
  }

  QLinearGradient lake(0, Shore, 0, H);
  lake.setColorAt(0.0, QColor(0x3a, 0x2a, 0x62));
  lake.setColorAt(1.0, QColor(0x0a, 0x0c, 0x22));
  p.fillRect(0, Shore, W, H - Shore, lake);
  // The sun's reflection: ripples that narrow and fade toward the viewer.
  for (int i = 0; i < 24; ++i) {
    const double y = Shore + 8 + i * 13.0;
    // The first ripple is 220*0.75 = 165 px in half width; each later one is 7 px narrower before
    // the sine factor.
    const double half = (220 - i * 7) * (0.75 + 0.25 * std::sin(i * 2.3));
    // Alpha falls by 8 per ripple but never below 20; the last ripple would be 16 without that
    // floor.
    p.setBrush(QColor(255, 200, 120, std::max(20, 200 - i * 8)));
    p.drawRoundedRect(QRectF(sunCentre.x() - half, y, 2 * half, 5), 2.5, 2.5);
  }

  const QColor shadow(0, 0, 0, 110);
  // A dark copy drawn 4 px down and to the right first serves as the shadow under the label.
  OutlinedText(p, QRectF(84, 254, 420, 360), "1", LabelFont(340), shadow, shadow, 0);
  OutlinedText(p, QRectF(80, 250, 420, 360), "1", LabelFont(340), QColor(255, 255, 255, 235),
               Qt::transparent, 0);
  OutlinedText(p, QRectF(84, 604, 420, 120), "JPEG", LabelFont(104), shadow, shadow, 0);
  OutlinedText(p, QRectF(80, 600, 420, 120), "JPEG", LabelFont(104), QColor(255, 226, 170),
               Qt::transparent, 0);
  return image;
}

namespace {
// The drawing and the transparent area share these values so that the hole lands on the same
// pixels; the hole's radius is smaller than the innermost disc's 162.
constexpr int GifWidth = 800, GifHeight = 600;
const QPointF GifHoleCentre(540, 300);
constexpr double GifHoleRadius = 150;
}  // namespace

QImage DrawGifPicture() {
  QImage image(GifWidth, GifHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Flat poster colours, chosen on the GIF palette's grid so they need no dithering.
  p.fillRect(image.rect(), QColor(255, 170, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 213, 51));
  constexpr int Rays = 24;
  // Only even steps are drawn, giving 12 wedges that alternate with the background; a length of
  // 1200 reaches past every corner.
  for (int i = 0; i < Rays; i += 2) {
    const double a0 = 2 * Pi * i / Rays, a1 = 2 * Pi * (i + 1) / Rays;
    const QPointF wedge[] = {GifHoleCentre,
                             GifHoleCentre + QPointF(1200 * std::cos(a0), 1200 * std::sin(a0)),
                             GifHoleCentre + QPointF(1200 * std::cos(a1), 1200 * std::sin(a1))};
    p.drawPolygon(wedge, 3);
  }
  for (int i = 0; i < 16; ++i) {
    const double a = 2 * Pi * (i + 0.5) / 16;
    // Antialiased edges fall between grid colours and are dithered in the GIF.
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(GifHoleCentre + QPointF(236 * std::cos(a), 236 * std::sin(a)), 10, 10);
  }
  p.setBrush(QColor(0, 85, 153));
  p.drawEllipse(GifHoleCentre, 205, 205);
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(GifHoleCentre, 172, 172);
  p.setBrush(QColor(204, 43, 102));
  p.drawEllipse(GifHoleCentre, 162, 162);

  p.setBrush(QColor(0, 43, 102));
  p.drawRect(0, GifHeight - 56, GifWidth, 56);
  for (int x = 0; x < GifWidth; x += 40) {
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(x + 20, GifHeight - 28), 6, 6);
  }

  OutlinedText(p, QRectF(20, 40, 250, 330), "2", LabelFont(300), QColor(0, 43, 102),
               QColor(255, 255, 255), 12);
  OutlinedText(p, QRectF(20, 370, 250, 120), "GIF", LabelFont(100), QColor(204, 43, 102),
               QColor(255, 255, 255), 10);
  return image;
}

QImage DrawGifTransparentArea() {
  // Zero marks opaque pixels, and the white disc marks the pixels WriteGif stores as transparent.
  QImage area(GifWidth, GifHeight, QImage::Format_Grayscale8);
  area.fill(0);
  QPainter p(&area);  // not antialiased: a pixel is transparent or not
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(GifHoleCentre, GifHoleRadius, GifHoleRadius);
  return area;
}

QImage DrawBmpPicture() {
  constexpr int W = 1024, H = 768;
  QImage image(W, H, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, W, H);
  ground.setColorAt(0.0, QColor(0x0f, 0x5e, 0x5a));
  ground.setColorAt(1.0, QColor(0x18, 0x22, 0x5e));
  p.fillRect(image.rect(), ground);

  // A field of turned tiles whose colour and size follow a wave across the picture.
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 12; ++col) {
      // Centres run from (44, 40) to (979, 728).
      const double cx = 44 + col * 85.0, cy = 40 + row * 86.0;
      const double wave = std::sin(col * 0.55 + row * 0.35);
      // With the wave in [-1, 1], sizes range from 14 to 46 px and turns from 25 to 65 degrees;
      // save and restore keep each tile's transform from adding up.
      const double size = 30 + 16 * wave;
      p.save();
      p.translate(cx, cy);
      p.rotate(45 + 20 * wave);
      // The largest hue in this grid is 0.965, and fmod keeps any hue within [0, 1).
      const double hue = std::fmod(0.42 + col * 0.035 + row * 0.02, 1.0);
      p.setBrush(QColor::fromHsvF(static_cast<float>(hue), 0.55f, 0.95f, 0.8f));
      p.drawRoundedRect(QRectF(-size / 2, -size / 2, size, size), size / 5, size / 5);
      p.restore();
    }
  }

  // The plate's centre, (512, 384), is the centre of the picture.
  const QRectF plate(302, 244, 420, 280);
  p.setBrush(QColor(255, 255, 255, 225));
  p.drawRoundedRect(plate, 36, 36);
  OutlinedText(p, QRectF(plate.left(), plate.top() + 10, plate.width(), 190), "3", LabelFont(190),
               QColor(0x18, 0x3a, 0x6e), Qt::transparent, 0);
  OutlinedText(p, QRectF(plate.left(), plate.top() + 196, plate.width(), 70), "BMP", LabelFont(64),
               QColor(0x0f, 0x6e, 0x66), Qt::transparent, 0);
  return image;
}

QImage DrawIcoPicture() {
  constexpr int S = 256;
  // The picture is painted premultiplied and converted to ARGB32 at the end; the 8 px margin and
  // the rounded corners stay transparent.
  QImage image(S, S, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(8, 8, S - 16, S - 16);
  QLinearGradient face(0, tile.top(), 0, tile.bottom());
  face.setColorAt(0.0, QColor(0xff, 0x8a, 0x5c));
  face.setColorAt(1.0, QColor(0xc4, 0x2e, 0x7a));
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(tile, 48, 48);
  QLinearGradient shine(0, tile.top(), 0, tile.center().y());
  shine.setColorAt(0.0, QColor(255, 255, 255, 90));
  shine.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setBrush(shine);
  p.drawRoundedRect(QRectF(tile.left() + 10, tile.top() + 8, tile.width() - 20, 110), 40, 40);

  OutlinedText(p, QRectF(0, 20, S, 160), "4", LabelFont(150), QColor(255, 255, 255),
               QColor(0x8a, 0x1c, 0x52), 6);
  OutlinedText(p, QRectF(0, 178, S, 50), "ICO", LabelFont(44), QColor(255, 255, 255),
               Qt::transparent, 0);
  // Painting has to end before the image is converted.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawBackgroundTile() {
  constexpr int S = 64;
  QImage tile(S, S, QImage::Format_RGB32);
  // Pixel by pixel, so that the pattern is periodic in both directions and tiles seamlessly.
  auto periodic = [](int a, int b) {
    // The distance is measured around a ring of 64; for example, 1 and 63 are 2 apart.
    const int d = std::abs(a - b) % S;
    return std::min(d, S - d);
  };
  for (int y = 0; y < S; ++y) {
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < S; ++x) {
      QRgb colour = qRgb(0x12, 0x1a, 0x2c);
      // These are the two diagonals where x+y or x−y is 32 modulo 64; they wrap across the edges.
      if ((x + y) % S == S / 2 || (x - y + S) % S == S / 2) colour = qRgb(0x1e, 0x2b, 0x47);
      // d0 and d1 are the wrapped largest-axis distances to the corner and to the centre; a value
      // of 1 or less marks a 3x3 square at the centre and one that is split across the four
      // corners.
      const int d0 = std::max(periodic(x, 0), periodic(y, 0));
      const int d1 = std::max(periodic(x, S / 2), periodic(y, S / 2));
      if (std::min(d0, d1) <= 1) colour = qRgb(0x2c, 0x40, 0x66);
      line[x] = colour;
    }
  }
  return tile;
}
