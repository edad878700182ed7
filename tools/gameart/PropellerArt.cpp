// Propeller's table: the hub in the middle with its four blades turned out to the corners,
// the eight cells in a cross through the hub, the stock and the waste down the left edge,
// and a small brass propeller as the table's emblem.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// Card centres and angles as the Propeller table lays them out.
struct Place {
  int x, y, angle;
};
constexpr Place kStock = {40, 50, 0};
constexpr Place kWaste = {40, 390, 0};
constexpr Place kCentre = {320, 221, 0};
constexpr Place kBlades[4] = {{220, 115, 45}, {421, 115, 315}, {421, 325, 225}, {220, 325, 135}};
constexpr Place kCells[8] = {{400, 221, 0}, {480, 221, 0}, {240, 221, 0}, {160, 221, 0},
                             {320, 134, 0}, {320, 47, 0},  {320, 307, 0}, {320, 393, 0}};
constexpr int kReach = 2 * 48;  // two pixels a card for about half the stock

// A card's place turned about its centre.
void turnedPlace(artkit::Canvas& c, const Place& p) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, p.x, p.y);
  cairo_rotate(cr, -p.angle * M_PI / 180.0);
  cardPlace(c, -kCardW / 2.0, -kCardH / 2.0);
  cairo_restore(cr);
}

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();

  // The hub: a faint disc under the cross of cells that holds the propeller together.
  cairo_save(cr);
  cairo_arc(cr, kCentre.x, kCentre.y, 150, 0, 2 * M_PI);
  artkit::radialGradient(cr, kCentre.x, kCentre.y, 150, artkit::hex(0x000000, 0.10),
                         artkit::hex(0x000000, 0.0));
  cairo_fill(cr);
  cairo_arc(cr, kCentre.x, kCentre.y, 148, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.16));
  cairo_stroke(cr);
  cairo_restore(cr);

  // Thin spokes from the hub to each blade, drawn first so the places lie over them.
  cairo_save(cr);
  for (const Place& b : kBlades) {
    cairo_move_to(cr, kCentre.x, kCentre.y);
    cairo_line_to(cr, b.x, b.y);
  }
  cairo_set_line_width(cr, 3);
  artkit::setColor(cr, ink::gold.withAlpha(0.14));
  cairo_stroke(cr);
  cairo_restore(cr);

  for (const Place& b : kBlades) {
    turnedPlace(c, b);
    // A King's crown marks where a blade starts.
    artkit::starPath(cr, b.x, b.y, 11, 5, 5, -M_PI / 2);
    emblemFill(c, 0.16);
    cairo_new_path(cr);
  }
  for (const Place& p : kCells) cardPlace(c, p.x - kCardW / 2.0, p.y - kCardH / 2.0);
  // The centre starts from an Ace: a larger star on it.
  cardPlace(c, kCentre.x - kCardW / 2.0, kCentre.y - kCardH / 2.0);
  artkit::starPath(cr, kCentre.x, kCentre.y, 17, 7, 8, -M_PI / 2);
  emblemFill(c, 0.22);
  cairo_new_path(cr);

  // The stock grows downward and the waste upward: places long enough for both.
  const double sx = kStock.x - kCardW / 2.0, sy = kStock.y - kCardH / 2.0;
  cardPlace(c, sx, sy, kCardW, kCardH + kReach);
  const double wx = kWaste.x - kCardW / 2.0, wy = kWaste.y - kCardH / 2.0 - kReach;
  cardPlace(c, wx, wy, kCardW, kCardH + kReach);
  artkit::writePng(c, folder + "/ipptable.png");
}

// The emblem: a brass three-bladed propeller on a dark roundel.
void drawEmblem(const std::string& folder) {
  artkit::Canvas c(72, 72);
  cairo_t* cr = c.cr();
  const double cx = 35, cy = 35;
  cairo_arc(cr, cx, cy, 31, 0, 2 * M_PI);
  artkit::softShadow(cr, 1.5, 2, 2, 0.45);
  artkit::radialGradient(cr, cx - 8, cy - 9, 40, artkit::hex(0x2E3A4C), artkit::hex(0x121820));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.6);
  artkit::setColor(cr, ink::gold);
  cairo_stroke(cr);
  for (int k = 0; k < 3; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 3;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    // A blade: wide near the tip, swept back on one edge.
    cairo_move_to(cr, 0, -4);
    cairo_curve_to(cr, 8, -9, 22, -9, 26, -2);
    cairo_curve_to(cr, 27, 3, 18, 6, 0, 4);
    cairo_close_path(cr);
    artkit::radialGradient(cr, 12, -4, 18, ink::goldLight, ink::goldDark);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    artkit::setColor(cr, artkit::hex(0x000000, 0.45));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx - 2, cy - 2, 7, ink::goldLight, ink::goldDark);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.8);
  artkit::setColor(cr, artkit::hex(0x000000, 0.5));
  cairo_stroke(cr);
  artkit::writePng(c, folder + "/ippemblem.png");
}

}  // namespace

void drawPropeller(const std::string& folder) {
  drawTable(folder);
  drawEmblem(folder);
}

}  // namespace gameart
