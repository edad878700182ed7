#pragma once
#include "shell/GameConfig.h"

// Russian's configuration record: points and win bonus only.
class RussianConfig : public GameConfig {
 public:
  static const char* className() { return "RussianConfig"; }
  bool instanceOf(const char* name) const override;
};
