#pragma once
#include "engine/CardSprite.h"
#include "games/lucky/LuckyState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Lucky table: four foundations across the top and thirteen fans of turned cards below.
// Cards and runs are dragged (or clicked up and clicked down); a double click sends a card
// to its foundation; the fan under the pointer opens above the hovered card; the space bar
// plays every card that can go up, one after the other. What may move is the state's move
// table's decision alone.
class LuckyCanvas : public CardTable, public table::SpritePlaces<8, 59> {
 public:
  static constexpr int kGameIndex = 1;
  static constexpr int kPiles = LuckyState::kPiles;
  static constexpr int kHoverOpening = 10;  // cards above the hovered one slide right
  static constexpr int kWinCountdown = 200;

  LuckyCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "LuckyCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool dropCards(Event* e) override;
  bool mousePressed(Event* e) override;
  void askConfirm() override;
  void autoPlay() override;

  // The shape of a fan of n cards: each card turned `step` degrees less than the one below,
  // the bottom one by `base`, each `shift` pixels lower and further right.
  struct Fan {
    int step, base, shift;
  };
  static Fan fanShape(int n);
  // Where card `index` of `pile` stands (its centre) and its turn in degrees.
  struct Place {
    int x, y, angle;
  };
  Place cardPlace(int pile, int index) const;
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  // How much of a card held at the pointer covers the pile's area: 100 with the pointer on it.
  int pileHitPercent(int pile, int x, int y) const override;
  void pickUpTopCard(int pile, CardSprite* sprite);
  void pickUpRun(int pile, CardSprite* pressed);
  bool completeMove(int target);
  void dropOnPile(int target);

  LuckyState* lucky() const { return static_cast<LuckyState*>(m_state.get()); }
  CardSprite* getHoveredCard() const { return getOpenedCard(); }
  int getDragSource() const { return m_nDragSource; }
  int getDragStart() const { return m_nDragStart; }

 protected:
  void dealCardSprites() override;
  bool opensOnHover(int pile) const override { return LuckyState::isFan(pile); }
  // The first foundation the move table lets the held card's source reach; -1 for none.
  int foundationFor(int source) const;
  // The card range index of a sprite; -1 when it is not there.
  int cardIndexOf(Sprite* sprite) const;

  int m_nDragSource = 0;
  int m_nDragStart = 0;
};

}  // namespace lang
