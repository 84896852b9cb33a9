#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/linux_platform.h"

namespace {

TEST(TextEncodingTest, Windows1252BytesAndCharacters) {
  EXPECT_EQ(FromWindows1252("caf\xE9 \x80 \x99"), QString::fromUtf8("café € ™"));
  EXPECT_EQ(FromWindows1252("\x81").at(0).unicode(), 0x81) << "a byte without a character";
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("café € ™")), std::string("caf\xE9 \x80 \x99"));
  EXPECT_FALSE(ToWindows1252(QString::fromUtf8("Ω")));
  EXPECT_FALSE(ToWindows1252(QString::fromUtf8("😀")));
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b < 0x80 || b > 0x9F || Windows1252Char(static_cast<unsigned char>(b)) != b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all) << "every byte with a character comes back";
}

TEST(SafeUrlTest, OnlyWebAndPlainMailAddressesAreOpened) {
  struct Case {
    const char* Address;
    bool Opened;
  };
  const Case cases[] = {
      {"https://example.org/page?a=1", true},
      {"http://example.org", true},
      {"HTTP://Example.org/", true},
      {"mailto:someone@example.org", true},
      {"mailto:someone@example.org?subject=Hi&body=Hello", true},
      {"mailto:someone@example.org?attach=/etc/passwd", false},
      {"mailto:someone@example.org?cc=other@example.org", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"http:///nohost", false},
      {"https://user:secret@example.org/", false},
      {"smb://server/share", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!SafeUrl(c.Address).empty(), c.Opened) << c.Address;
}

}  // namespace
