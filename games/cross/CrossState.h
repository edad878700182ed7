#pragma once
#include "games/common/StockWasteState.h"

// Cross: a stock dealt one card at a time onto a waste and never turned over;
// four foundations from the rank of the first card dealt, up in suit; five
// tableau piles in a cross, built down in any suit, Ace wrapping to King. Cards
// move one at a time: picking up and dropping both take single cards, so a drop
// never fails with cards in the hand.
class CrossState : public StockWasteState {
 public:
  enum { kStock = 0, kWaste = 1, kFirstFoundation = 2, kFirstTableau = 6, kLastTableau = 10, kPiles = 11 };

  explicit CrossState(lang::User* settings);
  static const char* className() { return "CrossState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool canPickUp(int pile, int count) const override;
  bool canMove(int from, int to, int count) const override;
  bool hasMove() const override;

 private:
  // Whether a tableau pile takes the card, whatever lies on the card.
  bool tableauTakes(int pile, int card) const;
};
