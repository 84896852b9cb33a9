/*
 * Builds and combines sets of pixels held as horizontal bands, each band a run of rows sharing one
 * sorted list of half-open column spans. A RegionBuilder clears its target and takes bands top to
 * bottom through BeginBand, Add and EndBand; it merges touching spans, drops empty bands and joins
 * a band to the one above when their spans match, and Finish sets the bounding box. Rectangles,
 * rounded rectangles and ellipses come from per-row insets of an exact integer ellipse test.
 * Polygons come from an incremental scanline edge walk, and combinations from a sweep over both
 * regions' bands and spans under a boolean rule.
 */
#include "gfx/region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Wide = __int128;
using UWide = unsigned __int128;

// Shape coordinates are clamped to [−kLimit, kLimit] before they are narrowed to 32 bits.
constexpr std::int64_t kLimit = Region::kLimit;

std::int32_t ClampToLimit(std::int64_t v) {
  // Brings a 64-bit intermediate coordinate into [−kLimit, kLimit] before it is narrowed for the
  // builder.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kLimit, kLimit));
}

// ⌈n ÷ d⌉ for d > 0.
Wide CeilDiv(Wide n, Wide d) {
  Wide q = n / d;
  // Integer division truncates toward zero, so only a positive quotient with a remainder needs
  // rounding up: 7 ÷ 2 gives 3, then 4, while −7 ÷ 2 gives −3, which is already the ceiling.
  if (n % d != 0 && n > 0) ++q;
  return q;
}

// ⌊n ÷ d⌋ for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  // −7 ÷ 2 truncates to −3 and is lowered to −4; positive quotients are already floors.
  if (n % d != 0 && n < 0) --q;
  return q;
}

// An ordered rectangle widened to 64 bits, so widths and inset sums cannot overflow 32 bits.
struct Bounds64 {
  std::int64_t left, top, right, bottom;
};

Bounds64 Ordered(const Rect& r) {
  const Rect n = r.Normalized();
  return {n.Left, n.Top, n.Right, n.Bottom};
}

// Row spans of the ellipse inscribed in the box (0, 0, a, b), a, b ≥ 1. Row r holds the columns
// [inset, a − inset). With doubled coordinates centred on the box (X = 2x + 1 − a,
// Y = 2r + 1 − b), a pixel belongs when X²·b² + Y²·a² < a²·b², that is when
// (|X|·b)² < a²·(b² − Y²); X runs over the integers of parity a + 1.
class EllipseRows {
 public:
  EllipseRows(std::int64_t a, std::int64_t b) : a_(a), b_(b) {}

  std::int64_t Inset(std::int64_t row) const {
    // y is |Y| = |2·row + 1 − b|, taken from whichever side keeps the unsigned value non-negative;
    // with b = 4, rows 0 and 3 both give 3.
    const UWide y = static_cast<UWide>(row < b_ - 1 - row ? b_ - 1 - 2 * row : 2 * row + 1 - b_);
    const UWide bb = static_cast<UWide>(b_);
    // Computed in 128 bits because a²·b² overflows 64 bits for large boxes.
    const UWide q = static_cast<UWide>(a_) * static_cast<UWide>(a_) * (bb * bb - y * y);
    // The largest m with (m·b)² < q, from a floating estimate corrected exactly.
    const long double estimate =
        std::sqrt(static_cast<long double>(q)) / static_cast<long double>(b_);
    // The estimate is capped at a, and the two loops below absorb its rounding error, so m is
    // exact. Example a = b = 4, row 1: Y = 1, q = 240, m = 3, xMax = 3, inset 0 (a full row); row
    // 0: Y = 3, q = 112, m = 2, xMax = 1, inset 1, columns [1, 3).
    std::int64_t m = std::min<std::int64_t>(a_, static_cast<std::int64_t>(estimate));
    auto below = [&](std::int64_t v) {
      const UWide p = static_cast<UWide>(v) * bb;
      return p * p < q;
    };
    while (m > 0 && !below(m)) --m;
    while (m + 1 < a_ && below(m + 1)) ++m;
    // The largest |X| of the right parity; −1 leaves the row empty.
    const std::int64_t xMax = ((m - (a_ + 1)) % 2 == 0) ? m : m - 1;
    return (a_ - 1 - xMax) / 2;
  }

