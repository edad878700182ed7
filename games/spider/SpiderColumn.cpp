/*
 * Squeezes a column's fan pixel by pixel until its steps total at most 230 or both have reached
 * their limits.
 */
#include "games/spider/SpiderColumn.h"

SpiderColumnSteps spiderColumnSteps(int first, int count) {
  SpiderColumnSteps s{15, 20};
  if (count * 20 <= 230) return s;
  // The first pixel goes before any test: 12 cards with 5 face down need 75 + 140 = 215, yet still
  // close up to steps of 14 and 20.
  do {
    if (s.down > 4) {
      --s.down;
    } else if (s.up > 1) {
      --s.up;
    } else {
      break;
    }
  } while (first * s.down + (count - first) * s.up >= 231);
  return s;
}
