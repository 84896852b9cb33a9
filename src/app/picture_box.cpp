/*
 * Implements the picture control, which holds either a drawable Bitmap or a plain QImage, never
 * both, and paints whichever one it holds. Canvas() creates a blank bitmap the first time
 * something is drawn on an empty control. Attach() then hooks the bitmap surface's change handler,
 * so each drawing call repaints only the changed area, mapped through the stretch scale when
 * needed. SetBitmap, SetPicture and ClearPicture each drop the other holder before repainting, and
 * paintEvent fills whatever the image leaves uncovered with the palette's window colour.
 */
#include "app/picture_box.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <stdexcept>
#include <utility>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Every paint covers its whole rectangle, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

PictureBox::~PictureBox() = default;

::Canvas& PictureBox::Canvas() {
  // A held QImage cannot be drawn on, so the method throws rather than replace the picture being
  // shown.
  if (!bitmap_) {
    if (!picture_.isNull()) {
      throw std::runtime_error("Can only modify an image if it contains a bitmap");
    }
    // The new bitmap takes the control's current size, clamped to 0..kMaxDimension, so a control 0
    // pixels wide gives a bitmap 0 pixels wide. Attach must follow, or later drawing would never
    // reach the screen.
    bitmap_.emplace(std::clamp(width(), 0, int{Bitmap::kMaxDimension}),
                    std::clamp(height(), 0, int{Bitmap::kMaxDimension}));
    Attach();
    update();
  }
  return bitmap_->Canvas();
}

void PictureBox::SetBitmap(Bitmap bitmap) {
  // The QImage is dropped first so that only one holder is set. Attach records the bitmap's size
  // and installs the change handler before update() repaints the whole control.
  picture_ = QImage();
  bitmap_.emplace(std::move(bitmap));
  Attach();
  update();
}

void PictureBox::SetPicture(QImage picture) {
  bitmap_.reset();
  picture_ = std::move(picture);
  update();
}

void PictureBox::ClearPicture() {
  bitmap_.reset();
  picture_ = QImage();
  update();
}

void PictureBox::TextOut(std::int32_t x, std::int32_t y, const QString& text) {
  ::Canvas& canvas = Canvas();
  // The text is rendered into its own white RGB32 box, sized to the text's advance and line
  // height. The box is at least 1x1, so an empty string still gives a valid image. The box is then
  // drawn onto the canvas at (x, y), which fires the change handler.
  const QFontMetrics metrics(font());
  const QSize size(std::max(1, metrics.horizontalAdvance(text)), std::max(1, metrics.height()));
  QImage box(size, QImage::Format_RGB32);
  box.fill(Qt::white);
  {
    QPainter painter(&box);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
  }
  // The inner block has already ended the painter, so the box is complete before it is converted
  // into a Bitmap.
  Bitmap written = Bitmap::FromImage(box);
  canvas.Draw(x, y, written.Canvas());
}

void PictureBox::SetStretch(bool stretch) {
  // Setting the same value again does not repaint.
  if (stretch == stretch_) return;
  stretch_ = stretch;
  update();
}

void PictureBox::Attach() {
  // shownSize_ records the bitmap's size at attach time. BitmapChanged compares against it to tell
  // a resize from a change in one area.
  shownSize_ = QSize(bitmap_->Width(), bitmap_->Height());
  bitmap_->Surface().SetChangeHandler([this](const Rect& area) { BitmapChanged(area); });
}

void PictureBox::BitmapChanged(const Rect& area) {
  const QSize size(bitmap_->Width(), bitmap_->Height());
  if (size != shownSize_) {
    // A new size can uncover or drop any part of the control.
    shownSize_ = size;
    update();
    return;
  }
  // When the image is not stretched, or is stretched 1:1, bitmap pixels map straight onto control
  // pixels. Width and height are taken as Right - Left and Bottom - Top.
  if (!stretch_ || size == this->size()) {
    update(QRect(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top));
    return;
  }
  // Scaled: the control pixels that show any of the changed bitmap pixels.
  auto scaleDown = [](int v, int to, int from) {
    return static_cast<int>(std::int64_t{v} * to / from);
  };
  auto scaleUp = [](int v, int to, int from) {
    return static_cast<int>((std::int64_t{v} * to + from - 1) / from);
  };
  const int left = scaleDown(area.Left, width(), size.width());
  const int top = scaleDown(area.Top, height(), size.height());
  const int right = scaleUp(area.Right, width(), size.width());
  const int bottom = scaleUp(area.Bottom, height(), size.height());
  update(QRect(left, top, right - left, bottom - top).adjusted(-1, -1, 1, 1));
}

const QImage* PictureBox::Shown() const {
  // A bitmap whose image is null counts as nothing shown, so the check falls through to the QImage
  // and then to nullptr.
  if (bitmap_ && !bitmap_->Image().isNull()) return &bitmap_->Image();
  if (!picture_.isNull()) return &picture_;
  return nullptr;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  const QImage* image = Shown();
  // With nothing to show, the exposed area is filled with the window colour, because the
  // opaque-paint attribute means nothing else clears it.
  if (image == nullptr) {
    painter.fillRect(area, palette().window());
    return;
  }
  // imageArea is the whole control when stretching, otherwise the image's own size placed at the
  // top-left. Any exposed part outside it gets the window colour.
  const QRect imageArea = stretch_ ? rect() : QRect(QPoint(0, 0), image->size());
  const QRegion uncovered = QRegion(area).subtracted(imageArea);
  for (const QRect& r : uncovered) painter.fillRect(r, palette().window());
  // An image with alpha is drawn over the window colour, so its transparent pixels show that
  // colour. An opaque image is drawn with Source composition, which replaces pixels without
  // blending.
  if (image->hasAlphaChannel()) {
    painter.fillRect(area & imageArea, palette().window());
  } else {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
  }
  // When stretched, the whole scaled image is drawn and the painter clips it to the exposed area.
  // When not stretched, only the exposed part is copied, at its own coordinates.
  if (stretch_) {
    painter.drawImage(rect(), *image);
  } else {
    const QRect part = area & imageArea;
    painter.drawImage(part.topLeft(), *image, part);
  }
}