 private:
  std::int64_t a_;
  std::int64_t b_;
};

// One polygon edge walked row by row: the first pixel whose centre lies right of the edge on
// scanline y + 0.5 is ⌈N(y) ÷ D⌉, N growing by 2·dx per row; q holds that value and r the
// remainder N − q·D in (−D, 0].
struct Edge {
  // Rows [yStart, yEnd) crossed by the edge; d = 2·dy > 0; step and stepRest are the floor and the
  // remainder of 2·dx ÷ d, so stepRest lies in [0, d); dir is +1 for a downward edge and −1 for an
  // upward one.
  std::int64_t yStart, yEnd;
  std::int64_t q, r;
  std::int64_t step, stepRest, d;
  int dir;

  void Advance() {
    q += step;
    r += stepRest;
    // r + stepRest lies in (−d, d); a positive value means the ceiling moved one further, so q
    // gains one and r returns to (−d, 0].
    if (r > 0) {
      ++q;
      r -= d;
    }
  }
};

// Where one active edge crosses the current row, with its winding direction.
struct Crossing {
  std::int64_t x;
  int dir;
};

template <typename Op>
void CombineSpans(std::span<const Span> a, std::span<const Span> b, Op op, RegionBuilder& builder) {
  constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();
  // Boundary k of a span list is the Left of span k ÷ 2 when k is even and its Right when k is
  // odd, so walking k toggles membership.
  const std::size_t na = a.size() * 2;
  const std::size_t nb = b.size() * 2;
  auto edge = [](std::span<const Span> s, std::size_t k) -> std::int64_t {
    return (k & 1) ? s[k / 2].Right : s[k / 2].Left;
  };
  std::size_t i = 0;
  std::size_t j = 0;
  bool inA = false;
  bool inB = false;
  bool inside = false;
  std::int64_t start = 0;
  while (i < na || j < nb) {
    // An exhausted list reports the largest int64, so only the other list advances.
    const std::int64_t xa = i < na ? edge(a, i) : kEnd;
    const std::int64_t xb = j < nb ? edge(b, j) : kEnd;
    const std::int64_t x = std::min(xa, xb);
    // When both lists have a boundary at the same x, both toggle in one step, so op sees the
    // combined state. Example AND of [0, 4) and [2, 6): inside from 2, emits [2, 4) at x = 4.
    if (xa == x) {
      inA = !inA;
      ++i;
    }
    if (xb == x) {
      inB = !inB;
      ++j;
    }
    const bool now = op(inA, inB);
    if (now != inside) {
      if (now) {
        start = x;
      } else {
        builder.Add(static_cast<std::int32_t>(start), static_cast<std::int32_t>(x));
      }
      inside = now;
    }
  }
}

template <typename Op>
void CombineInto(Region& out, const Region& a, const Region& b, Op op) {
  RegionBuilder builder(out);
  const auto bandsA = a.Bands();
  const auto bandsB = b.Bands();
  std::size_t ia = 0;
  std::size_t ib = 0;
  constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();
  // Each pass cuts a slice [y, yEnd) in which both regions keep one span list. Example: A band [0,
  // 10) and B band [5, 8) give slices [0, 5) from A alone, [5, 8) from both, and [8, 10) from A
  // alone.
  std::int64_t y = std::numeric_limits<std::int64_t>::min();
  for (;;) {
    while (ia < bandsA.size() && bandsA[ia].Bottom <= y) ++ia;
    while (ib < bandsB.size() && bandsB[ib].Bottom <= y) ++ib;
    if (ia == bandsA.size() && ib == bandsB.size()) break;
    const std::int64_t topA = ia < bandsA.size() ? bandsA[ia].Top : kEnd;
    const std::int64_t topB = ib < bandsB.size() ? bandsB[ib].Top : kEnd;
    y = std::max(y, std::min(topA, topB));
    const bool hasA = topA <= y;
    const bool hasB = topB <= y;
    const std::int64_t endA = hasA ? bandsA[ia].Bottom : topA;
    const std::int64_t endB = hasB ? bandsB[ib].Bottom : topB;
    // A slice ends at the first change on either side: the bottom of a current band, or the top of
    // a band not yet reached.
    const std::int64_t yEnd = std::min(endA, endB);
    const std::span<const Span> spansA = hasA ? a.Spans(bandsA[ia]) : std::span<const Span>();
    const std::span<const Span> spansB = hasB ? b.Spans(bandsB[ib]) : std::span<const Span>();
    builder.BeginBand(static_cast<std::int32_t>(y), static_cast<std::int32_t>(yEnd));
    CombineSpans(spansA, spansB, op, builder);
    builder.EndBand();
    y = yEnd;
  }
  builder.Finish();
}

}  // namespace

