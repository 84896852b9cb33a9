#pragma once
// Regions: sets of pixels, kept as y-bands of spans. A band is a run of rows [Top, Bottom) that
// all hold the same sorted, disjoint, non-touching x-intervals [Left, Right); bands are sorted,
// do not overlap, and two bands that touch vertically never hold the same spans (they would
// have been merged). The form is canonical, so two regions holding the same pixels compare
// equal.
//
// Shapes follow one rule: a pixel (x, y) belongs to an ellipse or polygon when its centre
// (x + 0.5, y + 0.5) lies strictly inside it; a centre exactly on a polygon edge belongs to the
// polygon when the inside lies to its right (so two polygons sharing an edge share no pixel and
// leave no gap). The canvas fills ellipses and polygons by the same rasteriser.
//
// Coordinates are 32-bit; a region keeps only what lies within ±kLimit in both directions,
// which is far beyond any surface, so a shape of absurd size cannot take absurd memory.

#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"

struct Span {
  std::int32_t Left = 0;
  std::int32_t Right = 0;

  friend bool operator==(const Span&, const Span&) = default;
};

// The modes of CombineRgn, by their platform values.
enum RegionCombineMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4 };

// The polygon fill rules, by their platform values: ALTERNATE fills where an odd number of
// edges lies to the left, WINDING where the edges do not wind to zero.
enum PolygonFillMode : int { ALTERNATE = 1, WINDING = 2 };

class Region {
 public:
  static constexpr std::int32_t kLimit = 1 << 18;

  struct Band {
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;
    std::uint32_t First = 0;  // index of the band's first span
    std::uint32_t Count = 0;  // number of spans, at least 1
  };

  Region() = default;

  static Region Empty() { return Region(); }

  bool IsEmpty() const { return bands_.empty(); }
  std::span<const Band> Bands() const { return bands_; }
  std::span<const Span> Spans(const Band& band) const {
    return std::span<const Span>(spans_).subspan(band.First, band.Count);
  }

  // The smallest rectangle holding every pixel; the zero rectangle for an empty region.
  Rect ClipBox() const { return box_; }
  std::int64_t PixelCount() const;

  // Membership of one pixel, by binary search: for tests and occasional questions, never for
  // drawing (drawing walks the spans).
  bool Contains(std::int32_t x, std::int32_t y) const;

  // The pixels of `source` inside `rect` (put in order first), written into this region; its
  // storage is reused, so a caller that keeps the region allocates nothing once it is large
  // enough.
  void AssignIntersection(const Region& source, const Rect& rect);

  // Drops every pixel, keeping the storage.
  void Clear();

  friend bool operator==(const Region& a, const Region& b) {
    return a.box_ == b.box_ && a.SameShape(b);
  }

 private:
  friend class RegionBuilder;
  bool SameShape(const Region& other) const;

  std::vector<Band> bands_;
  std::vector<Span> spans_;
  Rect box_;
};

// Builds a region from bands given in increasing y order, one span at a time (spans of a band in
// increasing x; touching ones are merged, empty ones dropped). A band identical to the one just
// above it extends that band, so rows can be given one by one.
class RegionBuilder {
 public:
  // Starts writing into `target`, whose old content is dropped and whose storage is reused.
  explicit RegionBuilder(Region& target);
  // Rows [top, bottom); top must not be above the previous band's bottom.
  void BeginBand(std::int32_t top, std::int32_t bottom);
  void Add(std::int32_t left, std::int32_t right);
  void EndBand();
  void AddBand(std::int32_t top, std::int32_t bottom, std::span<const Span> spans);
  // Completes the region (its clip box); the builder must not be used afterwards.
  void Finish();

 private:
  Region& region_;
  std::int32_t minLeft_;
  std::int32_t maxRight_;
  std::int32_t top_ = 0;
  std::int32_t bottom_ = 0;
  std::uint32_t first_ = 0;
};

// The region of the rectangle (left, top, right, bottom), put in order.
Region CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// The ellipse inscribed in the rectangle, put in order: the pixels whose centres satisfy
// (2·cx − (L + R))² / (R − L)² + (2·cy − (T + B))² / (B − T)² < 1, computed exactly.
Region CreateEllipticRgn(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom);
// The rectangle, put in order, with its four corners cut by quarter ellipses of full width ew
// and full height eh. ew is limited to the rectangle's width and eh to its height first, so a
// rectangle no larger than (ew, eh) is the ellipse inscribed in it; below 2 (after the limit),
// the plain rectangle.
Region CreateRoundRectRgn(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t ew, std::int32_t eh);
// The polygon through the points, closed from the last back to the first; fewer than three
// points make an empty region.
Region CreatePolygonRgn(std::span<const Point> points, PolygonFillMode mode = WINDING);

// a op b as a new region.
Region CombineRgn(const Region& a, const Region& b, RegionCombineMode mode);
// dest ← a op b; dest may be a or b.
void CombineRgn(Region& dest, const Region& a, const Region& b, RegionCombineMode mode);

// The rasterisers behind the regions, writing into a caller's region so that the canvas can
// keep one for its fills.
void BuildEllipse(Region& target, const Rect& bounds);
void BuildRoundRect(Region& target, const Rect& bounds, std::int32_t ew, std::int32_t eh);
void BuildPolygon(Region& target, std::span<const Point> points, PolygonFillMode mode);
