#include "codec/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

// The records are walked one by one up to the first image instead of slurping the whole file:
// that decodes only the image we show, and lets us check its size before any of its pixel
// memory exists (slurping allocates every image of an animation at whatever size its header
// claims, before we could look at it).
class GifReader {
 public:
  explicit GifReader(const std::string& path) : path_(path) {}

  Picture Decode() {
    int error = D_GIF_SUCCEEDED;
    gif_.reset(DGifOpenFileName(path_.c_str(), &error));
    if (!gif_) Fail(error == D_GIF_ERR_OPEN_FAILED ? std::strerror(errno) : ErrorText(error));
    const GifWord screenWidth = gif_->SWidth;
    const GifWord screenHeight = gif_->SHeight;
    if (const char* problem = PictureSizeProblem(screenWidth, screenHeight)) Fail(problem);

    const int transparentIndex = SkipToFirstImage();
    const GifImageDesc& frame = gif_->Image;
    if (const char* problem = PictureSizeProblem(frame.Width, frame.Height)) Fail(problem);
    if (frame.Left >= screenWidth || frame.Top >= screenHeight) {
      Fail("the image lies outside the logical screen");
    }
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif_->SColorMap;
    if (map == nullptr || map->Colors == nullptr) Fail("the file has no colour table");

    // Every byte value has an entry, so no index can read beyond the table: indexes beyond the
    // file's colours, and the transparent one, are transparent black.
    std::array<QRgb, 256> palette{};
    const int colors = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < colors; ++i) {
      const GifColorType& c = map->Colors[i];
      palette[std::size_t(i)] = qRgba(c.Red, c.Green, c.Blue, 255);
    }
    if (transparentIndex >= 0 && transparentIndex < 256) palette[std::size_t(transparentIndex)] = 0;

    Picture picture;
    picture.Image = QImage(screenWidth, screenHeight, QImage::Format_ARGB32);
    if (picture.Image.isNull()) Fail("out of memory");
    picture.Image.fill(Qt::transparent);

    // The part of the image on the screen; rows and columns beyond it are decoded and dropped.
    const int visibleWidth = std::min(frame.Width, screenWidth - frame.Left);
    const bool coversScreen = frame.Left == 0 && frame.Top == 0 && frame.Width >= screenWidth &&
                              frame.Height >= screenHeight;
    QRgb opaque = 0xFF000000u;  // the alpha of every pixel written, AND-ed
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    auto decodeRow = [&](int row) {
      if (DGifGetLine(gif_.get(), line.data(), frame.Width) == GIF_ERROR) Fail(LibraryError());
      const int y = frame.Top + row;
      if (y >= screenHeight) return;
      auto* out = reinterpret_cast<QRgb*>(picture.Image.scanLine(y)) + frame.Left;
      for (int x = 0; x < visibleWidth; ++x) {
        const QRgb pixel = palette[line[std::size_t(x)]];
        opaque &= pixel;
        out[x] = pixel;
      }
    };
    if (frame.Interlace) {
      // Rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every
      // 2nd from 1.
      static constexpr int kStart[] = {0, 4, 2, 1};
      static constexpr int kStep[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) decodeRow(row);
      }
    } else {
      for (int row = 0; row < frame.Height; ++row) decodeRow(row);
    }
    picture.HasTransparency = !coversScreen || qAlpha(opaque) != 255;
    return picture;
  }

 private:
  [[noreturn]] void Fail(std::string_view reason) const {
    throw PictureError(PictureErrorText(path_, "GIF", reason));
  }

  static const char* ErrorText(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "damaged file";
  }
  const char* LibraryError() const { return ErrorText(gif_->Error); }

  // Reads the records before the first image and its descriptor; returns the transparent
  // colour index that the last graphic control block before the image names (−1 for none).
  int SkipToFirstImage() {
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_.get(), &type) == GIF_ERROR) Fail(LibraryError());
      if (type == IMAGE_DESC_RECORD_TYPE) break;
      if (type == TERMINATE_RECORD_TYPE) Fail("the file holds no image");
      if (type != EXTENSION_RECORD_TYPE) Fail("damaged file");
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) Fail(LibraryError());
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        // block[0] is the length of the data that follows; a malformed block is ignored.
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
          transparentIndex = control.TransparentColor;
        }
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) Fail(LibraryError());
      }
    }
    if (DGifGetImageDesc(gif_.get()) == GIF_ERROR) Fail(LibraryError());
    return transparentIndex;
  }

  const std::string& path_;
  std::unique_ptr<GifFileType, GifCloser> gif_;
};

}  // namespace

Picture DecodeGif(const std::string& path) {
  return GifReader(path).Decode();
}