// Region ---------------------------------------------------------------------------------------

std::int64_t Region::PixelCount() const {
  // Sums width × height for each band in 64 bits.
  std::int64_t total = 0;
  for (const Band& band : bands_) {
    std::int64_t width = 0;
    for (const Span& span : Spans(band)) width += std::int64_t{span.Right} - span.Left;
    total += width * (std::int64_t{band.Bottom} - band.Top);
  }
  return total;
}

bool Region::Contains(std::int32_t x, std::int32_t y) const {
  // Bands are sorted and disjoint, so the first band whose Bottom exceeds y is the only candidate,
  // and it holds y only if its Top ≤ y.
  const auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                                     [](std::int32_t v, const Band& b) { return v < b.Bottom; });
  if (band == bands_.end() || band->Top > y) return false;
  const auto spans = Spans(*band);
  // Right is exclusive: with spans [0, 4) and [6, 9), x = 4 finds [6, 9), whose Left is past 4, so
  // the result is false.
  const auto span = std::upper_bound(spans.begin(), spans.end(), x,
                                     [](std::int32_t v, const Span& s) { return v < s.Right; });
  return span != spans.end() && span->Left <= x;
}

void Region::Clear() {
  bands_.clear();
  spans_.clear();
  box_ = Rect{};
}

bool Region::SameShape(const Region& other) const {
  // Compares the stored bands and spans field by field; box_ is not compared.
  if (bands_.size() != other.bands_.size() || spans_ != other.spans_) return false;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    const Band& a = bands_[i];
    const Band& b = other.bands_[i];
    if (a.Top != b.Top || a.Bottom != b.Bottom || a.First != b.First || a.Count != b.Count) {
      return false;
    }
  }
  return true;
}

void Region::AssignIntersection(const Region& source, const Rect& rect) {
  // The builder clears its target on construction, which would erase the source if both were the
  // same region, so a copy is intersected instead.
  if (&source == this) {
    const Region copy = source;
    AssignIntersection(copy, rect);
    return;
  }
  const Rect r = rect.Normalized();
  RegionBuilder builder(*this);
  const auto bands = source.Bands();
  auto band = std::upper_bound(bands.begin(), bands.end(), r.Top,
                               [](std::int32_t v, const Band& b) { return v < b.Bottom; });
  for (; band != bands.end() && band->Top < r.Bottom; ++band) {
    builder.BeginBand(std::max(band->Top, r.Top), std::min(band->Bottom, r.Bottom));
    for (const Span& span : source.Spans(*band)) {
      // Spans are sorted, so none after this one can reach into r; spans lying wholly left of r
      // become empty after clamping and are dropped by Add.
      if (span.Left >= r.Right) break;
      builder.Add(std::max(span.Left, r.Left), std::min(span.Right, r.Right));
    }
    builder.EndBand();
  }
  builder.Finish();
}

// RegionBuilder --------------------------------------------------------------------------------

RegionBuilder::RegionBuilder(Region& target)
    : region_(target),
      minLeft_(std::numeric_limits<std::int32_t>::max()),
      maxRight_(std::numeric_limits<std::int32_t>::min()) {
  // Every build starts from an empty region; minLeft_ and maxRight_ start at the extremes so the
  // first band sets them.
  region_.Clear();
}

void RegionBuilder::BeginBand(std::int32_t top, std::int32_t bottom) {
  top_ = top;
  bottom_ = bottom;
  // The index in spans_ where this band's spans begin.
  first_ = static_cast<std::uint32_t>(region_.spans_.size());
}

