/*
 * Pins the arithmetic a table uses for dragging, card flights, the fading game-over picture and
 * the choice of a card's picture. The functions are called with plain numbers, so no table, window
 * or thread is needed. The cases sit on both sides of each threshold, so moving a limit by one
 * shows up here.
 */
#include <gtest/gtest.h>

#include "shell/TableRules.h"

namespace {

// Cards drop after more than 250 ms or more than 18 px, with the distance taken as |dx| + |dy|: 12
// and 7 make 19. Times are subtracted modulo 2^32 and read as signed: 0x40 - 0xFFFFFFC0 is 128 ms,
// and 4990 - 5000 is -10, not a huge hold.
TEST(TableRules, ReleaseTellsAClickFromADrag) {
  struct Case {
    const char* name;
    uint32_t pressTime;
    uint32_t releaseTime;
    int dx, dy;
    bool drops;
  };
  const Case kCases[] = {
      {"200 ms and 10 px keep the cards", 1000, 1200, 10, 0, false},
      {"300 ms drop them", 1000, 1300, 0, 0, true},
      {"exactly 250 ms keeps them", 1000, 1250, 0, 0, false},
      {"100 ms but 12 right and 7 down (19 px) drops", 1000, 1100, 12, 7, true},
      {"exactly 18 px keeps them", 1000, 1100, -9, 9, false},
      {"up and left count too", 1000, 1100, -12, -7, true},
      {"a clock that wrapped between press and release", 0xFFFFFFC0u, 0x40, 0, 0, false},
      {"a long hold across the wrap", 0xFFFFFF00u, 0x200, 0, 0, true},
      {"a release stamped before the pick-up is not a long hold", 5000, 4990, 1, 1, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(table::releaseDrops(c.pressTime, 300, 200, c.releaseTime, 300 + c.dx, 200 + c.dy), c.drops)
        << c.name;
  }
}

// Two steps plus one per full 40 px of straight-line distance: 300,400 is 500 px, so 12 + 2 = 14.
TEST(TableRules, FlightStepsGrowWithTheDistance) {
  struct Case {
    int dx, dy, steps;
  };
  const Case kCases[] = {{0, 0, 2},   {39, 0, 2},     {40, 0, 3},      {0, -80, 4},
                         {30, 40, 3}, {300, 400, 14}, {-639, -479, 21}};
  for (const Case& c : kCases) EXPECT_EQ(table::moveSteps(c.dx, c.dy), c.steps) << c.dx << "," << c.dy;
}

TEST(TableRules, FlightShadowIsHeldToTwoThroughTwenty) {
  EXPECT_EQ(table::flightShadow(0), 2);
  EXPECT_EQ(table::flightShadow(29), 2);
  EXPECT_EQ(table::flightShadow(75), 7);
  EXPECT_EQ(table::flightShadow(500), 20);
}

TEST(TableRules, GameOverPictureFadesOverTheLastTicks) {
  // A loss countdown of 124: fully visible while it is 64 or more (61 ticks), then fading.
  int opaque = 0;
  for (int c = 124; c > 0; --c) opaque += table::gameOverAlpha(c) == 128;
  EXPECT_EQ(opaque, 61);
  EXPECT_EQ(table::gameOverAlpha(63), 126);
  EXPECT_EQ(table::gameOverAlpha(1), 2);
  // Zero does not continue the fade of two per tick; it gives the full 128 again.
  EXPECT_EQ(table::gameOverAlpha(0), 128);
}

TEST(TableRules, HeldCardsFanUnderThePointer) {
  EXPECT_EQ(table::heldCardPlace(0, 1, 100, 200, 80).y, 200 + 40 - 10);
  EXPECT_EQ(table::heldCardPlace(3, 7, 100, 200, 80).y, 230 + 3 * 16);
  EXPECT_EQ(table::heldCardPlace(3, 8, 100, 200, 80).y, 230 + 3 * 10);
  EXPECT_EQ(table::heldCardPlace(3, 8, 100, 200, 80).x, 100);
}

TEST(TableRules, CardCells) {
  struct Case {
    int value, scheme, row, column;
  };
  // A card's column is value % 13 + 1, and its suit, value / 13, picks row 2, 0, 3 or 1: 38 is
  // suit 2, rank 12, so row 3, column 13. Column 0 holds the backs, one row per scheme.
  const Case kCases[] = {
      {0, 0, 2, 1},   {13, 0, 0, 1}, {51, 4, 1, 13}, {26, 0, 3, 1},
      {38, 0, 3, 13}, {-1, 3, 3, 0}, {-1, 0, 0, 0},  {52, 2, 2, 0},  // not a card: the back
  };
  for (const Case& c : kCases) {
    const table::Cell cell = table::cardCell(c.value, c.scheme);
    EXPECT_EQ(cell.row, c.row) << c.value;
    EXPECT_EQ(cell.column, c.column) << c.value;
  }
}

}  // namespace
