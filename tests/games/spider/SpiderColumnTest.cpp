/*
 * Checks how far apart the cards of a column stand: the face-down step closes from 15 to 4 before
 * the face-up step shrinks from 20 towards 1.
 */
#include <gtest/gtest.h>

#include "games/spider/SpiderColumn.h"

namespace {

TEST(SpiderColumnTest, Steps) {
  struct Case {
    const char* name;
    int first, count, down, up;
  };
  const Case kCases[] = {
      {"a short column keeps the full steps", 5, 11, 15, 20},
      {"the face-down steps close first", 5, 13, 14, 20},
      {"then the face-up ones", 0, 20, 4, 11},
      {"58 face-down cards under one face-up card", 58, 59, 4, 1},
      {"only face-down cards", 58, 58, 4, 1},
  };
  for (const Case& k : kCases) {
    const SpiderColumnSteps s = spiderColumnSteps(k.first, k.count);
    EXPECT_EQ(s.down, k.down) << k.name;
    EXPECT_EQ(s.up, k.up) << k.name;
  }
}

TEST(SpiderColumnTest, EveryColumnFitsOrHasTheSmallestSteps) {
  for (int count = 0; count <= 104; ++count) {
    for (int first = 0; first <= count; ++first) {
      const SpiderColumnSteps s = spiderColumnSteps(first, count);
      ASSERT_GE(s.up, 1);
      ASSERT_GE(s.down, 4);
      const bool fits = first * s.down + (count - first) * s.up < 231;
      // A column may pass 230 pixels just when both steps are at their smallest, as 58 * 4 + 1 =
      // 233 does.
      ASSERT_TRUE(fits || count * 20 <= 230 || (s.down == 4 && s.up == 1)) << first << "/" << count;
    }
  }
}

}  // namespace
