#include "tools/tableart/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artkit/Font.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Cards.h"
#include "tools/tableart/Style.h"

namespace tableart {

using artkit::Rgba;
using artkit::setColor;

void goldTitle(cairo_t* cr, const std::string& text, double x, double y, double size, double tracking) {
  cairo_save(cr);
  artkit::useFont(cr, artkit::displayFont(), size);
  cairo_new_path(cr);
  artkit::textPath(cr, text, x, y, artkit::Align::Center, tracking);
  cairo_path_t* path = cairo_copy_path(cr);
  // Shadow, rim, then the gradient face with a bright upper edge.
  cairo_save(cr);
  cairo_translate(cr, 1.2, 1.8);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_set_line_width(cr, size * 0.16);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  setColor(cr, artkit::hex(0x2B1A08));
  cairo_set_line_width(cr, size * 0.12);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 0.72, 0, y + size * 0.05);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.96, 0.78);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.95, 0.78, 0.36);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.82, 0.60, 0.20);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.74, 0.32);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_path_destroy(path);
  cairo_restore(cr);
}

void walnutPanel(cairo_t* cr, double w, double h, double shadowAlpha, artkit::Rgba top, double rimWidth) {
  artkit::roundRect(cr, 2, 3, w - 3, h - 3, 10);
  cairo_set_source_rgba(cr, 0, 0, 0, shadowAlpha);
  cairo_fill(cr);
  artkit::roundRect(cr, 0.5, 0.5, w - 3, h - 3, 10);
  artkit::verticalGradient(cr, 0, h, top, ink::panelBottom);
  cairo_fill_preserve(cr);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, rimWidth);
  cairo_stroke(cr);
}

