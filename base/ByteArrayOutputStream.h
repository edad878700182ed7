#pragma once
#include "base/ByteArray.h"
#include "base/OutputStream.h"

namespace lang {

// Collects bytes in memory (saved-game images). The image is the first count bytes of
// buffer; savers read both directly. Once the first buffer is full the buffer grows to
// exactly what is written, which suits images of a few hundred bytes.
class ByteArrayOutputStream : public OutputStream {
 public:
  // A buffer of initialSize bytes; 100 when initialSize is 0 (or negative).
  explicit ByteArrayOutputStream(int initialSize = 0);

  void flush() override {}
  void close() override {}
  void write(int b) override;
  void write(const byte* data, int length) override;
  void write(const ByteArray& bytes) override;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "ByteArrayOutputStream"; }

  ByteArray buffer;  // its length is the capacity
  int count = 0;     // bytes written
};

}  // namespace lang
