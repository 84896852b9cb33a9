#pragma once
// The drawing surface interface and its implementation on an RGB32 image.
//
// Every operation is clipped to the surface and to the selected clip region; rectangles are
// half-open and put in order first (never mirrored); empty, reversed-empty and off-surface
// rectangles draw nothing. Filled shapes use the brush colour and have no outline, and nothing
// is ever antialiased.

#include <QImage>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "gfx/region.h"

class BitmapCanvas;

class Canvas {
 public:
  virtual ~Canvas();

  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;

  // Copies sourceRect of source into dest. Equal sizes: a pixel copy. Different sizes: a
  // nearest-neighbour stretch, each destination pixel's centre mapped to the source pixel under
  // it. Destination pixels whose source pixel lies outside the source surface stay as they
  // are. Copying from this canvas itself behaves as if the source were copied first.
  virtual void CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) = 0;
  virtual void FillRect(const Rect& rect) = 0;
  // The ellipse inscribed in bounds: exactly the pixels of CreateEllipticRgn(bounds).
  virtual void Ellipse(const Rect& bounds) = 0;
  // The polygon through the points (winding rule): exactly the pixels of CreatePolygonRgn.
  virtual void Polygon(std::span<const Point> points) = 0;
  // Restricts drawing to the region (a copy is kept, so the caller may free it at once);
  // nullptr removes the clip.
  virtual void SelectClipRegion(const Region* region) = 0;
  // The smallest rectangle holding the pixels that drawing can reach: the surface without a
  // clip, the clip's box within the surface with one; the zero rectangle when nothing can be
  // reached.
  virtual Rect GetClipBox() const = 0;
  // Marks the start of one pass of an effect's frame loop; only a tracing canvas cares.
  virtual void BeginFrame() {}

  // The canvas whose pixels this canvas shows, for reading a copy's source; nullptr when it has
  // none.
  virtual BitmapCanvas* Pixels() { return nullptr; }

  // Copies the whole of source to (x, y) at its own size.
  void Draw(std::int32_t x, std::int32_t y, Canvas& source);

  Color BrushColor() const { return brushColor_; }
  void SetBrushColor(Color color) { brushColor_ = color; }

 protected:
  Color brushColor_ = kWhite;
};

// A canvas over an RGB32 image that it owns. Drawing reports the changed rectangle (clipped to
// the surface and the clip) to a change handler, which a picture control uses to repaint just
// that part.
class BitmapCanvas final : public Canvas {
 public:
  // A width × height surface filled with white (no memory when either is 0); sizes are
  // checked by the owner (Bitmap).
  BitmapCanvas(std::int32_t width, std::int32_t height);
  // Shares the image until the first drawing; converted to RGB32 if it is not.
  explicit BitmapCanvas(QImage image);

  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }

  void CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) override;
  void FillRect(const Rect& rect) override;
  void Ellipse(const Rect& bounds) override;
  void Polygon(std::span<const Point> points) override;
  void SelectClipRegion(const Region* region) override;
  Rect GetClipBox() const override;
  BitmapCanvas* Pixels() override { return this; }

  const QImage& Image() const { return image_; }
  // Replaces the surface; the clip is removed.
  void SetImage(QImage image);
  void SetSize(std::int32_t width, std::int32_t height);

  using ChangeHandler = std::function<void(const Rect&)>;
  void SetChangeHandler(ChangeHandler handler) { changed_ = std::move(handler); }

 private:
  struct SourceView {
    const std::uint8_t* bits;
    std::int64_t stride;
    std::int32_t width;
    std::int32_t height;
  };

  // The region drawing may reach: the clip, or the whole surface.
  const Region& Reach() const { return hasClip_ ? clip_ : surface_; }
  Rect SurfaceRect() const { return {0, 0, width_, height_}; }
  void Adopt(QImage image, std::int32_t width, std::int32_t height);
  std::uint32_t* Row(std::int32_t y);
  void FillReach(const Region& shape);
  void CopySame(const Rect& dest, const SourceView& source, std::int32_t sourceLeft,
                std::int32_t sourceTop, bool self);
  void CopyStretch(const Rect& dest, const SourceView& source, const Rect& sourceRect, bool self);
  void Changed(const Rect& dest);

  QImage image_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Region surface_;  // the whole surface as a region
  Region clip_;     // the selected clip, within the surface
  bool hasClip_ = false;
  ChangeHandler changed_;

  // Scratch storage kept between calls, so drawing allocates nothing once warmed up.
  Region shape_;
  Region clipped_;
  std::vector<std::int32_t> columns_;
  std::vector<std::int32_t> rows_;
  std::vector<std::uint32_t> temporary_;
};
