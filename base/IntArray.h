#pragma once
#include "base/Object.h"

namespace lang {

// A fixed-size block of ints that owns its storage. data and length are read
// directly; element access has no bound test, callers keep 0 <= i < length.
class IntArray : public Object {
 public:
  explicit IntArray(int n = 0);
  IntArray(const IntArray& other);
  IntArray& operator=(const IntArray& other);
  ~IntArray() override;

  // Reallocates to n zeroed ints keeping the first min(length, n). A negative n fails
  // the check "nSize >= 0" and leaves the array as it was.
  void setSize(int nSize);

  int& operator[](int i) { return data[i]; }
  const int& operator[](int i) const { return data[i]; }

  bool instanceOf(const char* className) const override;
  static const char* className() { return "IntArray"; }

  int* data = nullptr;  // null when empty
  int length = 0;
};

}  // namespace lang
