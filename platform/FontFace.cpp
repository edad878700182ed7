/*
 * Turns a font request into a FreeType face and serves its metrics and glyphs. The requested name
 * passes through the alias table, then fontconfig picks a file, FreeType opens it, and the metrics
 * are scaled once to the pixel size. Glyphs are rendered on first use and kept in a table of 256
 * slots that glyph, textWidth and glyphGray64 share through glyphLocked. The single mutex from
 * fontLock covers the library, every face and these caches, so public methods take it before they
 * reach FreeType.
 */
#include "platform/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <cmath>
#include <cstring>

namespace plat {
namespace {

FT_Library gLibrary = nullptr;

// Sets up FreeType and fontconfig on the first call; the caller must hold fontLock, since gLibrary
// has no guard of its own. A failed start leaves gLibrary null, so a later call tries again.
bool ensureLibrary() {
  if (gLibrary) return true;
  if (FT_Init_FreeType(&gLibrary) != 0) {
    gLibrary = nullptr;
    return false;
  }
  FcInit();
  return true;
}

// The families the program names, mapped to the metric-compatible fonts installed here.
const char* aliasFor(const std::string& face) {
  struct Alias {
    const char* from;
    const char* to;
  };
  static const Alias kAliases[] = {
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Verdana", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},
      {"System", "Liberation Sans"},
  };
  // The comparison ignores case, so "arial" finds its alias too. Null means that the name has no
  // alias and goes to fontconfig unchanged.
  for (const Alias& a : kAliases)
    if (strcasecmp(a.from, face.c_str()) == 0) return a.to;
  return nullptr;
}

// Looks the family up; returns the file and face index fontconfig picks.
bool findFontFile(const std::string& family, bool bold, bool italic, std::string& file, int& index,
                  std::string& foundFamily) {
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the match: they apply the configured rules and fill in the
  // properties the pattern leaves open. The match is then the closest installed font, which may
  // belong to another family.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcChar8* fam = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    // The path and family strings belong to the match pattern, so they are copied before it is
    // destroyed.
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
      foundFamily = reinterpret_cast<const char*>(fam);
  }
  FcPatternDestroy(match);
  return ok;
}

// Converts font design units to the nearest whole pixel: 1500 units at 16 pixels with 2048 units
// per em give 11.72, so 12. A face without an em size, such as a bitmap font, yields 0.
int scaled(long fontUnits, int pixelSize, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(fontUnits) * pixelSize / unitsPerEm));
}

// Windows-1252 in 0x80..0x9F; the rest of the byte range is Latin-1.
const uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

// A local static is constructed on first use, in a thread-safe way, so the lock also works for
// callers that run during static initialization.
std::mutex& fontLock() {
  static std::mutex m;
  return m;
}

uint32_t FontFace::toUnicode(unsigned char c) {
  // Only these 32 codes differ from Latin-1, whose codes equal their Unicode values: 0x80 becomes
  // 0x20AC, the euro sign, while 0xE9 stays 0xE9.
  if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80];
  return c;
}

std::unique_ptr<FontFace> FontFace::create(const FontRequest& request) {
  std::lock_guard<std::mutex> lock(fontLock());
  if (!ensureLibrary()) return nullptr;
  std::unique_ptr<FontFace> f(new FontFace());
  f->request_ = request;
  // The size is clamped to 1..1024 in the stored request, so request() reports the size really
  // used.
  if (f->request_.pixelSize < 1) f->request_.pixelSize = 1;
  if (f->request_.pixelSize > 1024) f->request_.pixelSize = 1024;
  const int size = f->request_.pixelSize;

  const char* alias = aliasFor(request.face);
  std::string family = alias ? alias : (request.face.empty() ? "Liberation Sans" : request.face);
  std::string file;
  int index = 0;
  std::string found;
  // The default family is tried when the first lookup yields no file; bold and italic are kept for
  // it.
  if (!findFontFile(family, request.bold, request.italic, file, index, found) &&
      !findFontFile("Liberation Sans", request.bold, request.italic, file, index, found))
    return nullptr;

  f->impl_ = std::make_unique<Impl>();
  if (FT_New_Face(gLibrary, file.c_str(), index, &f->impl_->face) != 0) {
    f->impl_->face = nullptr;
    return nullptr;
  }
  FT_Face face = f->impl_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  f->file_ = file;
  f->family_ = found;

  TextMetrics& m = f->metrics_;
  const int upem = face->units_per_EM;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. The Windows ascent and descent are
  // preferred; if they are absent or add up to zero, the face's general values serve, with half
  // the size as the average width.
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
    m.ascent = scaled(os2->usWinAscent, size, upem);
    m.descent = scaled(os2->usWinDescent, size, upem);
    m.aveCharWidth = scaled(os2->xAvgCharWidth, size, upem);
  } else {
    m.ascent = scaled(face->ascender, size, upem);
    // FreeType's descender is negative below the baseline, while descent is stored as a positive
    // distance.
    m.descent = scaled(-face->descender, size, upem);
    m.aveCharWidth = size / 2;
  }
  m.height = m.ascent + m.descent;
  // The part of the height beyond the em size: a height of 15 at size 12 leaves 3. It is held at
  // zero for fonts shorter than their em.
  m.internalLeading = std::max(0, m.height - size);
  const int lineHeight = scaled(face->height, size, upem);
  m.externalLeading = std::max(0, lineHeight - m.height);
  m.maxCharWidth = scaled(face->max_advance_width, size, upem);
  m.weight = request.bold ? 700 : 400;
  m.italic = request.italic;
  m.underlined = request.underline;
  // The font gives the position as negative below the baseline, so the sign is turned. The minimum
  // of 1 keeps the line visible and off the baseline at small sizes.
  f->underlinePos_ = std::max(1, scaled(-face->underline_position, size, upem));
  f->underlineThickness_ = std::max(1, scaled(face->underline_thickness, size, upem));
  return f;
}

