/*
 * Tells by name whether a CanfieldConfig belongs to a given class.
 */
#include "games/canfield/CanfieldConfig.h"

bool CanfieldConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || StockConfig::instanceOf(name);
}
