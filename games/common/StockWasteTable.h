#pragma once
#include "base/Ref.h"
#include "engine/CardSprite.h"
#include "games/common/StockWasteState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The table of the games played from a stock onto a waste, with four foundations built
// from a base rank (Canfield and Cross): one sprite table and one layout list for both,
// presses that pick up a card or a movable group, the stock click that deals onto the
// waste or turns it over, drops on the pile of largest overlap, and a double click that
// sends a card to the first foundation that takes it. Each game gives its pile places,
// how its piles fan, and what it deals first.
class StockWasteTable : public CardTable, public table::SpritePlaces<16, 67> {
 public:
  // Its own sprite places.
  enum {
    kFirstMarkSprite = 8,         // the base rank at the top left of each foundation
    kFirstCornerMarkSprite = 12,  // and at its bottom right
  };
  static constexpr int kPiles = 11;
  static constexpr int kFoundations = 4;

  static const char* className() { return "StockWasteTable"; }
  bool instanceOf(const char* name) const override;

  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool dropCards(Event* e) override;
  bool mousePressed(Event* e) override;
  void gatherCards(bool animate) override;

  // Where a pile's card stands (its centre).
  struct Centre {
    int x, y;
  };
  virtual Centre cardCentre(int pile, int index, int count) const = 0;
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  // The table as the state stands, the foundations' base-rank marks with it in play.
  void showState() override;
  // A pile's top card (null: the sprite showing it) taken up alone.
  void pickUpTopCard(int pile, CardSprite* card);
  void pickUpGroup(int pile, CardSprite* pressed);
  int pileHitPercent(int pile, int x, int y) const override;
  bool completeMove(int target);
  void dealStock();
  void returnWasteToStock();
  void moveWasteSprites(int count);

  StockWasteState* stockState() const { return static_cast<StockWasteState*>(m_state.get()); }
  const StockWasteState::Layout& piles() const { return stockState()->layout(); }
  int getSourcePile() const { return m_nSourcePile; }

 protected:
  StockWasteTable(int gameIndex, const char* tableKey);
  virtual void setPilePlaces() = 0;
  // The height of a pile's drop area.
  virtual int pileHeight(int pile) const;
  // The sound of a completed move.
  virtual void playMoveSound() = 0;
  // The cards a deal lays out before the stock; dealNext for each.
  virtual void dealOpening() = 0;
  void dealCardSprites() override;
  // The next card sprite takes the pile's card and flies to it from the deal origin; with a
  // pause, the deck animates and the deal sounds.
  CardSprite* dealNext(int pile, int index, int pauseFrames);
  // The base-rank marks on the foundations.
  void showMarks(bool on);

  int m_nSourcePile = 0;

 private:
  const char* m_tableKey;
};

}  // namespace lang
