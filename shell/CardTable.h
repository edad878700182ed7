#pragma once
#include "engine/CardSprite.h"
#include "shell/SolitaireCanvas.h"

namespace lang {

// The table of a game whose cards lie in the state's piles, one card sprite a card: what the
// games laid out that way do alike. Each game says where a pile's card stands; the table
// sends the sprites there.
class CardTable : public SolitaireCanvas {
 public:
  static const char* className() { return "CardTable"; }
  bool instanceOf(const char* name) const override;

  // Sends the sprite to its place in its pile (by its centre); animated it flies there in
  // distance / 40 + 2 + extraSteps steps, otherwise it stands there at once.
  virtual void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) = 0;
  // Every card sprite of the range flies to its place.
  void layoutCards();

 protected:
  CardTable() = default;
  // The end of every placement: animated, a sprite already bound for (x, y) goes on with its
  // flight; otherwise the sprite stands at (x, y), its flight over.
  static void moveCardTo(CardSprite* sprite, int x, int y, bool animate, int extraSteps);
};

}  // namespace lang
