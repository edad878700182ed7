/*
 * Deals Canfield and judges its moves on top of the shared stock-and-waste state. canPickUp says
 * what may leave a pile, canMove builds on it to say where those cards may land, and hasMove tries
 * canMove across the table to see whether play can go on without the stock.
 */
#include "games/canfield/CanfieldState.h"

#include "games/canfield/CanfieldConfig.h"
#include "shell/Card.h"

namespace {
const StockWasteState::Layout kLayout = {CanfieldState::kReserve,      CanfieldState::kStock,
                                         CanfieldState::kWaste,        CanfieldState::kFirstFoundation,
                                         CanfieldState::kFirstTableau, CanfieldState::kLastTableau};
}  // namespace

CanfieldState::CanfieldState(lang::User* settings)
    : StockWasteState(settings, "CANFIELD", kLayout, lang::make<CanfieldConfig>()) {
  loadGame();
}

bool CanfieldState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || StockWasteState::instanceOf(name);
}

int CanfieldState::cardColour(int c) { return card::colour(c); }

void CanfieldState::dealCards() {
  beginDeal();
  // The counts must use up the pack: 13 for the reserve, 1 for the foundation, 4 for the tableau
  // and 34 for the stock make 52.
  for (int i = 0; i < 13; ++i) pileAt(kReserve).addFaceDown(drawCard());
  revealTop(kReserve);
  foundFirst(drawCard());
  for (int t = kFirstTableau; t <= kLastTableau; ++t) pileAt(t).addFaceUp(drawCard());
  for (int i = 0; i < 34; ++i) pileAt(kStock).addFaceDown(drawCard());
}

bool CanfieldState::canPickUp(int p, int count) const {
  const int n = pile(p).count();
  if (count <= 0 || count > n) return false;
  if (isTableau(p)) return count == 1 || count == n;
  if (p == kReserve || p == kWaste) return count == 1;
  return false;
}

bool CanfieldState::canMove(int from, int to, int count) const {
  if (!canPickUp(from, count) || !validPile(to) || from == to) return false;
  // The lowest card of the moving group decides the fit: from a pile of five, a count of 5 gives
  // index 0 and a count of 1 gives index 4. canPickUp has already kept count within the pile.
  const int x = pile(from).visible(pile(from).count() - count);
  if (isTableau(to)) {
    // Between tableau piles only a whole pile moves; the single top card of a longer pile can go
    // to a foundation only.
    if (isTableau(from) && count != pile(from).count()) return false;
    const int t = topCard(to);
    if (t == card::kNone) return true;
    return card::colour(x) != card::colour(t) && card::oneAboveWrapping(t, x);
  }
  // Nothing is dropped on the reserve, the stock or the waste.
  if (isFoundation(to)) return count == 1 && fitsFoundation(to, x);
  return false;
}

bool CanfieldState::hasMove() const {
  for (int p = kFirstTableau; p <= kLastTableau; ++p) {
    const int n = pile(p).count();
    if (n == 0) {
      // An empty tableau pile takes any card, so a reserve or waste card at hand is already a
      // move.
      if (!pile(kReserve).empty() || !pile(kWaste).empty()) return true;
      continue;
    }
    for (int f = kFirstFoundation; f < kFirstFoundation + 4; ++f) {
      if (canMove(p, f, 1)) return true;
    }
    for (int q = kFirstTableau; q <= kLastTableau; ++q) {
      if (canMove(p, q, 1) || canMove(p, q, n)) return true;
    }
  }
  for (int target = kFirstFoundation; target <= kLastTableau; ++target) {
    if (canMove(kReserve, target, 1) || canMove(kWaste, target, 1)) return true;
  }
  return false;
}
