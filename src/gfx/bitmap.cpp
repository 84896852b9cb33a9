/*
 * Holds the bitmap's pixels and drawing state in one BitmapCanvas owned by pointer. Every size
 * that comes in passes through CheckSize before a canvas is made or resized. Copies carry over the
 * image and brush colour but start without a clip. Moves hand over the canvas itself and leave a
 * fresh empty canvas behind.
 */
#include "gfx/bitmap.h"

#include <stdexcept>
#include <utility>

namespace {

void CheckSize(std::int32_t width, std::int32_t height) {
  // Each side must lie in [0, 32767]; 32768 throws.
  if (width < 0 || height < 0 || width > Bitmap::kMaxDimension || height > Bitmap::kMaxDimension) {
    throw std::invalid_argument("Bitmap size out of range: " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
}

}  // namespace

Bitmap::Bitmap() : canvas_(std::make_unique<BitmapCanvas>(0, 0)) {}

Bitmap::Bitmap(std::int32_t width, std::int32_t height) {
  CheckSize(width, height);
  canvas_ = std::make_unique<BitmapCanvas>(width, height);
}

Bitmap Bitmap::FromImage(const QImage& image) {
  CheckSize(image.width(), image.height());
  // SetImage converts the picture to RGB32.
  Bitmap bitmap;
  bitmap.canvas_->SetImage(image);
  return bitmap;
}

Bitmap::Bitmap(const Bitmap& other)
    : canvas_(std::make_unique<BitmapCanvas>(other.canvas_->Image())) {
  canvas_->SetBrushColor(other.canvas_->BrushColor());
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    canvas_->SetImage(other.canvas_->Image());
    canvas_->SetBrushColor(other.canvas_->BrushColor());
  }
  return *this;
}

// Delegating first gives this bitmap an empty canvas, so the swap leaves `other` 0 × 0 and usable.
Bitmap::Bitmap(Bitmap&& other) : Bitmap() {
  std::swap(canvas_, other.canvas_);
}

Bitmap& Bitmap::operator=(Bitmap&& other) {
  if (this != &other) {
    // The moved-from bitmap receives a new 0 × 0 canvas rather than a null pointer.
    canvas_ = std::exchange(other.canvas_, std::make_unique<BitmapCanvas>(0, 0));
  }
  return *this;
}
Bitmap::~Bitmap() = default;

void Bitmap::SetSize(std::int32_t width, std::int32_t height) {
  CheckSize(width, height);
  canvas_->SetSize(width, height);
}

Color Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
    throw std::out_of_range("Pixel outside the bitmap");
  }
  // Each RGB32 pixel is one 32-bit word, so index x of row y is the pixel.
  return PixelToColor(reinterpret_cast<const std::uint32_t*>(Image().constScanLine(y))[x]);
}
