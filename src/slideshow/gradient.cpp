#include "slideshow/gradient.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "base/numeric.h"
#include "gfx/canvas.h"
#include "gfx/region.h"

namespace {

std::int32_t Channel(Color c, int shift) {
  return static_cast<std::int32_t>((c >> shift) & 0xFF);
}

std::int32_t Trunc(double x) {
  return static_cast<std::int32_t>(std::trunc(x));
}

// The bands of a gradient are painted in order, each later band over the earlier ones. Painting
// them back to front, each only where no later band lies, gives the same pixels while writing
// every pixel once: the styles whose bands cover one another (ellipses, rectangles, the
// anti-diagonal figure) would otherwise fill the picture a hundred times over.
class BandPainter {
 public:
  BandPainter(BitmapCanvas& canvas) : canvas_(canvas) {}

  void Add(Region shape, Color color) { bands_.push_back({std::move(shape), color}); }

  void Paint() {
    const Region surface = CreateRectRgn(0, 0, canvas_.Width(), canvas_.Height());
    Region covered, visible;
    for (auto band = bands_.rbegin(); band != bands_.rend(); ++band) {
      CombineRgn(visible, band->Shape, covered, RGN_DIFF);
      if (!visible.IsEmpty()) {
        canvas_.SelectClipRegion(&visible);
        canvas_.SetBrushColor(band->Fill);
        canvas_.FillRect(visible.ClipBox());
      }
      CombineRgn(covered, covered, band->Shape, RGN_OR);
      if (covered == surface) break;
    }
    canvas_.SelectClipRegion(nullptr);
  }

 private:
  struct Band {
    Region Shape;
    ::Color Fill;
  };
  BitmapCanvas& canvas_;
  std::vector<Band> bands_;
};

}  // namespace

Color GradientBandColor(Color color1, Color color2, std::int32_t band, std::int32_t divisor) {
  Color result = 0;
  for (const int shift : {0, 8, 16}) {
    const std::int32_t c1 = Channel(color1, shift);
    const std::int32_t delta = Channel(color2, shift) - c1;
    const std::int32_t value = (c1 + MulDiv(band, delta, divisor)) & 0xFF;
    result |= static_cast<Color>(value) << shift;
  }
  return result;
}

namespace {

// Bands that span the whole height (or width) make every row (or column) alike: paint one row
// (or column) and stretch it over the picture in the one block copy.
void FillAcross(Canvas& canvas, std::int32_t w, std::int32_t h, bool bandsAreColumns,
                const std::function<void(BitmapCanvas& line, std::int32_t length)>& paint) {
  const std::int32_t length = bandsAreColumns ? w : h;
  BitmapCanvas line(bandsAreColumns ? w : 1, bandsAreColumns ? 1 : h);
  paint(line, length);
  canvas.CopyRect({0, 0, w, h}, line, {0, 0, line.Width(), line.Height()});
}

}  // namespace

void FillGradient(Canvas& canvas, std::uint8_t style, Color color1, Color color2,
                  const Rect& rect) {
  const std::int32_t w = std::max(rect.Right, 0);
  const std::int32_t h = std::max(rect.Bottom, 0);
  const auto color = [&](std::int32_t i, std::int32_t divisor) {
    return GradientBandColor(color1, color2, i, divisor);
  };
  // The strips of one row or one column, for the styles whose bands run across the picture.
  const auto fillStrip = [](BitmapCanvas& line, std::int32_t from, std::int32_t to, Color c) {
    line.SetBrushColor(c);
    if (line.Height() == 1)
      line.FillRect({from, 0, to, 1});
    else
      line.FillRect({0, from, 1, to});
  };

  switch (style) {
    case GradientLeftToRight:
    case GradientTopToBottom:
      FillAcross(canvas, w, h, style == GradientLeftToRight,
                 [&](BitmapCanvas& line, std::int32_t n) {
                   for (std::int32_t i = 0; i <= 255; ++i)
                     fillStrip(line, MulDiv(i, n, 256), MulDiv(i + 1, n, 256), color(i, 255));
                 });
      return;
    case GradientToHorizontalCentre:
    case GradientToVerticalCentre:
      FillAcross(canvas, w, h, style == GradientToVerticalCentre,
                 [&](BitmapCanvas& line, std::int32_t n) {
                   const std::int32_t half = n / 2;
                   // A size below 2 leaves no band to divide by: nothing is painted.
                   for (std::int32_t j = 0; half > 0 && j <= half; ++j) {
                     fillStrip(line, j, j + 1, color(j, half));
                     fillStrip(line, n - 1 - j, n - j, color(j, half));
                   }
                 });
      return;
    default:
      break;
  }

  BitmapCanvas bitmap(w, h);
  BandPainter bands(bitmap);
  switch (style) {
    case GradientEllipses: {
      double x1 = 0 - static_cast<double>(Quot(w, 4)), x2 = w + static_cast<double>(Quot(w, 4)) + 4;
      double y1 = 0 - static_cast<double>(Quot(h, 4)), y2 = h + static_cast<double>(Quot(h, 4)) + 4;
      const double sx = static_cast<double>((Quot(w, 2) + Quot(w, 4)) / 155);
      const double sy = static_cast<double>((Quot(h, 2) + Quot(h, 4)) / 155);
      for (std::int32_t i = 0; i <= 155; ++i) {
        x1 += sx;
        x2 -= sx;
        y1 += sy;
        y2 -= sy;
        bands.Add(CreateEllipticRgn(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2)), color(i, 155));
      }
      break;
    }
    case GradientRectangles: {
      double x1 = 0, x2 = w, y1 = 0, y2 = h;
      const double sx = static_cast<double>(Quot(w, 2) / 255);
      const double sy = static_cast<double>(Quot(h, 2) / 255);
      for (std::int32_t i = 0; i <= 255; ++i) {
        bands.Add(CreateRectRgn(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2)), color(i, 255));
        x1 += sx;
        x2 -= sx;
        y1 += sy;
        y2 -= sy;
      }
      break;
    }
    case GradientPinwheel: {
      // The wedges tile the picture without covering one another: painted directly, in order.
      const Point centre{w / 2, h / 2};
      for (std::int32_t i = 0; i <= 255; ++i) {
        const std::int32_t a = MulDiv(i, w, 255), a1 = MulDiv(i + 1, w, 255);
        const std::int32_t b = MulDiv(i, h, 255), b1 = MulDiv(i + 1, h, 255);
        const std::array<std::array<Point, 4>, 4> wedges = {{
            {centre, {0, b}, {0, b1}, {0, b1}},
            {centre, {w, h - b}, {w, h - b1}, {w, h - b1}},
            {centre, {a, 0}, {a1, 0}, {a1, 0}},
            {centre, {w - a, h}, {w - a1, h}, {w - a1, h}},
        }};
        bitmap.SetBrushColor(color(i, 255));
        for (const auto& wedge : wedges) bitmap.Polygon(wedge);
      }
      break;
    }
    case GradientAntiDiagonal:
      for (std::int32_t i = 0; i <= 255; ++i) {
        const std::int32_t a = MulDiv(i, w / 2, 255), b = MulDiv(i, h / 2, 255);
        const std::array<Point, 4> figure = {{{a, b}, {0, h}, {w - a, h - b}, {w, 0}}};
        bands.Add(CreatePolygonRgn(figure), color(i, 255));
      }
      break;
    default:
      return;  // never passed: every stored style maps to one of the codes above
  }
  bands.Paint();
  canvas.CopyRect({0, 0, w, h}, bitmap, {0, 0, w, h});
}
