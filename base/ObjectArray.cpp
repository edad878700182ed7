/*
 * Storage for an array of borrowed pointers: construction, copying and resizing go through
 * setSize, which swaps the block under the array's monitor and leaves reference counts alone.
 */
#include "base/ObjectArray.h"

#include <algorithm>

#include "base/Assert.h"
#include "base/SyncLock.h"

namespace lang {

ObjectArray::ObjectArray(int n) { setSize(n); }

ObjectArray::ObjectArray(const ObjectArray& other) : Object() { *this = other; }

ObjectArray& ObjectArray::operator=(const ObjectArray& other) {
  if (&other == this) return *this;
  SyncLock lock(this, true);
  // Takes the monitor a second time, which works because it is recursive.
  setSize(other.length);
  std::copy(other.data, other.data + length, data);
  return *this;
}

ObjectArray::~ObjectArray() { delete[] data; }

void ObjectArray::setSize(int nSize) {
  SyncLock lock(this, true);
  if (!LANG_ASSERT(nSize >= 0)) return;
  Object** block = nSize > 0 ? new Object*[nSize]() : nullptr;
  // Going from 3 to 5 copies three pointers; the block's () initialiser has already nulled the
  // other two.
  std::copy(data, data + std::min(length, nSize), block);
  delete[] data;
  data = block;
  length = nSize;
}

bool ObjectArray::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
