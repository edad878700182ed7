#pragma once
#include <cstdint>

#include "base/Object.h"

namespace lang {

using byte = std::uint8_t;

// A fixed-size block of bytes that owns its storage; also the buffer of the byte
// streams. data and length are read directly; element access has no bound test.
class ByteArray : public Object {
 public:
  ByteArray() = default;
  explicit ByteArray(int n);
  ByteArray(const ByteArray& other);
  ByteArray& operator=(const ByteArray& other);
  ~ByteArray() override;

  // Reallocates to n zeroed bytes keeping the first min(length, n). A negative n fails
  // the check "nSize >= 0" and leaves the array as it was.
  void setSize(int nSize);

  byte& operator[](int i) { return data[i]; }
  const byte& operator[](int i) const { return data[i]; }

  bool instanceOf(const char* className) const override;
  static const char* className() { return "ByteArray"; }

  byte* data = nullptr;  // null when empty
  int length = 0;
};

}  // namespace lang
