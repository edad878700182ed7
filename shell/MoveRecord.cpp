/*
 * Answers type-name queries for undo steps, deferring other names to Object.
 */
#include "shell/MoveRecord.h"

bool MoveRecord::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || Object::instanceOf(name);
}
