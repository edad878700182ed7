/*
 * Gives the shared table Cross's pile places, card centres and opening deal, and creates the
 * CrossState that the base class then reads through m_state.
 */
#include "games/cross/CrossCanvas.h"

namespace lang {
namespace {

struct Place {
  int x, y;
};
// Stock, waste, the foundations at the cross's corners, then the tableau: centre, left,
// right, top, bottom.
constexpr Place kPlaces[CrossState::kPiles] = {
    {18, 20},   {99, 20},   {252, 40},  {412, 40}, {252, 240}, {412, 240},
    {332, 140}, {252, 140}, {412, 140}, {332, 40}, {332, 240},
};

}  // namespace

bool CrossCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || StockWasteTable::instanceOf(name);
}

bool CrossCanvas::createState() { return adoptState(make<CrossState>(getSettings())); }

void CrossCanvas::setPilePlaces() {
  for (int p = 0; p < CrossState::kPiles; ++p) {
    setPilePlace(p, kPlaces[p].x, kPlaces[p].y);
  }
}

StockWasteTable::Centre CrossCanvas::cardCentre(int pile, int index, int) const {
  Centre c{getPileX(pile) + m_nCardWidth / 2, getPileY(pile) + m_nCardHeight / 2};
  // Shifts the stock by a pixel for each four cards: the 46th, at index 45, stands 11 to the
  // right.
  if (pile == CrossState::kStock) c.x += index / 4;
  return c;
}

void CrossCanvas::dealOpening() {
  CrossState* s = cross();
  for (int p = CrossState::kFirstTableau; p <= CrossState::kLastTableau; ++p) {
    if (s->pile(p).count() > 0) dealNext(p, 0, 5);
  }
  // Foundations without a card are passed over; after a fresh deal the first alone holds one.
  for (int p = CrossState::kFirstFoundation; p < CrossState::kFirstTableau; ++p) {
    if (s->pile(p).count() > 0) dealNext(p, 0, 5);
  }
  showMarks(true);
}

}  // namespace lang
