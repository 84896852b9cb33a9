#include "trans/polygon_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.h"
#include "trans/polygon_region.h"

namespace {

using int32 = std::int32_t;

// A 32-bit integer product, wrapping as 32-bit hardware multiplication does.
int32 Product(int32 a, int32 b) {
  return static_cast<int32>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

int32 CeilTo32(long double x) {
  return static_cast<int32>(Ceil(x));
}
int32 RoundTo32(long double x) {
  return static_cast<int32>(Round(x));
}

// A frame's region: its first triangle, then every further one united into it, in the
// storage of the caller's regions.
class Triangles {
 public:
  Triangles(Region& region, PolygonScratch& scratch) : region_(region), scratch_(scratch) {}
  void Add(int32 x1, int32 y1, int32 x2, int32 y2, int32 x3, int32 y3) {
    if (first_) {
      TriangleRgn(region_, x1, y1, x2, y2, x3, y3);
      first_ = false;
      return;
    }
    TriangleRgn(scratch_.Added, x1, y1, x2, y2, x3, y3);
    AddRgn(region_, scratch_.Added, scratch_.Spare);
  }

 private:
  Region& region_;
  PolygonScratch& scratch_;
  bool first_ = true;
};

// One hand about the centre, starting at the top-left corner, a quarter of the picture's
// outline per quarter of the steps.
void ClockHand(Triangles& t, bool clockwise, int32 i, int32 w, int32 h, int32 n, int32 cx,
               int32 cy) {
  const long double quarter = Quot(n, 4);
  const long double half = Quot(n, 2);
  const long double threeQuarters = Quot(Product(3, n), 4);
  // The travel along the current edge, in real arithmetic in this order: (i − phase) × 4 × D ÷ n.
  auto along = [&](long double phase, int32 d) {
    return CeilTo32(Quot((static_cast<long double>(i) - phase) * 4 * d, n));
  };
  // The phase (which edge the tip runs along) and the tip's travel along it. The first phase
  // forms the product 4i·D as an integer; the others go in real arithmetic.
  int phase = 0;
  int32 p = 0;
  if (i <= quarter) {
    p = CeilTo32(Quot(Product(Product(4, i), clockwise ? w : h), n));
  } else if (i <= half) {
    phase = 1;
    p = along(quarter, clockwise ? h : w);
  } else if (i <= threeQuarters) {
    phase = 2;
    p = along(half, clockwise ? w : h);
  } else {
    phase = 3;
    p = along(threeQuarters, clockwise ? h : w);
  }
  if (clockwise) {
    switch (phase) {
      case 0:
        t.Add(0, 0, cx, cy, p, 0);
        break;
      case 1:
        t.Add(w, 0, cx, cy, w, p);
        break;
      case 2:
        t.Add(w, h, cx, cy, w - p, h);
        break;
      default:
        t.Add(0, h, cx, cy, 0, h - p);
        break;
    }
  } else {
    switch (phase) {
      case 0:
        t.Add(0, 0, cx, cy, 0, p);
        break;
      case 1:
        t.Add(0, h, cx, cy, p, h);
        break;
      case 2:
        t.Add(w, h, cx, cy, w, h - p);
        break;
      default:
        t.Add(w, 0, cx, cy, w - p, 0);
        break;
    }
  }
}

// The irregular star: the angle is the frame number in radians. The outer corners are offset
// vertically by cx and their reaches are crossed (height horizontally, width vertically); this
// is the star's look and stays as it is.
void ChaosStar(Triangles& t, int32 i, int32 w, int32 h, int32 n, int32 cx, int32 cy) {
  const long double theta = i;
  const long double rW = Quot(Product(i, w), n);
  const long double rH = Quot(Product(i, h), n);
  const long double turned = theta + std::numbers::pi_v<long double> / 2;
  t.Add(cx, cy, cx + RoundTo32(std::cos(theta) * rH), cx + RoundTo32(std::sin(theta) * rW),
        cx + RoundTo32(std::cos(turned) * rH), cx + RoundTo32(std::sin(turned) * rW));
}

// A 7 × 7 grid of small triangles that grow to cover their cells by frame m = Ceil(n ÷ 2); one
// last frame then draws them about twice as large. The frame's first triangle and the 49 of the
// grid (the first of which repeats it) are whole-pixel shifts of one triangle, and the polygon
// rule does not change under such shifts: their union is built row by row from the rows of
// that one triangle, in one pass instead of 49 unions of a growing region.
void GridTriangles(Region& region, PolygonScratch& scratch, int32& i, int32 w, int32 h, int32 n) {
  const int32 m = CeilTo32(Quot(n, 2));
  if (i > m) i = n + 1;
  const int32 lx = CeilTo32(Quot(Quot(Product(i, w), m), 3));
  const int32 ly = CeilTo32(Quot(Quot(Product(i, h), m), 3));
  std::array<int32, 7> xs{}, ys{};
  for (int32 k = 0; k <= 6; ++k) {
    xs[static_cast<std::size_t>(k)] = Div(Product(k, w), 6);
    ys[static_cast<std::size_t>(k)] = Div(Product(k, h), 6);
  }

  Region& shape = scratch.Added;
  TriangleRgn(shape, 0, 0, 0, ly, lx, 0);
  RegionBuilder builder(region);
  if (shape.IsEmpty()) {
    builder.Finish();
    return;
  }
  // A triangle is convex: one span per row.
  const Rect box = shape.ClipBox();
  std::vector<Span>& rows = scratch.Rows;
  rows.assign(static_cast<std::size_t>(box.Height()), Span{});
  for (const Region::Band& band : shape.Bands())
    for (int32 y = band.Top; y < band.Bottom; ++y)
      rows[static_cast<std::size_t>(y - box.Top)] = shape.Spans(band).front();

  const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
  std::array<Span, 49> spans;
  for (int32 y = *minY + box.Top; y < *maxY + box.Bottom; ++y) {
    std::size_t count = 0;
    for (const int32 gridY : ys) {
      const int32 row = y - gridY - box.Top;
      if (row < 0 || row >= box.Height()) continue;
      const Span s = rows[static_cast<std::size_t>(row)];
      for (const int32 gridX : xs) spans[count++] = {gridX + s.Left, gridX + s.Right};
    }
    std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Span& a, const Span& b) { return a.Left < b.Left; });
    builder.BeginBand(y, y + 1);
    for (std::size_t k = 0; k < count; ++k) builder.Add(spans[k].Left, spans[k].Right);
    builder.EndBand();
  }
  builder.Finish();
}

