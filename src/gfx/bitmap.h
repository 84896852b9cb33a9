#pragma once
// An RGB bitmap: width × height pixels of RGB32 memory with a canvas to draw on. A new bitmap,
// and the part a larger size adds, is white.

#include <QImage>
#include <cstdint>
#include <memory>

#include "base/rect.h"
#include "gfx/canvas.h"

class Bitmap {
 public:
  // Neither side may exceed this: far beyond any screen, and a bound on what a damaged size
  // can make us allocate.
  static constexpr std::int32_t kMaxDimension = 32767;

  Bitmap();
  // Throws std::invalid_argument for a negative or oversized dimension.
  Bitmap(std::int32_t width, std::int32_t height);
  // A bitmap holding a decoded picture (converted to RGB32; transparency is dropped).
  static Bitmap FromImage(const QImage& image);

  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  // A moved-from bitmap is empty (0 × 0) and usable.
  Bitmap(Bitmap&& other);
  Bitmap& operator=(Bitmap&& other);
  ~Bitmap();

  std::int32_t Width() const { return canvas_->Width(); }
  std::int32_t Height() const { return canvas_->Height(); }
  bool IsEmpty() const { return Width() == 0 || Height() == 0; }
  // Resizes, keeping the top-left part of the old content; removes the clip.
  void SetSize(std::int32_t width, std::int32_t height);

  ::Canvas& Canvas() { return *canvas_; }
  BitmapCanvas& Surface() { return *canvas_; }
  const QImage& Image() const { return canvas_->Image(); }

  // One pixel's colour (0x00BBGGRR), for tests and single reads; drawing uses the canvas.
  Color Pixel(std::int32_t x, std::int32_t y) const;

 private:
  // Held by pointer so that the canvas keeps its address when the bitmap moves.
  std::unique_ptr<BitmapCanvas> canvas_;
};
