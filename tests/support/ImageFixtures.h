#pragma once
// Test helpers for the image readers: a scratch folder, ImageMagick as the maker
// and reference decoder of fixtures, and a small GIF writer whose code stream is
// under the test's control (for the cases no real encoder writes).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures {

class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("qb-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string file(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs ImageMagick's convert with the given arguments; true on success.
inline bool convert(const std::string& args) {
  const std::string command = "convert " + args + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

struct Reference {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB
};

// The first frame of `path` as decoded by ImageMagick, 8 bits per channel.
inline Reference reference(const std::string& path, const TempDir& dir) {
  Reference ref;
  const std::string info = dir.file("ref.txt");
  const std::string raw = dir.file("ref.rgba");
  if (!convert("'" + path + "[0]' -format '%w %h' info:'" + info + "'")) return ref;
  if (!convert("'" + path + "[0]' -depth 8 rgba:'" + raw + "'")) return ref;
  std::ifstream in(info);
  in >> ref.width >> ref.height;
  const std::vector<uint8_t> bytes = readFile(raw);
  if (bytes.size() != static_cast<size_t>(ref.width) * ref.height * 4) return Reference{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    ref.argb.push_back((uint32_t{bytes[i + 3]} << 24) | (uint32_t{bytes[i]} << 16) |
                       (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
  }
  return ref;
}

// Largest difference of any channel between two pixels.
inline int channelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    if (d > worst) worst = d;
  }
  return worst;
}

// Writes GIF files code by code. `image` emits every pixel as a root code (no
// compression) and tracks the code width exactly as a decoder grows it, so the
// result is a valid stream; `codes` sends whatever the test asks for.
class GifWriter {
 public:
  GifWriter(int width, int height, const std::vector<uint32_t>& rgbTable, bool gif89 = true) {
    put(gif89 ? "GIF89a" : "GIF87a");
    put16(width);
    put16(height);
    int bits = 1;
    while ((1 << bits) < static_cast<int>(rgbTable.size())) ++bits;
    m_bytes.push_back(rgbTable.empty() ? 0 : static_cast<uint8_t>(0x80 | (bits - 1)));
    m_bytes.push_back(0);
    m_bytes.push_back(0);
    if (!rgbTable.empty()) putTable(rgbTable, bits);
  }

  void transparency(int index, int blockSize = 4) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xF9, static_cast<uint8_t>(blockSize)});
    std::vector<uint8_t> block(blockSize, 0);
    if (blockSize > 0) block[0] = 1;
    if (blockSize > 3) block[3] = static_cast<uint8_t>(index);
    m_bytes.insert(m_bytes.end(), block.begin(), block.end());
    m_bytes.push_back(0);
  }

  void comment(const std::string& text) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xFE, static_cast<uint8_t>(text.size())});
    put(text);
    m_bytes.push_back(0);
  }

  void descriptor(int left, int top, int width, int height, bool interlaced = false,
                  const std::vector<uint32_t>& localTable = {}) {
    m_bytes.push_back(0x2C);
    put16(left);
    put16(top);
    put16(width);
    put16(height);
    int bits = 1;
    while ((1 << bits) < static_cast<int>(localTable.size())) ++bits;
    uint8_t packed = interlaced ? 0x40 : 0;
    if (!localTable.empty()) packed |= static_cast<uint8_t>(0x80 | (bits - 1));
    m_bytes.push_back(packed);
    if (!localTable.empty()) putTable(localTable, bits);
  }

  // Pixel indices as root codes, a clear code first, the end code last.
  void image(const std::vector<uint8_t>& indices, int minCodeSize, int clearEvery = 0) {
    const int clear = 1 << minCodeSize;
    std::vector<int> codes{clear};
    for (size_t i = 0; i < indices.size(); ++i) {
      if (clearEvery > 0 && i > 0 && i % clearEvery == 0) codes.push_back(clear);
      codes.push_back(indices[i]);
    }
    codes.push_back(clear + 1);
    this->codes(codes, minCodeSize);
  }

  // Sends codes at the width a decoder expects at each point.
  void codes(const std::vector<int>& codes, int minCodeSize) {
    m_bytes.push_back(static_cast<uint8_t>(minCodeSize));
    const int clear = 1 << minCodeSize;
    int size = minCodeSize + 1;
    int nextFree = clear + 2;
    bool first = true;
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int held = 0;
    for (int code : codes) {
      bits |= static_cast<uint32_t>(code) << held;
      held += size;
      while (held >= 8) {
        data.push_back(static_cast<uint8_t>(bits));
        bits >>= 8;
        held -= 8;
      }
      if (code == clear) {
        size = minCodeSize + 1;
        nextFree = clear + 2;
        first = true;
      } else if (code == clear + 1) {
        break;
      } else if (first) {
        first = false;
      } else if (nextFree < 4096) {
        ++nextFree;
        if (nextFree == (1 << size) && size < 12) ++size;
      }
    }
    if (held > 0) data.push_back(static_cast<uint8_t>(bits));
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = std::min<size_t>(255, data.size() - i);
      m_bytes.push_back(static_cast<uint8_t>(n));
      m_bytes.insert(m_bytes.end(), data.begin() + static_cast<long>(i),
                     data.begin() + static_cast<long>(i + n));
    }
    m_bytes.push_back(0);
  }

  void raw(std::initializer_list<uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes); }
  std::vector<uint8_t> finish() {
    m_bytes.push_back(0x3B);
    return m_bytes;
  }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  void put(const std::string& s) { m_bytes.insert(m_bytes.end(), s.begin(), s.end()); }
  void put16(int v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void putTable(const std::vector<uint32_t>& table, int bits) {
    for (int i = 0; i < (1 << bits); ++i) {
      const uint32_t c = i < static_cast<int>(table.size()) ? table[i] : 0;
      m_bytes.insert(m_bytes.end(),
                     {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
  }

  std::vector<uint8_t> m_bytes;
};

}  // namespace fixtures
