#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ClipArea.h"
#include "platform/FontFace.h"
#include "platform/IntRect.h"

namespace plat {

class Bitmap;

// Text alignment of textOut.
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Formats of drawText.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// Results of the clip operations.
constexpr int ERROR_REGION = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// A colour reference 0x00BBGGRR as an opaque 0xAARRGGBB pixel, and back.
constexpr uint32_t colorRefToArgb(uint32_t ref) {
  return 0xFF000000u | ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu);
}
constexpr uint32_t argbToColorRef(uint32_t argb) {
  return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

// What a window context draws on: a pixel buffer shared with the presentation, locked per operation.
class DrawTarget {
 public:
  struct View {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;  // of the buffer, stride in pixels
    int originX = 0, originY = 0;           // where device (0, 0) lies in the buffer
    ClipArea visible;                       // device coordinates
    IntRect extent;                         // device coordinates: the client area
  };
  virtual ~DrawTarget() = default;
  // False when there is nothing to draw on now (the window is gone or hidden); then no unlock.
  virtual bool lock(View& view) = 0;
  virtual void unlock(const IntRect& dirtyInBuffer) = 0;
  virtual IntRect extent() const = 0;
};

// The software device context: draws text, lines, polygons and copies into a 32-bit pixel buffer,
// either a selected bitmap (a memory context) or a window's part of the presentation buffer.
// Coordinates are device coordinates. One thread uses a context at a time.
class DrawContext {
 public:
  // A memory context with a 1x1 stock bitmap selected.
  static std::unique_ptr<DrawContext> createMemory();
  // A window context on the given target.
  explicit DrawContext(std::unique_ptr<DrawTarget> target);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  bool isMemory() const { return !target_; }

  // Memory contexts only: selects b (not owned) and returns the previous one; null when b is null
  // or this is a window context. The stock bitmap stands for "none selected".
  Bitmap* selectBitmap(Bitmap* b);
  Bitmap* bitmap() const { return state_.bitmap; }
  static Bitmap* stockBitmap();

  // Selects f (not owned; null is the stock system font) and returns the previous selection.
  FontFace* selectFont(FontFace* f);
  FontFace* selectedFont() const { return state_.font; }
  const FontFace* effectiveFont() const;
  static FontFace* stockFont();

  uint32_t setTextColor(uint32_t colorRef);
  uint32_t setBkColor(uint32_t colorRef);
  int setBkMode(int mode);
  uint32_t setTextAlign(uint32_t align);
  uint32_t setPenColor(uint32_t colorRef);
  uint32_t setBrushColor(uint32_t colorRef);
  uint32_t textColor() const { return state_.textColor; }
  uint32_t bkColor() const { return state_.bkColor; }
  int bkMode() const { return state_.bkMode; }
  uint32_t textAlign() const { return state_.textAlign; }

  // The saved-state stack: saveState returns the new level (1 for the first); restoreState takes
  // a level or -1 for the last one.
  int saveState();
  bool restoreState(int level);

  // Clipping.
  int selectClip(const ClipArea* area);  // a copy; null removes the clip
  int intersectClipRect(const IntRect& r);
  int excludeClipRect(const IntRect& r);
  bool getClip(ClipArea& out) const;  // false when no clip is set
  IntRect clipBox() const;            // the drawable area's bounds
  IntRect extent() const;

  // Drawing.
  bool extTextOutOpaque(const IntRect& r);  // fills r with the background colour
  void fillSolidRect(const IntRect& r, uint32_t argb);
  bool textOut(int x, int y, const char* s, int n);
  int drawText(const char* s, int n, IntRect& r, uint32_t format);
  IntPoint moveTo(int x, int y);
  bool lineTo(int x, int y);
  bool polygon(const IntPoint* points, int n);
  bool bitBlt(int x, int y, int w, int h, DrawContext* src, int sx, int sy);
  bool setPixel(int x, int y, uint32_t argb);
  uint32_t getPixel(int x, int y) const;

  // The same clip through the handle of lang::Region.
  int selectClipRegion(const NativeRegion* region);
  bool getClipRegion(NativeRegion& out) const;

  bool textExtent(const char* s, int n, int& cx, int& cy) const;
  // The selected font's glyph in the system's grey format (levels 0..64).
  bool glyphGray64(unsigned char c, GlyphGray64& out) const;
  TextMetrics textMetrics() const;

 private:
  DrawContext() = default;
  struct State {
    Bitmap* bitmap = nullptr;
    FontFace* font = nullptr;
    uint32_t textColor = 0;         // black
    uint32_t bkColor = 0x00FFFFFF;  // white
    int bkMode = OPAQUE;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    uint32_t penColor = 0;
    uint32_t brushColor = 0x00FFFFFF;
    std::optional<ClipArea> clip;
    IntPoint position;
  };
  struct Paint;
  bool begin(Paint& p) const;
  void end(Paint& p) const;
  void drawGlyphs(Paint& p, const char* s, int n, int penX, int baseline, uint32_t argb) const;
  void drawLineLocked(Paint& p, int x0, int y0, int x1, int y1, bool includeEnd) const;
  struct TextLine {
    const char* s;
    int n;
    std::string ellipsized;
  };

  std::unique_ptr<DrawTarget> target_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace plat
