/*
 * Answers run-time type queries for Propeller's configuration, deferring other names to
 * GameConfig.
 */
#include "games/propeller/PropellerConfig.h"

bool PropellerConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}
