#include "gfx/region.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using Wide = __int128;

// Pixel-by-pixel statements of the shape rules, independent of the span rasterisers.

// The centre of (x, y) lies strictly inside the ellipse inscribed in r (r in order).
bool InEllipse(const Rect& r, std::int64_t x, std::int64_t y) {
  const Wide a = Wide{r.Right} - r.Left;
  const Wide b = Wide{r.Bottom} - r.Top;
  if (a == 0 || b == 0) return false;
  const Wide dx = 2 * Wide{x} + 1 - (Wide{r.Left} + r.Right);
  const Wide dy = 2 * Wide{y} + 1 - (Wide{r.Top} + r.Bottom);
  return dx * dx * b * b + dy * dy * a * a < a * a * b * b;
}

// Inside the rectangle, and unless the pixel lies in a corner box of ew/2 × (eh + 1)/2, inside
// the corner ellipse (0, 0, ew, eh) at the same distances from the nearest edges.
bool InRoundRect(const Rect& given, std::int32_t ew, std::int32_t eh, std::int64_t x,
                 std::int64_t y) {
  const Rect r = given.Normalized();
  if (!r.Contains(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) return false;
  const std::int64_t cw = std::min<std::int64_t>(ew, r.Width());
  const std::int64_t ch = std::min<std::int64_t>(eh, r.Height());
  if (cw < 2 || ch < 2) return true;
  const std::int64_t fromSide = std::min<std::int64_t>(x - r.Left, r.Right - 1 - x);
  const std::int64_t fromEdge = std::min<std::int64_t>(y - r.Top, r.Bottom - 1 - y);
  if (fromSide >= cw / 2 || fromEdge >= (ch + 1) / 2) return true;
  return InEllipse(Rect{0, 0, static_cast<std::int32_t>(cw), static_cast<std::int32_t>(ch)},
                   fromSide, fromEdge);
}

// The winding number at the centre of (x, y), counting every edge whose crossing of the
// centre's scanline lies left of the centre or on it.
bool InPolygon(const std::vector<Point>& points, PolygonFillMode mode, std::int64_t x,
               std::int64_t y) {
  if (points.size() < 3) return false;
  int winding = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point p0 = points[i];
    const Point p1 = points[(i + 1) % points.size()];
    const Wide cy2 = 2 * Wide{y} + 1;
    if (!(cy2 > 2 * Wide{std::min(p0.Y, p1.Y)} && cy2 < 2 * Wide{std::max(p0.Y, p1.Y)})) continue;
    const Wide dy = Wide{p1.Y} - p0.Y;
    const Wide dx = Wide{p1.X} - p0.X;
    // crossing ≤ centre, both sides multiplied by 2·dy (sign flips the comparison).
    const Wide lhs = 2 * Wide{p0.X} * dy + (cy2 - 2 * Wide{p0.Y}) * dx;
    const Wide rhs = (2 * Wide{x} + 1) * dy;
    const bool left = dy > 0 ? lhs <= rhs : lhs >= rhs;
    if (left) winding += mode == ALTERNATE ? 1 : (dy > 0 ? 1 : -1);
  }
  return mode == ALTERNATE ? (winding % 2) != 0 : winding != 0;
}

// Compares a region with a rule over a window holding the shape and a margin, and checks the
// region's own bookkeeping (pixel count, clip box) against the pixels found.
void ExpectMatches(const Region& region, const Rect& window,
                   const std::function<bool(std::int64_t, std::int64_t)>& rule,
                   const std::string& what) {
  std::int64_t count = 0;
  Rect box;
  bool first = true;
  int mismatches = 0;
  for (std::int32_t y = window.Top; y < window.Bottom; ++y) {
    for (std::int32_t x = window.Left; x < window.Right; ++x) {
      const bool expected = rule(x, y);
      if (region.Contains(x, y) != expected && ++mismatches <= 5) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") expected "
                      << (expected ? "inside" : "outside");
      }
      if (expected) {
        ++count;
        box = first ? Rect{x, y, x + 1, y + 1}
                    : Rect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1)};
        first = false;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
  EXPECT_EQ(region.PixelCount(), count) << what;
  EXPECT_EQ(region.ClipBox(), box) << what;
}

Rect Around(const Rect& r, int margin) {
  const Rect n = r.Normalized();
  return {n.Left - margin, n.Top - margin, n.Right + margin, n.Bottom + margin};
}

