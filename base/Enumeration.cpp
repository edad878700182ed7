/*
 * Walks a fixed list of objects by index, holding one reference per non-null element from
 * construction to destruction.
 */
#include "base/Enumeration.h"

namespace lang {

bool Enumeration::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

ArrayEnumeration::ArrayEnumeration(std::vector<Object*> elements) : m_elements(std::move(elements)) {
  for (Object* e : m_elements) {
    if (e != nullptr) e->addRef();
  }
}

ArrayEnumeration::~ArrayEnumeration() {
  for (Object* e : m_elements) safeRelease(e);
}

bool ArrayEnumeration::hasMoreElements() { return m_index < static_cast<int>(m_elements.size()); }

Object* ArrayEnumeration::nextElement() {
  if (!hasMoreElements()) return nullptr;
  // A null element is handed out like the others, so a null result alone does not prove the end;
  // hasMoreElements() does.
  return m_elements[static_cast<size_t>(m_index++)];
}

bool ArrayEnumeration::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Enumeration::instanceOf(name);
}

}  // namespace lang
