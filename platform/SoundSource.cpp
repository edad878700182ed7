/*
 * Gives decoders one way to read bytes from an open file or from memory; a descriptor of -1 marks
 * the memory case. read goes through readAt and then moves the cursor, which seek also sets, while
 * readAt leaves the cursor alone. The size is taken once at creation and bounds every read and
 * seek.
 */
#include "platform/SoundSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat::sound {

std::unique_ptr<SoundSource> SoundSource::fromFile(int fd) {
  std::unique_ptr<SoundSource> source(new SoundSource);
  source->m_fd = fd;
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_size > 0) source->m_size = static_cast<uint64_t>(info.st_size);
  return source;
}

std::unique_ptr<SoundSource> SoundSource::fromMemory(std::vector<uint8_t> bytes) {
  std::unique_ptr<SoundSource> source(new SoundSource);
  // Taken before the move, which empties the vector.
  source->m_size = bytes.size();
  source->m_bytes = std::move(bytes);
  return source;
}

SoundSource::~SoundSource() {
  if (m_fd >= 0) ::close(m_fd);
}

size_t SoundSource::readAt(uint64_t offset, void* out, size_t n) {
  if (offset >= m_size) return 0;
  // With 100 bytes, 50 asked for at offset 90 become 10; the check above keeps the subtraction
  // from wrapping.
  if (n > m_size - offset) n = static_cast<size_t>(m_size - offset);
  if (m_fd < 0) {
    std::memcpy(out, m_bytes.data() + offset, n);
    return n;
  }
  size_t got = 0;
  while (got < n) {
    const ssize_t r = pread(m_fd, static_cast<uint8_t*>(out) + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) m_failed = true;
    if (r <= 0) break;  // an error, or the file was cut short since it was opened
    got += static_cast<size_t>(r);
  }
  return got;
}

size_t SoundSource::read(void* out, size_t n) {
  const size_t got = readAt(m_pos, out, n);
  m_pos += got;
  return got;
}

int64_t SoundSource::seek(int64_t offset, int whence) {
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(m_pos);
  else if (whence == SEEK_END) base = static_cast<int64_t>(m_size);
  else if (whence != SEEK_SET) return -1;
  if ((offset > 0 && base > INT64_MAX - offset)) return -1;
  const int64_t to = base + offset;
  // The end itself is a valid position, from which reads return 0.
  if (to < 0 || static_cast<uint64_t>(to) > m_size) return -1;
  m_pos = static_cast<uint64_t>(to);
  return to;
}

bool SoundSource::readAll(std::vector<uint8_t>* out) {
  if (m_fd < 0) {
    *out = m_bytes;
    return true;
  }
  out->resize(static_cast<size_t>(m_size));
  const size_t got = readAt(0, out->data(), out->size());
  out->resize(got);
  // An error in an earlier read also fails this, since the flag is never cleared.
  return !m_failed && got == m_size;
}

}  // namespace plat::sound
