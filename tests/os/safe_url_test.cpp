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

TEST(SafeUrlTest, AnAddressWithoutSchemeThatNamesAHostOpensAsHttp) {
  struct Case {
    const char* Address;
    const char* Opens;  // nullptr: refused
  };
  const Case cases[] = {
      {"www.example.org", "http://www.example.org"},
      {"example.org/help", "http://example.org/help"},
      {" example.org:8080/a?b=c ", "http://example.org:8080/a?b=c"},
      // Schemes of their own stay refused, whatever follows the colon.
      {"javascript:alert(1)", nullptr},
      {"javascript:a.b", nullptr},
      {"file:/etc/passwd", nullptr},
      {"data:text/html,x.y", nullptr},
      {"vbscript:msgbox.x", nullptr},
      // No dotted host: a local name or a path.
      {"localhost/x", nullptr},
      {"//example.org/x", nullptr},
      {"/etc/passwd", nullptr},
      {"../x.y", nullptr},
      {"user:pw@example.org", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(SafeUrl(c.Address), c.Opens == nullptr ? "" : c.Opens);
  }
}

}  // namespace
