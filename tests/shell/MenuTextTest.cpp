/*
 * Checks the two menu lines built from format texts, which are filled by a small parser of known
 * fields instead of being handed to printf. Fields that are unknown, too wide or left without a
 * value stay in the result as written.
 */
#include "shell/MenuText.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuText, RecordLine) {
  struct Case {
    const char* format;
    int wins, losses;
    const char* expected;
  };
  const Case kCases[] = {
      {"Won: %d     Lost: %d", 3, 12, "Won: 3     Lost: 12"},
      {"%i of %i", 0, 0, "0 of 0"},
      {"[%3d|%-3d]", 7, 8, "[  7|8  ]"},
      {"100%% sure: %d", 1, 2, "100% sure: 1"},
      // A damaged or hostile format fills nothing it does not know.
      {"%s %n %x %d", 5, 6, "%s %n %x 5"},
      {"%d %d %d", 1, 2, "1 2 %d"},
      {"%999999d", 4, 0, "%999999d"},
      {"trailing %", 1, 2, "trailing %"},
      {"", 1, 2, ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(menu::formatRecord(c.format, c.wins, c.losses), c.expected) << c.format;
  EXPECT_EQ(menu::formatRecord(nullptr, 1, 2), "");
}

TEST(MenuText, DifficultyLine) {
  EXPECT_EQ(menu::formatDifficulty("Difficulty: %s", "Very Hard"), "Difficulty: Very Hard");
  // There is one value, so only the first %s is filled.
  EXPECT_EQ(menu::formatDifficulty("%s and %s", "Easy"), "Easy and %s");
  EXPECT_EQ(menu::formatDifficulty("%d: %s", "Hard"), "%d: Hard");
  EXPECT_EQ(menu::formatDifficulty("%s", nullptr), "");
}

}  // namespace
