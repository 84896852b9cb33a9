#include "os/linux_platform.h"

#include <gtest/gtest.h>

namespace {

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