// A hand turning a quarter turn about a corner, its tip running W + H in n frames: first along
// one edge of length L, then along the next. The frame in which the tip passes the corner draws
// the whole first triangle and nothing of the second edge.
void QuarterClock(Triangles& t, int32 variant, int32 i, int32 w, int32 h, int32 n) {
  const int32 travel = w + h;
  const long double tip = Quot(Product(i, travel), n);
  const int32 a = CeilTo32(tip);
  const int32 before = CeilTo32(Quot(Product(i - 1, travel), n));
  const int32 l = (variant == 12 || variant == 14) ? w : h;
  const int32 e = CeilTo32(tip - l);
  const int phase = a <= l ? 0 : before <= l ? 1 : 2;
  switch (variant) {
    case 12:
      if (phase == 0)
        t.Add(0, 0, 0, h, a, 0);
      else if (phase == 1)
        t.Add(0, 0, 0, h, w, 0);
      else
        t.Add(w, 0, 0, h, w, e);
      break;
    case 13:
      if (phase == 0)
        t.Add(w, h, 0, h, w, h - a);
      else if (phase == 1)
        t.Add(0, h, w, h, w, 0);
      else
        t.Add(w, 0, 0, h, w - e, 0);
      break;
    case 14:
      if (phase == 0)
        t.Add(w, h, w, 0, w - a, h);
      else if (phase == 1)
        t.Add(w, h, w, 0, 0, h);
      else
        t.Add(0, h, w, 0, 0, h - e);
      break;
    default:  // 15
      if (phase == 0)
        t.Add(0, 0, w, 0, 0, a);
      else if (phase == 1)
        t.Add(w, 0, 0, 0, 0, h);
      else
        t.Add(0, h, w, 0, e, h);
      break;
  }
}

}  // namespace

