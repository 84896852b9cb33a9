/*
 * Converts between Windows-1252 bytes and Qt text, one character per byte; only the bytes
 * 0x80..0x9F go through the table, and every other byte is the code point of the same value.
 */
#include "base/text_encoding.h"

#include <array>

#include <QList>

namespace {
// 0x80..0x9F; 0 marks the five bytes that have no character.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

char16_t Windows1252Char(unsigned char byte) {
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char16_t c = HighControls[byte - 0x80];
  // The five bytes without a character decode to the code point of their own value, so decoding
  // never fails.
  return c != 0 ? c : byte;
}

std::optional<unsigned char> Windows1252Byte(char32_t c) {
  // Code points 0x80..0x9F themselves have no byte here, so text decoded from one of the five
  // bytes without a character does not encode back.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < HighControls.size(); ++i)
    if (HighControls[i] != 0 && HighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char b : bytes) text.append(QChar(Windows1252Char(static_cast<unsigned char>(b))));
  return text;
}

std::optional<std::string> ToWindows1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // Characters outside the Basic Multilingual Plane arrive as one code point each, which no byte
  // matches.
  for (const uint c : text.toUcs4()) {
    const auto byte = Windows1252Byte(c);
    // One character with no byte fails the whole text and returns no partial bytes.
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
  }
  return bytes;
}
