#pragma once
#include "base/Ref.h"
#include "engine/CardSprite.h"
#include "games/spider/SpiderState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Spider table: the stock at the top left, the sequence pile beside it and ten
// columns below. Columns fan out and squeeze to stay above the bar; the column under
// the pointer opens above the hovered card so that a buried run can be read. Runs are
// dropped on the pile they overlap most.
class SpiderCanvas : public CardTable, public table::SpritePlaces<8, 111> {
 public:
  static constexpr int kGameIndex = 0;
  static constexpr int kPiles = SpiderState::kPiles;

  SpiderCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "SpiderCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool dropCards(Event* e) override;
  bool mousePressed(Event* e) override;

  // Sends the sprite to its place in its pile (its centre); with animation it flies
  // there in distance / 40 + 2 + extraSteps steps.
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  void pickUpTopCard(int pile, CardSprite* card);
  void pickUpGroup(int pile, CardSprite* pressed);
  // How much of a held card at (x, y) lies on the pile: 100 when the point is on it.
  int pileHitPercent(int pile, int x, int y) const override;
  bool dropOnPile(int pile);

  // The centre of the card at index i of a pile holding n cards with the first face-up
  // card at `first`, with the card at `hovered` opened (-1: none).
  struct Centre {
    int x, y;
  };
  Centre cardCentre(int pile, int index, int count, int first, int hovered) const;
  // The fan of a column: face-down and face-up steps, squeezed to fit above the bar.
  struct Fan {
    int down, up;
  };
  static Fan columnFan(int count, int first);

  SpiderState* spider() const { return static_cast<SpiderState*>(m_state.get()); }
  CardSprite* getHoveredCard() const { return getOpenedCard(); }
  int getDragPile() const { return m_nDragPile; }

 protected:
  void dealCardSprites() override;
  // Deals a row from the stock onto the ten columns.
  void dealRowFromStock();
  // The card range index of a sprite; -1 when it is not there.
  int cardIndexOf(Sprite* sprite) const;
  // Puts a sprite into the table at index, holding one reference for it.
  bool opensOnHover(int pile) const override { return pile != SpiderState::kStock; }

  int m_nDragPile = 0;
  int m_nDragIndex = 0;
};

}  // namespace lang
