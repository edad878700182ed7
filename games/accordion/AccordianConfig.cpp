/*
 * Matches a class name against this record, then against its base.
 */
#include "games/accordion/AccordianConfig.h"

bool AccordianConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
