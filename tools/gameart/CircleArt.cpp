// Circle's table: a clock face of card places, each clock pile's place turned to face the
// centre as its cards are, a gold ring through them with a diamond at each half hour, the
// stock and the two discards across the middle; and a pocket watch in the corner.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// Anchors as the Circle table lays its piles out (card centres): stock, two discards, then
// the clock piles from twelve o'clock clockwise.
constexpr int kAnchorX[15] = {257, 326, 388, 320, 402, 463, 484, 463, 402, 320, 238, 177, 155, 177, 238};
constexpr int kAnchorY[15] = {220, 220, 220, 62, 81, 141, 222, 302, 358, 378, 358, 299, 218, 140, 83};
constexpr double kCentreX = 320, kCentreY = 220, kRing = 158;
constexpr int kFanReach = 2 * 15;  // three cards, 15 pixels apart

void drawClockFace(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();

  // The ring first: the places sit on it.
  cairo_set_line_width(cr, 1.2);
  for (double r : {kRing - 2.5, kRing + 2.5}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, kCentreX, kCentreY, r, 0, 2 * M_PI);
  }
  artkit::setColor(cr, ink::goldLight.withAlpha(0.30));
  cairo_stroke(cr);
  for (int h = 0; h < 12; ++h) {
    const double a = (h + 0.5) * M_PI / 6;
    diamondPath(cr, kCentreX + std::sin(a) * kRing, kCentreY - std::cos(a) * kRing, 8, 12);
    emblemFill(c, 0.32);
    cairo_new_path(cr);
  }

  // Clock piles: a place long enough for the fan, turned towards the centre.
  for (int p = 3; p < 15; ++p) {
    const double turn = (p - 3) * M_PI / 6;
    cairo_save(cr);
    cairo_translate(cr, kAnchorX[p], kAnchorY[p]);
    cairo_rotate(cr, turn);
    cairo_translate(cr, -kCardW / 2.0, -(kCardH + kFanReach) / 2.0);
    cardPlace(c, 0, 0, kCardW, kCardH + kFanReach);
    // The hour's pip at the outer end, where the pile's first card lies.
    diamondPath(cr, kCardW / 2.0, 16, 7, 11);
    emblemFill(c, 0.24);
    cairo_new_path(cr);
    cairo_restore(cr);
  }

  // The stock and the two discards across the middle.
  for (int p = 0; p < 3; ++p) cardPlace(c, kAnchorX[p] - kCardW / 2.0, kAnchorY[p] - kCardH / 2.0);
  artkit::suitPath(cr, artkit::Suit::Hearts, kAnchorX[0], kAnchorY[0], 22);
  emblemFill(c, 0.20);
  cairo_new_path(cr);
  artkit::writePng(c, folder + "/icitable.png");
}

// A pocket watch: a gold case with its crown and ring, an ivory dial with twelve ticks and
// the hands at ten past ten.
void drawPocketWatch(const std::string& folder) {
  artkit::Canvas c(64, 80);
  cairo_t* cr = c.cr();
  const double cx = 32, cy = 46, r = 27;

  cairo_set_line_width(cr, 3);
  cairo_arc(cr, cx, 9, 6, 0, 2 * M_PI);
  artkit::setColor(cr, ink::goldDark);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - 4, 13, 8, 7);
  artkit::verticalGradient(cr, 13, 20, ink::goldLight, ink::goldDark);
  cairo_fill(cr);

  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  artkit::softShadow(cr, 1, 2, 2, 0.40);
  artkit::radialGradient(cr, cx - 8, cy - 10, r + 6, ink::goldLight, ink::goldDark);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx - 5, cy - 6, r, artkit::hex(0xFFFBEF), artkit::hex(0xE6DAC0));
  cairo_fill(cr);

  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6, inner = h % 3 == 0 ? r - 11 : r - 8.5;
    cairo_move_to(cr, cx + std::sin(a) * inner, cy - std::cos(a) * inner);
    cairo_line_to(cr, cx + std::sin(a) * (r - 6), cy - std::cos(a) * (r - 6));
  }
  cairo_set_line_width(cr, 1.4);
  artkit::setColor(cr, artkit::hex(0x3A2A1C));
  cairo_stroke(cr);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double hour = (10 + 10 / 60.0) * M_PI / 6, minute = 10 * M_PI / 30;
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::sin(hour) * 11, cy - std::cos(hour) * 11);
  cairo_set_line_width(cr, 2.4);
  artkit::setColor(cr, artkit::hex(0x2A1B12));
  cairo_stroke(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::sin(minute) * 17, cy - std::cos(minute) * 17);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 2.2, 0, 2 * M_PI);
  artkit::setColor(cr, ink::gold);
  cairo_fill(cr);
  artkit::writePng(c, folder + "/iciwatch.png");
}

}  // namespace

void drawCircle(const std::string& folder) {
  drawClockFace(folder);
  drawPocketWatch(folder);
}

}  // namespace gameart
