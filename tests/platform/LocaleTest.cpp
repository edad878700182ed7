/*
 * Pins how locale text is reduced to a one-byte thousands separator, and how tests can override
 * the result.
 */
#include <gtest/gtest.h>

#include "platform/Locale.h"

TEST(Locale, SeparatorRule) {
  struct Case {
    const char* name;
    const char* text;
    char expected;
  };
  // Single ASCII marks pass through, the listed no-break spaces become a plain space, and text
  // that does not fit one ASCII character falls back to a comma.
  const Case kCases[] = {
      {"comma", ",", ','},
      {"dot", ".", '.'},
      {"apostrophe", "'", '\''},
      {"empty (the C locale)", "", ','},
      {"null", nullptr, ','},
      {"no-break space, UTF-8", "\xC2\xA0", ' '},
      {"narrow no-break space, UTF-8", "\xE2\x80\xAF", ' '},
      {"no-break space, Latin-1", "\xA0", ' '},
      {"other multi-byte", "\xE2\x80\x99", ','},
      {"other high byte", "\x92", ','},
  };
  for (const Case& c : kCases) EXPECT_EQ(plat::thousandSeparatorFromText(c.text), c.expected) << c.name;
}

TEST(Locale, PinnedForTestsAndOneCharacterOtherwise) {
  plat::setThousandSeparatorForTests('#');
  EXPECT_EQ(plat::thousandSeparator(), '#');
  // Zero lifts the override; without this, '#' would leak into later tests.
  plat::setThousandSeparatorForTests(0);
  const char sep = plat::thousandSeparator();
  EXPECT_GT(static_cast<unsigned char>(sep), 0x1F);
  EXPECT_LT(static_cast<unsigned char>(sep), 0x80);
}
