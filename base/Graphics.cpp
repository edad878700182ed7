/*
 * Answers type queries by name, falling back on Object.
 */
#include "base/Graphics.h"

namespace lang {

bool Graphics::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