void RegionBuilder::Add(std::int32_t left, std::int32_t right) {
  if (left >= right) return;
  auto& spans = region_.spans_;
  // Spans must arrive in order of their left edges within a band; one that touches or overlaps the
  // previous span of the same band extends it, so Add(0, 4) then Add(4, 6) leaves [0, 6).
  if (spans.size() > first_ && spans.back().Right >= left) {
    spans.back().Right = std::max(spans.back().Right, right);
  } else {
    spans.push_back({left, right});
  }
}

void RegionBuilder::EndBand() {
  auto& spans = region_.spans_;
  auto& bands = region_.bands_;
  const std::uint32_t count = static_cast<std::uint32_t>(spans.size()) - first_;
  // A band with no spans adds nothing, and one with no height discards the spans it collected.
  if (count == 0) return;
  if (top_ >= bottom_) {
    spans.resize(first_);
    return;
  }
  // Spans are sorted, so the first and last spans give this band's horizontal extent.
  minLeft_ = std::min(minLeft_, spans[first_].Left);
  maxRight_ = std::max(maxRight_, spans.back().Right);
  if (!bands.empty()) {
    Region::Band& last = bands.back();
    // A band directly below one with identical spans extends that band, so a rectangle added row
    // by row ends as one band.
    if (last.Bottom == top_ && last.Count == count &&
        std::equal(spans.begin() + last.First, spans.begin() + last.First + count,
                   spans.begin() + first_)) {
      last.Bottom = bottom_;
      spans.resize(first_);
      return;
    }
  }
  bands.push_back({top_, bottom_, first_, count});
}

void RegionBuilder::AddBand(std::int32_t top, std::int32_t bottom, std::span<const Span> spans) {
  BeginBand(top, bottom);
  for (const Span& span : spans) Add(span.Left, span.Right);
  EndBand();
}

void RegionBuilder::Finish() {
  const auto& bands = region_.bands_;
  // The zero rectangle when the region is empty; otherwise the top of the first band, the bottom
  // of the last, and the widest extent seen.
  region_.box_ =
      bands.empty() ? Rect{} : Rect{minLeft_, bands.front().Top, maxRight_, bands.back().Bottom};
}

// Shapes ---------------------------------------------------------------------------------------

Region CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  Region region;
  // Put in order and clamped; an empty result leaves the region empty, because Add and EndBand
  // drop it.
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  RegionBuilder builder(region);
  builder.BeginBand(ClampToLimit(r.Top), ClampToLimit(r.Bottom));
  builder.Add(ClampToLimit(r.Left), ClampToLimit(r.Right));
  builder.EndBand();
  builder.Finish();
  return region;
}

namespace {

// The rows of the rectangle b with corners cut by the quarters of a cornerW × cornerH ellipse;
// no cut below 2 in either direction.
void RoundRectRows(Region& target, const Bounds64& b, std::int64_t cornerW, std::int64_t cornerH) {
  // Built before the emptiness test, so an empty box still clears the target and gets the zero
  // box.
  RegionBuilder builder(target);
  if (b.right > b.left && b.bottom > b.top) {
    const bool rounded = cornerW >= 2 && cornerH >= 2;
    // Without rounding, cornerRows is 0, so this ellipse is never queried.
    const EllipseRows corner(rounded ? cornerW : 1, rounded ? cornerH : 1);
    // Half the corner height rounded up: a corner height of 5 shapes 3 rows at the top and 3 at
    // the bottom.
    const std::int64_t cornerRows = rounded ? (cornerH + 1) / 2 : 0;
    const std::int64_t yBegin = std::max(b.top, -kLimit);
    const std::int64_t yEnd = std::min(b.bottom, kLimit);
    for (std::int64_t y = yBegin; y < yEnd; ++y) {
      // Rows within half a corner height of the top or bottom edge follow the corner
      // ellipse's row at the same distance from that edge; the ellipse is symmetric, so the
      // inset is the same on the left and the right.
      const std::int64_t fromEdge = std::min(y - b.top, b.bottom - 1 - y);
      const std::int64_t inset = fromEdge < cornerRows ? corner.Inset(fromEdge) : 0;
      builder.BeginBand(static_cast<std::int32_t>(y), static_cast<std::int32_t>(y + 1));
      builder.Add(ClampToLimit(b.left + inset), ClampToLimit(b.right - inset));
      builder.EndBand();
      if (fromEdge >= cornerRows) {
        // The straight middle part, as one band, up to the bottom corner rows.
        const std::int64_t middleEnd = std::min(yEnd, b.bottom - cornerRows);
        if (middleEnd > y + 1) {
          builder.BeginBand(static_cast<std::int32_t>(y + 1), static_cast<std::int32_t>(middleEnd));
          builder.Add(ClampToLimit(b.left), ClampToLimit(b.right));
          builder.EndBand();
          // Places y so that the loop's increment lands on middleEnd. Example: height 10 with a
          // corner height of 4 gives rows 0 and 1, then [2, 3) and [3, 8), which merge, then rows
          // 8 and 9.
          y = middleEnd - 1;
        }
      }
    }
  }
  builder.Finish();
}

}  // namespace

