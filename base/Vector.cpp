/*
 * Keeps a growable list of reference-counted objects as a window in a larger array: element i lies
 * at m_data[m_nFirstElement + i]. Slots can be free on both sides, so changes near the front move
 * few pointers; compact and grow bring the window back to slot 0. A stored object holds one
 * reference, taken on the way in and given back on removal or destruction. The element methods
 * lock the vector's own monitor and call one another, so it must be re-entrant; grow and compact
 * rely on the caller's lock.
 */
#include "base/Vector.h"

#include <algorithm>
#include <climits>

#include "base/Assert.h"
#include "base/Exception.h"
#include "base/SyncLock.h"

namespace lang {

Vector::Vector(int capacity) : m_capacity(std::max(0, capacity)) {
  m_data = m_capacity > 0 ? new Object*[m_capacity]() : nullptr;
}

Vector::~Vector() {
  for (int i = 0; i < m_count; ++i) safeRelease(m_data[m_nFirstElement + i]);
  delete[] m_data;
}

void Vector::grow(int n) {
  int grown = m_capacity * 3 / 2;
  // Half as much again is too little for small arrays or large requests: capacity 1 would stay 1,
  // so n is added instead and gives 2.
  if (grown - m_capacity < n) grown = m_capacity + n;
  Object** block = new Object*[grown]();
  std::copy(m_data + m_nFirstElement, m_data + m_nFirstElement + m_count, block);
  delete[] m_data;
  m_data = block;
  m_capacity = grown;
  m_nFirstElement = 0;
}

void Vector::compact() {
  if (m_nFirstElement == 0) return;
  std::copy(m_data + m_nFirstElement, m_data + m_nFirstElement + m_count, m_data);
  // Clears the slots the window has left; their pointers now live further down.
  std::fill(m_data + m_count, m_data + m_nFirstElement + m_count, nullptr);
  m_nFirstElement = 0;
}

int Vector::size() const {
  SyncLock lock(const_cast<Vector*>(this), true);
  return m_count;
}

int Vector::capacity() const {
  SyncLock lock(const_cast<Vector*>(this), true);
  return m_capacity;
}

int Vector::firstElementSlot() const {
  SyncLock lock(const_cast<Vector*>(this), true);
  return m_nFirstElement;
}

Object* Vector::elementAt(int index) {
  SyncLock lock(this, true);
  if (index < 0 || index >= m_count) throw new Exception("Index out of range");
  // No reference is added: a caller that keeps the object beyond its stay in the vector needs its
  // own.
  return m_data[m_nFirstElement + index];
}

void Vector::addElement(Object* obj) {
  SyncLock lock(this, true);
  if (m_capacity < m_count + 1) {
    grow(1);
  } else if (m_capacity < m_nFirstElement + m_count + 1) {
    // There is room, but only in front: with capacity 4, start 2 and 2 elements, the window moves
    // back to slot 0.
    compact();
  }
  m_data[m_nFirstElement + m_count] = obj;
  if (obj != nullptr) obj->addRef();
  ++m_count;
}

void Vector::insertElementAt(Object* obj, int index) {
  SyncLock lock(this, true);
  if (index < 0 || index > m_count) throw new Exception("Index out of bounds");
  if (obj != nullptr) obj->addRef();
  if (m_count == m_capacity) grow(1);
  // The front part moves if it is the shorter one and has a free slot before it, or if the back is
  // full. With capacity 4, start 1 and 3 elements, inserting at 3 slides them to slots 0 to 2 and
  // uses slot 3.
  const bool frontMoves =
      (index < m_count - index && m_nFirstElement != 0) || m_capacity <= m_nFirstElement + m_count;
  // After the growth above the back always has room when the front has none.
  if (frontMoves && LANG_ASSERT(m_nFirstElement > 0)) {
    --m_nFirstElement;
    Object** e = m_data + m_nFirstElement;
    for (int i = 0; i < index; ++i) e[i] = e[i + 1];
  } else {
    Object** e = m_data + m_nFirstElement;
    for (int i = m_count - 1; i >= index; --i) e[i + 1] = e[i];
  }
  m_data[m_nFirstElement + index] = obj;
  ++m_count;
}

void Vector::setElementAt(Object* obj, int index) {
  SyncLock lock(this, true);
  // INT_MAX would overflow the new count.
  if (index < 0 || index == INT_MAX) throw new Exception("Index out of range");
  if (m_capacity <= index) grow(index - m_capacity + 1);
  if (m_nFirstElement + index >= m_capacity) compact();
  // Before the old element is released, so storing the same object again cannot destroy it.
  if (obj != nullptr) obj->addRef();
  Object** e = m_data + m_nFirstElement;
  Object* old = nullptr;
  if (index < m_count) {
    old = e[index];
  } else {
    // The gap may hold pointers already given back: it must read as nulls.
    std::fill(e + m_count, e + index, nullptr);
    m_count = index + 1;
  }
  e[index] = obj;
  safeRelease(old);
}

void Vector::removeElementAt(int index) {
  SyncLock lock(this, true);
  if (index < 0 || index >= m_count) throw new Exception("Index out of range");
  Object** e = m_data + m_nFirstElement;
  Object* removed = e[index];
  const int c = m_count - 1;
  // The shorter side closes the gap. Of 5 elements, removing index 1 moves one pointer up and
  // advances the start, while removing index 2 moves two pointers down.
  if (index == 0) {
    e[0] = nullptr;
    ++m_nFirstElement;
  } else if (index < c - index) {
    for (int i = index - 1; i >= 0; --i) e[i + 1] = e[i];
    e[0] = nullptr;
    ++m_nFirstElement;
  } else {
    for (int i = index; i < c; ++i) e[i] = e[i + 1];
    e[c] = nullptr;
  }
  m_count = c;
  safeRelease(removed);  // last: its destructor sees a consistent vector
}

bool Vector::removeElement(Object* obj) {
  SyncLock lock(this, true);
  const int index = indexOf(obj);
  if (index < 0) return false;
  removeElementAt(index);
  return true;
}

int Vector::indexOf(Object* obj) {
  SyncLock lock(this, true);
  for (int i = 0; i < m_count; ++i) {
    Object* element = m_data[m_nFirstElement + i];
    // Null slots are skipped, and the element's own equals decides, so the match may be a
    // different object.
    if (element != nullptr && element->equals(obj)) return i;
  }
  return -1;
}

void Vector::removeAllElements() {
  SyncLock lock(this, true);
  setSize(0);
  m_nFirstElement = 0;
}

// Shrinking releases the elements from n on; a larger n only reserves room and leaves m_count as
// it is.
void Vector::setSize(int n) {
  SyncLock lock(this, true);
  n = std::max(0, n);
  if (n < m_count) {
    Object** e = m_data + m_nFirstElement;
    for (int i = n; i < m_count; ++i) {
      safeRelease(e[i]);
      e[i] = nullptr;
    }
    m_count = n;
  } else if (n > m_capacity) {
    grow(n - m_capacity);
  }
}

}  // namespace lang
