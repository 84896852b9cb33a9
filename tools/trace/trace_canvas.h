#pragma once
// A canvas that records what is drawn on it, in order: copies and stretches with the rectangles
// as they were asked for (put in order, not clipped), whether the source was the canvas itself,
// clip selections with their clip box and pixel count within the surface, fills and frame
// starts. Wrapping a real canvas, it also draws; standing alone, it only records.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/rect.h"
#include "gfx/canvas.h"
#include "gfx/region.h"

struct TraceEvent {
  enum class Kind { Copy, Stretch, Clip, Unclip, Fill, Ellipse, Polygon, Frame };

  Kind kind = Kind::Copy;
  Rect dest;    // Copy, Stretch: destination; Fill, Ellipse: the rectangle; Clip: the clip box
  Rect source;  // Copy, Stretch: source rectangle
  bool self = false;          // Copy, Stretch: the source was the traced canvas itself
  std::int64_t pixels = 0;    // Clip: pixels of the clip within the surface
  Color color = 0;            // Fill, Ellipse, Polygon: the brush colour
  std::int32_t frame = 0;     // Frame: 1 for the first frame start, then counting up
  std::vector<Point> points;  // Polygon

  // One line: "copy L T R B from L T R B", "stretch L T R B from L T R B" (" self" appended
  // for a copy within the canvas), "clip L T R B pixels P", "unclip", "fill L T R B color
  // 0x00BBGGRR", "ellipse L T R B color …", "polygon X,Y X,Y … color …", "frame K".
  std::string ToString() const;
};

class TraceCanvas : public Canvas {
 public:
  // Records only, for a surface of this size.
  TraceCanvas(std::int32_t width, std::int32_t height);
  // Records, and draws everything on target.
  explicit TraceCanvas(Canvas& target);

  std::int32_t Width() const override;
  std::int32_t Height() const override;
  void CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) override;
  void FillRect(const Rect& rect) override;
  void Ellipse(const Rect& bounds) override;
  void Polygon(std::span<const Point> points) override;
  void SelectClipRegion(const Region* region) override;
  Rect GetClipBox() const override;
  void BeginFrame() override;
  BitmapCanvas* Pixels() override;

  const std::vector<TraceEvent>& Events() const { return events_; }
  std::vector<std::string> Lines() const;
  std::int32_t Frames() const { return frames_; }
  void ClearEvents();

 private:
  Canvas* target_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Region clip_;
  bool hasClip_ = false;
  std::int32_t frames_ = 0;
  std::vector<TraceEvent> events_;
};
