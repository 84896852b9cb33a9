#include "platform/picture_loader.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cctype>

#include "platform/gif_decoder.h"
#include "platform/jpeg_decoder.h"

namespace {

// The extension of the file name (not of a folder on its path), lower case; empty when the
// name has no dot.
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < nameStart) return {};
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool HasTransparency(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 255) return true;
    }
  }
  return false;
}

// BMP and ICO files through Qt's readers, bound to the one format the extension names (a file
// of another format under that name is refused, not sniffed). Of an icon file's several
// images, the largest is taken (the first of equal ones): it loses the least when scaled.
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

}  // namespace

const char* PictureSizeProblem(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return "the picture is empty";
  if (width > kMaxPictureDimension || height > kMaxPictureDimension) {
    return "the picture is wider or taller than 16384 pixels";
  }
  if (width * height * 4 > kMaxPictureBytes) return "the picture would take more than 256 MiB";
  return nullptr;
}

std::string PictureErrorText(const std::string& path, std::string_view format,
                             std::string_view reason) {
  std::string text = "Cannot load the picture \"" + path + "\"";
  if (!format.empty()) text.append(" (").append(format).append(")");
  return text.append(": ").append(reason);
}

Picture LoadPicture(const std::string& path) {
  const std::string extension = Extension(path);
  if (extension == "jpg" || extension == "jpeg") return DecodeJpeg(path);
  if (extension == "gif") return DecodeGif(path);
  if (extension == "bmp") return DecodeWithQt(path, "bmp", "BMP");
  if (extension == "ico") return DecodeWithQt(path, "ico", "ICO");
  if (extension.empty())
    throw PictureError(PictureErrorText(path, {}, "the file has no extension"));
  throw PictureError(
      PictureErrorText(path, {}, "pictures of the type \"" + extension + "\" are not supported"));
}
