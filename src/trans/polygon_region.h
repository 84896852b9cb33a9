#pragma once
// Regions made of triangles, for the polygon effects and every family that unites shapes into
// one clip region.

#include <cstdint>

#include "gfx/region.h"

// The triangle with these corners (the path P1, P2, P3, back to P1, winding rule); empty when
// the corners are collinear or equal.
Region TriangleRgn(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3);
// The same, written into `into`, whose storage is reused.
void TriangleRgn(Region& into, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3);

// Unites r2 into r and frees r2.
void AddRgn(Region& r, Region& r2);
// The same through a spare region of the caller's, so that a caller uniting many regions frame
// after frame reuses the storage of all three and allocates nothing once warmed up. r2 is
// emptied, keeping its storage.
void AddRgn(Region& r, Region& r2, Region& spare);
