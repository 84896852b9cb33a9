#pragma once
// The generator of the demo show's sources: pictures drawn with QPainter and written through
// each format's own encoder, a tiling background and two short melodies (WAV and MIDI).

#include <QImage>
#include <cstddef>
#include <string>

// The pictures, each with its number and format name drawn large.
QImage DrawJpegPicture();  // 1600 x 1000
QImage DrawGifPicture();   // 800 x 600
// The area of the GIF picture that is stored in its transparent colour (white = transparent).
QImage DrawGifTransparentArea();
QImage DrawBmpPicture();      // 1024 x 768
QImage DrawIcoPicture();      // 256 x 256, transparent corners
QImage DrawBackgroundTile();  // 64 x 64, tiles without seams

// Encoders. Each returns false with `error` set when the file cannot be written.
bool WriteJpeg(const QImage& picture, const std::string& path, int quality, std::string& error);
// A GIF89a with a 256-colour palette; pixels where `transparentArea` is white take the
// transparent colour.
bool WriteGif(const QImage& picture, const QImage& transparentArea, const std::string& path,
              std::string& error);
// A few seconds of a little tune: 16-bit PCM, mono.
bool WriteMelody(const std::string& path, std::string& error);
// Writes a whole file.
bool WriteBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                std::string& error);
// A short tune for vibraphone and bass as a Standard MIDI File.
bool WriteMidiMelody(const std::string& path, std::string& error);
