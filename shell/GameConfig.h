#pragma once
#include "base/Object.h"

// The configuration record every game's rules read: the points of one scoring
// action and the bonus of a won deal. Each game derives its own record and adds
// its fields.
class GameConfig : public lang::Object {
 public:
  static const char* className() { return "GameConfig"; }
  bool instanceOf(const char* name) const override;

  int points = 5;
  int winBonus = 100;
};
