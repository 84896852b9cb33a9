/*
 * Builds a JPEG in memory with libjpeg for tests. The callback returns each pixel's samples. The
 * JpegSpec chooses the input colour space, an optional stored colour space, whether to write the
 * Adobe marker, whether to use progressive mode, and an optional APP1 payload. Rows are compressed
 * one scanline at a time, and the library's output buffer is copied into a vector and then freed.
 */
#include "support/jpeg_writer.h"

#include <cstdlib>

std::vector<std::uint8_t> MakeJpeg(int width, int height, const JpegSpec& spec,
                                   const std::function<std::vector<JSAMPLE>(int, int)>& sample) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.in_color_space = spec.input;
  // 1 component for grayscale, 4 for CMYK and 3 otherwise. The callback must return exactly this
  // many samples per pixel.
  cinfo.input_components = spec.input == JCS_GRAYSCALE ? 1 : spec.input == JCS_CMYK ? 4 : 3;
  // jpeg_set_defaults reads in_color_space, so it has to come after that is set. The calls after
  // it override the defaults.
  jpeg_set_defaults(&cinfo);
  if (spec.stored != JCS_UNKNOWN) jpeg_set_colorspace(&cinfo, spec.stored);
  if (!spec.adobeMarker) cinfo.write_Adobe_marker = FALSE;
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // Markers must be written after jpeg_start_compress and before the first scanline. JPEG_APP0 + 1
  // is APP1.
  if (!spec.app1.empty())
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(spec.app1.data()),
                      static_cast<unsigned>(spec.app1.size()));
  std::vector<JSAMPLE> row;
  for (int y = 0; y < height; ++y) {
    row.clear();
    for (int x = 0; x < width; ++x) {
      const std::vector<JSAMPLE> s = sample(x, y);
      row.insert(row.end(), s.begin(), s.end());
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_mem_dest allocated the buffer with malloc, so it is released with free once its bytes
  // have been copied.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}
