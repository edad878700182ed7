/*
 * Opens a sound file and refuses, with a reason in words, what a decoder should not be given.
 * openChecked takes the descriptor first and runs its tests on that: file type, size against the
 * cap of its kind, then the WAV header when the kind or the first bytes call for it. The header
 * walk, checkWave, reads through a callback, so the same code serves a descriptor and, through
 * checkWaveHeader, bytes in memory.
 */
#include "platform/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>

namespace plat::sound {
namespace {

// Chunks looked through for the format: real files have it first or after a few tags.
constexpr int kMaxChunks = 64;

constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;

// Little-endian, as RIFF stores numbers. Neither reader checks bounds: at + 1 here, and at + 3
// below, must lie inside b.
uint16_t u16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t u32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

bool endsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

uint64_t maxBytes(FileKind kind) {
  switch (kind) {
    case FileKind::Module:
      return kMaxModuleBytes;
    case FileKind::Sample:
      return kMaxSampleBytes;
    case FileKind::Wave:
    case FileKind::Stream:
      break;
  }
  return kMaxStreamBytes;
}

FileKind musicKindOf(const std::string& path) {
  if (endsWith(path, ".s3m") || endsWith(path, ".mod") || endsWith(path, ".xm")) return FileKind::Module;
  if (endsWith(path, ".wav")) return FileKind::Wave;
  return FileKind::Stream;
}

bool looksLikeWave(std::span<const uint8_t> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

namespace {

// Reads n bytes at an offset of the file; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t n)>;

// Walks the chunks after "RIFF", size, "WAVE" (a four-letter id, a 32-bit size, the bytes,
// padded to an even length) to the format, and checks it.
bool checkWave(const ReadAt& readAt, uint64_t fileSize, std::string* why) {
  uint64_t at = 12;
  uint8_t head[8];
  for (int chunks = 0; chunks < kMaxChunks && readAt(at, head, 8); ++chunks) {
    const std::span<const uint8_t> h(head, 8);
    const uint32_t size = u32(h, 4);
    if (std::memcmp(head, "data", 4) == 0) return refuse(why, "its sound data come before their format");
    if (std::memcmp(head, "fmt ", 4) != 0) {
      // A chunk of 5 bytes advances 8 + 5 + 1 = 14. The sum is 64-bit because a size near 4 GiB
      // plus the header would wrap in 32 bits and send the walk backwards.
      at += 8 + static_cast<uint64_t>(size) + (size & 1);
      if (at >= fileSize) break;
      continue;
    }
    uint8_t bytes[40] = {};
    if (size < 16 || !readAt(at + 8, bytes, 16)) return refuse(why, "its format is cut short");
    const std::span<const uint8_t> fmt(bytes, sizeof bytes);
    uint16_t encoding = u16(fmt, 0);
    const uint16_t channels = u16(fmt, 2);
    const uint32_t rate = u32(fmt, 4);
    const uint16_t align = u16(fmt, 12);
    const uint16_t bits = u16(fmt, 14);
    if (encoding == kExtensible) {
      // The real encoding is the first two bytes of the sub-format's GUID.
      if (size < 40 || !readAt(at + 8, bytes, 40)) return refuse(why, "its format is cut short");
      encoding = u16(fmt, 24);
    }
    if (channels < 1 || channels > 8) return refuse(why, "it has " + std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000) return refuse(why, "its rate of " + std::to_string(rate) + " Hz");
    bool bitsOk = false;
    switch (encoding) {
      case kPcm:
        bitsOk = bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
      case kFloat:
        bitsOk = bits == 32 || bits == 64;
        break;
      case kALaw:
      case kMuLaw:
        bitsOk = bits == 8;
        break;
      default:
        return refuse(why, "its encoding " + std::to_string(encoding) + " is not one the game plays");
    }
    if (!bitsOk) return refuse(why, "its " + std::to_string(bits) + " bits to a sample");
    // 16-bit stereo needs 2 * (16 / 8) = 4. Channels and bits are already known to be at least 1
    // and 8, so an alignment of 0 can't pass.
    if (align != channels * (bits / 8)) return refuse(why, "its block alignment of " + std::to_string(align));
    return true;
  }
  return refuse(why, "no format found");
}

}  // namespace

bool checkWaveHeader(std::span<const uint8_t> b, std::string* why) {
  if (!looksLikeWave(b)) return refuse(why, "not a WAV file");
  return checkWave(
      [b](uint64_t offset, uint8_t* out, size_t n) {
        // Subtracting after the first test keeps a huge offset from overflowing, as offset + n
        // could.
        if (offset > b.size() || n > b.size() - offset) return false;
        std::memcpy(out, b.data() + offset, n);
        return true;
      },
      b.size(), why);
}

int openChecked(const std::string& path, FileKind kind, std::string* why) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could tell
  // what it is; O_NOCTTY keeps a terminal device from becoming the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    refuse(why, errnoText(errno));
    return -1;
  }
  const auto fail = [&](const std::string& text) {
    ::close(fd);
    refuse(why, text);
    return -1;
  };
  struct stat info {};
  // The message is built before fail closes the descriptor, so close can't change errno first.
  if (fstat(fd, &info) != 0) return fail(errnoText(errno));
  if (S_ISDIR(info.st_mode)) return fail("a folder");
  if (S_ISFIFO(info.st_mode)) return fail("a pipe, not a file");
  if (!S_ISREG(info.st_mode)) return fail("a device or other special file");
  if (info.st_size <= 0) return fail("empty");
  if (static_cast<uint64_t>(info.st_size) > maxBytes(kind)) {
    return fail(std::to_string(static_cast<uint64_t>(info.st_size) >> 20) + " MB, over the " +
                std::to_string(maxBytes(kind) >> 20) + " MB a track may have");
  }
  // The rest reads as an ordinary file.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  const ReadAt readAt = [fd](uint64_t offset, uint8_t* out, size_t n) {
    size_t got = 0;
    while (got < n) {
      // pread leaves the descriptor's own position at 0, where the caller expects it, and may
      // return fewer bytes than asked, hence the loop.
      const ssize_t r = pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  };
  uint8_t start[12] = {};
  // A file under 12 bytes fails the read and counts as not WAV, which refuses it only when its
  // kind is Wave.
  const bool wave = readAt(0, start, sizeof start) && looksLikeWave(start);
  // The mixer picks its WAV decoder by the name or by these bytes.
  if (kind == FileKind::Wave || wave) {
    std::string reason = "not a WAV file";
    // When the signature is missing, checkWave isn't run and reason keeps its initial text.
    if (!wave || !checkWave(readAt, static_cast<uint64_t>(info.st_size), &reason)) {
      return fail("a WAV file the game cannot play (" + reason + ")");
    }
  }
  // From here the caller owns the descriptor and must close it; the refusals that go through fail
  // have closed it already.
  return fd;
}

}  // namespace plat::sound
