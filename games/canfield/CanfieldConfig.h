#pragma once
#include "games/common/StockConfig.h"

// Canfield's configuration record: the waste turns over without limit, three cards a deal.
class CanfieldConfig : public StockConfig {
 public:
  CanfieldConfig() : StockConfig(-1, 3) {}
  static const char* className() { return "CanfieldConfig"; }
  bool instanceOf(const char* name) const override;
};
