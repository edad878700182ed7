#pragma once
#include "games/common/StockWasteState.h"

// Canfield: a reserve of 13 whose top card plays; a stock dealt three at a time
// onto a waste, turned over without limit; four foundations from the rank of the
// first card dealt, up in suit; four tableau piles built down in alternating
// colour, Ace wrapping to King, that move one card or the whole pile at a time.
class CanfieldState : public StockWasteState {
 public:
  enum {
    kReserve = 0,
    kStock = 1,
    kWaste = 2,
    kFirstFoundation = 3,
    kFirstTableau = 7,
    kLastTableau = 10,
    kPiles = 11
  };

  explicit CanfieldState(lang::User* settings);
  static const char* className() { return "CanfieldState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool canPickUp(int pile, int count) const override;
  bool canMove(int from, int to, int count) const override;
  // A useful move: not the stock, which the end tests look at themselves.
  bool hasMove() const override;
  static int cardColour(int card);
};
