#pragma once
#include <cstdio>

#include "base/InputStream.h"
#include "base/String.h"

namespace lang {

// Reads a regular file in binary mode. A file that cannot be opened, or that is a folder, a
// pipe or a device, throws "Error Opening " followed by the path.
class FileInputStream : public InputStream {
 public:
  explicit FileInputStream(const char* path);
  explicit FileInputStream(const String& path);
  // The path is directory, a separator unless directory ends with one, then name.
  FileInputStream(const String& name, const String& directory);
  ~FileInputStream() override;
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  int read(byte* buffer, int offset, int length) override;
  // -1 at the end or when closed; a read error throws "File error".
  int read() override;
  void close() override;
  void reset() override;
  int skip(int n) override;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "FileInputStream"; }

 private:
  void open(const String& path);

  FILE* m_file = nullptr;  // null once closed
};

}  // namespace lang
