/*
 * Implements the recording canvas. Each drawing call appends a TraceEvent, with its rectangles
 * normalised and the current brush colour. When a target was given, the same call then passes on
 * to it. The canvas keeps its own clip region, cut to the surface, which GetClipBox and the Clip
 * events report, and it counts frame starts. Lines renders the events through ToString, and
 * ClearEvents resets both the list and the count.
 */
#include "trace/trace_canvas.h"

#include <cstdio>

namespace {

std::string RectText(const Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", r.Left, r.Top, r.Right, r.Bottom);
  return text;
}

std::string ColorText(Color color) {
  char text[16];
  // Eight uppercase hex digits with leading zeros, so a colour value of 0xFF00 prints as
  // "0x0000FF00".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
  return text;
}

}  // namespace

std::string TraceEvent::ToString() const {
  // Built by appending: GCC 12 at -O3 warns falsely about "literal" + std::string.
  std::string text;
  switch (kind) {
    case Kind::Copy:
    case Kind::Stretch:
      text = kind == Kind::Copy ? "copy " : "stretch ";
      text += RectText(dest);
      text += " from ";
      text += RectText(source);
      if (self) text += " self";
      break;
    case Kind::Clip:
      text = "clip ";
      text += RectText(dest);
      text += " pixels ";
      text += std::to_string(pixels);
      break;
    case Kind::Unclip:
      text = "unclip";
      break;
    case Kind::Fill:
    case Kind::Ellipse:
      text = kind == Kind::Fill ? "fill " : "ellipse ";
      text += RectText(dest);
      text += " color ";
      text += ColorText(color);
      break;
    case Kind::Polygon:
      text = "polygon";
      for (const Point& p : points) {
        text += ' ';
        text += std::to_string(p.X);
        text += ',';
        text += std::to_string(p.Y);
      }
      text += " color ";
      text += ColorText(color);
      break;
    case Kind::Frame:
      text = "frame ";
      text += std::to_string(frame);
      break;
  }
  return text;
}

TraceCanvas::TraceCanvas(std::int32_t width, std::int32_t height)
    : width_(width), height_(height) {}

// Width and Height keep asking the target rather than the copies taken here. The brush starts as
// the target's colour, so a fill before any colour change records what the target would draw.
TraceCanvas::TraceCanvas(Canvas& target)
    : target_(&target), width_(target.Width()), height_(target.Height()) {
  brushColor_ = target.BrushColor();
}

std::int32_t TraceCanvas::Width() const {
  return target_ ? target_->Width() : width_;
}

std::int32_t TraceCanvas::Height() const {
  return target_ ? target_->Height() : height_;
}

BitmapCanvas* TraceCanvas::Pixels() {
  return target_ ? target_->Pixels() : nullptr;
}

void TraceCanvas::CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) {
  TraceEvent event;
  event.dest = dest.Normalized();
  event.source = sourceRect.Normalized();
  // The source counts as self whether it is this wrapper or the wrapped target, so copies within
  // the screen are marked either way.
  event.self = &source == this || &source == target_;
  // Sizes are compared after normalising. A 10×10 destination from a 20×20 source is a Stretch,
  // while two flipped rectangles of equal size make a Copy.
  const bool sameSize =
      event.dest.Width() == event.source.Width() && event.dest.Height() == event.source.Height();
  event.kind = sameSize ? TraceEvent::Kind::Copy : TraceEvent::Kind::Stretch;
  events_.push_back(std::move(event));
  // A copy whose source is this wrapper is sent to the target as a copy from itself, so the target
  // reads its own pixels. The rectangles are passed on as asked, not normalised.
  if (target_) target_->CopyRect(dest, &source == this ? *target_ : source, sourceRect);
}

void TraceCanvas::FillRect(const Rect& rect) {
  TraceEvent event;
  event.kind = TraceEvent::Kind::Fill;
  event.dest = rect.Normalized();
  event.color = brushColor_;
  events_.push_back(std::move(event));
  if (target_) {
    // The brush colour lives on this canvas, so it is pushed to the target before each fill;
    // otherwise the target would fill with a stale colour.
    target_->SetBrushColor(brushColor_);
    target_->FillRect(rect);
  }
}

void TraceCanvas::Ellipse(const Rect& bounds) {
  TraceEvent event;
  event.kind = TraceEvent::Kind::Ellipse;
  event.dest = bounds.Normalized();
  event.color = brushColor_;
  events_.push_back(std::move(event));
  if (target_) {
    target_->SetBrushColor(brushColor_);
    target_->Ellipse(bounds);
  }
}

void TraceCanvas::Polygon(std::span<const Point> points) {
  TraceEvent event;
  event.kind = TraceEvent::Kind::Polygon;
  event.points.assign(points.begin(), points.end());
  event.color = brushColor_;
  events_.push_back(std::move(event));
  if (target_) {
    target_->SetBrushColor(brushColor_);
    target_->Polygon(points);
  }
}

void TraceCanvas::SelectClipRegion(const Region* region) {
  TraceEvent event;
  if (region == nullptr) {
    hasClip_ = false;
    clip_.Clear();
    event.kind = TraceEvent::Kind::Unclip;
  } else {
    // Only the recorded clip is cut to the surface: the box and pixel count cover the part inside
    // 0..Width, 0..Height. The target still receives the region exactly as given.
    clip_.AssignIntersection(*region, Rect{0, 0, Width(), Height()});
    hasClip_ = true;
    event.kind = TraceEvent::Kind::Clip;
    event.dest = clip_.ClipBox();
    event.pixels = clip_.PixelCount();
  }
  events_.push_back(std::move(event));
  if (target_) target_->SelectClipRegion(region);
}

Rect TraceCanvas::GetClipBox() const {
  if (hasClip_) return clip_.ClipBox();
  const Rect surface{0, 0, Width(), Height()};
  // With no clip, the whole surface is the box, and a surface of zero width or height gives an
  // empty Rect.
  return surface.IsEmpty() ? Rect{} : surface;
}

void TraceCanvas::BeginFrame() {
  TraceEvent event;
  event.kind = TraceEvent::Kind::Frame;
  // Frames are numbered from 1. The gallery's snapshot hook reads this count through Frames().
  event.frame = ++frames_;
  events_.push_back(std::move(event));
  if (target_) target_->BeginFrame();
}

std::vector<std::string> TraceCanvas::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(events_.size());
  for (const TraceEvent& event : events_) lines.push_back(event.ToString());
  return lines;
}

void TraceCanvas::ClearEvents() {
  events_.clear();
  // Resetting the count as well makes the next recorded frame start again at 1.
  frames_ = 0;
}
