/*
 * Serves reads from a block it does not copy, moving one position between 0 and the length. All
 * constructors with arguments end in setData, which also takes the reference that keeps the bytes
 * alive.
 */
#include "base/ByteArrayInputStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/ResourceLibrary.h"

namespace lang {

ByteArrayInputStream::ByteArrayInputStream(const byte* data, int length)
    : ByteArrayInputStream(data, length, nullptr) {}

ByteArrayInputStream::ByteArrayInputStream(const byte* data, int length,
                                           std::shared_ptr<const void> keepAlive) {
  setData(data, length, std::move(keepAlive));
}

ByteArrayInputStream::ByteArrayInputStream(const String& name) {
  const char* resource = name.c_str();
  if (*resource == '+') ++resource;
  std::shared_ptr<const plat::ResourceLibrary> library = loadResourceLibrary();
  if (!library) return;
  const std::span<const uint8_t> bytes = library->findFile(resource);
  // Length and position are ints, so a resource beyond INT_MAX bytes leaves the stream empty.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return;
  // The stream holds the library, so the mapping outlives every read.
  setData(bytes.data(), static_cast<int>(bytes.size()), std::move(library));
}

void ByteArrayInputStream::setData(const byte* data, int length, std::shared_ptr<const void> keepAlive) {
  m_data = data;
  // Null data or a negative length becomes length 0, which makes every later read report the end.
  m_length = data != nullptr ? std::max(0, length) : 0;
  m_position = 0;
  m_keepAlive = std::move(keepAlive);
}

// Bytes come back as 0 to 255, so -1 can only mean the end.
int ByteArrayInputStream::read() {
  if (m_position >= m_length) return -1;
  return m_data[m_position++];
}

// At the end this returns 0, unlike the single-byte read. A short remainder gives a short count.
int ByteArrayInputStream::read(byte* buffer, int offset, int length) {
  const int n = std::min(length, m_length - m_position);
  if (n <= 0 || buffer == nullptr) return 0;
  std::memcpy(buffer + offset, m_data + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

int ByteArrayInputStream::skip(int n) {
  const int before = m_position;
  // The sum is made in long long so a huge n cannot overflow. With length 10 and position 8,
  // skip(5) stops at 10 and returns 2; skip(-20) stops at 0 and returns -8.
  m_position = static_cast<int>(std::clamp<long long>(static_cast<long long>(m_position) + n, 0, m_length));
  return m_position - before;
}

bool ByteArrayInputStream::instanceOf(const char* name) const {
  return classNameIs(name, className()) || InputStream::instanceOf(name);
}

}  // namespace lang
