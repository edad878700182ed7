#pragma once
#include "shell/GameConfig.h"

namespace lang {
class User;
}

// Spider's configuration record: the number of suits the cards are folded into
// ("SPSUITS": 1, 2, anything else means all four), read again at every deal.
class SpiderConfig : public GameConfig {
 public:
  explicit SpiderConfig(lang::User* settings);
  static const char* className() { return "SpiderConfig"; }
  bool instanceOf(const char* name) const override;
  void reloadSuits(lang::User* settings);

  int suits = 4;
};
