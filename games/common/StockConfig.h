#pragma once
#include "shell/GameConfig.h"

// The configuration of a game with a stock dealt onto a waste.
class StockConfig : public GameConfig {
 public:
  StockConfig(int redealLimit, int cardsPerDeal) : redealLimit(redealLimit), cardsPerDeal(cardsPerDeal) {}
  static const char* className() { return "StockConfig"; }
  bool instanceOf(const char* name) const override;

  int redealLimit;   // how often the waste may be turned over; -1 without limit
  int cardsPerDeal;  // cards one click on the stock deals
};
