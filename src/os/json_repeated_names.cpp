#include "os/json_repeated_names.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The four hex digits of a \u escape at `at`; -1 when they are not there.
std::int32_t HexUnit(std::string_view json, std::size_t at) {
  if (json.size() < 4 || at > json.size() - 4) return -1;
  std::int32_t unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = json[i];
    const char lower = static_cast<char>(c | 0x20);
    std::int32_t digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// Reads the string whose opening quote is at `at` into the UTF-8 text it stands for and
// returns the position behind its closing quote.
std::size_t ReadString(std::string_view json, std::size_t at, std::string& text) {
  text.clear();
  std::size_t i = at + 1;
  while (i < json.size() && json[i] != '"') {
    if (json[i] != '\\') {
      text += json[i++];
      continue;
    }
    if (++i == json.size()) break;
    const char escaped = json[i++];
    if (escaped != 'u') {
      // \b \f \n \r \t stand for control characters; \" \\ \/ for themselves.
      constexpr std::string_view Letters = "bfnrt", Controls = "\b\f\n\r\t";
      const auto control = Letters.find(escaped);
      text += control == std::string_view::npos ? escaped : Controls[control];
      continue;
    }
    std::int32_t unit = HexUnit(json, i);
    if (unit < 0) continue;
    i += 4;
    // A high surrogate followed by an escaped low one is one character.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < json.size() && json[i] == '\\' &&
        json[i + 1] == 'u') {
      const std::int32_t low = HexUnit(json, i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 6;
      }
    }
    AppendUtf8(text, static_cast<std::uint32_t>(unit));
  }
  return i < json.size() ? i + 1 : i;
}

}  // namespace

bool HasRepeatedMemberName(std::string_view json) {
  // One entry per object or array still open; an array has no names.
  struct Open {
    bool IsObject;
    std::set<std::string> Names;
  };
  std::vector<Open> open;
  bool nameNext = false;  // the next string is a member name
  std::string text;
  for (std::size_t i = 0; i < json.size();) {
    switch (json[i]) {
      case '{':
        open.push_back({true, {}});
        nameNext = true;
        ++i;
        break;
      case '[':
        open.push_back({false, {}});
        nameNext = false;
        ++i;
        break;
      case '}':
      case ']':
        if (!open.empty()) open.pop_back();
        nameNext = false;
        ++i;
        break;
      case ',':
        nameNext = !open.empty() && open.back().IsObject;
        ++i;
        break;
      case '"':
        i = ReadString(json, i, text);
        if (nameNext) {
          if (!open.back().Names.insert(text).second) return true;
          nameNext = false;
        }
        break;
      default:  // white space, ':', numbers, true, false, null
        ++i;
    }
  }
  return false;
}
