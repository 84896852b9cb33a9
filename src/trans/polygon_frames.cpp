#include "trans/polygon_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.h"
#include "trans/polygon_region.h"
#include "trans/transition.h"

namespace {

using int32 = std::int32_t;

// ---- Triangles written as rows ----
//
// A corner's coordinate on one axis is 0, the middle (W div 2 or H div 2) or the far edge (W or
// H), moved by the frame's leg on that axis taken −1, 0 or 1 times. The rows use these names:
//   k0    0                 kL    the leg
//   kF    W or H            kFmL  W or H less the leg
//   kC    the middle        kCmL  the middle less the leg    kCpL  the middle plus the leg
enum class Edge : std::uint8_t { Zero, Middle, Far };
struct Coord {
  Edge From;
  std::int8_t Leg;
};
constexpr Coord k0{Edge::Zero, 0}, kL{Edge::Zero, 1};
constexpr Coord kF{Edge::Far, 0}, kFmL{Edge::Far, -1};
constexpr Coord kC{Edge::Middle, 0}, kCmL{Edge::Middle, -1}, kCpL{Edge::Middle, 1};

struct Corner {
  Coord X, Y;
};
struct Triangle {
  Corner P1, P2, P3;
};

// Corner triangles: the right angle in a corner of the picture, the legs along its two edges.
constexpr Triangle kTopLeft{{k0, k0}, {k0, kL}, {kL, k0}};
constexpr Triangle kTopRight{{kF, k0}, {kF, kL}, {kFmL, k0}};
constexpr Triangle kBottomRight{{kF, kF}, {kF, kFmL}, {kFmL, kF}};
constexpr Triangle kBottomLeft{{k0, kF}, {k0, kFmL}, {kL, kF}};

// Blades from a corner through the middle to a point a leg along one edge, named by that edge
// and the way the point moves along it.
constexpr Triangle kTopRightward{{k0, k0}, {kC, kC}, {kL, k0}};
constexpr Triangle kRightDownward{{kF, k0}, {kC, kC}, {kF, kL}};
constexpr Triangle kBottomLeftward{{kF, kF}, {kC, kC}, {kFmL, kF}};
constexpr Triangle kLeftUpward{{k0, kF}, {kC, kC}, {k0, kFmL}};
constexpr Triangle kLeftDownward{{k0, k0}, {kC, kC}, {k0, kL}};
constexpr Triangle kBottomRightward{{k0, kF}, {kC, kC}, {kL, kF}};
constexpr Triangle kRightUpward{{kF, kF}, {kC, kC}, {kF, kFmL}};
constexpr Triangle kTopLeftward{{kF, k0}, {kC, kC}, {kFmL, k0}};

// The variants whose triangles grow with legs Ceil(f·i·W ÷ n) across and Ceil(f·i·H ÷ n) down.
struct GrowingVariant {
  int32 Variant;
  int32 LegFactor;  // f
  int32 Count;
  Triangle Triangles[4];
};

constexpr GrowingVariant kGrowing[] = {
    // Diagonal unfolds from one corner, twice as fast.
    {1, 2, 1, {kTopLeft}},
    {2, 2, 1, {kTopRight}},
    {3, 2, 1, {kBottomRight}},
    {4, 2, 1, {kBottomLeft}},
    // Propellers, clockwise and counter-clockwise.
    {5, 1, 4, {kTopRightward, kLeftUpward, kBottomLeftward, kRightDownward}},
    {6, 1, 4, {kTopLeftward, kLeftDownward, kBottomRightward, kRightUpward}},
    // Window washer: from the top-left and bottom-right corners along the vertical edges.
    {10, 1, 2, {{{k0, k0}, {k0, kF}, {kL, kFmL}}, {{kF, kF}, {kF, k0}, {kFmL, kL}}}},
    // Diamond closing in from the four corners.
    {16, 1, 4, {kTopLeft, kTopRight, kBottomRight, kBottomLeft}},
    // Diamond growing from the middle.
    {17,
     1,
     4,
     {{{kC, kC}, {kC, kCmL}, {kCmL, kC}},
      {{kC, kC}, {kC, kCmL}, {kCpL, kC}},
      {{kC, kC}, {kC, kCpL}, {kCpL, kC}},
      {{kC, kC}, {kC, kCpL}, {kCmL, kC}}}},
    // Two opposite corners.
    {18, 1, 2, {kTopLeft, kBottomRight}},
    {19, 1, 2, {kTopRight, kBottomLeft}},
};

// The clock hands, phase by phase: the edge the tip runs along (a horizontal one of length W, or
// a vertical one of length H) and the hand's triangle with the tip's travel as its leg.
struct HandPhase {
  bool AlongWidth;
  Triangle Hand;
};
constexpr HandPhase kClockwise[4] = {
    {true, kTopRightward}, {false, kRightDownward}, {true, kBottomLeftward}, {false, kLeftUpward}};
constexpr HandPhase kCounterClockwise[4] = {
    {false, kLeftDownward}, {true, kBottomRightward}, {false, kRightUpward}, {true, kTopLeftward}};

// The quarter clocks: the first edge the tip runs along (of length W or H) and the triangle of
// each phase: the tip a leg along the first edge; the whole first triangle; the tip a leg along
// the second edge.
struct QuarterClockVariant {
  int32 Variant;
  bool FirstAlongWidth;
  Triangle Phases[3];
};
constexpr QuarterClockVariant kQuarterClocks[] = {
    {12,
     true,
     {{{k0, k0}, {k0, kF}, {kL, k0}},
      {{k0, k0}, {k0, kF}, {kF, k0}},
      {{kF, k0}, {k0, kF}, {kF, kL}}}},
    {13,
     false,
     {{{kF, kF}, {k0, kF}, {kF, kFmL}},
      {{k0, kF}, {kF, kF}, {kF, k0}},
      {{kF, k0}, {k0, kF}, {kFmL, k0}}}},
    {14,
     true,
     {{{kF, kF}, {kF, k0}, {kFmL, kF}},
      {{kF, kF}, {kF, k0}, {k0, kF}},
      {{k0, kF}, {kF, k0}, {k0, kFmL}}}},
    {15,
     false,
     {{{k0, k0}, {kF, k0}, {k0, kL}},
      {{kF, k0}, {k0, k0}, {k0, kF}},
      {{k0, kF}, {kF, k0}, {kL, kF}}}},
};

// The picture a frame's triangles are placed in.
struct Frame {
  int32 W, H, Cx, Cy;
};

int32 Place(Coord c, int32 far, int32 middle, int32 leg) {
  const int32 edge = c.From == Edge::Zero ? 0 : c.From == Edge::Far ? far : middle;
  if (c.Leg > 0) return edge + leg;
  if (c.Leg < 0) return edge - leg;
  return edge;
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
  // A row's triangle with legs legX across and legY down.
  void Add(const Triangle& t, const Frame& f, int32 legX, int32 legY) {
    const auto x = [&](const Corner& c) { return Place(c.X, f.W, f.Cx, legX); };
    const auto y = [&](const Corner& c) { return Place(c.Y, f.H, f.Cy, legY); };
    Add(x(t.P1), y(t.P1), x(t.P2), y(t.P2), x(t.P3), y(t.P3));
  }

 private:
  Region& region_;
  PolygonScratch& scratch_;
  bool first_ = true;
};

// One hand about the centre, starting at the top-left corner, a quarter of the picture's
// outline per quarter of the steps.
void ClockHand(Triangles& t, bool clockwise, int32 i, const Frame& f, int32 n) {
  const long double quarter = Quot(n, 4);
  const long double half = Quot(n, 2);
  const long double threeQuarters = Quot(Mul32(3, n), 4);
  const int phase = i <= quarter ? 0 : i <= half ? 1 : i <= threeQuarters ? 2 : 3;
  const HandPhase& hand = (clockwise ? kClockwise : kCounterClockwise)[phase];
  const int32 d = hand.AlongWidth ? f.W : f.H;
  // The tip's travel along the edge. The first phase forms the product 4i·D as an integer; the
  // others go in real arithmetic in this order: (i − phase start) × 4 × D ÷ n.
  const long double starts[4] = {0, quarter, half, threeQuarters};
  const int32 p = phase == 0
                      ? Ceil32(Quot(Mul32(Mul32(4, i), d), n))
                      : Ceil32(Quot((static_cast<long double>(i) - starts[phase]) * 4 * d, n));
  t.Add(hand.Hand, f, p, p);
}

// The irregular star: the angle is the frame number in radians. The outer corners are offset
// vertically by cx and their reaches are crossed (height horizontally, width vertically); this
// is the star's look and stays as it is.
void ChaosStar(Triangles& t, int32 i, int32 w, int32 h, int32 n, int32 cx, int32 cy) {
  const long double theta = i;
  const long double rW = Quot(Mul32(i, w), n);
  const long double rH = Quot(Mul32(i, h), n);
  const long double turned = theta + std::numbers::pi_v<long double> / 2;
  t.Add(cx, cy, cx + Round32(std::cos(theta) * rH), cx + Round32(std::sin(theta) * rW),
        cx + Round32(std::cos(turned) * rH), cx + Round32(std::sin(turned) * rW));
}

// A 7 × 7 grid of small triangles that grow to cover their cells by frame m = Ceil(n ÷ 2); one
// last frame then draws them about twice as large. The frame's first triangle and the 49 of the
// grid (the first of which repeats it) are whole-pixel shifts of one triangle, and the polygon
// rule does not change under such shifts: their union is built row by row from the rows of
// that one triangle, in one pass instead of 49 unions of a growing region.
void GridTriangles(Region& region, PolygonScratch& scratch, int32& i, int32 w, int32 h, int32 n) {
  const int32 m = Ceil32(Quot(n, 2));
  if (i > m) i = n + 1;
  const int32 lx = Ceil32(Quot(Quot(Mul32(i, w), m), 3));
  const int32 ly = Ceil32(Quot(Quot(Mul32(i, h), m), 3));
  std::array<int32, 7> xs{}, ys{};
  for (int32 k = 0; k <= 6; ++k) {
    xs[static_cast<std::size_t>(k)] = Div(Mul32(k, w), 6);
    ys[static_cast<std::size_t>(k)] = Div(Mul32(k, h), 6);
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
void QuarterClock(Triangles& t, const QuarterClockVariant& v, int32 i, const Frame& f, int32 n) {
  const int32 travel = f.W + f.H;
  const long double tip = Quot(Mul32(i, travel), n);
  const int32 a = Ceil32(tip);
  const int32 before = Ceil32(Quot(Mul32(i - 1, travel), n));
  const int32 l = v.FirstAlongWidth ? f.W : f.H;
  const int32 e = Ceil32(tip - l);
  const int phase = a <= l ? 0 : before <= l ? 1 : 2;
  const int32 leg = phase == 0 ? a : phase == 2 ? e : 0;
  t.Add(v.Phases[phase], f, leg, leg);
}

}  // namespace

bool PolygonFrameRegion(Region& region, PolygonScratch& scratch, int32 variant, int32& i, int32 w,
                        int32 h, int32 n) {
  if (variant < 1 || variant > 19) return false;
  if (n == 0) throw DivisionByZero();
  const Frame f{w, h, Div(w, 2), Div(h, 2)};
  Triangles t(region, scratch);
  if (const GrowingVariant* v = FindVariantRow(kGrowing, variant)) {
    const auto leg = [&](int32 d) { return Ceil32(Quot(Mul32(Mul32(v->LegFactor, i), d), n)); };
    const int32 legX = leg(w);
    const int32 legY = leg(h);
    for (int32 k = 0; k < v->Count; ++k) t.Add(v->Triangles[k], f, legX, legY);
    return true;
  }
  if (const QuarterClockVariant* v = FindVariantRow(kQuarterClocks, variant)) {
    QuarterClock(t, *v, i, f, n);
    return true;
  }
  switch (variant) {
    case 7:
    case 8:
      ClockHand(t, variant == 7, i, f, n);
      break;
    case 9:
      ChaosStar(t, i, w, h, n, f.Cx, f.Cy);
      break;
    default:  // 11
      GridTriangles(region, scratch, i, w, h, n);
      break;
  }
  return true;
}
