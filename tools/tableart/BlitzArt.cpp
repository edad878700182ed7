/*
 * Paints the Blitz result plaques, digit strips and flashes with cairo, each picture a canvas of
 * equal cells. The local helpers draw parts of one cell, and the make functions build each frame
 * from the bottom layer up, since later shapes cover earlier ones. The plaques and flashes are not
 * clipped to their cells, so a shape has to stay inside its own bounds or it shows up in the next
 * frame. Each make function hands the caller sole ownership of its canvas.
 */
#include "tools/tableart/BlitzArt.h"

#include <cmath>
#include <string>

#include "tools/artkit/Font.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Widgets.h"

namespace tableart {
namespace {

using artkit::setColor;

// A walnut plaque with a double gold rim, the shape of the table's dialogs in small.
void plaque(cairo_t* cr, double y) {
  const double w = kResultW, h = kResultH;
  // The shadow goes first, ending at x 269 and y + 131, just inside the 270 x 132 cell. The body
  // drawn over it ends at 267.5 and y + 128.5, which leaves a thin dark edge on the right and
  // below.
  artkit::roundRect(cr, 3, y + 4, w - 4, h - 5, 10);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  artkit::roundRect(cr, 0.5, y + 0.5, w - 3, h - 4, 10);
  artkit::verticalGradient(cr, y, y + h, ink::panelHoverTop, ink::panelBottom);
  // Keeps the path for the border; a plain fill would clear it and the stroke would draw nothing.
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Each rim lies 3 pixels inside the one before on every side, so width and height shrink by 6
  // each time.
  artkit::roundRect(cr, 3.5, y + 3.5, w - 9, h - 10, 8);
  setColor(cr, ink::gold.withAlpha(0.85));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  artkit::roundRect(cr, 6.5, y + 6.5, w - 15, h - 16, 6);
  setColor(cr, ink::goldLight.withAlpha(0.25));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // A soft light in the upper half.
  artkit::roundRect(cr, 7, y + 7, w - 16, (h - 16) / 2, 6);
  artkit::verticalGradient(cr, y + 7, y + h / 2, artkit::Rgba{1, 1, 1, 0.10}, artkit::Rgba{1, 1, 1, 0});
  cairo_fill(cr);
}

// Draws the text twice, a dark copy half a pixel right and one pixel down, then the coloured one
// over it. Both centre near x 134, the middle of the plaque's body, as the shadow takes up the
// cell's right edge.
void line(cairo_t* cr, const std::string& text, double y, double size, const artkit::Rgba& colour) {
  artkit::useFont(cr, artkit::serifBook(), size);
  cairo_new_path(cr);
  artkit::textPath(cr, text, kResultW / 2.0 - 1, y + 1, artkit::Align::Center);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  artkit::textPath(cr, text, kResultW / 2.0 - 1.5, y, artkit::Align::Center);
  setColor(cr, colour);
  cairo_fill(cr);
}

// Four small suit marks in the plaque's corners.
void cornerSuits(cairo_t* cr, double y) {
  // The marks go top left, top right, bottom left, bottom right, so k = 2 lands at (18, y + 110).
  // The two columns, 18 and 249, are centred on 133.5 like the text.
  const double cx[4] = {18, kResultW - 21.0, 18, kResultW - 21.0};
  const double cy[4] = {18, 18, kResultH - 22.0, kResultH - 22.0};
  for (int k = 0; k < 4; ++k) {
    cairo_new_path(cr);
    artkit::suitPath(cr, static_cast<artkit::Suit>(k), cx[k], y + cy[k], 8);
    setColor(cr, ink::gold.withAlpha(0.55));
    cairo_fill(cr);
  }
}

// Rays of light round (cx, cy), fading outwards.
void rays(cairo_t* cr, double cx, double cy, double r0, double r1, int count, const artkit::Rgba& colour) {
  for (int k = 0; k < count; ++k) {
    // A ray is a triangle with its base on radius r0 and its tip on r1. The base takes 45 percent
    // of each step: with 16 rays the step is 22.5 degrees and da about 5.1, so gaps of about 12.4
    // degrees remain.
    const double a = k * 2 * M_PI / count, da = M_PI / count * 0.45;
    cairo_move_to(cr, cx + r0 * std::cos(a - da), cy + r0 * std::sin(a - da));
    cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
    cairo_line_to(cr, cx + r0 * std::cos(a + da), cy + r0 * std::sin(a + da));
    cairo_close_path(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

std::unique_ptr<artkit::Canvas> makeBlitzResults() {
  struct Result {
    const char* title;
    const char* line;
    bool won;
  };
  // The position in this table is the frame number that users of the strip pick by, so entries
  // can't be reordered here alone. An empty title marks the blank plaque.
  static const Result kResults[7] = {
      {"", "", false},
      {"Level Complete", "The draw pile is used up", true},
      {"Level Complete", "Time is up, the target is made", true},
      {"Level Complete", "The grid is full", true},
      {"Out of Time", "The target was not reached", false},
      {"Out of Cards", "The target was not reached", false},
      {"Grid Full", "No cell is left for the next card", false},
  };
  auto c = std::make_unique<artkit::Canvas>(kResultW, 7 * kResultH);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 7; ++i) {
    const double y = i * kResultH;
    plaque(cr, y);
    cornerSuits(cr, y);
    const Result& r = kResults[i];
    // Won frames keep their text high to leave room for digits and a button. Lost frames have
    // neither, so their text is larger and spreads down to y + 102. The blank one gets just the
    // plaque and corner marks.
    if (r.won) {
      goldTitle(cr, r.title, kResultW / 2.0 - 1.5, y + 33, 25, 0.6);
      line(cr, r.line, y + 51, 13, ink::cream);
      artkit::useFont(cr, artkit::labelFont(), 9);
      cairo_new_path(cr);
      artkit::textPath(cr, "BONUS", kResultW / 2.0 - 1.5, y + 64, artkit::Align::Center, 2.0);
      setColor(cr, ink::goldLight.withAlpha(0.8));
      cairo_fill(cr);
      // The bonus digits sit in a dark well, the continue button below it.
      artkit::roundRect(cr, 60.5, y + 66.5, kResultW - 124, 28, 6);
      // The well spans x 60.5 to 206.5 and y 66.5 to 94.5, so digits 24 high placed at y 68 end at
      // 92, inside it, and a button at y 100 clears it.
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_fill_preserve(cr);
      setColor(cr, ink::gold.withAlpha(0.45));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else if (r.title[0] != '\0') {
      goldTitle(cr, r.title, kResultW / 2.0 - 1.5, y + 50, 32, 1.0);
      line(cr, r.line, y + 76, 14, ink::cream);
      line(cr, "New Deal starts a new run at level 1", y + 102, 12, ink::goldLight.withAlpha(0.85));
    }
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makeTotalDigits() {
  static const char* const kGlyphs[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const DigitLook look{16, 16 * 1.2, 15.5, 15.5 - 16 * 0.75, artkit::hex(0xFFFFFF), ink::cream, 1.12};
  return makeDigitStrip(kGlyphs, 10, kTotalDigitW, kTotalDigitH, look);
}

std::unique_ptr<artkit::Canvas> makeBonusDigits() {
  // Digits start after five signs, so digit d is at cell d + 5: 7 is at 12. The count passed below
  // must equal the length of this list.
  static const char* const kGlyphs[15] = {":", "-", "$", ",", ".", "0", "1", "2",
                                          "3", "4", "5", "6", "7", "8", "9"};
  const DigitLook look{22, 21 * 1.2, 20.5, 20.5 - 22 * 0.75, artkit::hex(0xFFF6C8), ink::gold, 1.12};
  return makeDigitStrip(kGlyphs, 15, kBonusDigitW, kBonusDigitH, look);
}

std::unique_ptr<artkit::Canvas> makeLineFlash() {
  auto c = std::make_unique<artkit::Canvas>(kFlashW, 2 * kFlashH);
  cairo_t* cr = c->cr();
  // Frame 0: a burst of gold round a total's well (its centre at (34, 40)).
  const double cx = kFlashW / 2.0, cy = kFlashH / 2.0;
  rays(cr, cx, cy, 12, 34, 16, ink::goldLight.withAlpha(0.9));
  cairo_arc(cr, cx, cy, 21, 0, 2 * M_PI);
  // Clear at radius 10 and again at 21, strongest at 10 + 0.6 * 11 = 16.6: a ring of light that
  // leaves the total in the middle readable.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 10, cx, cy, 21);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.92, 0.55, 0.0);
  cairo_pattern_add_color_stop_rgba(glow, 0.6, 1.0, 0.86, 0.40, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.80, 0.30, 0.0);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, cx, cy, 18.5, 0, 2 * M_PI);
  setColor(cr, ink::goldLight);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // Frame 1: the crossing card lit from within, a bright rim round it.
  const double y = kFlashH;
  artkit::roundRect(cr, 5, y, kCardW, kCardH, kCardRadius);
  cairo_pattern_t* wash = cairo_pattern_create_radial(cx, y + cy, 6, cx, y + cy, 46);
  cairo_pattern_add_color_stop_rgba(wash, 0, 1.0, 0.95, 0.70, 0.55);
  cairo_pattern_add_color_stop_rgba(wash, 1, 1.0, 0.82, 0.35, 0.18);
  cairo_set_source(cr, wash);
  cairo_fill(cr);
  cairo_pattern_destroy(wash);
  // The stroke is 3 wide, so the path is inset by 1.5 at top and bottom; the rim then fills y to y
  // + 80 exactly and does not spill into frame 0.
  artkit::roundRect(cr, 2.5, y + 1.5, kCardW + 5, kCardH - 3, kCardRadius + 2);
  setColor(cr, ink::goldLight.withAlpha(0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  artkit::roundRect(cr, 5.5, y + 0.5, kCardW - 1, kCardH - 1, kCardRadius);
  setColor(cr, ink::goldLight);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  artkit::starPath(cr, cx, y + cy, 11, 4.5, 4, 0);
  setColor(cr, artkit::hex(0xFFFFFF, 0.85));
  cairo_fill(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeBustFlash() {
  auto c = std::make_unique<artkit::Canvas>(kFlashW, 2 * kFlashH);
  cairo_t* cr = c->cr();
  for (int frame = 0; frame < 2; ++frame) {
    // Every alpha below is multiplied by a, so frame 1 has the same shapes at 55 percent; the
    // large star goes from 0.85 to about 0.47.
    const double y = frame * kFlashH, a = frame == 0 ? 1.0 : 0.55;
    const double cx = kFlashW / 2.0, cy = y + kFlashH / 2.0;
    // The card's place burns red, with a jagged burst and the word across it.
    artkit::roundRect(cr, 5, y, kCardW, kCardH, kCardRadius);
    cairo_pattern_t* heat = cairo_pattern_create_radial(cx, cy, 4, cx, cy, 48);
    cairo_pattern_add_color_stop_rgba(heat, 0, 1.0, 0.55, 0.25, 0.85 * a);
    cairo_pattern_add_color_stop_rgba(heat, 1, 0.55, 0.04, 0.06, 0.80 * a);
    cairo_set_source(cr, heat);
    cairo_fill(cr);
    cairo_pattern_destroy(heat);
    artkit::starPath(cr, cx, cy, 30, 15, 11, 0.2);
    setColor(cr, artkit::hex(0xFFD25A, 0.85 * a));
    cairo_fill(cr);
    artkit::starPath(cr, cx, cy, 21, 11, 11, 0.45);
    setColor(cr, artkit::hex(0xFFF3C4, 0.9 * a));
    cairo_fill(cr);
    artkit::roundRect(cr, 5.5, y + 0.5, kCardW - 1, kCardH - 1, kCardRadius);
    setColor(cr, artkit::hex(0xFF6A3A, a));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    artkit::useFont(cr, artkit::labelFont(), 15);
    cairo_save(cr);
    // Moving the origin to the word's place first makes the tilt of 0.25 radians, about 14 degrees
    // with the right end up, turn round the word itself instead of the canvas corner. The restore
    // below undoes it, or the next frame would be drawn slanted.
    cairo_translate(cr, cx, cy + 5);
    cairo_rotate(cr, -0.25);
    cairo_new_path(cr);
    artkit::textPath(cr, "BUST", 0, 0, artkit::Align::Center, 0.6);
    setColor(cr, artkit::hex(0x3A0606, a));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Outline first, letters second: the white fill covers the inner half of the dark stroke, so
    // 1.5 pixels of it show outside each letter.
    cairo_stroke_preserve(cr);
    setColor(cr, artkit::hex(0xFFFFFF, a));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return c;
}

}  // namespace tableart
