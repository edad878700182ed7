#pragma once
#include "engine/CardSprite.h"
#include "games/circle/CircleState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Circle table: the stock and the two discard piles across the middle and the twelve
// clock piles round them, each turned to face the centre and fanned towards it. There is no
// dragging and no hover: a click on the stock turns two cards, a click on a pile chooses it,
// a second click removes a pair, and a king goes on its own first click.
class CircleCanvas : public CardTable, public table::SpritePlaces<8, 59> {
 public:
  static constexpr int kGameIndex = 2;
  static constexpr int kPiles = CircleState::kPiles;
  static constexpr int kFanStep = 15;      // a clock pile's cards step towards the centre
  static constexpr int kSelectedRise = 5;  // a chosen stock or discard top stands higher

  CircleCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "CircleCanvas"; }
  bool instanceOf(const char* name) const override;

  void init(const String& folder, User* settings, const String& dataName, int unused) override;
  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool mousePressed(Event* e) override;

  // Where card `index` of `pile` stands (its centre) and its turn in degrees.
  struct Place {
    int x, y, angle;
  };
  Place cardPlace(int pile, int index) const;
  // The turn of a clock pile's cards: upright at twelve o'clock, upside down at six.
  static int pileAngle(int pile);
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  // The top cards of piles a and b (one card when a = b) fly to the gather point and leave play.
  bool animatePair(int a, int b);
  void showStockDeal();

  CircleState* circle() const { return static_cast<CircleState*>(m_state.get()); }
  int getSelectedPile() const { return m_nSelectedPile; }

 protected:
  void gatherCards(bool animate) override;
  void dealCardSprites() override;
  void forgetMarks() override { m_nSelectedPile = -1; }
  // The stock is laid last, over the piles round it.
  int layPiles(int next) override;
  // A turned card only rebuilds its picture when its turn changes.
  static void turn(CardSprite* sprite, int angle);

  int m_nSelectedPile = -1;
};

}  // namespace lang