TEST(RegionTest, RectanglesAreHalfOpenAndOrderFree) {
  const Region r = CreateRectRgn(2, 3, 7, 5);
  ExpectMatches(
      r, Rect{0, 0, 10, 10}, [](auto x, auto y) { return x >= 2 && x < 7 && y >= 3 && y < 5; },
      "rect");
  EXPECT_EQ(CreateRectRgn(7, 5, 2, 3), r);
  EXPECT_EQ(CreateRectRgn(2, 5, 7, 3), r);
  EXPECT_TRUE(CreateRectRgn(4, 0, 4, 10).IsEmpty());
  EXPECT_TRUE(CreateRectRgn(0, 4, 10, 4).IsEmpty());
  EXPECT_EQ(CreateRectRgn(4, 4, 4, 4).ClipBox(), Rect{});
}

TEST(RegionTest, EllipseHoldsThePixelsWhoseCentresAreInside) {
  const Rect boxes[] = {
      {0, 0, 10, 10}, {0, 0, 11, 7},   {-5, -3, 6, 4},    {3, 2, 4, 9},   {3, 2, 5, 3},
      {0, 0, 2, 2},   {0, 0, 3, 3},    {0, 0, 1, 1},      {0, 0, 2, 100}, {0, 0, 200, 3},
      {20, 20, 0, 0}, {0, 0, 119, 95}, {-40, 10, 80, 11}, {0, 0, 64, 64}, {1, 1, 1, 8},
  };
  for (const Rect& box : boxes) {
    const Region region = CreateEllipticRgn(box.Left, box.Top, box.Right, box.Bottom);
    const Rect r = box.Normalized();
    ExpectMatches(
        region, Around(box, 2), [&](auto x, auto y) { return InEllipse(r, x, y); },
        "ellipse " + std::to_string(box.Left) + "," + std::to_string(box.Top) + "," +
            std::to_string(box.Right) + "," + std::to_string(box.Bottom));
  }
}

TEST(RegionTest, EllipseKnownPixels) {
  // 10 × 10: the corner pixels and the centre of each side.
  const Region circle = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_FALSE(circle.Contains(0, 0));
  EXPECT_FALSE(circle.Contains(9, 9));
  EXPECT_FALSE(circle.Contains(0, 1));
  EXPECT_TRUE(circle.Contains(1, 1));
  EXPECT_TRUE(circle.Contains(0, 4));
  EXPECT_TRUE(circle.Contains(9, 5));
  EXPECT_TRUE(circle.Contains(5, 0));
  EXPECT_FALSE(circle.Contains(10, 5));
  // Symmetric under both reflections.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(circle.Contains(x, y), circle.Contains(9 - x, y));
      EXPECT_EQ(circle.Contains(x, y), circle.Contains(x, 9 - y));
    }
  }
  // A one-pixel-wide box is a full column; a 3 × 3 box keeps its corners (their centres lie
  // inside), a 4 × 4 box loses them.
  EXPECT_EQ(CreateEllipticRgn(3, 0, 4, 9), CreateRectRgn(3, 0, 4, 9));
  EXPECT_EQ(CreateEllipticRgn(0, 0, 3, 3).PixelCount(), 9);
  EXPECT_EQ(CreateEllipticRgn(0, 0, 4, 4).PixelCount(), 12);
}

TEST(RegionTest, RoundRectangleFollowsItsCornerEllipses) {
  struct Case {
    Rect box;
    std::int32_t ew, eh;
  };
  const Case cases[] = {
      {{0, 0, 40, 30}, 10, 8},  {{0, 0, 40, 30}, 11, 7},   {{5, 5, 45, 12}, 20, 20},
      {{0, 0, 12, 50}, 30, 9},  {{10, 10, -10, -4}, 6, 6}, {{0, 0, 40, 30}, 2, 2},
      {{0, 0, 40, 30}, 40, 30}, {{0, 0, 40, 30}, 3, 60},   {{-119, 0, 119, 96}, 95, 80},
  };
  for (const Case& c : cases) {
    const Region region =
        CreateRoundRectRgn(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom, c.ew, c.eh);
    ExpectMatches(
        region, Around(c.box, 2),
        [&](auto x, auto y) { return InRoundRect(c.box, c.ew, c.eh, x, y); },
        "round rect " + std::to_string(c.ew) + "x" + std::to_string(c.eh));
  }
}

