/*
 * Answers class-name queries, trying its own name before the base's.
 */
#include "shell/GameConfig.h"

bool GameConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || Object::instanceOf(name);
}
