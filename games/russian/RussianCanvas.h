#pragma once
#include "base/Ref.h"
#include "engine/CardSprite.h"
#include "games/russian/RussianState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Russian table: four foundations in a row at the top, seven fanned columns below. A
// buried face-up card under the pointer opens its column; any face-up card is taken up with
// everything on it and dropped on the pile under the pointer. A double click or the space
// key sends cards to the foundations.
class RussianCanvas : public CardTable, public table::SpritePlaces<8, 59> {
 public:
  static constexpr int kGameIndex = 8;
  static constexpr int kPiles = RussianState::kPiles;

  RussianCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "RussianCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool dropCards(Event* e) override;
  bool mousePressed(Event* e) override;
  void autoPlay() override;

  // The pile's area holds the point: a card, or a column's fan.
  bool hitPile(int pile, int x, int y);
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  void pickUpTopCard(int pile, CardSprite* sprite);
  void pickUpGroup(int pile, CardSprite* pressed);
  bool completeMove(int target);
  bool dropOnPile(int target);

  struct Centre {
    int x, y;
  };
  Centre cardCentre(int pile, int index, int count, int first, int opened) const;

  RussianState* russian() const { return static_cast<RussianState*>(m_state.get()); }
  int getSourcePile() const { return m_nSourcePile; }

 protected:
  void dealCardSprites() override;
  bool opensOnHover(int pile) const override { return RussianState::isColumn(pile); }
  // The move of the held cards, with the sounds and settling of a drop (turn first, a
  // foundation rings) or of a move to a foundation (it always rings).
  bool finishMove(int target, bool dropped);

  int m_nSourcePile = 0;
};

}  // namespace lang
