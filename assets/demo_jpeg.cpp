// JPEG through libjpeg itself, as the saver reads it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "demo_assets.h"

namespace {

// `pub` must stay the first member so that the error pointer libjpeg passes back can be cast to
// the whole struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler would end the program.
void OnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  // Returns control to the setjmp in Compress with a nonzero value.
  std::longjmp(manager->jump, 1);
}

// Only plain C state lives in this frame, so the long jump skips no destructor.
bool Compress(const QImage& rgb, std::FILE* out, int quality, char* message) {
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = OnError;
  errors.message[0] = '\0';
  // setjmp returns zero when first called and nonzero after OnError jumps back; the jpeg object is
  // then destroyed and the message copied out.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // This call must come after jpeg_set_defaults, which resets the quality tables; TRUE limits the
  // tables to baseline values.
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // RGB888 rows hold 3 bytes per pixel, matching input_components, and libjpeg's row type is
    // non-const, hence the cast.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool WriteJpeg(const QImage& picture, const std::string& path, int quality, std::string& error) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    error = "cannot create the file";
    return false;
  }
  char message[JMSG_LENGTH_MAX] = {};
  const bool compressed = Compress(rgb, out, quality, message);
  // The file is closed in both cases, and a compression error takes precedence over a close error.
  const bool closed = std::fclose(out) == 0;
  if (!compressed)
    error = message;
  else if (!closed)
    error = "cannot finish the file";
  return compressed && closed;
}
