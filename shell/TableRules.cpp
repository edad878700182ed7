/*
 * Each function works only from its arguments and keeps no state, so call order does not matter.
 */
#include "shell/TableRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/Card.h"

namespace table {

int confirmFrame(int command, bool canSave) {
  if (command == kReplay) return 0;
  if (command == kGiveUp) return 2;
  return canSave ? 1 : 3;
}

bool releaseDrops(uint32_t pressTime, int pressX, int pressY, uint32_t releaseTime, int x, int y) {
  // Unsigned difference: the tick count wraps, and a release just after the wrap must not
  // look like one from long ago (or from the future).
  const uint32_t held = releaseTime - pressTime;
  // A difference of 0x80000000 or more means the release tick lies before the press, so time
  // decides nothing and the distance does.
  if (held > static_cast<uint32_t>(kClickMs) && held < 0x80000000u) return true;
  const int64_t moved =
      std::llabs(static_cast<int64_t>(x) - pressX) + std::llabs(static_cast<int64_t>(y) - pressY);
  return moved > kClickPixels;
}

int moveSteps(int dx, int dy) {
  const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // The distance is truncated before the integer division: (30, 40) gives 50 / 40 + 2 = 3, and no
  // movement still takes 2 steps.
  return static_cast<int>(d) / kStepPixels + 2;
}

int flightShadow(int distance) { return std::clamp(distance / 10, 2, 20); }

// Countdown 63 gives 126 and 1 gives 2; at 0 the picture is opaque again.
int gameOverAlpha(int countdown) { return countdown > 0 && countdown < 64 ? 2 * countdown : 128; }

Place heldCardPlace(int i, int held, int x, int y, int cardHeight) {
  const int step = held < 8 ? 16 : 10;
  return {x, y + cardHeight / 2 - 10 + i * step};
}

Cell cardCell(int value, int scheme) {
  static constexpr int kSuitRow[4] = {2, 0, 3, 1};
  if (!card::isCard(value)) return {scheme, 0};
  return {kSuitRow[card::suit(value)], card::rank(value) + 1};
}

}  // namespace table