FontFace::~FontFace() {
  std::lock_guard<std::mutex> lock(fontLock());
  // The face is released here, under the lock, because members are destroyed only after this body
  // has ended and the guard is gone.
  impl_.reset();
}

// Returns the cached glyph or builds it; fontLock must already be held, as the mutex is not
// recursive. Pointers stay valid as long as the FontFace, since a filled slot is not replaced.
const Glyph* FontFace::glyphLocked(unsigned char c) const {
  if (glyphs_[c]) return glyphs_[c].get();
  auto g = std::make_unique<Glyph>();
  FT_Face face = impl_ ? impl_->face : nullptr;
  if (face) {
    const FT_UInt gi = FT_Get_Char_Index(face, toUnicode(c));
    if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Advances are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel, so 480
      // (7.5 pixels) becomes 8.
      g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
      // The space and control characters keep their advance but get no bitmap.
      if (c > 32 && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g->width = static_cast<int>(bm.width);
        g->height = static_cast<int>(bm.rows);
        g->originX = slot->bitmap_left;
        g->originY = slot->bitmap_top;
        g->coverage.resize(static_cast<size_t>(g->width) * g->height);
        for (int y = 0; y < g->height; ++y) {
          // The bitmap's pitch may exceed its width, so rows are copied one by one into the
          // tightly packed coverage.
          const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(&g->coverage[static_cast<size_t>(y) * g->width], src, static_cast<size_t>(g->width));
          } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One-bit rows hold eight pixels per byte, leftmost in the highest bit: x = 10 tests
            // mask 0x20 of byte 1.
            for (int x = 0; x < g->width; ++x)
              g->coverage[static_cast<size_t>(y) * g->width + x] =
                  (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          }
        }
      }
    }
  }
  // A glyph that failed to load is cached as well, empty and with no advance, so it is not tried
  // again.
  glyphs_[c] = std::move(g);
  return glyphs_[c].get();
}

const Glyph* FontFace::glyph(unsigned char c) const {
  std::lock_guard<std::mutex> lock(fontLock());
  return glyphLocked(c);
}

int FontFace::textWidth(const char* text, int n) const {
  if (!text || n <= 0) return 0;
  // The lock is taken once for the whole string, which is why the loop calls glyphLocked and not
  // glyph.
  std::lock_guard<std::mutex> lock(fontLock());
  int w = 0;
  for (int i = 0; i < n; ++i) w += glyphLocked(static_cast<unsigned char>(text[i]))->advance;
  return w;
}

bool FontFace::glyphGray64(unsigned char c, GlyphGray64& out) const {
  std::lock_guard<std::mutex> lock(fontLock());
  if (!impl_ || !impl_->face) return false;
  const Glyph* g = glyphLocked(c);
  out.blackBoxX = g->width;
  out.blackBoxY = g->height;
  out.originX = g->originX;
  out.originY = g->originY;
  out.cellIncX = g->advance;
  out.cellIncY = 0;
  // Rounds the row length up to a multiple of 4, so a width of 5 gives 8; the zero fill covers the
  // padding.
  const int pitch = (g->width + 3) & ~3;
  out.rows.assign(static_cast<size_t>(pitch) * g->height, 0);
  // Maps coverage 0..255 to levels 0..64: 255 gives 64, 128 gives 32, and 1 falls to 0.
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x)
      out.rows[static_cast<size_t>(y) * pitch + x] =
          static_cast<uint8_t>((g->coverage[static_cast<size_t>(y) * g->width + x] * 64 + 127) / 255);
  return true;
}

}  // namespace plat

// Fontconfig loses a few bytes while it parses its configuration, and the desktop bus that SDL's
// video opens a few more, once per process; the leak checker of the test builds would otherwise
// fail every program that shows text or a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
