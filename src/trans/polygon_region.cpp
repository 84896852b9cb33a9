/*
 * Builds a triangle's region as the closed path of its corners filled with the winding rule, and
 * unites regions by combining into a spare and swapping the result in.
 */
#include "trans/polygon_region.h"

#include <array>
#include <utility>

Region TriangleRgn(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3) {
  Region region;
  TriangleRgn(region, x1, y1, x2, y2, x3, y3);
  return region;
}

void TriangleRgn(Region& into, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3) {
  const std::array<Point, 4> path{{{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}}};
  BuildPolygon(into, path, WINDING);
}

void AddRgn(Region& r, Region& r2) {
  Region spare;
  AddRgn(r, r2, spare);
  r2 = Region();
}

void AddRgn(Region& r, Region& r2, Region& spare) {
  CombineRgn(spare, r, r2, RGN_OR);
  // After the swap r holds the union and spare keeps r's former storage for the next call.
  std::swap(r, spare);
  r2.Clear();
}
