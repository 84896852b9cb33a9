#include "trans/polygon_region.h"

#include <array>

Region TriangleRgn(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3) {
  const std::array<Point, 4> path{{{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}}};
  return CreatePolygonRgn(path, WINDING);
}

void AddRgn(Region& r, Region& r2) {
  CombineRgn(r, r, r2, RGN_OR);
  r2 = Region();
}
