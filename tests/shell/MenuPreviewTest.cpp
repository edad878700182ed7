/*
 * Checks the fixed tables behind the menu's miniature games: how many cards each one shows, a few
 * sample rows, that the cards fit the preview window, and that faces are not repeated. A record
 * holds an origin and a list of entries, and entriesInUse finds where that list ends, so the later
 * tests never judge unused entries.
 */
#include "shell/MenuPreview.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The end mark is not counted. A record that fills all kPreviewCards places needs no mark, because
// the bound stops the loop before it reads past the last place.
int entriesInUse(const menu::PreviewRecord& r) {
  int n = 0;
  while (n < menu::kPreviewCards && menu::previewEntry(r, n).card != menu::kPreviewEnd) ++n;
  return n;
}

TEST(MenuPreview, EachGameShowsItsOpeningCardCount) {
  const int kInUse[menu::kPreviewGames] = {55, 54, 52, 26, 13, 21, 32, 52, 52, 52};
  for (int g = 0; g < menu::kPreviewGames; ++g) {
    EXPECT_EQ(entriesInUse(menu::previewRecord(g)), kInUse[g]) << "game " << g;
  }
}

TEST(MenuPreview, TellingRowsOfTheMiniatures) {
  struct Row {
    int game, index, x, y, angle, card;
  };
  const Row kRows[] = {
      {0, 0, 20, 10, 0, 0},     {0, 1, 20, 28, 0, 0},      {0, 2, 32, 28, 0, 0},
      {1, 0, 38, 13, 0, 27},    {1, 1, 58, 13, 0, 14},     {1, 2, 118, 13, 0, 1},
      {2, 0, 80, 11, 0, 6},     {2, 1, 102, 17, 330, 19},  {2, 2, 118, 33, 300, 42},
      {2, 3, 124, 55, 270, 27}, {4, 12, 40, 75, 135, 52},
  };
  for (const Row& r : kRows) {
    const menu::PreviewEntry e = menu::previewEntry(menu::previewRecord(r.game), r.index);
    EXPECT_EQ(e.x, r.x) << r.game << "/" << r.index;
    EXPECT_EQ(e.y, r.y) << r.game << "/" << r.index;
    EXPECT_EQ(e.angle, r.angle) << r.game << "/" << r.index;
    EXPECT_EQ(e.card, r.card) << r.game << "/" << r.index;
  }
  EXPECT_EQ(menu::previewRecord(0).kind, 0);
  EXPECT_EQ(menu::previewRecord(0).x0, 5);
  EXPECT_EQ(menu::previewRecord(0).y0, 10);
  EXPECT_EQ(menu::previewRecord(4).x0, 20);
  EXPECT_EQ(menu::previewRecord(4).y0, 10);
}

// The cards stand at x + x0 + 239, y + y0 + 210; a turned 11 x 15 card reaches 10 pixels
// from its centre, and the window in the menu's picture is (228, 198, 184 x 142).
TEST(MenuPreview, EveryCardLiesInsideThePreviewWindow) {
  for (int g = 0; g < menu::kPreviewGames; ++g) {
    const menu::PreviewRecord& r = menu::previewRecord(g);
    for (int i = 0; i < entriesInUse(r); ++i) {
      const menu::PreviewEntry e = menu::previewEntry(r, i);
      // Entry 12 of game 4 stands at x = 40 + 20 + 239 = 299 and y = 75 + 10 + 210 = 295. With 10
      // pixels each way it covers 289 to 309 across, inside 228 to 412.
      const int cx = e.x + r.x0 + 239, cy = e.y + r.y0 + 210;
      EXPECT_GE(cx - 10, 228) << g << "/" << i;
      EXPECT_LE(cx + 10, 228 + 184) << g << "/" << i;
      EXPECT_GE(cy - 10, 198) << g << "/" << i;
      EXPECT_LE(cy + 10, 198 + 142) << g << "/" << i;
      EXPECT_GE(e.card, 0) << g << "/" << i;
      EXPECT_LE(e.card, 52) << g << "/" << i;
    }
  }
}

// Spider deals from two packs; no other miniature shows a face twice.
TEST(MenuPreview, OnePackGamesShowNoFaceTwice) {
  for (int g = 1; g < menu::kPreviewGames; ++g) {
    const menu::PreviewRecord& r = menu::previewRecord(g);
    std::set<int> seen;
    for (int i = 0; i < entriesInUse(r); ++i) {
      const int c = menu::previewEntry(r, i).card;
      // Card 0 may appear many times in one miniature, so only the values from 1 up are held to be
      // unique.
      if (c > 0) {
        EXPECT_TRUE(seen.insert(c).second) << "game " << g << " card " << c;
      }
    }
  }
}

}  // namespace
