#pragma once
#include "base/Object.h"

namespace lang {

// A sequence holding one reference to each non-null element. The first element may
// sit anywhere in the block (m_nFirstElement), so removing at the front (dealing
// from a pile) moves nothing; inserting and removing elsewhere move the shorter side.
// Every operation locks the vector's own monitor.
class Vector : public Object {
 public:
  explicit Vector(int capacity = 10);
  ~Vector() override;
  Vector(const Vector&) = delete;
  Vector& operator=(const Vector&) = delete;

  // Read under the vector's own lock, like every other operation: another thread may be changing it.
  int size() const;
  int capacity() const;
  // Slot of element 0 in the block.
  int firstElementSlot() const;

  // No reference is added; throws "Index out of range" outside 0..size-1.
  Object* elementAt(int index);
  // elementAt followed by the type test: null when the element is not a T.
  template <class T>
  T* elementAs(int index) {
    return cast<T>(elementAt(index));
  }
  void addElement(Object* obj);
  // index may be 0..size (size appends); else throws "Index out of bounds".
  void insertElementAt(Object* obj, int index);
  // A negative index throws "Index out of range"; an index at or past the end extends
  // the vector with nulls up to it.
  void setElementAt(Object* obj, int index);
  void removeElementAt(int index);
  // Removes the first element equal to obj; true when one was removed.
  bool removeElement(Object* obj);
  // The first index whose non-null element equals obj (the element's own test); -1 if none.
  int indexOf(Object* obj);
  void removeAllElements();
  // Below the size releases the elements from n on; otherwise only makes room for n.
  void setSize(int n);

 private:
  void grow(int n);
  void compact();

  int m_count = 0;
  int m_capacity = 0;
  int m_nFirstElement = 0;
  Object** m_data = nullptr;
};

}  // namespace lang
