#include "codec/jpeg_decoder.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which by default ends the process. Ours
// keeps the message and jumps back into Decompress, the one function that owns the decompress
// struct and may release it.
struct ErrorManager {
  jpeg_error_mgr base;  // first member: libjpeg hands us a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(errors->jump, 1);
}

[[noreturn]] void ExitWithLibraryMessage(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  JumpBack(cinfo);
}

[[noreturn]] void Fail(j_common_ptr cinfo, const char* reason) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", reason);
  JumpBack(cinfo);
}

// Warnings are counted by libjpeg (num_warnings) and never printed.
void Silent(j_common_ptr) {}

// A progressive file may hold any number of scans, each a pass over the whole picture; real
// files have about ten. Far more is an attempt to keep us busy.
constexpr int kMaxScans = 256;

void LimitScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    Fail(cinfo, "the file holds too many progressive scans");
  }
}

// Bounds the whole-picture buffers of progressive and multi-scan files. Without backing store,
// libjpeg fails cleanly instead of allocating more than this.
constexpr long kMaxLibraryMemory = 512L << 20;

// Four bytes C, M, Y, K per pixel, rewritten in place as B, G, R, 255. Files with an Adobe
// marker (those written by the usual image editors) store the ink inverted: 255 means none.
void ConvertCmykRow(JSAMPLE* row, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x) {
    JSAMPLE* p = row + std::size_t{x} * 4;
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Now 255 means no ink: each channel is what its ink and the black leave of full light.
    p[0] = static_cast<JSAMPLE>((y * k + 127) / 255);
    p[1] = static_cast<JSAMPLE>((m * k + 127) / 255);
    p[2] = static_cast<JSAMPLE>((c * k + 127) / 255);
    p[3] = 255;
  }
}

// The decoding itself. A libjpeg error jumps out of this function, so it holds no object with a
// destructor; it writes the pixels into the caller's image.
void DecodeSteps(j_decompress_ptr cinfo, std::FILE* file, QImage& image) {
  jpeg_stdio_src(cinfo, file);
  jpeg_read_header(cinfo, TRUE);
  if (const char* problem = PictureSizeProblem(cinfo->image_width, cinfo->image_height)) {
    Fail(reinterpret_cast<j_common_ptr>(cinfo), problem);
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // BGRA bytes are the memory layout of ARGB32 on this machine; grey and YCbCr files convert
  // to it directly, CMYK ones come as CMYK and are converted below.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4 || cinfo->output_width != cinfo->image_width ||
      cinfo->output_height != cinfo->image_height) {
    Fail(reinterpret_cast<j_common_ptr>(cinfo), "unexpected output layout");
  }
  image = QImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height),
                 QImage::Format_ARGB32);
  if (image.isNull()) Fail(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
  const bool inverted = cinfo->saw_Adobe_marker != 0;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(cinfo->output_scanline));
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      Fail(reinterpret_cast<j_common_ptr>(cinfo), "the decoder returned no pixels");
    }
    if (cmyk) ConvertCmykRow(row, cinfo->output_width, inverted);
  }
  // The rest of the file (up to the end marker) is of no interest: no jpeg_finish_decompress.
}

// Owns the decompress struct for the whole decode. Returns false with the reason in
// errors.message. Nothing here has a destructor, and nothing in this frame changes after the
// setjmp except through the struct's address.
bool Decompress(std::FILE* file, QImage& image, ErrorManager& errors, int& warnings) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);  // destroying a struct never created is then harmless
  jpeg_progress_mgr progress;
  std::memset(&progress, 0, sizeof progress);
  progress.progress_monitor = LimitScans;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitWithLibraryMessage;
  errors.base.output_message = Silent;
  errors.message[0] = '\0';

  if (setjmp(errors.jump) != 0) {
    warnings = static_cast<int>(errors.base.num_warnings);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  DecodeSteps(&cinfo, file, image);
  warnings = static_cast<int>(errors.base.num_warnings);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Picture DecodeJpeg(const std::string& path) {
  // Every object with a destructor is made here, before libjpeg can jump.
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
  if (!file) throw PictureError(PictureErrorText(path, "JPEG", std::strerror(errno)));
  Picture picture;
  ErrorManager errors;
  if (!Decompress(file.get(), picture.Image, errors, picture.Warnings)) {
    throw PictureError(PictureErrorText(path, "JPEG", errors.message));
  }
  return picture;
}
