/*
 * Converts command-line UTF-8 to Windows-1252 one code point at a time, throwing InputError that
 * names the field for bad UTF-8 or an unmappable character. It also quotes byte strings for the
 * listing.
 */
#include "pack/pack_text.h"

#include "base/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Decodes one UTF-8 sequence at `pos`, strictly (no overlong forms, no surrogates).
bool DecodeOne(std::string_view s, std::size_t& pos, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int length = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    c = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    // The lead byte gives the sequence length, its payload bits and the smallest value that length
    // may encode. For example, C0 80 decodes to 0, which is below 0x80 and so is rejected as
    // overlong.
    length = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // A sequence cut short by the end of the text fails.
  if (pos + static_cast<std::size_t>(length) > s.size()) return false;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values beyond U+10FFFF and the UTF-16 surrogate range.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  pos += static_cast<std::size_t>(length);
  return true;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8, std::string_view what) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    char32_t c = 0;
    if (!DecodeOne(utf8, pos, c))
      throw InputError(std::string(what) + ": the text is not valid UTF-8");
    // Windows1252Byte yields nothing for a code point that has no byte in the code page.
    const auto byte = Windows1252Byte(c);
    if (!byte) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      // The message shows the character's own UTF-8 bytes plus its code point, padded to at least
      // four hex digits (0x3042 prints as U+3042).
      throw InputError(std::string(what) + ": the character \"" +
                       std::string(utf8.substr(start, pos - start)) + "\" (" + code +
                       ") has no place in Windows-1252, the code page of show texts");
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string QuoteBytes(std::string_view bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else {
      char hex[5];
      // Five bytes hold "\xNN" plus the terminating NUL.
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  out += '"';
  return out;
}
