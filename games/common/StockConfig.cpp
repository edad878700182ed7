/*
 * Tells by name whether a StockConfig belongs to a given class.
 */
#include "games/common/StockConfig.h"

bool StockConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
