#pragma once
#include "shell/GameConfig.h"

// Accordian's configuration record: points and win bonus only.
class AccordianConfig : public GameConfig {
 public:
  static const char* className() { return "AccordianConfig"; }
  bool instanceOf(const char* name) const override;
};
