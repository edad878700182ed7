/*
 * Runs a table of addresses through the web address check, then hands the opener itself one it
 * must refuse.
 */
#include "platform/WebBrowser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebBrowser, OnlyPlainWebAddressesReachTheOpener) {
  struct Case {
    const char* address;
    bool safe;
  };
  const Case kCases[] = {
      {"https://www.kestavane.com/quillbrook/", true},
      {"http://example.org/a?b=c&d=e#f", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"https://a.example/ b", false},
      {"https://a.example/\nb", false},
      {"https://a.example/\xc3\xa9", false},
      {"", false},
      {nullptr, false},
  };
  // Streaming a null char pointer is not allowed, so the null case is named in words.
  for (const Case& c : kCases) EXPECT_EQ(plat::isSafeWebAddress(c.address), c.safe) << (c.address ? c.address : "null");
  // 18 + 2100 = 2118 plain characters, so length alone must cause the refusal.
  const std::string longAddress = "https://a.example/" + std::string(2100, 'x');
  EXPECT_FALSE(plat::isSafeWebAddress(longAddress.c_str()));
  EXPECT_FALSE(plat::openWebAddress("file:///bin/sh"));
}

}  // namespace
