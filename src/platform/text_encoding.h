#pragma once
// Show texts are 8-bit Windows-1252; the screen wants Unicode. Conversion happens only for
// display, so the bytes themselves (the settings key, the EffectSet) are never changed.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

QString FromWindows1252(std::string_view bytes);

// The Windows-1252 bytes of a text, or nothing when a character has no such byte.
std::optional<std::string> ToWindows1252(const QString& text);