void drawButton(cairo_t* cr, double x, double y, double w, double h, const std::string& label, bool hover) {
  cairo_save(cr);
  const double r = h / 2 - 3;
  // Drop shadow one pixel below.
  artkit::roundRect(cr, x + 1, y + 2, w - 2, h - 2, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  artkit::roundRect(cr, x + 0.5, y + 0.5, w - 1, h - 2, r);
  artkit::verticalGradient(cr, y, y + h, hover ? ink::goldLight : ink::gold, ink::goldDark);
  cairo_fill(cr);
  artkit::roundRect(cr, x + 1.5, y + 1.5, w - 3, h - 4, r - 1);
  artkit::verticalGradient(cr, y + 1, y + h - 2, hover ? ink::panelHoverTop : ink::panelTop,
                           hover ? ink::panelHoverBottom : ink::panelBottom);
  cairo_fill(cr);
  // Gloss on the upper half.
  artkit::roundRect(cr, x + 2.5, y + 2, w - 5, (h - 4) / 2, r - 2);
  artkit::verticalGradient(cr, y + 2, y + h / 2, Rgba{1, 1, 1, hover ? 0.24 : 0.16}, Rgba{1, 1, 1, 0.02});
  cairo_fill(cr);
  artkit::useFont(cr, artkit::labelFont(), h * 0.5);
  // Centre the capitals in the face of the button (its last two rows are shadow).
  const double cap = -artkit::measure(cr, "H").yBearing;
  const double base = std::round(y + (h - 2) / 2.0 + cap / 2);
  cairo_new_path(cr);
  artkit::textPath(cr, label, x + w / 2, base + 1, artkit::Align::Center, 0.3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_fill(cr);
  artkit::textPath(cr, label, x + w / 2, base, artkit::Align::Center, 0.3);
  setColor(cr, hover ? artkit::hex(0xFFE7A0) : ink::cream);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::unique_ptr<artkit::Canvas> makeButtonStrip(int w, int h, const std::string& first,
                                                const std::string& second) {
  const int labels = second.empty() ? 1 : 2;
  auto c = std::make_unique<artkit::Canvas>(w, h * 2 * labels);
  for (int i = 0; i < labels; ++i)
    for (int hover = 0; hover < 2; ++hover)
      drawButton(c->cr(), 0, (2 * i + hover) * h, w, h, i == 0 ? first : second, hover == 1);
  return c;
}

std::unique_ptr<artkit::Canvas> makeButtonFrames(int w, int h, std::initializer_list<ButtonFrame> frames) {
  auto c = std::make_unique<artkit::Canvas>(w, h * static_cast<int>(frames.size()));
  int row = 0;
  for (const ButtonFrame& f : frames) drawButton(c->cr(), 0, h * row++, w, h, f.label, f.hover);
  return c;
}

std::unique_ptr<artkit::Canvas> makeConfirmBox() {
  struct Text {
    const char* title;
    const char* line;
  };
  // The last is the leave box of a session whose settings can't be saved.
  static const Text kTexts[kBoxFrames] = {{"Replay this deal?", "The same cards are dealt again."},
                                          {"Leave this game?", "Your game is kept for next time."},
                                          {"Give up this game?", "It counts as a lost game."},
                                          {"Leave this game?", "Your game is kept only until you quit."}};
  auto c = std::make_unique<artkit::Canvas>(kBoxW, kBoxFrames * kBoxH);
  cairo_t* cr = c->cr();
  for (int i = 0; i < kBoxFrames; ++i) {
    const double y = i * kBoxH;
    // A square walnut frame (the box is stored without transparency) around parchment.
    cairo_rectangle(cr, 0, y, kBoxW, kBoxH);
    artkit::verticalGradient(cr, y, y + kBoxH, ink::panelTop, ink::panelBottom);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, y + 0.5, kBoxW - 1, kBoxH - 1);
    setColor(cr, artkit::hex(0x120B05));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2.5, y + 2.5, kBoxW - 5, kBoxH - 5);
    setColor(cr, ink::gold.withAlpha(0.8));
    cairo_stroke(cr);
    cairo_rectangle(cr, 7, y + 7, kBoxW - 14, kBoxH - 14);
    artkit::verticalGradient(cr, y + 7, y + kBoxH - 7, artkit::hex(0xFBF3DE), artkit::hex(0xEAD9B2));
    cairo_fill(cr);
    cairo_rectangle(cr, 7.5, y + 7.5, kBoxW - 15, kBoxH - 15);
    setColor(cr, ink::goldDark);
    cairo_stroke(cr);
    cairo_rectangle(cr, 10.5, y + 10.5, kBoxW - 21, kBoxH - 21);
    setColor(cr, ink::gold.withAlpha(0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Corner ornaments: small suit marks.
    const int suits[4] = {0, 1, 2, 3};
    const double cx[4] = {19, kBoxW - 19.0, 19, kBoxW - 19.0}, cy[4] = {19, 19, kBoxH - 19.0, kBoxH - 19.0};
    for (int k = 0; k < 4; ++k) {
      cairo_new_path(cr);
      artkit::suitPath(cr, static_cast<artkit::Suit>(suits[k]), cx[k], y + cy[k], 9);
      setColor(cr, (suits[k] % 2) ? ink::red.withAlpha(0.8) : ink::black.withAlpha(0.75));
      cairo_fill(cr);
    }
    artkit::useFont(cr, artkit::displayFont(), 21);
    cairo_new_path(cr);
    artkit::textPath(cr, kTexts[i].title, kBoxW / 2.0, y + 40, artkit::Align::Center, 0.2);
    setColor(cr, artkit::hex(0x3A220E));
    cairo_fill(cr);
    artkit::useFont(cr, artkit::serifBook(), 14);
    artkit::textPath(cr, kTexts[i].line, kBoxW / 2.0, y + 62, artkit::Align::Center);
    setColor(cr, artkit::hex(0x5A4028));
    cairo_fill(cr);
    // A faint well behind the buttons.
    artkit::roundRect(cr, kYesX - 8, y + kYesY - 5, kNoX + 76 - kYesX + 16, 36, 8);
    setColor(cr, artkit::hex(0x8A6A3A).withAlpha(0.16));
    cairo_fill(cr);
  }
  return c;
}

namespace {

// The outline of one glyph centred on x. Every cell of a strip is as wide as the widest digit,
// and the label face's "1", a narrow stem with a small foot, would stand apart from its
// neighbours ("1 0"): as tabular figures do, its stem stands in the middle of the cell and a
// foot nearly as wide as the other digits fills the cell's foot.
void footedPath(cairo_t* cr, const char* glyph, double x, double base) {
  if (std::string(glyph) != "1") {
    artkit::textPath(cr, glyph, x, base, artkit::Align::Center);
    return;
  }
  const artkit::TextBox one = artkit::measure(cr, "1");
  const artkit::TextBox zero = artkit::measure(cr, "0");
  // The stem's edges, found on the outline halfway up.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, base);
  cairo_text_path(cr, "1");
  const double midY = base + one.yBearing / 2, step = 0.05;
  double stemLeft = one.xBearing + one.width, stemRight = one.xBearing;
  for (double sx = one.xBearing; sx <= one.xBearing + one.width; sx += step) {
    if (!cairo_in_fill(cr, sx, midY)) continue;
    stemLeft = std::min(stemLeft, sx);
    stemRight = std::max(stemRight, sx);
  }
  cairo_new_path(cr);
  const double stem = stemRight - stemLeft;
  const double ox = x - (stemLeft + stemRight) / 2;
  cairo_move_to(cr, ox, base);
  cairo_text_path(cr, "1");
  // Foot and flag are drawn in the turning of the glyph's outer contour, so that they fill as
  // one shape with it; the flag reaches as far left as the foot.
  const double footW = zero.width, footH = stem * 0.8;
  const double left = x - footW / 2, right = x + footW / 2;
  cairo_move_to(cr, left, base);
  cairo_line_to(cr, left, base - footH);
  cairo_line_to(cr, right, base - footH);
  cairo_line_to(cr, right, base);
  cairo_close_path(cr);
  const double top = base + one.yBearing, drop = -one.yBearing * 0.3, flag = stem * 0.9;
  const double joint = ox + stemLeft + stem * 0.3;
  cairo_move_to(cr, left, top + drop + flag);
  cairo_line_to(cr, left, top + drop);
  cairo_line_to(cr, joint, top);
  cairo_line_to(cr, joint, top + flag);
  cairo_close_path(cr);
}

// Digits are set wider than the face draws them, so that they fill their cells as a display
// face's figures would; the path keeps the stretch, the rim drawn on it later does not.
void glyphPath(cairo_t* cr, const char* glyph, double x, double base, double stretch) {
  cairo_save(cr);
  cairo_translate(cr, x, 0);
  cairo_scale(cr, stretch, 1);
  footedPath(cr, glyph, 0, base);
  cairo_restore(cr);
}

}  // namespace

std::unique_ptr<artkit::Canvas> makeDigitStrip(const char* const* glyphs, int count, int w, int h,
                                               const DigitLook& look) {
  auto c = std::make_unique<artkit::Canvas>(count * w, h);
  cairo_t* cr = c->cr();
  for (int i = 0; i < count; ++i) {
    // The full strip's separators live in the left half of their cell; its minus, a dash as
    // wide as a narrow digit, at the right of its cell, against the digits it stands before
    // (centred, the short sign read as "- 1").
    const bool separator = count == 15 && (i == 3 || i == 4);
    const bool minus = count == 15 && i == 1;
    const char* glyph = minus ? "\u2013" : glyphs[i];
    artkit::useFont(cr, artkit::labelFont(), separator ? look.separatorSize : look.size);
    double cx = i * w + (separator ? w / 4.0 : w / 2.0);
    if (minus) {
      const artkit::TextBox ink = artkit::measure(cr, glyph);
      cx = (i + 1) * w - 2.0 - ink.width / 2;  // room for the rim and the shadow
    }
    const bool digit = i >= count - 10;
    const double stretch = digit ? look.stretch : 1.0;
    cairo_new_path(cr);
    glyphPath(cr, glyph, cx + 0.8, look.base + 1.2, stretch);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    glyphPath(cr, glyph, cx, look.base, stretch);
    setColor(cr, artkit::hex(0x20140A));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, look.gradientTop, 0, look.base);
    cairo_pattern_add_color_stop_rgba(p, 0, look.top.r, look.top.g, look.top.b, look.top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, look.bottom.r, look.bottom.g, look.bottom.b, look.bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makeDigits() {
  static const char* const kGlyphs[15] = {":", "-", "$", ",", ".", "0", "1", "2",
                                          "3", "4", "5", "6", "7", "8", "9"};
  const DigitLook look{20, 23, 18.5, 4, {1.0, 0.97, 0.84, 1}, {0.94, 0.78, 0.40, 1}, 1.1};
  return makeDigitStrip(kGlyphs, 15, kDigitW, kDigitH, look);
}

std::unique_ptr<artkit::Canvas> makeGameOver() {
  auto c = std::make_unique<artkit::Canvas>(kGameOverW, kGameOverH);
  cairo_t* cr = c->cr();
  // A dark ribbon behind the words keeps them legible on every felt and over cards.
  artkit::roundRect(cr, 6, 12, kGameOverW - 12, kGameOverH - 20, 12);
  cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.55);
  cairo_fill(cr);
  artkit::roundRect(cr, 8.5, 14.5, kGameOverW - 17, kGameOverH - 25, 10);
  setColor(cr, ink::gold.withAlpha(0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  goldTitle(cr, "Game Over", kGameOverW / 2.0, 57, 46, 1.5);
  return c;
}

std::unique_ptr<artkit::Canvas> makeDeckCase() {
  auto c = std::make_unique<artkit::Canvas>(kCaseW, kCaseH);
  cairo_t* cr = c->cr();
  // Open lid leaning back behind the case.
  cairo_move_to(cr, 8, 34);
  cairo_line_to(cr, 14, 4);
  cairo_line_to(cr, 80, 4);
  cairo_line_to(cr, 84, 34);
  cairo_close_path(cr);
  artkit::verticalGradient(cr, 4, 34, artkit::hex(0x3A2618), artkit::hex(0x1E120A));
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, 17, 9);
  cairo_line_to(cr, 77, 9);
  setColor(cr, ink::gold.withAlpha(0.6));
  cairo_stroke(cr);
  // The case body.
  artkit::roundRect(cr, 3, 32, 84, 70, 5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_fill(cr);
  artkit::roundRect(cr, 1.5, 30.5, 84, 69, 5);
  artkit::verticalGradient(cr, 30, 100, artkit::hex(0x6A4428), artkit::hex(0x2E1C0E));
  cairo_fill_preserve(cr);
  setColor(cr, artkit::hex(0x140C06));
  cairo_stroke(cr);
  // Wood grain.
  for (int i = 0; i < 9; ++i) {
    const double yy = 38 + i * 7;
    cairo_move_to(cr, 4, yy);
    cairo_curve_to(cr, 30, yy - 2 + (i % 3), 55, yy + 2 - (i % 2), 83, yy + 0.5);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Brass corners and the maker's plate.
  for (double bx : {1.5, 77.5})
    for (double by : {30.5, 91.5}) {
      artkit::roundRect(cr, bx, by, 8, 8, 2);
      artkit::verticalGradient(cr, by, by + 8, ink::goldLight, ink::goldDark);
      cairo_fill(cr);
    }
  artkit::roundRect(cr, 8.5, 52.5, 50, 26, 4);
  artkit::verticalGradient(cr, 52, 79, ink::goldLight, ink::gold);
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  artkit::suitPath(cr, artkit::Suit::Spades, 33.5, 62, 11);
  setColor(cr, artkit::hex(0x3A220E));
  cairo_fill(cr);
  artkit::useFont(cr, artkit::displayFont(), 6.2);
  artkit::textPath(cr, "QUILLBROOK", 33.5, 75, artkit::Align::Center, 0.1);
  cairo_fill(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeDeckDeal() {
  auto c = std::make_unique<artkit::Canvas>(kDealW, 2 * kDealH);
  cairo_t* cr = c->cr();
  // Frame 0 is the deck at rest: a sheen of light across the top card. Frame 1: the
  // top card leaves to the upper right, its white face turned towards the player.
  // The stack's top card lies at x -28..30, y 24..104 of this picture.
  cairo_save(cr);
  artkit::roundRect(cr, -28, 24, kCardW, kCardH, kCardRadius);
  cairo_clip(cr);
  cairo_move_to(cr, 6, 24);
  cairo_line_to(cr, 22, 24);
  cairo_line_to(cr, -6, 104);
  cairo_line_to(cr, -22, 104);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
  cairo_fill(cr);
  cairo_move_to(cr, 25, 24);
  cairo_line_to(cr, 29, 24);
  cairo_line_to(cr, 1, 104);
  cairo_line_to(cr, -3, 104);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
  cairo_fill(cr);
  cairo_restore(cr);
  const double y = kDealH;
  cairo_save(cr);
  cairo_translate(cr, 2, y + 14);
  cairo_rotate(cr, -0.20);
  artkit::roundRect(cr, 2, 3, 46, 64, 4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  artkit::roundRect(cr, 0, 0, 46, 64, 4);
  setColor(cr, artkit::hex(0x3C3C44));
  cairo_fill(cr);
  artkit::roundRect(cr, 1, 1, 44, 62, 3);
  artkit::verticalGradient(cr, 0, 64, ink::paper, artkit::hex(0xE4E0D4));
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeDeckStack() {
  auto c = std::make_unique<artkit::Canvas>(kStackW, kSchemes * kStackH);
  cairo_t* cr = c->cr();
  for (int s = 0; s < kSchemes; ++s) {
    const double y = s * kStackH;
    // Card edges under the top card make the stack.
    for (int k = 5; k >= 1; --k) {
      artkit::roundRect(cr, k + 0.5, y + k * 1.0 + 0.5, kCardW - 1, kCardH - 1, kCardRadius);
      setColor(cr, k % 2 ? artkit::hex(0xE8E4DA) : artkit::hex(0xCFCBC0));
      cairo_fill_preserve(cr);
      setColor(cr, artkit::hex(0x55555C));
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
    }
    drawBack(cr, 0, y, s);
  }
  return c;
}

}  // namespace tableart