TEST(RegionTest, RoundRectangleLimits) {
  // No larger than (ew, eh): the inscribed ellipse, also with the corners given in reverse.
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 100, 50, 200, 300), CreateEllipticRgn(0, 0, 100, 50));
  EXPECT_EQ(CreateRoundRectRgn(100, 50, 0, 0, 100, 50), CreateEllipticRgn(0, 0, 100, 50));
  // Below 2 after the limit, or a negative size: the plain rectangle.
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 100, 50, 1, 50), CreateRectRgn(0, 0, 100, 50));
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 100, 50, 50, 0), CreateRectRgn(0, 0, 100, 50));
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 100, 50, -8, -8), CreateRectRgn(0, 0, 100, 50));
  EXPECT_EQ(CreateRoundRectRgn(0, 0, 1, 50, 119, 95), CreateRectRgn(0, 0, 1, 50));
  // No wider than ew: fully elliptical ends left and right, straight sides top and bottom.
  const Region capsule = CreateRoundRectRgn(0, 0, 20, 100, 30, 20);
  EXPECT_TRUE(capsule.Contains(0, 50));
  EXPECT_TRUE(capsule.Contains(19, 50));
  EXPECT_FALSE(capsule.Contains(0, 2));
  EXPECT_TRUE(capsule.Contains(10, 0));
  // An empty rectangle (Ellipse In at k = 0) is empty whatever the corners.
  EXPECT_TRUE(CreateRoundRectRgn(59, 47, 59, 47, 119, 95).IsEmpty());
  // Ellipse In at k = −1: the corners come in reverse order and make the small ellipse.
  EXPECT_EQ(CreateRoundRectRgn(63, 50, 55, 44, 119, 95), CreateEllipticRgn(55, 44, 63, 50));
}

TEST(RegionTest, PolygonsFollowTheirFillRule) {
  struct Case {
    std::string name;
    std::vector<Point> points;
  };
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {0, 40}, {30, 0}}},
      {"closed triangle", {{59, 47}, {0, 0}, {17, 0}, {59, 47}}},
      {"thin sliver", {{0, 0}, {100, 3}, {0, 4}}},
      {"steep", {{10, -5}, {11, 60}, {9, 60}}},
      {"quad", {{10, 12}, {0, 50}, {40, 38}, {50, 0}}},
      {"star", {{25, 0}, {40, 50}, {0, 18}, {50, 18}, {10, 50}}},
      {"bow tie", {{0, 0}, {30, 30}, {30, 0}, {0, 30}}},
      {"doubly wound", {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 20}, {0, 20}}},
      {"concave", {{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}}},
      {"negative", {{-20, -10}, {5, -30}, {15, 12}}},
  };
  for (const Case& c : cases) {
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : c.points) {
      box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X),
             std::max(box.Bottom, p.Y)};
    }
    for (const PolygonFillMode mode : {WINDING, ALTERNATE}) {
      const Region region = CreatePolygonRgn(c.points, mode);
      ExpectMatches(
          region, Around(box, 2), [&](auto x, auto y) { return InPolygon(c.points, mode, x, y); },
          c.name + (mode == WINDING ? " winding" : " alternate"));
    }
  }
  // The rules differ where edges wind twice.
  const std::vector<Point> twice = cases[7].points;
  EXPECT_EQ(CreatePolygonRgn(twice, WINDING).PixelCount(), 400);
  EXPECT_TRUE(CreatePolygonRgn(twice, ALTERNATE).IsEmpty());
}

TEST(RegionTest, DegeneratePolygonsAreEmpty) {
  const std::vector<std::vector<Point>> cases = {
      {},
      {{1, 1}, {5, 5}},
      {{0, 0}, {10, 10}, {20, 20}},      // collinear
      {{7, 7}, {7, 7}, {7, 7}, {7, 7}},  // one point
      {{0, 5}, {30, 5}, {12, 5}},        // horizontal
  };
  for (const auto& points : cases) EXPECT_TRUE(CreatePolygonRgn(points).IsEmpty());
}

TEST(RegionTest, TrianglesSharingAnEdgeTileWithoutGapOrOverlap) {
  // A rectangle cut along a diagonal, and a fan of triangles about a centre (a propeller).
  const std::vector<Point> a = {{0, 0}, {37, 0}, {37, 23}};
  const std::vector<Point> b = {{0, 0}, {37, 23}, {0, 23}};
  const Region ra = CreatePolygonRgn(a);
  const Region rb = CreatePolygonRgn(b);
  EXPECT_TRUE(CombineRgn(ra, rb, RGN_AND).IsEmpty());
  EXPECT_EQ(CombineRgn(ra, rb, RGN_OR), CreateRectRgn(0, 0, 37, 23));

  const Point c{59, 47};
  const Point corners[] = {{0, 0}, {119, 0}, {119, 95}, {0, 95}};
  Region fan;
  std::int64_t total = 0;
  for (int i = 0; i < 4; ++i) {
    const Point tri[] = {c, corners[i], corners[(i + 1) % 4]};
    const Region part = CreatePolygonRgn(tri);
    EXPECT_TRUE(CombineRgn(fan, part, RGN_AND).IsEmpty());
    total += part.PixelCount();
    CombineRgn(fan, fan, part, RGN_OR);
  }
  EXPECT_EQ(total, 119 * 95);
  EXPECT_EQ(fan, CreateRectRgn(0, 0, 119, 95));
}

