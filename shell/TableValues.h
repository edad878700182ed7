#pragma once

// The values of the shared table flow that differ between the ten games, by game index
// (0 Spider, 1 Lucky, 2 Circle, 3 Blitz, 4 Propeller, 5 Monte, 6 Accordion, 7 Canfield,
// 8 Russian, 9 Cross). Sprite numbers are indices of the table's sprite array; countdowns
// are in ticks.
namespace table {

struct TableValues {
  const char* looseDataFile;  // the layout read when the table is given no data name
  int sprites;                // size of the sprite array
  int firstCard, lastCard;    // the card sprite range
  int deckSprite;             // -1: the game has no deck picture
  int gameOverSprite;
  int confirmBox;    // the box; yes and no follow it
  int winCountdown;  // 0: the game runs its own win flow
  int lossCountdown;
  int undoButton;         // -1: the game has none
  bool replayCountsLoss;  // replaying an unfinished deal counts it lost first
};

constexpr int kGames = 10;

// Null outside 0..9.
const TableValues* valuesOf(int gameIndex);

}  // namespace table
