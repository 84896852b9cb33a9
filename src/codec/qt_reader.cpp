#include "codec/qt_reader.h"

#include <QFile>
#include <QImageReader>

namespace {

bool HasTransparency(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 255) return true;
    }
  }
  return false;
}

}  // namespace

Picture DecodeWithQt(const std::string& path, const char* format, std::string_view name) {
  // Qt's own bound, in MiB, on what a reader may allocate, so that a hostile header cannot
  // make it allocate gigabytes; process-wide, and the same bound as ours.
  QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes >> 20));
  auto fail = [&](std::string_view reason) {
    throw PictureError(PictureErrorText(path, name, reason));
  };
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) fail(file.errorString().toStdString());
  QImageReader reader(&file, format);
  reader.setAutoDetectImageFormat(false);
  auto readerError = [&] { return reader.errorString().toStdString(); };
  if (!reader.canRead()) fail(readerError());

  const int count = reader.imageCount();
  if (count > 1) {
    int best = 0;
    std::int64_t bestArea = -1;
    for (int i = 0; i < count; ++i) {
      if (!reader.jumpToImage(i)) break;
      const QSize size = reader.size();
      const std::int64_t area = std::int64_t{size.width()} * size.height();
      if (size.isValid() && area > bestArea) {
        best = i;
        bestArea = area;
      }
    }
    if (!reader.jumpToImage(best)) fail(readerError());
  }
  // The size the header claims, when the reader can tell it without decoding.
  const QSize claimed = reader.size();
  if (claimed.isValid()) {
    if (const char* problem = PictureSizeProblem(claimed.width(), claimed.height())) fail(problem);
  }

  QImage image;
  if (!reader.read(&image)) fail(readerError());
  if (const char* problem = PictureSizeProblem(image.width(), image.height())) fail(problem);
  if (image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) fail("out of memory");
  }
  Picture picture;
  picture.HasTransparency = HasTransparency(image);
  picture.Image = std::move(image);
  return picture;
}
