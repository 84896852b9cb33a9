/*
 * Checks the conversion between Windows-1252 bytes and QString both ways, including a byte with no
 * assigned character and characters the code page cannot hold.
 */
#include "base/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodingTest, Windows1252BytesAndCharacters) {
  EXPECT_EQ(FromWindows1252("caf\xE9 \x80 \x99"), QString::fromUtf8("café € ™"));
  // 0x81 has no character and decodes to the code point with the same number.
  EXPECT_EQ(FromWindows1252("\x81").at(0).unicode(), 0x81) << "a byte without a character";
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("café € ™")), std::string("caf\xE9 \x80 \x99"));
  // Characters outside the code page, whether in the basic plane or beyond it, make the conversion
  // give a value that tests false.
  EXPECT_FALSE(ToWindows1252(QString::fromUtf8("Ω")));
  EXPECT_FALSE(ToWindows1252(QString::fromUtf8("😀")));
  // Collects every byte from 1 up, except those in 0x80–0x9F that decode to themselves. The round
  // trip is therefore checked only for bytes that have a character.
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b < 0x80 || b > 0x9F || Windows1252Char(static_cast<unsigned char>(b)) != b)
      all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all) << "every byte with a character comes back";
}

}  // namespace
