/*
 * Finds a JPEG's EXIF orientation tag and turns the picture upright. FindOrientation walks the
 * marker segments up to the scan data and reads the first IFD of the Exif APP1 block, returning
 * the tag's value and its file offset. OrientJpeg first tries libjpeg-turbo's lossless block
 * transform and then sets the copied tag to 1 in place. If the transform is refused, TurnPixels
 * decodes to RGB, turns and mirrors with Qt, and encodes again. kTransformOp and kPixelOp are both
 * indexed by the orientation value (slot 0 is padding) and must describe the same operation entry
 * by entry.
 */
#include "pack/pack_orient.h"

#include <turbojpeg.h>

#include <QImage>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>

#include "pack/pack_text.h"

namespace {

constexpr int OrientationTag = 0x0112;
constexpr int ShortType = 3;

// Where an EXIF orientation value sits in the file, and how it is written.
struct OrientationField {
  // Counted from the start of the whole JPEG, not the TIFF header, so the bytes can be patched
  // directly at this index.
  std::size_t Offset = 0;  // of the 16-bit value
  bool BigEndian = false;
  int Value = 1;
};

// Big-endian 16 bits at `at`; the caller must ensure that at + 1 is inside `s`.
unsigned Be16(std::string_view s, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(s[at]) << 8 |
                               static_cast<unsigned char>(s[at + 1]));
}

