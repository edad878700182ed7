/*
 * Shows the Canfield table from the piles the state holds: a fixed place for each pile, an offset
 * for each card in it, the opening deal and the refill of emptied tableau piles. The state decides
 * what is legal and the sprites follow it. After a move afterMove calls autoFillTableau, which
 * plays the refill as a move of its own, so one fill leads on to the next while gaps and reserve
 * cards remain.
 */
#include "games/canfield/CanfieldCanvas.h"

#include <algorithm>

#include "base/Event.h"
#include "games/common/ColumnFan.h"

namespace lang {
namespace {

constexpr int kFoundationX[4] = {331, 394, 457, 520};
constexpr int kFanStep = 15;  // the waste's top three cards

}  // namespace

bool CanfieldCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || StockWasteTable::instanceOf(name);
}

bool CanfieldCanvas::createState() { return adoptState(make<CanfieldState>(getSettings())); }

void CanfieldCanvas::setPilePlaces() {
  setPilePlace(CanfieldState::kReserve, 255, 75);
  setPilePlace(CanfieldState::kStock, 55, 25);
  setPilePlace(CanfieldState::kWaste, 125, 25);
  for (int k = 0; k < 4; ++k) {
    setPilePlace(CanfieldState::kFirstFoundation + k, kFoundationX[k], 25);
    setPilePlace(CanfieldState::kFirstTableau + k, kFoundationX[k], 125);
  }
}

StockWasteTable::Centre CanfieldCanvas::cardCentre(int pile, int index, int count) const {
  Centre c{getPileX(pile) + m_nCardWidth / 2, getPileY(pile) + m_nCardHeight / 2};
  CanfieldState* s = canfield();
  if (pile >= CanfieldState::kFirstTableau && pile <= CanfieldState::kLastTableau) {
    const int opened = openedIndex(pile);
    c.y += fan::columnOffset(index, count, s != nullptr ? s->firstFaceUp(pile) : count, opened);
  } else if (pile == CanfieldState::kFirstFoundation) {
    // The card that founded the foundations stays in sight beside the ones on it.
    if (index == 0 && count > 1) c.x -= 12;
  } else if (pile == CanfieldState::kWaste) {
    // The pile creeps a pixel right every four cards and its last three fan out: of ten cards,
    // indices 7, 8 and 9 stand 1, 17 and 32 pixels right of the pile's centre.
    c.x += index / 4;
    if (count >= 3 && index >= count - 3)
      c.x += (index - count + 3) * kFanStep;
    else if (count == 2 && index == 1)
      c.x += kFanStep;
  } else if (pile == CanfieldState::kStock) {
    c.x += index / 4;
  }
  return c;
}

int CanfieldCanvas::pileHeight(int pile) const {
  if (pile < CanfieldState::kFirstTableau || pile > CanfieldState::kLastTableau || !m_state)
    return m_nCardHeight;
  // An empty pile keeps a whole card's place.
  return m_nCardHeight + 15 * std::max(0, m_state->pile(pile).count() - 1);
}

void CanfieldCanvas::dealOpening() {
  CanfieldState* s = canfield();
  for (int i = 0; i < s->pile(CanfieldState::kReserve).count(); ++i) dealNext(CanfieldState::kReserve, i, 3);
  showMarks(true);
  // Foundation and tableau numbers follow each other, so one loop covers both and passes over the
  // foundations still empty.
  for (int p = CanfieldState::kFirstFoundation; p <= CanfieldState::kLastTableau; ++p) {
    if (s->pile(p).count() > 0) dealNext(p, 0, 5);
  }
}

void CanfieldCanvas::autoFillTableau() {
  CanfieldState* s = canfield();
  // With the reserve spent, a gap stays open for the player to fill.
  if (s->pile(CanfieldState::kReserve).empty()) return;
  for (int p = CanfieldState::kFirstTableau; p <= CanfieldState::kLastTableau; ++p) {
    if (!s->pile(p).empty()) continue;
    waitWhileAnimating();
    pickUpTopCard(CanfieldState::kReserve, nullptr);
    completeMove(p);  // fills the next empty pile in its turn
    waitWhileAnimating();
    // The reserve was dealt face down, so the card that has just come to the top needs its face
    // shown.
    if (CardSprite* top = findCardSprite(CanfieldState::kReserve, -1))
      setCardFace(top, s->topCard(CanfieldState::kReserve));
    return;
  }
}

}  // namespace lang
