#pragma once
#include "games/common/StockConfig.h"

// Cross's configuration record: the waste is never turned over, one card a deal.
class CrossConfig : public StockConfig {
 public:
  CrossConfig() : StockConfig(0, 1) {}
  static const char* className() { return "CrossConfig"; }
  bool instanceOf(const char* name) const override;
};
