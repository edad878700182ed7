#include "engine/Class.h"

#include "base/Hashtable.h"

namespace lang {
namespace {

// Made by the first class object and dropped with the last one. Class objects are static,
// so construction and destruction run before and after any other thread.
Hashtable* gClassTable = nullptr;

}  // namespace

Class::Class(const char* name) : m_name(name) {
  if (gClassTable == nullptr) gClassTable = new Hashtable();
  gClassTable->put(m_name, this);
}

Class::~Class() {
  if (gClassTable == nullptr) return;
  gClassTable->remove(&m_name);
  if (gClassTable->size() == 0) {
    gClassTable->release();
    gClassTable = nullptr;
  }
}

bool Class::instanceOf(const char* className) const {
  return classNameIs(className, Class::className()) || Object::instanceOf(className);
}

Class* Class::forName(const String& name) {
  if (gClassTable == nullptr) return nullptr;
  return static_cast<Class*>(gClassTable->get(&name));
}

}  // namespace lang