// The orientation field of the first EXIF block before the picture data, if any. Every offset
// is checked against the block: the file is untrusted.
std::optional<OrientationField> FindOrientation(std::string_view jpeg) {
  // 0xFFD8 is the start-of-image marker that every JPEG opens with.
  if (jpeg.size() < 4 || Be16(jpeg, 0) != 0xFFD8) return std::nullopt;
  std::size_t pos = 2;
  // Needs four bytes: the 0xFF, the marker byte and a two-byte length.
  while (pos + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[pos]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(jpeg[pos + 1]);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;   // the picture data begins
    // TEM and RST0 to RST7 stand alone, with no length field after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    const std::size_t length = Be16(jpeg, pos + 2);
    // The length counts its own two bytes, so 2 means an empty segment; a segment running past the
    // end means the file is cut short.
    if (length < 2 || pos + 2 + length > jpeg.size()) return std::nullopt;
    const std::string_view data = jpeg.substr(pos + 4, length - 2);
    if (marker == 0xE1 && data.starts_with(std::string_view("Exif\0\0", 6))) {
      // Marker (2) + length (2) + "Exif\0\0" (6): the TIFF header's offset in the file, so that
      // file offset = tiffStart + an offset inside `tiff`.
      const std::size_t tiffStart = pos + 4 + 6;
      const std::string_view tiff = data.substr(6);
      // Byte order (2), the number 42 (2) and the first IFD offset (4).
      if (tiff.size() < 8) return std::nullopt;
      OrientationField field;
      if (tiff.starts_with("MM"))
        field.BigEndian = true;
      else if (!tiff.starts_with("II"))
        return std::nullopt;
      auto u16 = [&](std::size_t at) -> unsigned {
        const auto a = static_cast<unsigned char>(tiff[at]),
                   b = static_cast<unsigned char>(tiff[at + 1]);
        return field.BigEndian ? (a << 8 | b) : (b << 8 | a);
      };
      auto u32 = [&](std::size_t at) -> std::uint32_t {
        return field.BigEndian ? (std::uint32_t{u16(at)} << 16 | u16(at + 2))
                               : (std::uint32_t{u16(at + 2)} << 16 | u16(at));
      };
      // Every TIFF header has 42 after its byte-order mark.
      if (u16(2) != 42) return std::nullopt;
      const std::uint32_t ifd = u32(4);
      // Checks that ifd + 2 fits in the block; testing ifd > size first keeps size - ifd from
      // wrapping.
      if (ifd > tiff.size() || tiff.size() - ifd < 2) return std::nullopt;
      const unsigned count = u16(ifd);
      for (unsigned k = 0; k < count; ++k) {
        // Each IFD entry is 12 bytes (tag 2, type 2, count 4, value 4) after a two-byte entry
        // count, so entry k starts at ifd + 2 + 12k.
        const std::size_t entry = ifd + 2 + std::size_t{k} * 12;
        if (entry + 12 > tiff.size()) return std::nullopt;
        if (u16(entry) != OrientationTag) continue;
        // An orientation tag that is not exactly one SHORT ends the search instead of being
        // skipped.
        if (u16(entry + 2) != ShortType || u32(entry + 4) != 1) return std::nullopt;
        // A single SHORT sits in the first two bytes of the four-byte value field, at entry + 8.
        field.Offset = tiffStart + entry + 8;
        field.Value = static_cast<int>(u16(entry + 8));
        return field;
      }
      return std::nullopt;
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

// libjpeg-turbo's operation for each orientation 1 to 8.
constexpr int kTransformOp[9] = {TJXOP_NONE,   TJXOP_NONE,       TJXOP_HFLIP,
                                 TJXOP_ROT180, TJXOP_VFLIP,      TJXOP_TRANSPOSE,
                                 TJXOP_ROT90,  TJXOP_TRANSVERSE, TJXOP_ROT270};

// The same operation on decoded pixels: a clockwise turn by `turn` degrees, then a mirror
// from left to right when `mirror` is set.
struct PixelOp {
  int Turn;
  bool Mirror;
};
// Example: orientation 6 is a 90° clockwise turn with no mirror, and orientation 5 is a 90° turn
// then a mirror, matching TJXOP_ROT90 and TJXOP_TRANSPOSE above.
constexpr PixelOp kPixelOp[9] = {{0, false}, {0, false},  {0, true},   {180, false}, {180, true},
                                 {90, true}, {90, false}, {270, true}, {270, false}};

struct TjHandle {
  explicit TjHandle(tjhandle h) : Handle(h) {}
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
  ~TjHandle() {
    if (Handle) tjDestroy(Handle);
  }
  tjhandle Handle;
};

struct TjBuffer {
  TjBuffer() = default;
  TjBuffer(const TjBuffer&) = delete;
  TjBuffer& operator=(const TjBuffer&) = delete;
  ~TjBuffer() { tjFree(Data); }
  unsigned char* Data = nullptr;
  unsigned long Size = 0;
};

const auto* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The lossless transform, or nothing when the picture's size does not allow one.
std::optional<std::string> TransformBlocks(std::string_view jpeg, int orientation) {
  // TjHandle destroys the handle on every return path below.
  const TjHandle tj(tjInitTransform());
  if (!tj.Handle) return std::nullopt;
  tjtransform transform{};
  transform.op = kTransformOp[orientation];
  transform.options = TJXOPT_PERFECT;  // refuse rather than drop or smear edge blocks
  TjBuffer out;
  if (tjTransform(tj.Handle, Bytes(jpeg), jpeg.size(), 1, &out.Data, &out.Size, &transform, 0) != 0)
    return std::nullopt;
  // Copied out before `out` frees libjpeg-turbo's buffer at scope end.
  std::string bytes(reinterpret_cast<const char*>(out.Data), out.Size);
  // The markers were copied: the tag must no longer ask for a turn.
  if (const auto field = FindOrientation(bytes)) {
    // Writes the value 1 in the field's byte order: 00 01 for big-endian, 01 00 for little-endian.
    bytes[field->Offset] = static_cast<char>(field->BigEndian ? 0 : 1);
    bytes[field->Offset + 1] = static_cast<char>(field->BigEndian ? 1 : 0);
  }
  return bytes;
}

std::string TurnPixels(std::string_view jpeg, int orientation, const std::string& path) {
  const TjHandle tj(tjInitDecompress());
  // Always throws. Its string return type only lets each failure be written as `return fail(...)`.
  // The message carries libjpeg-turbo's own error text when a handle exists.
  auto fail = [&](const char* what) -> std::string {
    throw InputError(path + ": cannot turn the picture upright (" + what +
                     (tj.Handle ? std::string(": ") + tjGetErrorStr2(tj.Handle) : "") + ")");
  };
  if (!tj.Handle) return fail("no decoder");
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.Handle, Bytes(jpeg), jpeg.size(), &width, &height, &subsampling,
                          &colourspace) != 0)
    return fail("header");
  // Three bytes per pixel to match TJPF_RGB. The row pitch is taken from bytesPerLine because Qt
  // may pad rows.
  QImage pixels(width, height, QImage::Format_RGB888);
  if (pixels.isNull()) return fail("out of memory");
  if (tjDecompress2(tj.Handle, Bytes(jpeg), jpeg.size(), pixels.bits(), width,
                    static_cast<int>(pixels.bytesPerLine()), height, TJPF_RGB, 0) != 0)
    return fail("decoding");
  const PixelOp op = kPixelOp[orientation];
  // The turn is applied first and the mirror second, in the order kPixelOp's entries assume; a
  // right angle swaps width and height.
  QImage upright = pixels.transformed(QTransform().rotate(op.Turn)).mirrored(op.Mirror, false);

  const TjHandle encoder(tjInitCompress());
  TjBuffer out;
  // Keeps the source's chroma subsampling from the header and encodes at quality 95; only the
  // pixels are passed, so the source's markers are not carried over.
  if (!encoder.Handle || tjCompress2(encoder.Handle, upright.constBits(), upright.width(),
                                     static_cast<int>(upright.bytesPerLine()), upright.height(),
                                     TJPF_RGB, &out.Data, &out.Size, subsampling, 95, 0) != 0)
    return fail("encoding");
  return std::string(reinterpret_cast<const char*>(out.Data), out.Size);
}

}  // namespace

int JpegOrientation(std::string_view jpeg) {
  const auto field = FindOrientation(jpeg);
  // A tag value outside 1 to 8 is treated as 1 (as stored), as is a missing tag.
  return field && field->Value >= 1 && field->Value <= 8 ? field->Value : 1;
}

OrientedJpeg OrientJpeg(std::string_view jpeg, int orientation, const std::string& path) {
  // Orientation 1, and any value outside 2 to 8, returns the bytes unchanged, counted as lossless.
  if (orientation < 2 || orientation > 8) return {std::string(jpeg), true};
  if (auto blocks = TransformBlocks(jpeg, orientation)) return {std::move(*blocks), true};
  // Reached when the lossless transform fails (for example, edge blocks that TJXOPT_PERFECT
  // refuses); this may throw InputError.
  return {TurnPixels(jpeg, orientation, path), false};
}
