#pragma once

// Card values shared by every game: 0..51 is a card, suit = value / 13 and
// rank = value % 13 (0 = ace, 12 = king); -1 is a face-down card or no card.
// The helpers answer -1 for anything that is not a card: in C++ -1 / 13 is 0,
// so without the test the top of an empty pile would pass for a card of suit 0.
namespace card {

constexpr int kNone = -1;
constexpr int kPerPack = 52;
constexpr int kRanks = 13;
constexpr int kAce = 0;
constexpr int kKing = 12;

constexpr bool isCard(int value) { return value >= 0 && value < kPerPack; }
constexpr int suit(int value) { return isCard(value) ? value / kRanks : kNone; }
constexpr int rank(int value) { return isCard(value) ? value % kRanks : kNone; }
// 0 for suits 0 and 2, 1 for suits 1 and 3.
constexpr int colour(int value) { return isCard(value) ? (value / kRanks) % 2 : kNone; }
constexpr bool isAce(int value) { return rank(value) == kAce; }
constexpr bool isKing(int value) { return rank(value) == kKing; }

// `upper` is one rank above `lower`; both must be cards.
constexpr bool oneAbove(int upper, int lower) {
  return isCard(upper) && isCard(lower) && rank(upper) == rank(lower) + 1;
}
// The same, with an ace above a king (sequences that wrap round).
constexpr bool oneAboveWrapping(int upper, int lower) {
  return isCard(upper) && isCard(lower) && rank(upper) == (rank(lower) + 1) % kRanks;
}

}  // namespace card
