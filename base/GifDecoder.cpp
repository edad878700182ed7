/*
 * Decodes the first image of a GIF into palette indices and then into 32-bit pixels. loadGIF
 * drives the work: setData reads the header and global colours, readFrame walks the blocks up to
 * an image, and readImage unpacks the LZW codes and copies the rows into the caller's plane. The
 * readers share the position m_nPos, so setData must come first and the rest follows file order. A
 * graphic control block met on the way sets m_nTransparent, which the image after it uses as its
 * fill.
 */
#include "base/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lang {
namespace {

// Low byte first: the bytes 0x40, 0x01 give 64 + 256 = 320.
int le16(const uint8_t* p) { return p[0] | (p[1] << 8); }

constexpr int kMaxCode = GifDecoder::kTableSize - 1;

}  // namespace

int GifDecoder::readByte() {
  if (m_nPos >= m_data.size()) return -1;
  return m_data[m_nPos++];
}

bool GifDecoder::readBytes(uint8_t* out, size_t n) {
  // The subtraction cannot wrap because m_nPos never passes the end. A refused read consumes
  // nothing.
  if (n > m_data.size() - m_nPos) return false;
  std::memcpy(out, m_data.data() + m_nPos, n);
  m_nPos += n;
  return true;
}

// Sub-blocks are a length byte followed by that many bytes; a length of 0 ends the chain.
bool GifDecoder::skipSubBlocks() {
  for (;;) {
    const int size = readByte();
    if (size < 0) return false;
    if (size == 0) return true;
    if (static_cast<size_t>(size) > m_data.size() - m_nPos) return false;
    m_nPos += size;
  }
}

bool GifDecoder::setData(std::span<const uint8_t> data) {
  m_data = data;
  m_nPos = 0;
  m_nTransparent = -1;
  uint8_t header[6];
  if (!readBytes(header, 6)) return false;
  if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) return false;
  uint8_t screen[7];
  if (!readBytes(screen, 7)) return false;
  m_nWidth = le16(screen);
  m_nHeight = le16(screen + 2);
  m_bGlobalTable = (screen[4] & 0x80) != 0;
  m_nGlobalBits = (screen[4] & 7) + 1;
  m_nBackground = screen[5];
  // The three low bits give the table size: 7 means 8 bits, 256 colours and 3 << 8 = 768 bytes,
  // which is exactly what m_globalTable holds.
  if (m_bGlobalTable && !readBytes(m_globalTable, size_t{3} << m_nGlobalBits)) return false;
  return true;
}

void GifDecoder::convertPalette(uint32_t* out, const uint8_t* in, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t rgb = (uint32_t{in[3 * i]} << 16) | (uint32_t{in[3 * i + 1]} << 8) | in[3 * i + 2];
    out[i] = (out[i] & 0xFF000000u) | rgb;
  }
}

bool GifDecoder::readExtension() {
  const int label = readByte();
  if (label < 0) return false;
  if (label != 0xF9) return skipSubBlocks();
  // Graphic control: only a block of at least 4 bytes can carry the transparent
  // index (its fourth byte); the first sub-block is the control block proper.
  const int size = readByte();
  if (size < 0) return false;
  if (size == 0) return true;
  if (static_cast<size_t>(size) > m_data.size() - m_nPos) return false;
  const uint8_t* block = m_data.data() + m_nPos;
  if (size >= 4 && (block[0] & 1) != 0) m_nTransparent = block[3];
  m_nPos += size;
  return skipSubBlocks();
}

bool GifDecoder::readFrame(uint8_t* plane, uint32_t* palette, int pitch, Frame* frame) {
  for (;;) {
    const int block = readByte();
    if (block < 0) return false;
    if (block == 0x00) continue;
    if (block == 0x21) {
      if (!readExtension()) return false;
      continue;
    }
    if (block == 0x2C) return readImage(plane, palette, pitch, frame);
    return false;  // the trailer before any image, or a byte no block starts with
  }
}

