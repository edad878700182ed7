#include "shell/CardTable.h"

#include "shell/TableRules.h"

namespace lang {

bool CardTable::instanceOf(const char* name) const {
  return classNameIs(name, className()) || SolitaireCanvas::instanceOf(name);
}

void CardTable::layoutCards() {
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) placeCardSprite(cardAt(i), true, 0);
}

void CardTable::moveCardTo(CardSprite* sprite, int x, int y, bool animate, int extraSteps) {
  const bool bound = sprite->getTargetX() == x && sprite->getTargetY() == y;
  if (animate) {
    if (!bound) sprite->moveTo(x, y, table::moveSteps(x - sprite->getX(), y - sprite->getY()) + extraSteps);
  } else if (!bound || sprite->getX() != x || sprite->getY() != y) {
    sprite->setLocation(x, y);  // a flight still under way ends where it was going
  }
}

}  // namespace lang
