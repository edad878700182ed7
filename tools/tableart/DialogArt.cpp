/*
 * Draws the pictures that dialogs are put together from: the leather background, logo, labels,
 * options overlay, small controls and the reset question. Each make function allocates a canvas,
 * paints it from back to front and hands ownership to the caller. Controls with several states or
 * choices are stacked as equal cells in one tall picture, so a row number picks the state. The
 * overlay, knob and background share measurements, so a change to one of them has to be carried to
 * the others.
 */
#include "tools/tableart/DialogArt.h"

#include <algorithm>
#include <cmath>

#include "tools/artkit/Font.h"
#include "tools/artkit/Noise.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Widgets.h"

namespace tableart {

using artkit::Rgba;
using artkit::setColor;

namespace {

// Dark leather: the dialogs' texts are white, so everything behind them stays dark.
void leather(artkit::Canvas& c, double x0, double y0, double w, double h, uint32_t seed) {
  // Writes opaque pixels directly, replacing what was there, and does not check bounds: the
  // rectangle must lie within the canvas.
  uint32_t* px = c.pixels();
  const int s = c.stride();
  for (int y = static_cast<int>(y0); y < y0 + h; ++y)
    for (int x = static_cast<int>(x0); x < x0 + w; ++x) {
      const double n = artkit::fractalNoise(x / 3.0, y / 3.0, 2, seed) - 0.5;
      const double v = 1.0 + 0.22 * n - 0.25 * std::pow(std::abs((y - y0) / h - 0.45), 2);
      auto ch = [&](double base) { return static_cast<uint32_t>(std::clamp(base * v, 0.0, 255.0)); };
      px[y * s + x] = 0xFF000000u | (ch(40) << 16) | (ch(27) << 8) | ch(18);
    }
  c.endPixels();
}

// Covers two pixel rows, gold on y and a shadow on y + 1. The half-pixel offsets centre each
// one-pixel line on its row, which keeps it from blurring over two.
void goldRule(cairo_t* cr, double x0, double x1, double y) {
  cairo_move_to(cr, x0, y + 0.5);
  cairo_line_to(cr, x1, y + 0.5);
  setColor(cr, ink::gold.withAlpha(0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y + 1.5);
  cairo_line_to(cr, x1, y + 1.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_stroke(cr);
}

// y is the baseline. The text is laid out twice because cairo_fill consumes the path: first the
// shadow, one pixel right and down, then the coloured letters over it.
void labelText(cairo_t* cr, const char* text, double x, double y, double size, artkit::Align align,
               bool heading) {
  artkit::useFont(cr, heading ? artkit::displayFont() : artkit::labelFont(), size);
  cairo_new_path(cr);
  artkit::textPath(cr, text, x + 1, y + 1, align, heading ? 0.6 : 0.2);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_fill(cr);
  artkit::textPath(cr, text, x, y, align, heading ? 0.6 : 0.2);
  setColor(cr, heading ? ink::goldLight : ink::cream);
  cairo_fill(cr);
}

}  // namespace

std::unique_ptr<artkit::Canvas> makeDialogBackground() {
  auto c = std::make_unique<artkit::Canvas>(kDialogW, kDialogH);
  // Has to come before any cairo drawing, since leather overwrites pixels instead of blending.
  leather(*c, 0, 0, kDialogW, kDialogH, 404);
  cairo_t* cr = c->cr();
  // Header band for the game name and the title beside the logo.
  cairo_rectangle(cr, 0, 0, kDialogW, 44);
  artkit::verticalGradient(cr, 0, 44, ink::panelHoverTop.darker(0.3), ink::panelBottom);
  cairo_fill(cr);
  goldRule(cr, 8, kDialogW - 8, 44);
  // Frame: dark edge, gold line, inner shade.
  const Rgba frame[3] = {artkit::hex(0x0E0804), ink::gold, artkit::hex(0x3A2414)};
  // Each ring sits one pixel inside the last. Taking 2 * i off the size keeps the right and bottom
  // edges in step with the left and top.
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, i + 0.5, i + 0.5, kDialogW - 1 - 2 * i, kDialogH - 1 - 2 * i);
    setColor(cr, frame[i]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 6.5, 6.5, kDialogW - 13, kDialogH - 13);
  setColor(cr, ink::gold.withAlpha(0.35));
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeLogo() {
  auto c = std::make_unique<artkit::Canvas>(kLogoW, kLogoH);
  cairo_t* cr = c->cr();
  // The radius stops 2 short of the edge, which leaves room for the shadow disc shifted 1 right
  // and 2 down.
  const double cx = kLogoW / 2.0, cy = kLogoH / 2.0, r = kLogoW / 2.0 - 2;
  cairo_arc(cr, cx + 1, cy + 2, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx - 6, cy - 8, r * 1.4, ink::goldLight, ink::goldDark);
  cairo_fill(cr);
  // Smaller by 4 than the gold disc, which therefore shows as a rim around the dark centre.
  cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx, cy - 4, r, artkit::hex(0x3E2818), artkit::hex(0x160C06));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 6, 0, 2 * M_PI);
  setColor(cr, ink::gold.withAlpha(0.6));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The four suits around a quill.
  for (int s = 0; s < 4; ++s) {
    // Starts at the top and goes clockwise, as y points down: s = 0 is above the centre, 1 to the
    // right, 2 below and 3 to the left. Odd numbers get the red.
    const double a = -M_PI / 2 + s * M_PI / 2;
    artkit::suitPath(cr, static_cast<artkit::Suit>(s), cx + 15 * std::cos(a), cy + 15 * std::sin(a), 8);
    setColor(cr, (s % 2) ? artkit::hex(0xE0525A) : ink::goldLight);
    cairo_fill(cr);
  }
  // The quill is drawn upright around the origin and turned by 0.6 radians, about 34 degrees. Its
  // gradient is set in the same turned space, so the shading follows the feather.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, 0.6);
  cairo_move_to(cr, 0, -10);
  cairo_curve_to(cr, 4.5, -6, 4, 3, 0.5, 8);
  cairo_curve_to(cr, -0.5, 2, -3.5, -4.5, 0, -10);
  artkit::verticalGradient(cr, -10, 8, ink::cream, ink::goldLight);
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeLabel(const char* text, int w, int h, double size, bool heading) {
  auto c = std::make_unique<artkit::Canvas>(w, h);
  cairo_t* cr = c->cr();
  artkit::useFont(cr, heading ? artkit::displayFont() : artkit::labelFont(), size);
  // yBearing is negative for ink above the baseline, so this is the height of a capital. The font
  // has to be selected before measuring.
  const double cap = -artkit::measure(cr, "H").yBearing;
  // Centres capitals in the height: h 26 with capitals 9 tall gives 13 + 4.5, rounded to 18. Using
  // "H" and not the text itself keeps labels of one size and height on a common baseline, whatever
  // letters they contain.
  const double base = std::round(h / 2.0 + cap / 2);
  if (heading)
    labelText(cr, text, w / 2.0, base, size, artkit::Align::Center, true);
  else
    labelText(cr, text, 1, base, size, artkit::Align::Left, false);
  return c;
}

// The canvas has the size of the background, so positions here are also positions on the dialog.
std::unique_ptr<artkit::Canvas> makeOptionsOverlay() {
  auto c = std::make_unique<artkit::Canvas>(kDialogW, kDialogH);
  cairo_t* cr = c->cr();
  // Rows, in background coordinates: the controls of the layout data sit on them.
  struct Row {
    const char* label;
    double y;
  };
  const Row sliders[2] = {{"Sound effects", 58}, {"Music volume", 92}};
  for (const Row& r : sliders) {
    labelText(cr, r.label, 28, r.y + 17, 13, artkit::Align::Left, false);
    // Track: the knob's left edge runs from x 150 to 405; the knob is 14 wide.
    artkit::roundRect(cr, 148.5, r.y + 9.5, 274, 6, 3);
    setColor(cr, artkit::hex(0x0A0502));
    cairo_fill_preserve(cr);
    setColor(cr, ink::goldDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i <= 8; ++i) {
      // Ticks mark the middle of the knob, 7 right of its left edge: 150 + 7 = 157 for the first
      // and 405 + 7 = 412 for the last, a travel of 255. Numbers 0, 4 and 8 are drawn longer.
      const double x = 157 + i * 255 / 8.0;
      cairo_move_to(cr, x, r.y + 19);
      cairo_line_to(cr, x, r.y + (i % 4 == 0 ? 24 : 22));
    }
    setColor(cr, ink::gold.withAlpha(0.6));
    cairo_stroke(cr);
  }
  // The words sit between the two sliders, lined up with the ends of the track.
  labelText(cr, "quiet", 150, 58 + 34, 9, artkit::Align::Left, false);
  labelText(cr, "loud", 422, 58 + 34, 9, artkit::Align::Right, false);
  // Well for the music name, which the dialog writes in white.
  artkit::roundRect(cr, 150.5, 126.5, 272, 24, 5);
  // The fill keeps the path so that the same outline can be stroked. The line width of 1 carries
  // over from the slider loop.
  setColor(cr, artkit::hex(0x0A0502));
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeCheckBox() {
  auto c = std::make_unique<artkit::Canvas>(20, 40);
  cairo_t* cr = c->cr();
  // Row 0 is the empty box and row 1 the ticked one.
  for (int on = 0; on < 2; ++on) {
    const double y = on * 20;
    artkit::roundRect(cr, 1.5, y + 1.5, 17, 17, 3);
    artkit::verticalGradient(cr, y, y + 20, artkit::hex(0x0C0603), artkit::hex(0x2A1A0E));
    cairo_fill_preserve(cr);
    setColor(cr, ink::gold);
    // Set on each pass, so that a thicker tick stroke cannot carry over to the outline of a later
    // box.
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (on) {
      cairo_move_to(cr, 5, y + 10);
      cairo_line_to(cr, 8.5, y + 14);
      cairo_line_to(cr, 15, y + 5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setColor(cr, ink::goldLight);
      cairo_set_line_width(cr, 2.4);
      cairo_stroke(cr);
    }
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makeKnob() {
  auto c = std::make_unique<artkit::Canvas>(14, 24);
  cairo_t* cr = c->cr();
  // The shadow lies 1 right and 2 down from the body and ends at 13.5 by 23.5, just inside the 14
  // by 24 canvas.
  artkit::roundRect(cr, 1.5, 2.5, 12, 21, 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  artkit::roundRect(cr, 0.5, 0.5, 12, 21, 3);
  artkit::verticalGradient(cr, 0, 22, ink::goldLight, ink::goldDark);
  cairo_fill_preserve(cr);
  setColor(cr, artkit::hex(0x3A2410));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 4, 7.5 + 3 * i);
    cairo_line_to(cr, 9, 7.5 + 3 * i);
  }
  setColor(cr, ink::goldDark);
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeSwatches() {
  const int w = 64, h = 26;
  auto c = std::make_unique<artkit::Canvas>(w, h * kSchemes);
  for (int s = 0; s < kSchemes; ++s) {
    // A patch of the table's own felt in that scheme, so the swatch tells the truth.
    artkit::Canvas felt(w, h);
    cairo_set_source_rgb(felt.cr(), 118 / 255.0, 118 / 255.0, 118 / 255.0);
    cairo_paint(felt.cr());
    {
      uint32_t* px = felt.pixels();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // A grey of 118 in the middle falls off to about 97 at the corners, with a little grain
          // added. The tint then scales it by percent: 118 at 120% gives 141.
          const int g = static_cast<int>(118 * (1 - 0.25 * std::hypot((x - w / 2.0) / w, (y - h / 2.0) / h)) +
                                         8 * (artkit::hashUnit(x, y, 3) - 0.5));
          const int* t = kSchemeTint[s];
          auto ch = [&](int pct) { return static_cast<uint32_t>(std::clamp(g * pct / 100, 0, 255)); };
          px[y * felt.stride() + x] = 0xFF000000u | (ch(t[0]) << 16) | (ch(t[1]) << 8) | ch(t[2]);
        }
      felt.endPixels();
    }
    cairo_t* cr = c->cr();
    // Cairo clips can only shrink, by intersection, so each cell's clip is undone before the next;
    // otherwise the following swatches would be cut away entirely.
    cairo_save(cr);
    artkit::roundRect(cr, 1, s * h + 1, w - 2, h - 2, 4);
    cairo_clip_preserve(cr);
    // The offset puts the patch's top left corner at this scheme's cell, so that the clip shows
    // the matching part.
    cairo_set_source_surface(cr, felt.surface(), 0, s * h);
    cairo_paint(cr);
    cairo_restore(cr);
    artkit::roundRect(cr, 1.5, s * h + 1.5, w - 3, h - 3, 4);
    setColor(cr, ink::gold);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makeQuestionBox() {
  const int w = 300, h = 110;
  auto c = std::make_unique<artkit::Canvas>(w, h);
  cairo_t* cr = c->cr();
  walnutPanel(cr, w, h, 0.55, ink::panelHoverTop, 1.4);
  labelText(cr, "Reset the record of this game?", w / 2.0, 32, 15, artkit::Align::Center, true);
  // Replaces the heading font left by labelText. That helper's last fill also emptied the path, so
  // this line starts clean without cairo_new_path.
  artkit::useFont(cr, artkit::serifBook(), 13);
  artkit::textPath(cr, "Its wins and losses go back to zero.", w / 2.0, 52, artkit::Align::Center);
  setColor(cr, ink::cream.withAlpha(0.85));
  cairo_fill(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makeSuits() {
  const char* const kText[3] = {"One suit", "Two suits", "Four suits"};
  const int w = 110, h = 26;
  auto c = std::make_unique<artkit::Canvas>(w, 3 * h);
  // The row is an index, not the number of suits: row 2 reads "Four suits".
  for (int i = 0; i < 3; ++i) {
    drawButton(c->cr(), 0, i * h, w, h, kText[i], false);
  }
  return c;
}

}  // namespace tableart
