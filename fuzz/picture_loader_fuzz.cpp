// libFuzzer entry point over the picture loader: each input is written to a file and loaded
// under one extension. PICTURE_FUZZ_EXTENSION (jpg, gif, bmp, ico) fixes the extension for a
// run; without it, the input's first byte picks one. Built by hand, outside the normal build:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     $(pkg-config --cflags Qt6Gui) fuzz/picture_loader_fuzz.cpp src/codec/*.cpp \
//     $(pkg-config --libs Qt6Gui) -ljpeg -lgif -o picture_loader_fuzz
//   PICTURE_FUZZ_EXTENSION=gif ./picture_loader_fuzz -max_total_time=300 CORPUS_FOLDER
#include <unistd.h>

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codec/picture_loader.h"

namespace {

const char* const kExtensions[] = {"jpg", "gif", "bmp", "ico"};

std::string FilePath(const char* extension) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr ? folder : "/tmp") + "/picture-fuzz-" +
         std::to_string(getpid()) + "." + extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* fixed = std::getenv("PICTURE_FUZZ_EXTENSION");
  const char* extension = fixed;
  if (extension == nullptr) {
    if (size == 0) return 0;
    extension = kExtensions[data[0] % 4];
    ++data;
    --size;
  }
  const std::string path = FilePath(extension);
  // A new file each time: emptying and rewriting one makes the file system flush it to disk.
  unlink(path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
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
