#pragma once
#include "base/Rectangle.h"
#include "engine/CardSprite.h"
#include "games/monte/MonteState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Monte table: the stock stacked at the left and the five-by-four grid beside it. Two
// clicks remove a pair of neighbours of equal rank, a frame marking the first; a click on
// the stock closes the gaps card by card and refills the grid from the stock. A tool tip on
// the stock says what a click there would do.
class MonteCanvas : public CardTable, public table::SpritePlaces<8, 59, 61> {
 public:
  // Its own sprite places.
  enum {
    kMarkerSprite = 60,  // the frame on the chosen cell
    kToolTipSprite = 75,
  };
  static constexpr int kGameIndex = 5;
  static constexpr int kPiles = MonteState::kPiles;

  MonteCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "MonteCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool deal(bool fresh, bool sameDeal) override;
  bool mousePressed(Event* e) override;
  void gameEnded() override;

  // The centre of a card of the pile: a grid cell's, or the stock's stacked a pixel a card.
  int cardX(int pile) const;
  int cardY(int pile, int index) const;
  // How far below the stock's place its card at index lies.
  static int stockStep(int index);
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  // The stock's tool tip for what a click there would do.
  void showStatus();
  // What the tool tip says now; empty when there is none.
  String statusText() const;
  // The area of the stock that a click and the tool tip answer to.
  Rectangle stockArea() const;
  void discardCard(int a, int b);
  // Shows a compaction and refill the state has made, card by card.
  void animateCompact();
  // The table as the state stands, the stock's tool tip with it.
  void showState() override;

  MonteState* monte() const { return static_cast<MonteState*>(m_state.get()); }
  int getSelectedCell() const { return m_nSelectedCell; }

 protected:
  void gatherCards(bool animate) override;
  void dealCardSprites() override;
  void forgetMarks() override { select(-1); }
  // The stock is laid last, over the grid.
  int layPiles(int next) override;
  void select(int cell);

  int m_nSelectedCell = -1;
  Rectangle m_statusArea;  // where the stock's tip was last set
};

}  // namespace lang
