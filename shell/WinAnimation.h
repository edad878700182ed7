#pragma once

// Where the cards fly when a deal is won: one of three figures, chosen at random per win.
// Positions are card centres; cards that find no place in the figure leave the table to the
// left at (-100, 100).
namespace winanim {

constexpr int kPatterns = 3;
constexpr int kStarPoints = 40;

struct Flight {
  int x, y, steps;
};

// Card k (0 = the first of the table's card range) in pattern 0 (four lines of 13 with an
// arch), 1 (the star) or 2 (two columns and a short row). A pattern outside 0..2 counts as 0.
Flight flightOf(int pattern, int k);

}  // namespace winanim
