/*
 * Answers to its own class name first, then leaves other names to GameConfig.
 */
#include "games/russian/RussianConfig.h"

bool RussianConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
