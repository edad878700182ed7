/*
 * Answers type checks by name, its own first, then StockConfig's.
 */
#include "games/cross/CrossConfig.h"

bool CrossConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || StockConfig::instanceOf(name);
}
