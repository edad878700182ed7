/*
 * Appends at count and enlarges the buffer first when the new bytes would reach its end, so the
 * copy that follows has room.
 */
#include "base/ByteArrayOutputStream.h"

#include <cstring>

namespace lang {

ByteArrayOutputStream::ByteArrayOutputStream(int initialSize) : buffer(initialSize > 0 ? initialSize : 100) {}

void ByteArrayOutputStream::write(int b) {
  // With 100 bytes, the write at count 99 already calls setSize(100). Pointers into the buffer do
  // not survive such a call.
  if (count + 1 >= buffer.length) buffer.setSize(count + 1);
  buffer[count++] = static_cast<byte>(b);
}

void ByteArrayOutputStream::write(const byte* data, int length) {
  if (data == nullptr || length <= 0) return;
  if (count + length >= buffer.length) buffer.setSize(count + length);
  std::memcpy(buffer.data + count, data, static_cast<size_t>(length));
  count += length;
}

void ByteArrayOutputStream::write(const ByteArray& bytes) { write(bytes.data, bytes.length); }

bool ByteArrayOutputStream::instanceOf(const char* name) const {
  return classNameIs(name, className()) || OutputStream::instanceOf(name);
}

}  // namespace lang
