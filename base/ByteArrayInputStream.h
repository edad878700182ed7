#pragma once
#include <memory>

#include "base/InputStream.h"
#include "base/String.h"

namespace lang {

// Reads bytes in place from memory: a caller's buffer, or a resource of the resource
// library that the stream keeps mapped while it lives. Not locked: one thread at a time.
class ByteArrayInputStream : public InputStream {
 public:
  // Wraps the caller's buffer, which must outlive the stream.
  ByteArrayInputStream(const byte* data, int length);
  // Reads bytes owned by keepAlive (for example a mapped resource library), which the
  // stream holds until it is destroyed. A null keepAlive is the caller's-buffer case.
  ByteArrayInputStream(const byte* data, int length, std::shared_ptr<const void> keepAlive);
  // The "FILE" resource of the resource library named by the asset name, read in place
  // ("+menudat" and "menudat" name the same resource). A missing resource, or a library
  // that cannot be loaded, gives an empty stream.
  explicit ByteArrayInputStream(const String& name);

  int read(byte* buffer, int offset, int length) override;
  int read() override;
  void close() override {}
  void reset() override { m_position = 0; }
  // Clamped to the bytes that remain (and to the start for a negative n).
  int skip(int n) override;

  int length() const { return m_length; }
  int position() const { return m_position; }

  bool instanceOf(const char* className) const override;
  static const char* className() { return "ByteArrayInputStream"; }

 protected:
  // For a stream that finds its bytes after construction (an empty stream until then).
  ByteArrayInputStream() = default;
  void setData(const byte* data, int length, std::shared_ptr<const void> keepAlive);

 private:
  const byte* m_data = nullptr;  // not owned
  int m_length = 0;
  int m_position = 0;
  std::shared_ptr<const void> m_keepAlive;  // null for a caller's buffer
};

}  // namespace lang
