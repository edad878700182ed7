/*
 * Owns a heap buffer of ints whose pointer and length change together in setSize, which
 * construction, copying and assignment all use.
 */
#include "base/IntArray.h"

#include <algorithm>
#include <cstring>

#include "base/Assert.h"
#include "base/SyncLock.h"

namespace lang {

IntArray::IntArray(int n) { setSize(n); }

IntArray::IntArray(const IntArray& other) : Object() {
  setSize(other.length);
  if (length > 0) std::memcpy(data, other.data, sizeof(int) * static_cast<size_t>(length));
}

IntArray& IntArray::operator=(const IntArray& other) {
  if (&other == this) return *this;
  SyncLock lock(this, true);
  setSize(other.length);
  if (length > 0) std::memcpy(data, other.data, sizeof(int) * static_cast<size_t>(length));
  return *this;
}

IntArray::~IntArray() { delete[] data; }

// Keeps the leading elements and zeroes new ones: 1, 2, 3 resized to 5 becomes 1, 2, 3, 0, 0. The
// buffer is replaced even at equal size, so earlier data pointers become invalid.
void IntArray::setSize(int nSize) {
  if (!LANG_ASSERT(nSize >= 0)) return;
  int* fresh = nSize > 0 ? new int[nSize]() : nullptr;
  const int kept = std::min(length, nSize);
  if (kept > 0) std::memcpy(fresh, data, sizeof(int) * static_cast<size_t>(kept));
  delete[] data;
  data = fresh;
  length = nSize;
}

bool IntArray::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
