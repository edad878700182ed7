#pragma once
#include "engine/CardSprite.h"
#include "games/accordion/AccordianState.h"
#include "shell/CardTable.h"
#include "shell/SpritePlaces.h"

namespace lang {

// The Accordion table: the 52 piles in one row, each pile a short fan drawn over its left
// neighbour. There is no dragging: a click chooses a pile (it rises a little) and a second
// click plays it onto the pile clicked, one or three places to its left. The pile under the
// pointer opens the row so that the card beside it can be read.
class AccordianCanvas : public CardTable, public table::SpritePlaces<8, 59> {
 public:
  static constexpr int kGameIndex = 6;
  static constexpr int kRowY = 200;
  static constexpr int kSelectedRise = 12;  // a chosen pile stands this much above the row
  static constexpr int kOpening = 6;        // the row opens right of the pile under the pointer
  static constexpr int kLift = 50;          // a pile jumping three places rises first

  AccordianCanvas() : CardTable(kGameIndex) {}
  static const char* className() { return "AccordianCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  bool mousePressed(Event* e) override;
  bool mouseMoved(Event* e) override;

  // The centre of card `index` of `pile` in the row as it stands.
  int cardX(int pile, int index) const;
  int cardY(int pile) const;
  // Sends the sprite where its pile and index say; animated it flies there in
  // distance / 40 + 2 + extraSteps steps.
  void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) override;
  void selectPile(int pile);
  // Plays the chosen pile onto `pile`; false when none was chosen or the move is refused.
  bool completeMove(int pile);

  AccordianState* accordion() const { return static_cast<AccordianState*>(m_state.get()); }
  int getSelectedPile() const { return m_nSelectedPile; }
  CardSprite* getHoveredCard() const { return m_hoveredCard; }

 protected:
  // Sizes and index ranges; the layout data is read after this.
  void dealCardSprites() override;
  void forgetMarks() override;

  CardSprite* m_hoveredCard = nullptr;  // one of the table's own card sprites
  int m_nSelectedPile = -1;
};

}  // namespace lang