bool GifDecoder::readImage(uint8_t* plane, uint32_t* palette, int pitch, Frame* frame) {
  uint8_t desc[9];
  if (!readBytes(desc, 9)) return false;
  Frame f;
  f.left = le16(desc);
  f.top = le16(desc + 2);
  f.width = le16(desc + 4);
  f.height = le16(desc + 6);
  f.interlaced = (desc[8] & 0x40) != 0;
  const bool localTable = (desc[8] & 0x80) != 0;
  const int localBits = (desc[8] & 7) + 1;
  if (!localTable && !m_bGlobalTable) return false;
  uint8_t localColours[256 * 3];
  if (localTable && !readBytes(localColours, size_t{3} << localBits)) return false;

  // The image's own size is at most 65535 x 65535; the plane it lands in is
  // bounded, so indices beyond it are decoded into nothing.
  const int64_t count64 = int64_t{f.width} * f.height;
  if (count64 > plat::kMaxImagePixels) return false;
  const size_t count = static_cast<size_t>(count64);
  const uint8_t fill = m_nTransparent >= 0 ? static_cast<uint8_t>(m_nTransparent) : 0;
  // Starting from the fill value means that a stream that stops early leaves the remaining pixels
  // transparent, or 0 without a transparent index.
  std::vector<uint8_t> indices(count, fill);
  if (!decodeLZW(indices.data(), count)) return false;

  for (int y = 0; y < m_nHeight; ++y) std::memset(plane + static_cast<size_t>(y) * pitch, fill, m_nWidth);
  // Only the part of the image inside the logical screen is copied.
  const int copyWidth = std::max(0, std::min(f.width, m_nWidth - f.left));
  // dataRow counts rows in stream order and imageRow is where the row belongs; they differ only
  // for interlaced images. Rows below the screen are dropped here.
  auto place = [&](int dataRow, int imageRow) {
    const int y = f.top + imageRow;
    if (y >= m_nHeight || copyWidth == 0) return;
    std::memcpy(plane + static_cast<size_t>(y) * pitch + f.left,
                indices.data() + static_cast<size_t>(dataRow) * f.width, copyWidth);
  };
  if (f.interlaced) {
    // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    int dataRow = 0;
    for (int pass = 0; pass < 4; ++pass) {
      for (int r = kStart[pass]; r < f.height; r += kStep[pass]) place(dataRow++, r);
    }
  } else {
    for (int r = 0; r < f.height; ++r) place(r, r);
  }

  if (localTable) {
    convertPalette(palette, localColours, 1 << localBits);
  } else {
    convertPalette(palette, m_globalTable, 1 << m_nGlobalBits);
  }
  if (frame != nullptr) *frame = f;
  return true;
}

bool GifDecoder::decodeLZW(uint8_t* out, size_t count) {
  const int m = readByte();
  // 2 is the smallest size encoders write (also for two-colour images); above 11
  // the first codes would not fit the 12-bit table.
  if (m < 2 || m > 11) return false;
  m_nMinCodeSize = m;
  // The two codes after the roots are reserved, so new strings start two above the clear code.
  // With m = 2, clear is 4, end is 5, the first free code is 6, and codes start at 3 bits with
  // mask 7.
  m_nClear = 1 << m;
  m_nEnd = m_nClear + 1;
  m_nNextFree = m_nClear + 2;
  m_nPrevious = -1;
  m_nCodeSize = m + 1;
  m_nMask = (1 << m_nCodeSize) - 1;
  for (int i = 0; i < m_nClear; ++i) {
    m_prefix[i] = 0;
    m_suffix[i] = static_cast<uint8_t>(i);
  }

  uint8_t* cursor = out;
  uint8_t* const end = out + count;
  // Codes are packed from the lowest bit and may straddle bytes and sub-blocks, so bits and held
  // outlive the block loop. At most 11 bits are left over before a byte is added, so 19 is the
  // most ever held.
  uint32_t bits = 0;
  int held = 0;
  uint8_t block[255];
  for (;;) {
    const int size = readByte();
    if (size <= 0) return true;  // the terminator, or data that stop early
    if (!readBytes(block, size)) return true;
    for (int i = 0; i < size; ++i) {
      bits |= uint32_t{block[i]} << held;
      held += 8;
      // processCode can change m_nCodeSize, so the width is read anew for each code.
      while (held >= m_nCodeSize) {
        const int code = static_cast<int>(bits & m_nMask);
        bits >>= m_nCodeSize;
        held -= m_nCodeSize;
        if (code == m_nEnd) return true;
        if (!processCode(code, cursor, end)) return true;
      }
    }
    if (cursor == end) return true;
  }
}

