#pragma once
#include "shell/GameConfig.h"

// Lucky's configuration record.
class LuckyConfig : public GameConfig {
 public:
  static const char* className() { return "LuckyConfig"; }
  bool instanceOf(const char* name) const override;
  bool partialRuns = true;  // part of a movable run may move; false allows only the whole run
};
