/*
 * Makes the display settings' preview BMP by painting the first readable picture, stretched to the
 * preview size, over a fill of the show's background colour. It also checks whether a file starts
 * with the BMP magic.
 */
#include "pack/pack_preview.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "os/file.h"

namespace {

// Pictures larger than this are not worth decoding for a thumbnail (and a hostile header
// cannot make the reader allocate more).
constexpr int ReadLimitMiB = 512;

QImage ReadPicture(const std::string& path, bool upright) {
  QImageReader reader(QFile::decodeName(path.c_str()));
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(upright);
  // The limit is in MiB and caps the memory the reader may allocate for one image.
  reader.setAllocationLimit(ReadLimitMiB);
  return reader.read();
}

}  // namespace

Preview MakePreview(const std::vector<std::string>& pictures, std::int32_t backColor,
                    bool upright) {
  const auto c = static_cast<std::uint32_t>(backColor);
  QImage preview(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
  // backColor is 0x00BBGGRR with red in the low byte; for example 0x00FF8000 gives red 0x00, green
  // 0x80 and blue 0xFF.
  preview.fill(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF)));
  Preview result;
  for (const std::string& path : pictures) {
    const QImage picture = ReadPicture(path, upright);
    // An unreadable picture is skipped; Source stays empty if none can be read.
    if (picture.isNull()) continue;
    QPainter painter(&preview);
    painter.drawImage(0, 0,
                      picture.scaled(PreviewWidth, PreviewHeight, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation));
    result.Source = path;
    break;
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Qt writes a 32-bit image as a 24-bit bottom-up BMP.
  if (!preview.save(&buffer, "BMP")) throw FileError("cannot encode the preview bitmap");
  result.Bmp = buffer.data().toStdString();
  return result;
}

bool LooksLikeBmp(const std::string& path) {
  File file = File::OpenRead(path);
  char magic[2] = {};
  // A file under two bytes is reported as not a BMP instead of failing the read.
  if (file.Size() < 2) return false;
  file.ReadExactAt(0, magic, sizeof magic);
  return magic[0] == 'B' && magic[1] == 'M';
}