TEST(RegionTest, CombineMatchesThePixelwiseOperations) {
  const Region shapes[] = {
      CreateEllipticRgn(0, 0, 40, 30),
      CreateRoundRectRgn(10, 5, 50, 45, 15, 15),
      CreatePolygonRgn(std::vector<Point>{{25, 0}, {40, 50}, {0, 18}, {50, 18}, {10, 50}}),
      CreateRectRgn(5, 20, 45, 24),
      Region::Empty(),
  };
  const Rect window{-3, -3, 55, 55};
  for (const Region& a : shapes) {
    for (const Region& b : shapes) {
      struct Op {
        RegionCombineMode mode;
        bool (*rule)(bool, bool);
      };
      const Op ops[] = {
          {RGN_AND, [](bool x, bool y) { return x && y; }},
          {RGN_OR, [](bool x, bool y) { return x || y; }},
          {RGN_XOR, [](bool x, bool y) { return x != y; }},
          {RGN_DIFF, [](bool x, bool y) { return x && !y; }},
      };
      for (const Op& op : ops) {
        const Region result = CombineRgn(a, b, op.mode);
        ExpectMatches(
            result, window,
            [&](auto x, auto y) {
              return op.rule(
                  a.Contains(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                  b.Contains(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
            },
            "combine mode " + std::to_string(op.mode));
      }
    }
  }
}

TEST(RegionTest, CombinedRegionsAreCanonical) {
  const Region a = CreateRectRgn(0, 0, 10, 10);
  const Region b = CreateRectRgn(10, 0, 20, 10);
  const Region c = CreateRectRgn(0, 10, 20, 20);
  // Touching pieces merge into one span and one band, whatever the order of union.
  const Region abc = CombineRgn(CombineRgn(a, b, RGN_OR), c, RGN_OR);
  const Region cba = CombineRgn(c, CombineRgn(b, a, RGN_OR), RGN_OR);
  EXPECT_EQ(abc, CreateRectRgn(0, 0, 20, 20));
  EXPECT_EQ(abc, cba);
  ASSERT_EQ(abc.Bands().size(), 1u);
  EXPECT_EQ(abc.Spans(abc.Bands()[0]).size(), 1u);
  EXPECT_TRUE(CombineRgn(abc, abc, RGN_XOR).IsEmpty());
  // Ellipse In: the picture exclusive-or a central ellipse is a frame with a hole.
  const Region frame =
      CombineRgn(CreateRectRgn(0, 0, 119, 95), CreateEllipticRgn(20, 20, 99, 75), RGN_XOR);
  EXPECT_TRUE(frame.Contains(0, 0));
  EXPECT_FALSE(frame.Contains(59, 47));
  EXPECT_EQ(frame.PixelCount(), 119 * 95 - CreateEllipticRgn(20, 20, 99, 75).PixelCount());
}

TEST(RegionTest, IntersectionWithARectangle) {
  const Region ellipse = CreateEllipticRgn(-50, -50, 50, 50);
  Region clipped;
  clipped.AssignIntersection(ellipse, Rect{0, 0, 119, 95});
  EXPECT_EQ(clipped, CombineRgn(ellipse, CreateRectRgn(0, 0, 119, 95), RGN_AND));
  EXPECT_EQ(clipped.ClipBox(), (Rect{0, 0, 50, 50}));
  clipped.AssignIntersection(ellipse, Rect{60, 0, 100, 10});
  EXPECT_TRUE(clipped.IsEmpty());
  EXPECT_EQ(clipped.ClipBox(), Rect{});
}

TEST(RegionTest, ShapesOfAbsurdSizeStayWithinTheLimit) {
  const Region ellipse = CreateEllipticRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(ellipse.ClipBox(),
            (Rect{-Region::kLimit, -Region::kLimit, Region::kLimit, Region::kLimit}));
  EXPECT_TRUE(ellipse.Contains(0, 0));
  const Region rect = CreateRectRgn(INT32_MIN, 5, INT32_MAX, 6);
  EXPECT_EQ(rect.ClipBox(), (Rect{-Region::kLimit, 5, Region::kLimit, 6}));
  const std::vector<Point> huge = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {INT32_MIN, INT32_MAX}};
  const Region triangle = CreatePolygonRgn(huge);
  EXPECT_TRUE(triangle.Contains(0, 0));
  for (std::int32_t y : {-1000, -1, 0, 1, 1000}) {
    for (std::int32_t x : {-Region::kLimit, -1000, 0, 1000, Region::kLimit - 1}) {
      EXPECT_EQ(triangle.Contains(x, y), InPolygon(huge, WINDING, x, y)) << x << "," << y;
    }
  }
  const Region round = CreateRoundRectRgn(INT32_MIN, 0, INT32_MAX, 100, INT32_MAX, 50);
  EXPECT_TRUE(round.Contains(0, 0));
  EXPECT_EQ(round.ClipBox(), (Rect{-Region::kLimit, 0, Region::kLimit, 100}));
}

}  // namespace
