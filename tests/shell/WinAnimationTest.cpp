/*
 * Checks that winanim::flightOf turns a pattern and a card index into the expected x, y and step
 * count, using fixed samples, a count over two packs and a sweep of the patterns. The tests keep
 * no shared state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "shell/WinAnimation.h"

namespace {

// Both coordinates must match: (-100, 100) is where a card without a place in the figure goes,
// such as index 40 of the star.
bool away(const winanim::Flight& f) { return f.x == -100 && f.y == 100; }

TEST(WinAnimation, FiguresPlaceTheirCards) {
  struct Case {
    const char* name;
    int pattern, k, x, y, steps;
  };
  const Case kCases[] = {
      {"lines: first card", 0, 0, 175, 102, 5},
      {"lines: second row starts", 0, 13, 400, 102, 5},
      {"lines: third row", 0, 27, 296, 180, 7},
      {"lines: arch top", 0, 45, 296, 298, 24},
      {"lines: arch ends", 0, 51, 152, 262, 36},
      {"lines: a second pack leaves", 0, 52, -100, 100, 5},
      {"lines: and keeps leaving", 0, 60, -100, 100, 11},
      {"star: first point", 1, 0, 310, 50, 1},
      {"star: last point", 1, 39, 520, 355, 14},
      {"star: past the points", 1, 40, -100, 100, 20},
      {"columns: even card left", 2, 4, 309, 224, 9},
      {"columns: odd card right", 2, 5, 311, 224, 9},
      {"columns: the short row", 2, 26, 318, 340, 12},
      {"columns: leaving", 2, 30, -100, 100, 7},
      {"unknown pattern is the lines", 7, 0, 175, 102, 5},
  };
  for (const Case& c : kCases) {
    const winanim::Flight f = winanim::flightOf(c.pattern, c.k);
    EXPECT_EQ(f.x, c.x) << c.name;
    EXPECT_EQ(f.y, c.y) << c.name;
    EXPECT_EQ(f.steps, c.steps) << c.name;
  }
}

TEST(WinAnimation, StarWithTwoPacks) {
  int inStar = 0, gone = 0;
  // The conditional picks the counter itself, so one of the two grows per card and they add up to
  // 104 (40 + 64).
  for (int k = 0; k < 104; ++k) (away(winanim::flightOf(1, k)) ? gone : inStar)++;
  EXPECT_EQ(inStar, 40);
  EXPECT_EQ(gone, 64);
}

TEST(WinAnimation, EveryFlightTakesAtLeastOneStep) {
  for (int p = 0; p < winanim::kPatterns; ++p) {
    for (int k = 0; k < 104; ++k) EXPECT_GE(winanim::flightOf(p, k).steps, 1) << p << " " << k;
  }
}

}  // namespace
