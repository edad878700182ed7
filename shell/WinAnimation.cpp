/*
 * Turns a card's position in the range into a target and a step count, by formula for two figures
 * and by table for the star. Step counts differ between cards, which staggers their arrival.
 */
#include "shell/WinAnimation.h"

namespace winanim {
namespace {

struct Point {
  int x, y;
};

constexpr Point kStar[kStarPoints] = {
    {290, 10},  {255, 43},  {325, 43},  {220, 76},  {290, 76},  {360, 76},  {45, 109},  {115, 109},
    {185, 109}, {255, 109}, {325, 109}, {395, 109}, {465, 109}, {535, 109}, {80, 142},  {150, 142},
    {220, 142}, {290, 142}, {360, 142}, {430, 142}, {500, 142}, {115, 183}, {185, 183}, {255, 183},
    {325, 183}, {395, 183}, {465, 183}, {150, 216}, {220, 216}, {290, 216}, {360, 216}, {430, 216},
    {115, 249}, {185, 249}, {395, 249}, {465, 249}, {80, 315},  {150, 282}, {430, 282}, {500, 315},
};

// Shared by all three figures for the cards left over.
constexpr int kAwayX = -100, kAwayY = 100;

Flight lines(int k) {
  if (k < 13) return {175 - k / 2, 102 + k / 2, k + 5};
  if (k < 26) {
    const int a = (k - 13) / 2;
    return {400 - a, 102 + a, k - 8};
  }
  if (k < 39) {
    const int a = (k - 26) / 2;
    return {296 - a, 180 + a, k - 20};
  }
  // The arch peaks downwards in y: k = 45 gives y 298, while both ends, 39 and 51, give 262.
  if (k < 52) return {1376 - 24 * k, 298 - (k - 45) * (k - 45), 2 * k - 66};
  return {kAwayX, kAwayY, (2 * k - 104) % 10 + 5};
}

Flight star(int k) {
  if (k < kStarPoints) return {kStar[k].x + 20, kStar[k].y + 40, (k + 3) / 3};
  return {kAwayX, kAwayY, 20};
}

Flight columns(int k) {
  if (k < 26) {
    const int a = k / 2;
    // Even cards go left and odd ones right, drifting apart: k = 24 gives 304, k = 25 gives 316.
    const int x = k % 2 == 0 ? 310 - a / 2 : 310 + a / 2;
    return {x, 250 - 13 * a, 2 * a + 5};
  }
  if (k < 30) return {526 - 8 * k, 340, 2 * k - 40};
  return {kAwayX, kAwayY, (2 * k - 58) % 15 + 5};
}

}  // namespace

Flight flightOf(int pattern, int k) {
  // A negative k would index before the star's table.
  if (k < 0) k = 0;
  switch (pattern) {
    case 1:
      return star(k);
    case 2:
      return columns(k);
    default:
      return lines(k);
  }
}

}  // namespace winanim
