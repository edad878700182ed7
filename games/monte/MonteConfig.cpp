/*
 * Answers class-name queries with its own name, then asks GameConfig.
 */
#include "games/monte/MonteConfig.h"

bool MonteConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
