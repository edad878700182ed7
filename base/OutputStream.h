#pragma once
#include "base/ByteArray.h"
#include "base/Object.h"

namespace lang {

// A sink of bytes.
class OutputStream : public Object {
 public:
  virtual void flush() = 0;
  virtual void close() = 0;
  // Writes the low 8 bits of b.
  virtual void write(int b) = 0;
  virtual void write(const byte* data, int length) = 0;
  virtual void write(const ByteArray& bytes) = 0;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "OutputStream"; }
};

}  // namespace lang