bool GifDecoder::processCode(int code, uint8_t*& out, uint8_t* end) {
  if (code == m_nClear) {
    m_nCodeSize = m_nMinCodeSize + 1;
    m_nMask = (1 << m_nCodeSize) - 1;
    // Moving m_nNextFree back is enough to empty the table: codes above it are refused, so old
    // entries cannot be reached before they are overwritten.
    m_nNextFree = m_nClear + 2;
    m_nPrevious = -1;
    return true;
  }
  if (m_nPrevious < 0) {
    if (code > m_nClear) return false;  // only a root can start a string
    if (out < end) *out++ = m_suffix[code];
    m_nPrevious = code;
    m_nFirst = code;
    return true;
  }
  if (code > m_nNextFree) return false;

  int sp = 0;
  int cur = code;
  // Example with clear code 4: after a first code 1, code 6 equals the next free one. The stack
  // gets 1, then root 1, so 1, 1 is written and entry 6 becomes prefix 1, suffix 1.
  if (code == m_nNextFree) {
    // The string not yet in the table: the previous one plus its own first byte.
    if (m_nNextFree > kMaxCode) return false;
    m_stack[sp++] = static_cast<uint8_t>(m_nFirst);
    cur = m_nPrevious;
  }
  // Walks from the last byte to the first, hence the stack. Each prefix is a lower code than its
  // entry, so the walk must end at a root.
  while (cur > m_nClear) {
    m_stack[sp++] = m_suffix[cur];
    cur = m_prefix[cur];
  }
  m_nFirst = m_suffix[cur];
  m_stack[sp++] = static_cast<uint8_t>(m_nFirst);

  // A full table stays as it is until the next clear code (a deferred clear).
  if (m_nNextFree <= kMaxCode) {
    m_prefix[m_nNextFree] = static_cast<uint16_t>(m_nPrevious);
    m_suffix[m_nNextFree] = static_cast<uint8_t>(m_nFirst);
    ++m_nNextFree;
    // Codes widen when the next free code no longer fits: at 8 with mask 7, the size goes from 3
    // to 4 and the mask becomes 7 + 8 = 15. At 4096 it stays at 12 bits.
    if ((m_nNextFree & m_nMask) == 0 && m_nNextFree <= kMaxCode) {
      ++m_nCodeSize;
      m_nMask += m_nNextFree;
    }
  }
  m_nPrevious = code;
  while (sp > 0 && out < end) *out++ = m_stack[--sp];
  return true;
}

bool loadGIF(std::span<const uint8_t> data, plat::DecodedImage& out) {
  out = plat::DecodedImage{};
  GifDecoder decoder;
  if (!decoder.setData(data)) return false;
  const int width = decoder.getWidth();
  const int height = decoder.getHeight();
  // Checked before the plane is allocated, as the size comes straight from the file.
  if (!plat::imageSizeAcceptable(width, height)) return false;
  // Rows are rounded up to a multiple of 4 bytes: a width of 5 gives a pitch of 8.
  const int pitch = (width + 3) & ~3;
  std::vector<uint8_t> plane(static_cast<size_t>(pitch) * height);
  uint32_t palette[256] = {};
  if (!decoder.readFrame(plane.data(), palette, pitch, nullptr)) return false;

  uint32_t colours[256];
  // Must be asked after readFrame, which is what finds the transparent index.
  const int transparent = decoder.getTransparentIndex();
  for (int i = 0; i < 256; ++i) colours[i] = i == transparent ? 0 : (palette[i] | 0xFF000000u);
  out.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = plane.data() + static_cast<size_t>(y) * pitch;
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = colours[src[x]];
  }
  out.width = width;
  out.height = height;
  out.alpha = transparent >= 0;
  return true;
}

}  // namespace lang
