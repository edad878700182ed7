#pragma once
#include "engine/CardSprite.h"
#include "games/propeller/PropellerState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Propeller table: the centre in the middle of a cross of eight cells, the four blades
// drawn turned towards the corners, the stock growing down the top left and the waste up
// the bottom left. One card is held at a time; a double click sends it to the first blade
// (or the centre, or the waste) that takes it, and a drop goes to the pile it lies on most.
class PropellerCanvas : public CardTable, public table::SpritePlaces<8, 111> {
 public:
  static constexpr int kGameIndex = 4;
  static constexpr int kPiles = PropellerState::kPiles;

  PropellerCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "PropellerCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool dropCards(Event* e) override;
  bool mousePressed(Event* e) override;
  void gameEnded() override;

  // The angle a pile's cards are drawn at: the blades turn out to the corners.
  static int pileAngle(int pile);
  // Where a pile's card stands (its centre): the stock steps down two pixels a card, the
  // waste up.
  int cardX(int pile) const;
  int cardY(int pile, int index) const;
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  void pickUpCard(int pile, CardSprite* pressed);
  int pileHitPercent(int pile, int x, int y) const override;
  // The held card sent to the pile after a double click; false when the pile refuses it.
  bool completeMove(int pile);
  // The held card dropped on the pile; false when the pile refuses it.
  bool dropOnPile(int pile);

  PropellerState* propeller() const { return static_cast<PropellerState*>(m_state.get()); }
  int getDragPile() const { return m_nDragPile; }
  int getDragIndex() const { return m_nDragIndex; }

 protected:
  void gatherCards(bool animate) override;
  void dealCardSprites() override;
  // The stock shows its top card only.
  int layPiles(int next) override;
  // The next card sprite takes the pile's card and flies to it from the deal point.
  CardSprite* dealNext(int pile, int index, bool faceUp);
  bool finishMove(int pile, bool homeward);
  // The double click's order of targets; true when one took the held card.
  bool sendHome();

  int m_nDragPile = 0;
  int m_nDragIndex = 0;
};

}  // namespace lang
