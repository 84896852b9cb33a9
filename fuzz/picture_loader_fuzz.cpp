// libFuzzer entry point over the picture loader: each input is written to a file and loaded
// under one extension. The build makes one target per format, its extension fixed by
// PICTURE_FUZZ_FORMAT; without it, PICTURE_FUZZ_EXTENSION (jpg, gif, bmp, ico, png, webp) fixes
// the extension for a run, and without that the input's first byte picks one. scripts/fuzz
// builds and runs them.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/picture_loader.h"
#include "fuzz_support.h"

namespace {

const char* const kExtensions[] = {"jpg", "gif", "bmp", "ico", "png", "webp"};
constexpr std::size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

const char* FixedExtension() {
#ifdef PICTURE_FUZZ_FORMAT
  return PICTURE_FUZZ_FORMAT;
#else
  return std::getenv("PICTURE_FUZZ_EXTENSION");
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* fixed = FixedExtension();
  const char* extension = fixed;
  if (extension == nullptr) {
    if (size == 0) return 0;
    extension = kExtensions[data[0] % kExtensionCount];
    ++data;
    --size;
  }
  const std::string path = FuzzFolder() + "picture." + extension;
  WriteFuzzFile(path, data, size);
  try {
    const Picture picture = LoadPicture(path);
    // What a loaded picture promises, checked on every success.
    if (picture.Image.format() != QImage::Format_ARGB32 || picture.Width() <= 0 ||
        picture.Height() <= 0 || picture.Width() > kMaxPictureDimension ||
        picture.Height() > kMaxPictureDimension) {
      std::abort();
    }
    bool transparent = false;
    for (int y = 0; y < picture.Height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(picture.Image.constScanLine(y));
      for (int x = 0; x < picture.Width(); ++x) transparent |= qAlpha(row[x]) != 255;
    }
    if (transparent != picture.HasTransparency) std::abort();
  } catch (const PictureError&) {
  }
  return 0;
}