void BuildRoundRect(Region& target, const Rect& bounds, std::int32_t ew, std::int32_t eh) {
  const Bounds64 b = Ordered(bounds);
  // Corner sizes are capped at the box, so a larger corner yields the inscribed ellipse.
  RoundRectRows(target, b, std::min<std::int64_t>(ew, b.right - b.left),
                std::min<std::int64_t>(eh, b.bottom - b.top));
}

void BuildEllipse(Region& target, const Rect& bounds) {
  // The ellipse inscribed in a rectangle is the rounded rectangle whose corners are the whole
  // ellipse; below 2 in either direction every row of the box is full either way.
  const Bounds64 b = Ordered(bounds);
  RoundRectRows(target, b, b.right - b.left, b.bottom - b.top);
}

void BuildPolygon(Region& target, std::span<const Point> points, PolygonFillMode mode) {
  RegionBuilder builder(target);
  // Fewer than three points enclose no area, so the region stays empty.
  if (points.size() < 3) {
    builder.Finish();
    return;
  }
  // Small polygons are the rule (triangles, four-point figures): keep their edges on the stack.
  constexpr std::size_t kLocal = 16;
  Edge localEdges[kLocal];
  std::vector<Edge> heapEdges;
  Edge* edges = localEdges;
  if (points.size() > kLocal) {
    heapEdges.resize(points.size());
    edges = heapEdges.data();
  }
  std::size_t edgeCount = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p0 = points[i];
    const Point& p1 = points[(i + 1) % points.size()];
    if (p0.Y == p1.Y) continue;  // never crosses a scanline through pixel centres
    const bool down = p1.Y > p0.Y;
    const Point& a = down ? p0 : p1;
    const Point& b = down ? p1 : p0;
    // Each edge covers rows [upper Y, lower Y), so a shared vertex is counted once, and the range
    // is clamped to the limit.
    const std::int64_t yStart = std::max<std::int64_t>(a.Y, -kLimit);
    const std::int64_t yEnd = std::min<std::int64_t>(b.Y, kLimit);
    if (yStart >= yEnd) continue;
    const std::int64_t dx = std::int64_t{b.X} - a.X;
    const std::int64_t dy = std::int64_t{b.Y} - a.Y;
    Edge e;
    e.yStart = yStart;
    e.yEnd = yEnd;
    e.dir = down ? 1 : -1;
    e.d = 2 * dy;
    // N(y) = 2·x_a·dy + (2·(y − y_a) + 1)·dx − dy: twice dy times (crossing x − 0.5).
    const Wide n = Wide{2} * a.X * dy + (Wide{2} * (yStart - a.Y) + 1) * dx - dy;
    // q = ⌈N ÷ d⌉ and r = N − q·d in (−d, 0]. Example (0, 0)→(2, 4): d = 8, N = −2, q = 0, r = −2,
    // step 0, stepRest 4; Advance gives q = 1, r = −6, so row 1 starts at column 1, right of the
    // crossing at 0.75.
    const Wide q = CeilDiv(n, e.d);
    e.q = static_cast<std::int64_t>(q);
    e.r = static_cast<std::int64_t>(n - q * e.d);
    e.step = FloorDiv(2 * dx, e.d);
    e.stepRest = 2 * dx - e.step * e.d;
    edges[edgeCount++] = e;
  }
  // Sorting by start row lets edges be activated in order through next.
  std::sort(edges, edges + edgeCount,
            [](const Edge& l, const Edge& r) { return l.yStart < r.yStart; });

  // Active edges are indexes into `edges`; crossings are sorted per row (a handful at most in
  // the common case, so insertion sort).
  Crossing localCrossings[kLocal];
  std::vector<Crossing> heapCrossings;
  Crossing* crossings = localCrossings;
  std::size_t localActive[kLocal];
  std::vector<std::size_t> heapActive;
  std::size_t* active = localActive;
  if (edgeCount > kLocal) {
    heapCrossings.resize(edgeCount);
    crossings = heapCrossings.data();
    heapActive.resize(edgeCount);
    active = heapActive.data();
  }
  std::size_t activeCount = 0;
  std::size_t next = 0;
  std::int64_t y = edgeCount > 0 ? edges[0].yStart : 0;
  while (next < edgeCount || activeCount > 0) {
    // With no active edge, y jumps over the rows of the gap to the next starting edge.
    if (activeCount == 0) y = std::max(y, edges[next].yStart);
    while (next < edgeCount && edges[next].yStart <= y) active[activeCount++] = next++;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < activeCount; ++k) {
      // yEnd is exclusive, so an edge leaves the set on its last row.
      if (edges[active[k]].yEnd > y) active[kept++] = active[k];
    }
    activeCount = kept;
    if (activeCount == 0) continue;

    for (std::size_t k = 0; k < activeCount; ++k) {
      const Edge& e = edges[active[k]];
      Crossing c{e.q, e.dir};
      std::size_t pos = k;
      while (pos > 0 && crossings[pos - 1].x > c.x) {
        crossings[pos] = crossings[pos - 1];
        --pos;
      }
      crossings[pos] = c;
    }
    builder.BeginBand(static_cast<std::int32_t>(y), static_cast<std::int32_t>(y + 1));
    int winding = 0;
    std::int64_t start = 0;
    for (std::size_t k = 0; k < activeCount; ++k) {
      const bool was = winding != 0;
      // ALTERNATE fills by parity of crossings; the winding rule sums directions, so two
      // overlapping squares traced the same way stay filled where ALTERNATE leaves a hole.
      winding = mode == ALTERNATE ? (winding ^ 1) : winding + crossings[k].dir;
      const bool now = winding != 0;
      if (!was && now) {
        start = crossings[k].x;
      } else if (was && !now) {
        // A span runs from the crossing where the count leaves zero to the one where it returns to
        // zero.
        builder.Add(ClampToLimit(start), ClampToLimit(crossings[k].x));
      }
    }
    builder.EndBand();
    // Every active edge steps to its crossing on the next row.
    for (std::size_t k = 0; k < activeCount; ++k) edges[active[k]].Advance();
    ++y;
  }
  builder.Finish();
}

