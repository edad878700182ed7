#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "games/common/Action.h"
#include "shell/SolitaireState.h"

// Blitz: blackjack against the clock. The draw pile's top card goes into any
// empty cell of a four-by-four grid; a row or column totalling exactly 21 is
// cleared and makes a hand, one that goes over busts and costs one. A deal ends
// when the time is up, the draw pile is used up or the grid is full, and is won
// when the hands made reach the level's target; a won deal continues the run at
// the next level.
//
// The end test runs on the render thread (every tick) and on the input thread
// (after a placement): placement, scoring, the end test and undo all hold the
// state's monitor, so a deal's end is decided and counted once. None of them
// waits while holding it.
class BlitzState : public SolitaireState {
 public:
  enum { kCards = 52, kSide = 4, kCells = 16, kMaxLevel = 1000 };
  enum EndReason { kNoEnd = 0, kDrawPileUsed = 1, kTimeUp = 2, kGridFull = 3 };

  explicit BlitzState(lang::User* settings);
  static const char* className() { return "BlitzState"; }
  bool instanceOf(const char* name) const override;

  // The deal's life under the state's monitor, like the end test.
  bool newGame(bool resetScore) override;
  bool restartDeal() override;
  bool forfeit() override;
  void dealCards() override;
  bool undo() override;
  bool canUndo() const override;
  // The ended flag alone: "AUTOGAMEOVER" plays no part in Blitz.
  bool isFinished() const override { return isEnded(); }

  // Puts the draw pile's top card into an empty cell; false, changing nothing,
  // once the deal has ended, when the draw pile is empty or the cell is taken.
  bool placeCard(int column, int row);
  void computeTotals();
  // Clears the lines at 21 and scores them, or else the busted lines; returns
  // whether some line still totals 21 or more (the table scores again).
  bool scoreLines();
  void checkEnd();
  // The deal's clock starts again from now (the table may start it once the deal is shown).
  void startClock();
  // While the table asks its question the clock stands: the time the box is open is not
  // played. Releasing moves the start on by the time held; a new deal or a read position
  // lets go of a hold.
  void holdClock();
  void releaseClock();
  bool hasEmptyCell() const;
  // A placement into each empty cell: from -1, to the cell's index column * 4 + row.
  void legalActions(ActionList& out) const;

  // Hands needed and seconds given at a level.
  static int targetFor(int level);
  static int timeLimitFor(int level);
  // Blackjack value of one card: ace 11, court cards 10, others their rank; empty 0.
  static int cardValue(int card);

  int cell(int column, int row) const;
  int rowTotal(int row) const { return validIndex(row) ? m_rowTotals[row] : 0; }
  int columnTotal(int column) const { return validIndex(column) ? m_columnTotals[column] : 0; }
  bool lineFlag() const { return m_lineFlag; }
  int cardsLeft() const { return m_cardsLeft; }
  // The card placed next, -1 when the draw pile is used up.
  int nextCard() const { return m_cardsLeft > 0 ? m_drawPile[m_cardsLeft - 1] : -1; }
  int handsMade() const { return m_handsMade; }
  int target() const { return m_target; }
  int timeLimit() const { return m_timeLimit; }
  int bonus() const { return m_bonus; }
  int endReason() const { return m_endReason; }
  uint32_t startTick() const { return m_startTick; }
  // Whole seconds still to play; below 0 once the time is up.
  int secondsLeft() const;
  int snapshotCount() const { return static_cast<int>(m_snapshots.size()); }

 protected:
  bool positionOver() const override { return m_imageEnded; }
  bool positionWon() const override { return m_imageWon; }
  int winBonus() const override { return m_bonus; }
  bool imageHoldsGame() const override { return !isEnded() || isWon(); }
  bool acceptsTotals(int score, int startScore, int level) const override;
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;
  void commitOwnPart() override;

 private:
  struct Fields {
    int handsMade = 0;
    int target = 0;
    int timeLimit = 0;
    int cardsLeft = 0;
    int endReason = kNoEnd;
    int bonus = 0;
    bool ended = false;
    bool won = false;
    int elapsed = 0;
    std::array<int, kCards> drawPile{};
    std::array<int, kCells> grid{};
  };

  static bool validIndex(int i) { return i >= 0 && i < kSide; }

  // The clock's now: the moment it was held while it stands.
  uint32_t clockNow() const;

  uint32_t m_startTick = 0;
  bool m_clockHeld = false;
  uint32_t m_heldAt = 0;
  int m_handsMade = 0;
  int m_target = 0;
  int m_timeLimit = 0;
  int m_bonus = 0;
  int m_endReason = kNoEnd;
  std::array<int, kCards> m_drawPile{};
  std::array<int, kCells> m_grid{};
  int m_cardsLeft = 0;
  std::array<int, kSide> m_rowTotals{};
  std::array<int, kSide> m_columnTotals{};
  bool m_lineFlag = false;
  // The image of the position before each placement, newest last.
  std::vector<std::vector<uint8_t>> m_snapshots;
  // What an accepted image said about the deal's end, until the base has used it.
  bool m_imageEnded = false;
  bool m_imageWon = false;
  Fields m_pending;
  // The level of the image being read, seen before its own part.
  mutable int m_imageLevel = 1;
};
