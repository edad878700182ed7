// Lucky's table: the four foundation places across the top, each with its ace's suit, a
// round well under each of the thirteen fans, and a horseshoe between the foundations.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// Pile areas (top-left corners) as the Lucky table lays them out.
constexpr int kFoundationX[4] = {121, 191, 361, 431};
constexpr int kFoundationY = 21;
constexpr double kFanRadius = 50;  // four turned cards reach about this far from the centre

void fanWell(artkit::Canvas& c, double cx, double cy) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_arc(cr, cx, cy, kFanRadius, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx, cy - 10, kFanRadius, artkit::hex(0x000000, 0.22),
                         artkit::hex(0x000000, 0.10));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.30));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, kFanRadius - 1.5, 0, 2 * M_PI);
  artkit::setColor(cr, artkit::hex(0x000000, 0.16));
  cairo_stroke(cr);
  // A four-leaf mark at the centre: the luck the game is named for.
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2 + M_PI / 4;
    cairo_arc(cr, cx + std::cos(a) * 6, cy + std::sin(a) * 6, 5.5, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
  }
  cairo_restore(cr);
  emblemFill(c, 0.16);
  cairo_new_path(cr);
}

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();
  const artkit::Suit suits[4] = {artkit::Suit::Spades, artkit::Suit::Hearts, artkit::Suit::Clubs,
                                 artkit::Suit::Diamonds};
  for (int f = 0; f < 4; ++f) {
    cardPlace(c, kFoundationX[f], kFoundationY);
    artkit::suitPath(cr, suits[f], kFoundationX[f] + kCardW / 2.0, kFoundationY + kCardH / 2.0, 24);
    emblemFill(c, 0.22);
    cairo_new_path(cr);
  }
  for (int f = 4; f <= 12; ++f) {
    const double x = 40 + 240 * ((f - 4) % 3), y = 104 + 115 * ((f - 4) / 3);
    fanWell(c, x + kCardW / 2.0, y + kCardH / 2.0);
  }
  for (int f = 13; f <= 16; ++f) {
    const double x = 150 + 240 * ((f - 13) % 2), y = 150 + 115 * ((f - 13) / 2);
    fanWell(c, x + kCardW / 2.0, y + kCardH / 2.0);
  }
  artkit::writePng(c, folder + "/ilutable.png");
}

// A horseshoe, open end up, in polished gold with its nail holes.
void drawHorseshoe(const std::string& folder) {
  artkit::Canvas c(70, 64);
  cairo_t* cr = c.cr();
  const double cx = 35, cy = 30, r = 20;
  const double from = -62 * M_PI / 180, to = 242 * M_PI / 180;  // the gap faces up
  cairo_arc(cr, cx, cy, r, from, to);
  cairo_set_line_width(cr, 12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  artkit::setColor(cr, artkit::hex(0x000000, 0.30));
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, from, to);
  artkit::radialGradient(cr, cx - 8, cy - 8, r + 14, ink::goldLight, ink::goldDark);
  cairo_stroke(cr);
  // The heel caps at both ends and a darker inner edge.
  cairo_arc(cr, cx, cy, r - 6, from, to);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldDark.darker(0.25));
  cairo_stroke(cr);
  for (int k = 0; k < 8; ++k) {
    if (k == 3 || k == 4) continue;  // the toe has none
    const double a = from + (to - from) * (k + 0.5) / 8;
    cairo_arc(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.5, 0, 2 * M_PI);
    artkit::setColor(cr, artkit::hex(0x3A2A10, 0.85));
    cairo_fill(cr);
  }
  artkit::writePng(c, folder + "/iluhorse.png");
}

}  // namespace

void drawLucky(const std::string& folder) {
  drawTable(folder);
  drawHorseshoe(folder);
}

}  // namespace gameart
