#pragma once
#include "shell/GameConfig.h"

// Circle's configuration record: points and win bonus only.
class CircleConfig : public GameConfig {
 public:
  static const char* className() { return "CircleConfig"; }
  bool instanceOf(const char* name) const override;
};
