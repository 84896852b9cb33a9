#pragma once
// The regions of the polygon effects, frame by frame: corner triangles, propeller blades, clock
// hands, the star, the grid of small triangles and the diamonds.

#include <cstdint>
#include <vector>

#include "gfx/region.h"

// Regions kept from frame to frame for building a frame's union of triangles.
struct PolygonScratch {
  Region Added;
  Region Spare;
  std::vector<Span> Rows;
};

// Builds into `region` the triangles of `variant` (1 to 19) for frame `i` of a W × H picture
// revealed in n steps; false when the variant builds no region. The grid of small triangles
// (variant 11) replaces an i past its half-way frame by n + 1, which ends the frame loop.
bool PolygonFrameRegion(Region& region, PolygonScratch& scratch, std::int32_t variant,
                        std::int32_t& i, std::int32_t w, std::int32_t h, std::int32_t n);
