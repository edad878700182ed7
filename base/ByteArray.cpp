/*
 * Manages one heap block through setSize, which both constructors with arguments and the
 * assignment use, so allocation and zeroing live in one place.
 */
#include "base/ByteArray.h"

#include <algorithm>
#include <cstring>

#include "base/Assert.h"
#include "base/SyncLock.h"

namespace lang {

ByteArray::ByteArray(int n) { setSize(n); }

ByteArray::ByteArray(const ByteArray& other) : Object() {
  setSize(other.length);
  if (length > 0) std::memcpy(data, other.data, static_cast<size_t>(length));
}

ByteArray& ByteArray::operator=(const ByteArray& other) {
  if (&other == this) return *this;
  // The lock covers this array only; other is read without its own lock.
  SyncLock lock(this, true);
  setSize(other.length);
  if (length > 0) std::memcpy(data, other.data, static_cast<size_t>(length));
  return *this;
}

ByteArray::~ByteArray() { delete[] data; }

void ByteArray::setSize(int nSize) {
  if (!LANG_ASSERT(nSize >= 0)) return;
  // The new block is allocated before the old one is deleted, so a throwing new leaves the array
  // intact. Pointers into data go stale even when the size is unchanged.
  byte* fresh = nSize > 0 ? new byte[nSize]() : nullptr;
  const int kept = std::min(length, nSize);
  if (kept > 0) std::memcpy(fresh, data, static_cast<size_t>(kept));
  delete[] data;
  data = fresh;
  length = nSize;
}

bool ByteArray::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
