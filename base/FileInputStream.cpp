/*
 * Reads a regular file through a C stream that every constructor opens through open() and the
 * destructor closes. After close() the object stays usable: single reads give -1, block reads and
 * skips give 0, and reset() does nothing.
 */
#include "base/FileInputStream.h"

#include "base/Exception.h"
#include "base/Files.h"
#include "platform/RegularFile.h"

namespace lang {

FileInputStream::FileInputStream(const char* path) { open(String(path)); }

FileInputStream::FileInputStream(const String& path) { open(path); }

FileInputStream::FileInputStream(const String& name, const String& directory) {
  open(joinPath(directory, name));
}

void FileInputStream::open(const String& path) {
  // Only a regular file: a folder never reads, a pipe blocks the open and a device reads
  // without end.
  m_file = plat::openRegularFile(path.c_str(), nullptr);
  if (m_file == nullptr) throw new Exception(String("Error Opening ") + path);
}

FileInputStream::~FileInputStream() { close(); }

int FileInputStream::read() {
  if (m_file == nullptr) return -1;
  const int c = std::fgetc(m_file);
  // EOF stands for both the end and a failure; only the stream's error flag tells them apart.
  if (c == EOF) {
    if (std::ferror(m_file)) throw new Exception("File error");
    return -1;
  }
  return c;
}

int FileInputStream::read(byte* buffer, int offset, int length) {
  if (m_file == nullptr || buffer == nullptr || length <= 0) return 0;
  // A short count can mean the end or an error; unlike the single-byte read, this one does not
  // throw.
  return static_cast<int>(std::fread(buffer + offset, 1, static_cast<size_t>(length), m_file));
}

int FileInputStream::skip(int n) {
  if (m_file == nullptr) return 0;
  const long before = std::ftell(m_file);
  std::fseek(m_file, n, SEEK_CUR);
  // Reports the distance really moved, so a failed seek gives 0 and a negative n gives a negative
  // count.
  return static_cast<int>(std::ftell(m_file) - before);
}

void FileInputStream::reset() {
  if (m_file != nullptr) std::fseek(m_file, 0, SEEK_SET);
}

void FileInputStream::close() {
  if (m_file == nullptr) return;
  std::fclose(m_file);
  // Makes a second close harmless, including the destructor's after an explicit one.
  m_file = nullptr;
}

bool FileInputStream::instanceOf(const char* name) const {
  return classNameIs(name, className()) || InputStream::instanceOf(name);
}

}  // namespace lang
