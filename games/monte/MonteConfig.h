#pragma once
#include "shell/GameConfig.h"

// Monte's configuration record: points and win bonus only.
class MonteConfig : public GameConfig {
 public:
  static const char* className() { return "MonteConfig"; }
  bool instanceOf(const char* name) const override;
};
