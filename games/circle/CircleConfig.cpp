/*
 * Tells by name whether a CircleConfig belongs to a given class.
 */
#include "games/circle/CircleConfig.h"

bool CircleConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
