#pragma once
// Show texts are 8-bit Windows-1252; the screen wants Unicode. Conversion happens only for
// display, so the bytes themselves (the settings key, the EffectSet) are never changed.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// The character of one byte (the five bytes without a character give the control character of
// the same value, as the system's conversion does).
char16_t Windows1252Char(unsigned char byte);
// The byte of one character, or nothing when Windows-1252 has none for it.
std::optional<unsigned char> Windows1252Byte(char32_t character);

QString FromWindows1252(std::string_view bytes);

// The Windows-1252 bytes of a text, or nothing when a character has no such byte.
std::optional<std::string> ToWindows1252(const QString& text);
