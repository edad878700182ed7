#pragma once
// What the Blitz tests share: deck orders that deal chosen cards first.
#include <algorithm>
#include <vector>

namespace blitzkit {

struct Placement {
  int card;
  int column;
  int row;
};

// A deck order that deals `first` as the first cards placed (the draw pile is dealt from its
// end), the rest of the pack after them.
inline std::vector<int> orderPlacing(const std::vector<int>& first) {
  std::vector<int> order;
  for (int v = 0; v < 52; ++v) {
    if (std::find(first.begin(), first.end(), v) == first.end()) order.push_back(v);
  }
  order.insert(order.end(), first.rbegin(), first.rend());
  return order;
}

}  // namespace blitzkit
