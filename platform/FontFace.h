#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// What a caller asks for; the face name is looked up through fontconfig after our own aliases
// ("Arial" is Liberation Sans, which has the same metrics).
struct FontRequest {
  std::string face;
  int pixelSize = 12;  // character height in pixels (the em size)
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// The text metrics of one font, in pixels, as text layout code expects them.
struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool italic = false;
  bool underlined = false;
};

// One rendered glyph: 8-bit coverage rows (0..255), `width` bytes per row.
struct Glyph {
  int width = 0, height = 0;
  int originX = 0;  // left edge relative to the pen
  int originY = 0;  // top edge above the baseline
  int advance = 0;  // pen advance in whole pixels
  std::vector<uint8_t> coverage;
};

// The grey glyph bitmap of the system's glyph outline query: levels 0..64, rows padded to 4 bytes.
struct GlyphGray64 {
  int blackBoxX = 0, blackBoxY = 0;
  int originX = 0, originY = 0;
  int cellIncX = 0, cellIncY = 0;
  std::vector<uint8_t> rows;
};

// The one lock of FreeType: faces and the library are not thread-safe.
std::mutex& fontLock();

// A FreeType face at one pixel size. Text is the program's single-byte text (Windows-1252).
class FontFace {
 public:
  // Never null while any font is installed: an unknown face name falls back to the default family.
  static std::unique_ptr<FontFace> create(const FontRequest& request);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TextMetrics& metrics() const { return metrics_; }
  const FontRequest& request() const { return request_; }
  const std::string& family() const { return family_; }
  const std::string& file() const { return file_; }
  int underlinePosition() const { return underlinePos_; }  // pixels below the baseline
  int underlineThickness() const { return underlineThickness_; }

  // Sum of the advances of n characters; no kerning, as the system's text output.
  int textWidth(const char* text, int n) const;
  // The cached glyph of one character; never null (an unknown character gives an empty glyph).
  const Glyph* glyph(unsigned char c) const;
  // The glyph in the system's grey format; false when the face cannot render it.
  bool glyphGray64(unsigned char c, GlyphGray64& out) const;

  // The character code of a single-byte character.
  static uint32_t toUnicode(unsigned char c);

 private:
  FontFace() = default;
  const Glyph* glyphLocked(unsigned char c) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  FontRequest request_;
  std::string family_, file_;
  TextMetrics metrics_;
  int underlinePos_ = 1, underlineThickness_ = 1;
  mutable std::unique_ptr<Glyph> glyphs_[256];
};

}  // namespace plat
