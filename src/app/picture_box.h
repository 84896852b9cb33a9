#pragma once
// The picture control: a widget that shows a bitmap, or a picture that is not one (a decoded
// file kept as it is). Drawing on the bitmap's canvas marks just the changed rectangle, and the
// screen shows it when the window's messages are next processed.

#include <QImage>
#include <QSize>
#include <QWidget>
#include <optional>

#include "gfx/bitmap.h"
#include "gfx/canvas.h"

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);
  ~PictureBox() override;

  // The canvas of the bitmap shown. With no picture, a blank (white) bitmap of the control's
  // size is created first; with a picture that is not a bitmap, throws std::runtime_error.
  ::Canvas& Canvas();

  bool HasPicture() const { return bitmap_.has_value() || !picture_.isNull(); }
  // The bitmap shown, or nullptr when the control holds none.
  Bitmap* GetBitmap() { return bitmap_ ? &*bitmap_ : nullptr; }
  void SetBitmap(Bitmap bitmap);
  // A picture that is not a bitmap: shown, but not drawn on.
  void SetPicture(QImage picture);
  void ClearPicture();

  // Writes `text` on the bitmap with its top-left corner at (x, y), in the control's font,
  // black on an opaque white box as a fresh canvas draws text. Throws as Canvas() does.
  void TextOut(std::int32_t x, std::int32_t y, const QString& text);

  // Shows the picture scaled to the whole control instead of at its own size.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Attach();
  void BitmapChanged(const Rect& area);
  const QImage* Shown() const;

  std::optional<Bitmap> bitmap_;
  QImage picture_;
  bool stretch_ = false;
  QSize shownSize_;
};
