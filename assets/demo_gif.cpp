// GIF through giflib itself: the picture reduced to a fixed 256-colour palette with
// Floyd-Steinberg error diffusion, one palette entry kept for the transparent colour.
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "demo_assets.h"

namespace {

// A colour cube of 6 reds x 7 greens x 6 blues (the eye is most sensitive to green), then
// three unused entries, then the transparent colour, a magenta no picture pixel maps to.
constexpr int RedLevels = 6, GreenLevels = 7, BlueLevels = 6;
// Index 255 lies past the cube's last entry, 251, so the cube index that Quantize computes from
// levels can never produce it.
constexpr int TransparentIndex = 255;

// Rounds a channel value 0..255 to the nearest of `levels` steps; for example, red 200 with 6
// levels gives (200*5+127)/255 = 4.
int Level(int value, int levels) {
  return (value * (levels - 1) + 127) / 255;
}
// Maps a level back to its channel value with rounding, the inverse of Level; for example, red
// level 4 of 6 gives (1020+2)/5 = 204.
int LevelValue(int level, int levels) {
  return (level * 255 + (levels - 1) / 2) / (levels - 1);
}

// Entries are laid out red-major, then green, then blue, which matches Quantize's index formula
// (r*7+g)*6+b; entries 252..254 stay zero-initialised.
std::array<GifColorType, 256> Palette() {
  std::array<GifColorType, 256> palette{};
  int index = 0;
  for (int r = 0; r < RedLevels; ++r)
    for (int g = 0; g < GreenLevels; ++g)
      for (int b = 0; b < BlueLevels; ++b, ++index)
        palette[static_cast<std::size_t>(index)] = {
            static_cast<GifByteType>(LevelValue(r, RedLevels)),
            static_cast<GifByteType>(LevelValue(g, GreenLevels)),
            static_cast<GifByteType>(LevelValue(b, BlueLevels))};
  palette[TransparentIndex] = {255, 0, 255};
  return palette;
}

// Returns one palette index per pixel, row by row; both images must be the same size, with `rgb` 3
// bytes per pixel and `transparent` 1 byte per pixel, as WriteGif converts them. The error rows
// are offset by one slot, so the neighbours x-1 and x+1 at either edge fall into padding instead
// of out of range.
std::vector<GifByteType> Quantize(const QImage& rgb, const QImage& transparent,
                                  const std::array<GifColorType, 256>& palette) {
  const int w = rgb.width(), h = rgb.height();
  std::vector<GifByteType> indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Error carried to this row and the next, per channel, in 1/16 units.
  std::vector<std::array<int, 3>> current(static_cast<std::size_t>(w) + 2), next(current.size());
  for (int y = 0; y < h; ++y) {
    std::fill(next.begin(), next.end(), std::array<int, 3>{});
    const uchar* in = rgb.constScanLine(y);
    const uchar* clear = transparent.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      GifByteType& out = indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(x)];
      // Transparent pixels neither take nor pass on error, so any error carried to them is
      // dropped.
      if (clear[x] >= 128) {
        out = TransparentIndex;
        continue;
      }
      std::array<int, 3> want;
      for (int c = 0; c < 3; ++c)
        want[static_cast<std::size_t>(c)] =
            std::clamp(in[3 * x + c] + current[static_cast<std::size_t>(x) + 1][c] / 16, 0, 255);
      const int index =
          (Level(want[0], RedLevels) * GreenLevels + Level(want[1], GreenLevels)) * BlueLevels +
          Level(want[2], BlueLevels);
      out = static_cast<GifByteType>(index);
      const GifColorType& got = palette[static_cast<std::size_t>(index)];
      // The residual is spread 7/16 to the right, 3/16 below-left, 5/16 below and 1/16
      // below-right, and the weights sum to 16. For example, red 200 maps to 204, giving an error
      // of -4, and the right neighbour then gets -28, which becomes -1 after the division.
      const int error[3] = {want[0] - got.Red, want[1] - got.Green, want[2] - got.Blue};
      for (std::size_t c = 0; c < 3; ++c) {
        const auto i = static_cast<std::size_t>(x) + 1;
        current[i + 1][c] += error[c] * 7;
        next[i - 1][c] += error[c] * 3;
        next[i][c] += error[c] * 5;
        next[i + 1][c] += error[c];
      }
    }
    // The next row's gathered error becomes current, and the old buffer is cleared at the top of
    // the following row.
    std::swap(current, next);
  }
  return indices;
}

}  // namespace

bool WriteGif(const QImage& picture, const QImage& transparentArea, const std::string& path,
              std::string& error) {
  // Grayscale values of 128 and above in the converted area count as transparent.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const QImage clear = transparentArea.convertToFormat(QImage::Format_Grayscale8);
  std::array<GifColorType, 256> palette = Palette();
  std::vector<GifByteType> indices = Quantize(rgb, clear, palette);

  // Opened here rather than by giflib, which would make the file private to its owner.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create the file";
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);  // closes fd when the file is closed
  // giflib did not take the descriptor, so it is closed here.
  if (gif == nullptr) {
    ::close(fd);
    error = GifErrorString(code);
    return false;
  }
  // Sets the GIF89a version, which the graphics control extension carrying transparency needs.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, palette.data());
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.UserInputFlag = false;
  control.DelayTime = 0;
  control.TransparentColor = TransparentIndex;
  GifByteType extension[4];
  // Packs the control block into the extension bytes and uses the length that the packing returns.
  const auto extensionSize = static_cast<int>(EGifGCBToExtension(&control, extension));

  // The chain stops at the first failed step, and a null map fails it before anything is written.
  bool ok = map != nullptr &&
            EGifPutScreenDesc(gif, rgb.width(), rgb.height(), 8, 0, map) == GIF_OK &&
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extensionSize, extension) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
  // Writes the image one row at a time and stops at the first failure.
  for (int y = 0; ok && y < rgb.height(); ++y)
    ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * rgb.width(),
                     rgb.width()) == GIF_OK;
  // The error is read before EGifCloseFile releases `gif`.
  if (!ok) error = GifErrorString(gif->Error);
  GifFreeMapObject(map);
  // A close error is reported only when every earlier step succeeded, so the first error is the
  // one kept.
  if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
    error = GifErrorString(code);
    ok = false;
  }
  return ok;
}
