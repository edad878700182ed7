#pragma once
// The bytes a sound decoder reads: a checked file (its descriptor, read with pread so that
// nothing else moves its position) or a copy in memory. Reads past the end come back short;
// an I/O error is remembered, so a decoder can tell a cut-off file from a failing disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::sound {

class SoundSource {
 public:
  // Takes the descriptor over (closed with the source).
  static std::unique_ptr<SoundSource> fromFile(int fd);
  static std::unique_ptr<SoundSource> fromMemory(std::vector<uint8_t> bytes);
  ~SoundSource();
  SoundSource(const SoundSource&) = delete;
  SoundSource& operator=(const SoundSource&) = delete;

  uint64_t size() const { return m_size; }
  // Up to n bytes at offset; fewer at the end of the bytes or on an error.
  size_t readAt(uint64_t offset, void* out, size_t n);
  bool failed() const { return m_failed; }

  // A cursor for decoders that read in order (the Ogg and MP3 libraries' callbacks).
  size_t read(void* out, size_t n);
  // As lseek: the new position, or -1 for one outside the bytes.
  int64_t seek(int64_t offset, int whence);
  uint64_t tell() const { return m_pos; }

  // The whole of the bytes (read from the file when it is one); false on a read error.
  bool readAll(std::vector<uint8_t>* out);

 private:
  SoundSource() = default;
  int m_fd = -1;
  std::vector<uint8_t> m_bytes;
  uint64_t m_size = 0;
  uint64_t m_pos = 0;
  bool m_failed = false;
};

}  // namespace plat::sound
