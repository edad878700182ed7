/*
 * Answers class-name queries with its own name, then asks GameConfig.
 */
#include "games/lucky/LuckyConfig.h"

bool LuckyConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
