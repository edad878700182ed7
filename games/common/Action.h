#pragma once
#include <vector>

// One thing the player may do in a position: move cards between piles, or click
// the stock. The games list every legal action of a position, which the tables'
// hit tests and the tests' players both use.
struct Action {
  enum class Kind { Move, Stock };
  Kind kind = Kind::Move;
  int from = -1;
  int to = -1;
  int count = 0;

  static Action move(int from, int to, int count) { return {Kind::Move, from, to, count}; }
  static Action stock() { return {Kind::Stock, -1, -1, 0}; }
  bool operator==(const Action&) const = default;
};

using ActionList = std::vector<Action>;
