#pragma once
#include "base/ByteArray.h"
#include "base/Object.h"

namespace lang {

// A source of bytes.
class InputStream : public Object {
 public:
  // Copies up to length bytes to buffer + offset; returns how many (0 at the end).
  virtual int read(byte* buffer, int offset, int length) = 0;
  // The next byte 0-255, or -1 at the end.
  virtual int read() = 0;
  virtual void close() = 0;
  // Back to the start.
  virtual void reset() = 0;
  // Moves n bytes on; returns the distance actually moved.
  virtual int skip(int n) = 0;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "InputStream"; }
};

}  // namespace lang
