#pragma once
#include "shell/GameConfig.h"

// Propeller's configuration record: points and win bonus only.
class PropellerConfig : public GameConfig {
 public:
  static const char* className() { return "PropellerConfig"; }
  bool instanceOf(const char* name) const override;
};
