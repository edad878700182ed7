/*
 * Finds installed fonts through fontconfig, opens them with FreeType and hands them to cairo, then
 * measures text and builds its outlines. The shared faces are created on first use and kept until
 * exit. Measuring and outlining work with the font already selected on the context, so useFont
 * must come first; textPath then relies on trackedWidth to place the text.
 */
#include "tools/artkit/Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace artkit {
namespace {

// A failed start throws before the static is set, so the next call tries again.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType init failed");
    return l;
  }();
  return lib;
}

std::string findFile(const std::string& family, const std::string& style) {
  FcInit();
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  std::string file, gotFamily, gotStyle;
  if (match) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) gotFamily = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_STYLE, 0, &s) == FcResultMatch) gotStyle = reinterpret_cast<char*>(s);
    FcPatternDestroy(match);
  }
  // Fontconfig returns its nearest match even when the font is absent, so what came back has to be
  // compared with what was asked for.
  if (file.empty() || gotFamily != family || gotStyle != style)
    throw std::runtime_error("font not installed: " + family + " " + style + " (got " + gotFamily + " " +
                             gotStyle + ")");
  return file;
}

// Only the address matters: cairo uses it to identify the attached data.
const cairo_user_data_key_t kFaceKey{};

}  // namespace

Font::Font(const std::string& family, const std::string& style) {
  FT_Face ft = nullptr;
  const std::string file = findFile(family, style);
  if (FT_New_Face(library(), file.c_str(), 0, &ft) != 0) throw std::runtime_error("cannot open " + file);
  ftFace_ = ft;
  face_ = cairo_ft_font_face_create_for_ft_face(ft, 0);
  // The FreeType face must outlive cairo's font face; cairo tells us when it is done.
  cairo_font_face_set_user_data(face_, &kFaceKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
}

// Drops our reference only; a context that still has the font selected keeps the face open.
Font::~Font() { cairo_font_face_destroy(face_); }

void useFont(cairo_t* cr, const Font& font, double size) {
  cairo_set_font_face(cr, font.face());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  // Without metric rounding, advances keep their fractions, which the centring and tracking sums
  // use.
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

TextBox measure(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return {e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance};
}

// Tracking goes between letters and not after the last: advances 10, 12 and 11 with tracking 2
// give 37. Empty text gives 0.
double trackedWidth(cairo_t* cr, const std::string& text, double tracking) {
  if (tracking == 0) return measure(cr, text).advance;
  double w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    w += measure(cr, text.substr(i, 1)).advance;
    if (i + 1 < text.size()) w += tracking;
  }
  return w;
}

void textPath(cairo_t* cr, const std::string& text, double x, double y, Align align, double tracking) {
  const double w = trackedWidth(cr, text, tracking);
  // A width of 37 centred on x = 100 starts at 81.5; right-aligned it starts at 63.
  if (align == Align::Center) x -= w / 2;
  if (align == Align::Right) x -= w;
  if (tracking == 0) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    return;
  }
  // Splits by byte, so tracked text needs one byte per letter; the step matches the sum in
  // trackedWidth.
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string ch = text.substr(i, 1);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, ch.c_str());
    x += measure(cr, ch).advance + tracking;
  }
}

const Font& Font::arial() {
  static Font f("Liberation Sans", "Regular");
  return f;
}

// The face is looked up on the first call, so a missing font throws from there.
const Font& displayFont() {
  static Font f("Liberation Serif", "Bold");
  return f;
}
const Font& displayItalic() {
  static Font f("Liberation Serif", "Bold Italic");
  return f;
}
const Font& labelFont() {
  static Font f("Liberation Sans", "Bold");
  return f;
}
const Font& narrowFont() {
  static Font f("Liberation Sans Narrow", "Bold");
  return f;
}
const Font& bodyFont() {
  static Font f("DejaVu Sans", "Book");
  return f;
}
const Font& serifBook() {
  static Font f("Liberation Serif", "Regular");
  return f;
}

}  // namespace artkit
