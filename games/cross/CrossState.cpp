/*
 * Supplies the rules of Cross to StockWasteState: how the pack is laid out, which single cards may
 * be taken and where they may go. canMove builds on canPickUp and then asks tableauTakes or
 * fitsFoundation. hasMove tells the base class whether play can still get anywhere, which decides
 * the end once the stock is spent.
 */
#include "games/cross/CrossState.h"

#include "games/cross/CrossConfig.h"
#include "shell/Card.h"

namespace {
const StockWasteState::Layout kLayout = {-1,
                                         CrossState::kStock,
                                         CrossState::kWaste,
                                         CrossState::kFirstFoundation,
                                         CrossState::kFirstTableau,
                                         CrossState::kLastTableau};
}  // namespace

CrossState::CrossState(lang::User* settings)
    : StockWasteState(settings, "CROSS", kLayout, lang::make<CrossConfig>()) {
  // Called here and not from a base constructor, where this class's overrides would not yet be in
  // force.
  loadGame();
}

bool CrossState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || StockWasteState::instanceOf(name);
}

void CrossState::dealCards() {
  beginDeal();
  foundFirst(drawCard());
  for (int t = kFirstTableau; t <= kLastTableau; ++t) pileAt(t).addFaceUp(drawCard());
  // One foundation card, five tableau cards and these 46 make up the 52.
  for (int i = 0; i < 46; ++i) pileAt(kStock).addFaceDown(drawCard());
}

bool CrossState::canPickUp(int p, int count) const {
  return count == 1 && !pile(p).empty() && (isTableau(p) || p == kWaste);
}

bool CrossState::tableauTakes(int p, int c) const {
  if (!isTableau(p) || !card::isCard(c)) return false;
  const int t = topCard(p);
  // The pile's top card comes first, as it must be the higher one: a Queen takes a Jack, and an
  // Ace takes a King.
  return t == card::kNone || card::oneAboveWrapping(t, c);
}

bool CrossState::canMove(int from, int to, int count) const {
  if (!canPickUp(from, count) || !validPile(to) || from == to) return false;
  const int x = topCard(from);
  if (isTableau(to)) return tableauTakes(to, x);
  if (isFoundation(to)) return fitsFoundation(to, x);
  return false;  // nothing is dropped on the stock or the waste
}

// A mere shift between tableau piles does not count, so this can return false while canMove still
// allows one.
bool CrossState::hasMove() const {
  for (int p = kFirstTableau; p <= kLastTableau; ++p) {
    const CardPile& pp = pile(p);
    const int n = pp.count();
    if (n == 0) {
      if (!pile(kWaste).empty()) return true;
      continue;
    }
    for (int f = kFirstFoundation; f < kFirstFoundation + 4; ++f) {
      if (canMove(p, f, 1)) return true;
    }
    for (int q = kFirstTableau; q <= kLastTableau; ++q) {
      if (!canMove(p, q, 1)) continue;
      // Look under the top card: while the cards passed can go somewhere, a card
      // deeper down that fits a foundation, or emptying the pile, is worth it.
      for (int k = 2;; ++k) {
        // All n cards passed so far have a place to go, so the pile can be emptied; with n = 1
        // this holds at once.
        if (k - 1 == n) return true;
        const int x = pp.visible(n - k);
        for (int f = kFirstFoundation; f < kFirstFoundation + 4; ++f) {
          if (fitsFoundation(f, x)) return true;
        }
        bool placed = false;
        // canMove would judge only the pile's top card, so the deeper card is put to tableauTakes
        // directly, against the piles as they stand now.
        for (int r = kFirstTableau; r <= kLastTableau && !placed; ++r) placed = r != p && tableauTakes(r, x);
        if (!placed) break;
      }
    }
  }
  for (int target = kFirstFoundation; target <= kLastTableau; ++target) {
    if (canMove(kWaste, target, 1)) return true;
  }
  return false;
}
