#pragma once
#include "base/Object.h"

// One undo step. What count and value hold is each game's choice: cards moved
// or a card value; the score before the move or the points it added. `extra`
// and `flag` serve the games that need more (most: flag = the move uncovered a
// face-down card that undo must turn down again).
class MoveRecord : public lang::Object {
 public:
  MoveRecord(int from, int to, int count, int value, bool flag = false, int extra = 0)
      : from(from), to(to), count(count), value(value), extra(extra), flag(flag) {}

  static const char* className() { return "MoveRecord"; }
  bool instanceOf(const char* name) const override;

  int from;
  int to;
  int count;
  int value;
  int extra;
  bool flag;
};
