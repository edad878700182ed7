#pragma once
#include "engine/CardSprite.h"
#include "engine/FlashSprite.h"
#include "engine/NumberSprite.h"
#include "games/blitz/BlitzState.h"
#include "shell/SolitaireCanvas.h"

namespace lang {

// The Blitz table: the draw pile fanned in a row, the four-by-four grid with the total of
// every row beside it and of every column under it, and the counters of the time left, the
// cards left, the level, the target and the hands made. A click into an empty cell puts the
// top card there; lines of 21 and busts flash and are cleared; the clock runs while a deal is
// in play. A won deal shows its result and bonus and waits for the continue button, which
// starts the next level with the score kept.
class BlitzCanvas : public SolitaireCanvas {
 public:
  // Sprite places.
  enum {
    kBackgroundSprite = 0,
    kNameSprite = 1,
    kPanelSprite = 2,
    kWatchSprite = 3,
    kTimeSprite = 6,
    kDealButtonSprite = 7,
    kLevelSprite = 8,
    kCardsLeftSprite = 9,
    kTargetSprite = 10,
    kHandsSprite = 11,
    kFirstTotalSprite = 12,  // 12..15 the columns' totals, 16..19 the rows'
    kFirstCardSprite = 22,
    kLastCardSprite = 73,
    kFirstLineFlash = 74,  // 74..77 over totals and crossing cells
    kFirstBustFlash = 78,  // 78..81 a busted row's cells, 82..85 a busted column's
    kResultSprite = 86,
    kUndoSprite = 87,
    kContinueSprite = 88,
    kBonusSprite = 89,
    kGameOverSprite = 90,
    kInstructionsSprite = 94,
    kHighScoreSprite = 95,
    kOptionsSprite = 96,
    kConfirmSprite = 97,
    kPopupSprite = 100,
    kMenuButtonSprite = 101,
    kSpriteCount = 102,
  };
  // Sounds of the layout's list.
  enum { kWarningSound = 1, kBustSound = 2, kDealSound = 5 };
  static constexpr int kGameIndex = 3;
  static constexpr int kSide = BlitzState::kSide;
  static constexpr int kFlashTicks = 20;
  static constexpr int kPileSteps = 16;  // the fan laid out from the pile point
  static constexpr int kLossCountdown = 100;

  BlitzCanvas() = default;
  static const char* className() { return "BlitzCanvas"; }
  bool instanceOf(const char* name) const override;

  void init(const String& folder, User* settings, const String& dataName, int unused) override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  void tick() override;
  bool handleAction() override;
  bool deal(bool fresh, bool sameDeal) override;
  bool isGameInProgress() override;
  bool mousePressed(Event* e) override;
  void doCommand() override;
  void askConfirm() override;
  void gameEnded() override;

  void showState() override;
  void placeCard(int column, int row);
  void showLineTotals();
  bool flashTwentyOnes();
  bool flashBustedLines();
  void flashLineTotal(int line);
  void flashCell(int column, int row);
  void clearEmptyCells();
  void showWon(int frame, int bonus);
  void showGameOver();
  void showTimeUp();
  void hideResult();

  BlitzState* blitz() const { return static_cast<BlitzState*>(m_state.get()); }
  // The card sprite lying in a cell, null for an empty one.
  CardSprite* cellSprite(int column, int row) const;
  // A cell's top-left and the centre a card in it has.
  int cellX(int column) const { return m_nCellW * column + m_nGridX; }
  int cellY(int row) const { return m_nCellH * row + m_nGridY; }
  // Where draw-pile card i (0 the bottom) rests: the pile fans out a pair of cards a step.
  int pileX(int i) const { return m_nPileX + (i / 2) * m_nPileStep; }
  int pileY() const { return m_nPileY; }
  int getPreviousPhase() const { return m_nPreviousPhase; }

 protected:
  // The draw pile and the grid as the state holds them; the pile's cards fly to their places.
  void layOutCards();
  // The counters of a deal: cards left, level, target, hands made and the time left.
  void showCounters();
  void showTime(int secondsLeft);
  // A lost deal: the result shows `frame` until the high scores come.
  void showLoss(int frame);
  // The first empty cell whose card place holds the point; false when none does.
  bool cellAt(int x, int y, int& column, int& row) const;
  void hideCell(int column, int row);
  void waitForStillness();

  NumberSprite* m_timeDisplay = nullptr;  // borrowed from the sprite array
  int m_nTimeShown = -1;
  int m_nPileX = 0, m_nPileY = 0;
  int m_nPileStep = 0;
  int m_nScoreStep = 0;
  int m_nCellW = 0, m_nCellH = 0;
  int m_nGridX = 0, m_nGridY = 0;
  int m_nColumnTotalX = 0, m_nRowTotalX = 0, m_nRowTotalY = 0, m_nColumnTotalY = 0;
  int m_nTotalFlashX = 0, m_nTotalFlashY = 0;
  int m_nBustFlashX = 0, m_nBustFlashY = 0;
  CardSprite* m_cells[kSide * kSide] = {};  // borrowed from the sprite array
  int m_nPreviousPhase = table::kStarted;
  bool m_bTimeUpPosted = false;
};

}  // namespace lang
