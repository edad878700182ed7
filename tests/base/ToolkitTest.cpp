/*
 * Checks that the separators come from the platform locale as C strings and that the font defaults
 * are fixed.
 */
#include <gtest/gtest.h>

#include "base/Toolkit.h"
#include "platform/Locale.h"

namespace lang {
namespace {

TEST(ToolkitTest, SeparatorsComeFromTheLocaleAsOneCharacter) {
  plat::setDecimalSeparatorForTests(',');
  plat::setThousandSeparatorForTests('.');
  char buf[4] = {};
  // The result counts the terminating zero, hence 2 for one character; a buffer of 1 gives 0.
  EXPECT_EQ(Toolkit::getDecimalSeparator(buf, sizeof buf), 2);
  EXPECT_STREQ(buf, ",");
  EXPECT_EQ(Toolkit::getThousandSeparator(buf, sizeof buf), 2);
  EXPECT_STREQ(buf, ".");
  EXPECT_EQ(Toolkit::getThousandSeparator(buf, 1), 0) << "no room for the text and its end";
  plat::setDecimalSeparatorForTests(0);
  plat::setThousandSeparatorForTests(0);
}

TEST(ToolkitTest, SmoothingIsOffAndArialIsTheDefault) {
  EXPECT_FALSE(Toolkit::isFontSmoothing());
  EXPECT_STREQ(Toolkit::getDefaultFontName(), "Arial");
}

}  // namespace
}  // namespace lang
