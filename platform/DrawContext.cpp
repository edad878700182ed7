/*
 * Paints rectangles, glyphs, lines, polygons and bitmap copies straight into 32-bit pixel memory.
 * A painting operation calls begin, which locks the window target or wraps the selected bitmap and
 * leaves the clipped rectangles in Paint; it writes only inside those, grows the dirty rectangle
 * and finishes with end. Colours, font, clip and pen position sit in one State that saveState
 * stacks by value. Text passes from drawText, which breaks and places lines, to textOut, which
 * aligns one line, to drawGlyphs.
 */
#include "platform/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Bitmap.h"

namespace plat {

// The working set of one operation: begin fills it, the helpers paint through it, and end reports
// dirty to the target.
struct DrawContext::Paint {
  DrawTarget::View view;
  std::vector<IntRect> rects;  // buffer coordinates
  IntRect dirty;               // buffer coordinates
};

namespace {

// Non-premultiplied "over": coverage a (0..255) of an opaque colour onto d.
inline void blendOver(uint32_t& d, uint32_t rgb, unsigned a) {
  if (a == 0) return;
  if (a >= 255) {
    d = 0xFF000000u | (rgb & 0xFFFFFFu);
    return;
  }
  const unsigned da = d >> 24;
  // An opaque pixel stays opaque. Adding 127 rounds to nearest: source 101 at coverage 128 over 0
  // gives 13055 / 255 = 51, where plain division would give 50.
  if (da == 255) {
    const unsigned inv = 255 - a;
    const unsigned r = (((rgb >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * inv + 127) / 255;
    const unsigned g = (((rgb >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * inv + 127) / 255;
    const unsigned b = ((rgb & 0xFF) * a + (d & 0xFF) * inv + 127) / 255;
    d = 0xFF000000u | (r << 16) | (g << 8) | b;
    return;
  }
  // Over a translucent pixel: the result's alpha grows, its colour mixes by weight.
  const unsigned outA = a + da * (255 - a) / 255;
  if (outA == 0) return;
  // The weights a and wd add up to outA, so the mix is a true average. With a = 128 over alpha
  // 128, wd is 63 and outA 191; a source of 255 over 0 then gives 171.
  const unsigned wd = da * (255 - a) / 255;
  auto mix = [&](unsigned s, unsigned dc) { return (s * a + dc * wd + outA / 2) / outA; };
  const unsigned r = mix((rgb >> 16) & 0xFF, (d >> 16) & 0xFF);
  const unsigned g = mix((rgb >> 8) & 0xFF, (d >> 8) & 0xFF);
  const unsigned b = mix(rgb & 0xFF, d & 0xFF);
  d = (outA << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

Bitmap* makeStockBitmap() {
  static std::unique_ptr<Bitmap> stock = Bitmap::createDIBSection(1, 1);
  return stock.get();
}

}  // namespace

Bitmap* DrawContext::stockBitmap() {
  // Contexts share this one bitmap, so its address alone marks "none selected"; begin and bitBlt
  // compare against it and refuse.
  static Bitmap* b = makeStockBitmap();
  return b;
}

FontFace* DrawContext::stockFont() {
  static std::once_flag once;
  static std::unique_ptr<FontFace> font;
  // Contexts on different threads may ask for the font at the same time, hence the once flag.
  std::call_once(once, [] { font = FontFace::create({"Liberation Sans", 13, true, false, false}); });
  return font.get();
}

std::unique_ptr<DrawContext> DrawContext::createMemory() {
  std::unique_ptr<DrawContext> dc(new DrawContext());
  dc->state_.bitmap = stockBitmap();
  return dc;
}

DrawContext::DrawContext(std::unique_ptr<DrawTarget> target) : target_(std::move(target)) {}

DrawContext::~DrawContext() = default;

Bitmap* DrawContext::selectBitmap(Bitmap* b) {
  if (!b || target_) return nullptr;
  Bitmap* old = state_.bitmap;
  // Saved states hold this pointer too, so a bitmap must outlive any level that restoreState may
  // bring back.
  state_.bitmap = b;
  return old;
}

FontFace* DrawContext::selectFont(FontFace* f) {
  FontFace* old = state_.font;
  state_.font = f;
  return old;
}

const FontFace* DrawContext::effectiveFont() const { return state_.font ? state_.font : stockFont(); }

// Like the other setters, this returns the previous value so that a caller can put it back. The
// mask drops the top byte, which is not part of the colour.
uint32_t DrawContext::setTextColor(uint32_t c) { return std::exchange(state_.textColor, c & 0xFFFFFFu); }
uint32_t DrawContext::setBkColor(uint32_t c) { return std::exchange(state_.bkColor, c & 0xFFFFFFu); }
int DrawContext::setBkMode(int mode) {
  // An unknown mode changes nothing and returns 0, which is neither of the valid modes.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}
uint32_t DrawContext::setTextAlign(uint32_t a) { return std::exchange(state_.textAlign, a); }
uint32_t DrawContext::setPenColor(uint32_t c) { return std::exchange(state_.penColor, c & 0xFFFFFFu); }
uint32_t DrawContext::setBrushColor(uint32_t c) { return std::exchange(state_.brushColor, c & 0xFFFFFFu); }

int DrawContext::saveState() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DrawContext::restoreState(int level) {
  const int n = static_cast<int>(saved_.size());
  // Negative levels count from the top: with three saved, -1 becomes 3 and -3 becomes 1.
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return false;
  state_ = saved_[static_cast<size_t>(level - 1)];
  // The restored level is dropped together with those above it: restoring 2 of 3 leaves only level
  // 1.
  saved_.resize(static_cast<size_t>(level - 1));
  return true;
}

IntRect DrawContext::extent() const {
  if (target_) return target_->extent();
  return {0, 0, state_.bitmap->width(), state_.bitmap->height()};
}

namespace {
int regionKind(const ClipArea& a) {
  if (a.empty()) return NULLREGION;
  return a.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int DrawContext::selectClip(const ClipArea* area) {
  if (!area) {
    state_.clip.reset();
    return SIMPLEREGION;
  }
  state_.clip = *area;
  return regionKind(*state_.clip);
}

int DrawContext::intersectClipRect(const IntRect& r) {
  // No clip means unrestricted, so narrowing has to start from the whole extent. The clip stays
  // tied to the extent of this moment until it is replaced or removed.
  if (!state_.clip) state_.clip = ClipArea(extent());
  state_.clip->intersect(r);
  return regionKind(*state_.clip);
}

int DrawContext::excludeClipRect(const IntRect& r) {
  if (!state_.clip) state_.clip = ClipArea(extent());
  state_.clip->subtract(r);
  return regionKind(*state_.clip);
}

bool DrawContext::getClip(ClipArea& out) const {
  if (!state_.clip) return false;
  out = *state_.clip;
  return true;
}

int DrawContext::selectClipRegion(const NativeRegion* region) {
  if (!region) return selectClip(nullptr);
  const ClipArea area(*region);
  return selectClip(&area);
}

bool DrawContext::getClipRegion(NativeRegion& out) const {
  if (!state_.clip) return false;
  out = state_.clip->native();
  return true;
}

bool DrawContext::glyphGray64(unsigned char c, GlyphGray64& out) const {
  const FontFace* f = effectiveFont();
  return f && f->glyphGray64(c, out);
}

IntRect DrawContext::clipBox() const {
  // Only the extent and the clip count here; the visible part of a window is applied in begin.
  ClipArea a(extent());
  if (state_.clip) a.intersect(*state_.clip);
  return a.bounds();
}

bool DrawContext::begin(Paint& p) const {
  DrawTarget::View& v = p.view;
  if (target_) {
    // A refused lock must not be followed by unlock, so this path leaves without calling end.
    if (!target_->lock(v)) return false;
  } else {
    Bitmap* b = state_.bitmap;
    if (!b || b == stockBitmap()) return false;
    v.pixels = b->bits();
    v.width = b->width();
    v.height = b->height();
    v.stride = b->stride();
    // The origin stays at 0 for a bitmap, so device and buffer coordinates are the same.
    v.extent = {0, 0, v.width, v.height};
    v.visible = ClipArea(v.extent);
  }
  ClipArea area = v.visible;
  if (state_.clip) area.intersect(*state_.clip);
  // Visible area and clip are both in device coordinates, so they are combined before the move
  // into the buffer. The cut to the buffer's size that follows keeps the painting loops inside the
  // pixel memory.
  area.translate(v.originX, v.originY);
  area.intersect(IntRect{0, 0, v.width, v.height});
  p.rects = area.rects();
  if (p.rects.empty()) {
    // The lock is given back here when nothing is left to paint, so callers call end only after
    // begin returned true.
    end(p);
    return false;
  }
  return true;
}

void DrawContext::end(Paint& p) const {
  if (target_) target_->unlock(p.dirty);
}

// Stores argb as it is, alpha included, without blending. It takes the paint lock itself, so it
// must not be called between another begin and end.
void DrawContext::fillSolidRect(const IntRect& r, uint32_t argb) {
  if (r.empty()) return;
  Paint p;
  if (!begin(p)) return;
  const IntRect want = r.translated(p.view.originX, p.view.originY);
  for (const IntRect& c : p.rects) {
    const IntRect a = want.intersected(c);
    if (a.empty()) continue;
    for (int y = a.y; y < a.bottom(); ++y)
      std::fill_n(p.view.pixels + static_cast<ptrdiff_t>(y) * p.view.stride + a.x, a.w, argb);
    p.dirty = p.dirty.united(a);
  }
  end(p);
}

bool DrawContext::extTextOutOpaque(const IntRect& r) {
  fillSolidRect(r, colorRefToArgb(state_.bkColor));
  return true;
}

bool DrawContext::setPixel(int x, int y, uint32_t argb) {
  Paint p;
  if (!begin(p)) return false;
  const int bx = x + p.view.originX, by = y + p.view.originY;
  bool done = false;
  for (const IntRect& c : p.rects)
    if (c.contains(bx, by)) {
      p.view.pixels[static_cast<ptrdiff_t>(by) * p.view.stride + bx] = argb;
      p.dirty = {bx, by, 1, 1};
      done = true;
      // One rectangle that holds the point is enough. The result stays false when the clip hides
      // the pixel.
      break;
    }
  end(p);
  return done;
}

uint32_t DrawContext::getPixel(int x, int y) const {
  // Reading ignores the clip. Window contexts and points outside the bitmap give 0xFFFFFFFF.
  if (target_) return 0xFFFFFFFFu;
  Bitmap* b = state_.bitmap;
  if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return 0xFFFFFFFFu;
  return b->bits()[static_cast<ptrdiff_t>(y) * b->stride() + x];
}

bool DrawContext::textExtent(const char* s, int n, int& cx, int& cy) const {
  const FontFace* f = effectiveFont();
  if (!f) {
    cx = cy = 0;
    return false;
  }
  cx = f->textWidth(s, n);
  cy = f->metrics().height;
  return true;
}

TextMetrics DrawContext::textMetrics() const {
  const FontFace* f = effectiveFont();
  return f ? f->metrics() : TextMetrics{};
}

// Runs between begin and end and needs a font that is not null, which textOut checks first.
void DrawContext::drawGlyphs(Paint& p, const char* s, int n, int penX, int baseline, uint32_t argb) const {
  const FontFace* f = effectiveFont();
  const uint32_t rgb = argb & 0xFFFFFFu;
  const int ox = p.view.originX, oy = p.view.originY;
  int pen = penX + ox;
  const int base = baseline + oy;
  for (int i = 0; i < n; ++i) {
    // The cast keeps bytes above 127 from turning into negative values where char is signed.
    const Glyph* g = f->glyph(static_cast<unsigned char>(s[i]));
    if (g->width > 0 && g->height > 0) {
      // originY counts upward from the baseline: with base 20 and originY 9 the top row is 11.
      const IntRect box{pen + g->originX, base - g->originY, g->width, g->height};
      for (const IntRect& c : p.rects) {
        const IntRect a = box.intersected(c);
        if (a.empty()) continue;
        for (int y = a.y; y < a.bottom(); ++y) {
          // Coverage rows are g->width bytes with no padding. A clip that cuts three columns on
          // the left starts reading at column 3.
          const uint8_t* cov = &g->coverage[static_cast<size_t>(y - box.y) * g->width + (a.x - box.x)];
          uint32_t* d = p.view.pixels + static_cast<ptrdiff_t>(y) * p.view.stride + a.x;
          for (int x = 0; x < a.w; ++x) blendOver(d[x], rgb, cov[x]);
        }
        p.dirty = p.dirty.united(a);
      }
    }
    // Glyphs with no picture still move the pen.
    pen += g->advance;
  }
}

bool DrawContext::textOut(int x, int y, const char* s, int n) {
  // Empty text counts as success and paints no background either.
  if (!s || n <= 0) return true;
  const FontFace* f = effectiveFont();
  if (!f) return false;
  const TextMetrics& m = f->metrics();
  const int width = f->textWidth(s, n);
  int left = x;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole field is compared; testing the
  // single bit would take centred text for right-aligned. TA_BASELINE (24) and TA_BOTTOM (8)
  // overlap the same way below.
  const uint32_t h = state_.textAlign & TA_CENTER;
  if (h == TA_CENTER)
    left = x - width / 2;
  else if (h == TA_RIGHT)
    left = x - width;
  int baseline = y + m.ascent;
  const uint32_t v = state_.textAlign & TA_BASELINE;
  if (v == TA_BASELINE)
    baseline = y;
  else if (v == TA_BOTTOM)
    baseline = y - m.descent;
  // The background is filled before begin and the underline after end, because fillSolidRect locks
  // the target on its own.
  if (state_.bkMode == OPAQUE)
    fillSolidRect({left, baseline - m.ascent, width, m.height}, colorRefToArgb(state_.bkColor));
  Paint p;
  if (!begin(p)) return true;
  const uint32_t argb = colorRefToArgb(state_.textColor);
  drawGlyphs(p, s, n, left, baseline, argb);
  end(p);
  if (m.underlined)
    fillSolidRect({left, baseline + f->underlinePosition() - f->underlineThickness() / 2, width,
                   f->underlineThickness()},
                  argb);
  return true;
}

int DrawContext::drawText(const char* s, int n, IntRect& r, uint32_t format) {
  const FontFace* f = effectiveFont();
  if (!s || !f) return 0;
  if (n < 0) n = static_cast<int>(std::strlen(s));
  const TextMetrics& m = f->metrics();
  const int lineHeight = m.height;

  // Break into lines: at newlines unless single-line, and at spaces when word breaking.
  std::vector<std::string> lines;
  auto addWrapped = [&](const std::string& text) {
    // Without a positive width every word would land on its own line, so the text is left whole.
    if (!(format & DT_WORDBREAK) || r.w <= 0) {
      lines.push_back(text);
      return;
    }
    std::string cur;
    size_t i = 0;
    while (i < text.size()) {
      size_t j = text.find(' ', i);
      if (j == std::string::npos) j = text.size();
      std::string word = text.substr(i, j - i);
      std::string trial = cur.empty() ? word : cur + " " + word;
      // The first word of a line is accepted even when it is wider than the rectangle, so a long
      // word stands alone and is not split.
      if (!cur.empty() && f->textWidth(trial.data(), static_cast<int>(trial.size())) > r.w) {
        lines.push_back(cur);
        cur = word;
      } else {
        cur = trial;
      }
      // Skips one space. A second space in a row yields an empty word, which puts the extra space
      // back between the words.
      i = j + 1;
    }
    // Pushed even when empty, so blank lines keep their height.
    lines.push_back(cur);
  };
  if (format & DT_SINGLELINE) {
    std::string t(s, static_cast<size_t>(n));
    // A line end of "\r\n" becomes one space: "a\r\nb" turns into "a b".
    std::replace(t.begin(), t.end(), '\n', ' ');
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    addWrapped(t);
  } else {
    int start = 0;
    // Runs up to i == n to flush the text after the last newline, and tests that first so s[n] is
    // not read. "ab\n" gives "ab" and an empty line.
    for (int i = 0; i <= n; ++i) {
      if (i == n || s[i] == '\n') {
        int end = i;
        if (end > start && s[end - 1] == '\r') --end;
        addWrapped(std::string(s + start, static_cast<size_t>(end - start)));
        start = i + 1;
      }
    }
  }

  // Ellipses: a line wider than the rectangle loses whole words (or characters) at its end.
  if (format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) {
    const int dots = f->textWidth("...", 3);
    for (std::string& line : lines) {
      if (f->textWidth(line.data(), static_cast<int>(line.size())) <= r.w) continue;
      std::string cut = line;
      // Words go first; once a single word is left, the loop below trims characters, down to bare
      // dots if need be. At 7 pixels per character and width 70, "open the door" becomes
      // "open...", since "open the..." needs 77.
      if (format & DT_WORD_ELLIPSIS) {
        while (true) {
          size_t sp = cut.find_last_of(' ');
          if (sp == std::string::npos) break;
          cut.erase(sp);
          if (f->textWidth(cut.data(), static_cast<int>(cut.size())) + dots <= r.w) break;
        }
      }
      while (!cut.empty() && f->textWidth(cut.data(), static_cast<int>(cut.size())) + dots > r.w)
        cut.pop_back();
      line = cut + "...";
    }
  }

  int maxWidth = 0;
  for (const std::string& line : lines)
    maxWidth = std::max(maxWidth, f->textWidth(line.data(), static_cast<int>(line.size())));
  const int total = lineHeight * static_cast<int>(lines.size());
  // Measures only: r keeps its position, takes the size after wrapping and shortening, and nothing
  // is painted.
  if (format & DT_CALCRECT) {
    r.w = maxWidth;
    r.h = total;
    return total;
  }

  int top = r.y;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = r.y + (r.h - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = r.bottom() - lineHeight;
  }
  // The clip and alignment set below would otherwise leak into the caller's state.
  const int saved = saveState();
  if (!(format & DT_NOCLIP)) intersectClipRect(r);
  // x and top are worked out here, so the caller's alignment must not shift the lines again.
  setTextAlign(TA_LEFT | TA_TOP);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int w = f->textWidth(line.data(), static_cast<int>(line.size()));
    int x = r.x;
    if (format & DT_CENTER)
      x = r.x + (r.w - w) / 2;
    else if (format & DT_RIGHT)
      x = r.right() - w;
    textOut(x, top + static_cast<int>(i) * lineHeight, line.data(), static_cast<int>(line.size()));
  }
  restoreState(saved);
  return total;
}

IntPoint DrawContext::moveTo(int x, int y) { return std::exchange(state_.position, IntPoint{x, y}); }

void DrawContext::drawLineLocked(Paint& p, int x0, int y0, int x1, int y1, bool includeEnd) const {
  const uint32_t argb = colorRefToArgb(state_.penColor);
  const int ox = p.view.originX, oy = p.view.originY;
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // dy is negative, so err balances steps in x against steps in y, and one pass may take both.
  // From (0,0) to (3,1) it starts at 2 and visits (0,0), (1,0), (2,1) and (3,1).
  int err = dx + dy;
  int x = x0, y = y0;
  while (true) {
    const bool last = x == x1 && y == y1;
    // lineTo leaves out the end pixel, so a line of zero length paints nothing; polygon includes
    // it to close its corners.
    if (last && !includeEnd) break;
    const int bx = x + ox, by = y + oy;
    for (const IntRect& c : p.rects)
      if (c.contains(bx, by)) {
        p.view.pixels[static_cast<ptrdiff_t>(by) * p.view.stride + bx] = argb;
        p.dirty = p.dirty.united({bx, by, 1, 1});
        break;
      }
    if (last) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

bool DrawContext::lineTo(int x, int y) {
  const IntPoint from = state_.position;
  // Moved before begin, so the position advances even when the line is hidden or the target cannot
  // be locked.
  state_.position = {x, y};
  Paint p;
  if (!begin(p)) return true;
  drawLineLocked(p, from.x, from.y, x, y, false);
  end(p);
  return true;
}

bool DrawContext::polygon(const IntPoint* pts, int n) {
  if (!pts || n < 2) return false;
  Paint p;
  if (!begin(p)) return true;
  const int ox = p.view.originX, oy = p.view.originY;
  int minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, pts[i].y);
    maxY = std::max(maxY, pts[i].y);
  }
  // Interior by the alternate (even-odd) rule at pixel centres, then the outline with the pen.
  const uint32_t fill = colorRefToArgb(state_.brushColor);
  std::vector<double> xs;
  for (int y = minY; y <= maxY; ++y) {
    // Corners have whole coordinates, so none lies on the centre line. Each crossing is counted
    // once, their number is even, and horizontal edges never match, which keeps the division below
    // from meeting zero.
    const double yc = y + 0.5;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      // The modulo joins the last point to the first.
      const IntPoint a = pts[i], b = pts[(i + 1) % n];
      if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
        xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel is filled when its centre is at or right of the left crossing and left of the
      // right one: crossings 2.0 and 5.0 fill columns 2, 3 and 4.
      const int x0 = static_cast<int>(std::ceil(xs[k] - 0.5)),
                x1 = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
      const IntRect span{x0 + ox, y + oy, x1 - x0, 1};
      for (const IntRect& c : p.rects) {
        const IntRect a = span.intersected(c);
        if (a.empty()) continue;
        std::fill_n(p.view.pixels + static_cast<ptrdiff_t>(a.y) * p.view.stride + a.x, a.w, fill);
        p.dirty = p.dirty.united(a);
      }
    }
  }
  // The outline comes last so that the fill does not cover it.
  for (int i = 0; i < n; ++i) {
    const IntPoint a = pts[i], b = pts[(i + 1) % n];
    drawLineLocked(p, a.x, a.y, b.x, b.y, true);
  }
  end(p);
  return true;
}

bool DrawContext::bitBlt(int x, int y, int w, int h, DrawContext* src, int sx, int sy) {
  if (!src || !src->isMemory() || w <= 0 || h <= 0) return false;
  Bitmap* sb = src->state_.bitmap;
  if (!sb || sb == stockBitmap()) return false;
  // Cut the source rectangle to the source bitmap and move the destination with it.
  if (sx < 0) {
    // With sx = -3 and w = 10, the copy starts 3 pixels further right and is 7 wide.
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min(w, sb->width() - sx);
  h = std::min(h, sb->height() - sy);
  // A source rectangle wholly outside the bitmap is success with nothing to copy.
  if (w <= 0 || h <= 0) return true;
  Paint p;
  if (!begin(p)) return true;
  const IntRect want = IntRect{x, y, w, h}.translated(p.view.originX, p.view.originY);
  // With sx = 10 and want.x = 50, shiftX is -40, so buffer column 55 reads source column 15.
  const int shiftX = sx - want.x, shiftY = sy - want.y;  // buffer -> source
  const bool same = sb->bits() == p.view.pixels;
  for (const IntRect& c : p.rects) {
    const IntRect a = want.intersected(c);
    if (a.empty()) continue;
    // Within one bitmap a negative shiftY means the source rows lie above; going from the bottom
    // up reads each row of the rectangle before it is overwritten. memmove handles overlap inside
    // a row.
    const bool upward = same && shiftY < 0;
    for (int k = 0; k < a.h; ++k) {
      const int row = upward ? a.bottom() - 1 - k : a.y + k;
      const uint32_t* s = sb->bits() + static_cast<ptrdiff_t>(row + shiftY) * sb->stride() + (a.x + shiftX);
      uint32_t* d = p.view.pixels + static_cast<ptrdiff_t>(row) * p.view.stride + a.x;
      std::memmove(d, s, static_cast<size_t>(a.w) * 4);
    }
    p.dirty = p.dirty.united(a);
  }
  end(p);
  return true;
}

}  // namespace plat