Region CreateEllipticRgn(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
  Region region;
  BuildEllipse(region, Rect{left, top, right, bottom});
  return region;
}

Region CreateRoundRectRgn(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t ew, std::int32_t eh) {
  Region region;
  BuildRoundRect(region, Rect{left, top, right, bottom}, ew, eh);
  return region;
}

Region CreatePolygonRgn(std::span<const Point> points, PolygonFillMode mode) {
  Region region;
  BuildPolygon(region, points, mode);
  return region;
}

// Combining ------------------------------------------------------------------------------------

void CombineRgn(Region& dest, const Region& a, const Region& b, RegionCombineMode mode) {
  // The builder clears dest before reading its inputs, so an aliased call computes into a
  // temporary and moves it in.
  if (&dest == &a || &dest == &b) {
    Region result;
    CombineRgn(result, a, b, mode);
    dest = std::move(result);
    return;
  }
  switch (mode) {
    case RGN_AND:
      CombineInto(dest, a, b, [](bool x, bool y) { return x && y; });
      break;
    case RGN_OR:
      CombineInto(dest, a, b, [](bool x, bool y) { return x || y; });
      break;
    case RGN_XOR:
      CombineInto(dest, a, b, [](bool x, bool y) { return x != y; });
      break;
    case RGN_DIFF:
      CombineInto(dest, a, b, [](bool x, bool y) { return x && !y; });
      break;
    default:
      dest = a;  // an unknown mode copies the first region
      break;
  }
}

Region CombineRgn(const Region& a, const Region& b, RegionCombineMode mode) {
  Region result;
  CombineRgn(result, a, b, mode);
  return result;
}
