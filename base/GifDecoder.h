#pragma once
#include <cstdint>
#include <span>

#include "platform/DecodedImage.h"

namespace lang {

// Our own reader of GIF87a and GIF89a files. It decodes the first image of a
// file into an index plane of the logical screen's size; later frames, disposal
// and animation are of no use to the game and are not read. Every count in the
// file is checked against the data and the plane, so a broken or hostile file
// gives a refusal or a partly filled image, never a read or write out of bounds.
class GifDecoder {
 public:
  // Position and size of the decoded image within the logical screen, as the
  // file gives them (they may reach outside the screen; the copy is clipped).
  struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
  };

  static constexpr int kTableSize = 4096;

  // Takes the bytes (which must outlive the decoder) and reads the header and
  // the global colour table; false when they are not a GIF this reader accepts.
  bool setData(std::span<const uint8_t> data);

  // Reads blocks up to the first image and decodes it into `plane` (rows of
  // `pitch` bytes, logical height rows). Pixels the image leaves uncovered take
  // the transparent index, or 0 without one. `palette` receives 256 entries,
  // blue/green/red in bytes 0-2 (byte 3 untouched), from the local colour table
  // or else the global one; entries past the table stay as they were.
  bool readFrame(uint8_t* plane, uint32_t* palette, int pitch, Frame* frame);

  int getWidth() const { return m_nWidth; }
  int getHeight() const { return m_nHeight; }
  int getTransparentIndex() const { return m_nTransparent; }

  // Copies `count` 3-byte RGB entries into 4-byte entries (blue, green, red).
  static void convertPalette(uint32_t* out, const uint8_t* in, int count);

 private:
  int readByte();
  bool readBytes(uint8_t* out, size_t n);
  bool skipSubBlocks();
  bool readExtension();
  bool readImage(uint8_t* plane, uint32_t* palette, int pitch, Frame* frame);
  // Decodes up to `count` indices into `out`; false when the data are unusable
  // (a refused code size). Codes that break the stream end it early.
  bool decodeLZW(uint8_t* out, size_t count);
  // One code; false on a code the table cannot explain.
  bool processCode(int code, uint8_t*& out, uint8_t* end);

  std::span<const uint8_t> m_data;
  size_t m_nPos = 0;

  uint8_t m_globalTable[256 * 3] = {};
  bool m_bGlobalTable = false;
  int m_nGlobalBits = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nTransparent = -1;
  int m_nBackground = 0;

  // LZW state.
  uint16_t m_prefix[kTableSize] = {};
  uint8_t m_suffix[kTableSize] = {};
  uint8_t m_stack[kTableSize + 1] = {};
  int m_nMinCodeSize = 0;
  int m_nCodeSize = 0;
  int m_nMask = 0;
  int m_nClear = 0;
  int m_nEnd = 0;
  int m_nNextFree = 0;
  int m_nPrevious = -1;
  int m_nFirst = 0;
};

// Decodes the first image of a GIF file into 32-bit pixels of the logical
// screen's size; the transparent colour (when the file names one) becomes 0 and
// `out.alpha` is set. False leaves `out` empty.
bool loadGIF(std::span<const uint8_t> data, plat::DecodedImage& out);

}  // namespace lang
