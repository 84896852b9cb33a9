#pragma once
// Small files whose content is what their names say, for packing: the pack command refuses a
// file the saver could not play where it is given.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>

#include "support/show_fixture.h"

// A picture of one colour in one of Qt's formats ("BMP", "JPG", "PNG", "WEBP").
inline std::string SolidPicture(QColor colour, const char* format, int width = 8, int height = 6) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return buffer.data().toStdString();
}

// A 1 x 1 GIF of the given red level (Qt writes no GIF).
inline std::string TinyGif(unsigned char red) {
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  gif += std::string{static_cast<char>(red), 0, 0, 0, 0, 0};
  gif += std::string(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 16);
  return gif;
}

// Media files: the signature the player's type detection looks for, then `size` pattern bytes.
inline std::string WavBytes(std::size_t size, std::uint32_t seed) {
  return std::string("RIFF\0\0\0\0WAVE", 12) + PatternBytes(size, seed);
}
inline std::string MidiBytes(std::size_t size, std::uint32_t seed) {
  return "MThd" + PatternBytes(size, seed);
}
inline std::string MpegBytes(std::size_t size, std::uint32_t seed) {
  return std::string("\0\0\1\xBA", 4) + PatternBytes(size, seed);
}
inline std::string AviBytes(std::size_t size, std::uint32_t seed) {
  return std::string("RIFF\0\0\0\0AVI ", 12) + PatternBytes(size, seed);
}