bool PolygonFrameRegion(Region& region, PolygonScratch& scratch, int32 variant, int32& i, int32 w,
                        int32 h, int32 n) {
  if (variant < 1 || variant > 19) return false;
  if (n == 0) throw DivisionByZero();
  const int32 cx = Div(w, 2);
  const int32 cy = Div(h, 2);
  // Legs growing by W ÷ n and H ÷ n per frame, or twice that.
  auto leg = [&](int32 factor, int32 d) {
    return CeilTo32(Quot(Product(Product(factor, i), d), n));
  };
  Triangles t(region, scratch);
  switch (variant) {
    case 1:
    case 2:
    case 3:
    case 4: {
      const int32 a2 = leg(2, w);
      const int32 b2 = leg(2, h);
      if (variant == 1) t.Add(0, 0, 0, b2, a2, 0);
      if (variant == 2) t.Add(w, 0, w, b2, w - a2, 0);
      if (variant == 3) t.Add(w, h, w, h - b2, w - a2, h);
      if (variant == 4) t.Add(0, h, 0, h - b2, a2, h);
      return true;
    }
    case 7:
    case 8:
      ClockHand(t, variant == 7, i, w, h, n, cx, cy);
      return true;
    case 9:
      ChaosStar(t, i, w, h, n, cx, cy);
      return true;
    case 11:
      GridTriangles(region, scratch, i, w, h, n);
      return true;
    case 12:
    case 13:
    case 14:
    case 15:
      QuarterClock(t, variant, i, w, h, n);
      return true;
    default:
      break;
  }
  const int32 a = leg(1, w);
  const int32 b = leg(1, h);
  switch (variant) {
    case 5:  // propeller, clockwise
      t.Add(0, 0, cx, cy, a, 0);
      t.Add(0, h, cx, cy, 0, h - b);
      t.Add(w, h, cx, cy, w - a, h);
      t.Add(w, 0, cx, cy, w, b);
      break;
    case 6:  // propeller, counter-clockwise
      t.Add(w, 0, cx, cy, w - a, 0);
      t.Add(0, 0, cx, cy, 0, b);
      t.Add(0, h, cx, cy, a, h);
      t.Add(w, h, cx, cy, w, h - b);
      break;
    case 10:  // window washer
      t.Add(0, 0, 0, h, a, h - b);
      t.Add(w, h, w, 0, w - a, b);
      break;
    case 16:  // diamond closing in from the four corners
      t.Add(0, 0, 0, b, a, 0);
      t.Add(w, 0, w, b, w - a, 0);
      t.Add(w, h, w, h - b, w - a, h);
      t.Add(0, h, 0, h - b, a, h);
      break;
    case 17:  // diamond growing from the centre
      t.Add(cx, cy, cx, cy - b, cx - a, cy);
      t.Add(cx, cy, cx, cy - b, cx + a, cy);
      t.Add(cx, cy, cx, cy + b, cx + a, cy);
      t.Add(cx, cy, cx, cy + b, cx - a, cy);
      break;
    case 18:  // top-left and bottom-right corners
      t.Add(0, 0, 0, b, a, 0);
      t.Add(w, h, w, h - b, w - a, h);
      break;
    default:  // 19: top-right and bottom-left corners
      t.Add(w, 0, w, b, w - a, 0);
      t.Add(0, h, 0, h - b, a, h);
      break;
  }
  return true;
}
