// Accordion's table: one long lane for the row of piles, pleated faintly like bellows, and a
// small squeeze-box in walnut and gold above it.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// The row as the Accordion table lays it out: card centres from x 34 at y 200, 11 pixels
// apart with one card a pile; a chosen pile stands 12 pixels higher.
constexpr int kLaneX = 2, kLaneY = 4;
constexpr int kLaneW = 636, kLaneH = 112;
constexpr int kFirstCentre = 34, kPitch = 11, kPiles = 52;

void drawLane(const std::string& folder) {
  artkit::Canvas c(640, 120);
  cairo_t* cr = c.cr();

  cairo_save(cr);
  artkit::roundRect(cr, kLaneX + 0.5, kLaneY + 0.5, kLaneW - 1, kLaneH - 1, 8);
  artkit::verticalGradient(cr, kLaneY, kLaneY + kLaneH, artkit::hex(0x000000, 0.26),
                           artkit::hex(0x000000, 0.12));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.36));
  cairo_stroke(cr);
  artkit::roundRect(cr, kLaneX + 1.5, kLaneY + 1.5, kLaneW - 3, kLaneH - 3, 7);
  artkit::setColor(cr, artkit::hex(0x000000, 0.18));
  cairo_stroke(cr);
  cairo_restore(cr);

  // Pleats: a faint fold at every pile's place, lighter and darker in turn like bellows.
  for (int p = 0; p < kPiles; ++p) {
    const double x = kFirstCentre + p * kPitch - kCardW / 2.0 + 0.5;
    cairo_move_to(cr, x, kLaneY + 6);
    cairo_line_to(cr, x, kLaneY + 14);
    cairo_move_to(cr, x, kLaneY + kLaneH - 14);
    cairo_line_to(cr, x, kLaneY + kLaneH - 6);
    artkit::setColor(cr, p % 2 == 0 ? ink::goldLight.withAlpha(0.22) : artkit::hex(0x000000, 0.20));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Where the row begins and where a finished deal gathers: a diamond at each end.
  for (double cx : {kLaneX + 12.0, kLaneX + kLaneW - 12.0}) {
    diamondPath(cr, cx, kLaneY + kLaneH / 2.0, 9, 16);
    emblemFill(c, 0.30);
    cairo_new_path(cr);
  }
  artkit::writePng(c, folder + "/iactable.png");
}

// A squeeze-box: two walnut end boards with gold studs and the bellows folded between them.
void drawSqueezeBox(const std::string& folder) {
  artkit::Canvas c(150, 70);
  cairo_t* cr = c.cr();
  const double top = 10, h = 50, boardW = 26;

  // Bellows: folds that fan out toward the middle, drawn as alternating light and dark slats.
  const int folds = 12;
  const double left = 10 + boardW, right = 140 - boardW;
  for (int k = 0; k < folds; ++k) {
    const double x0 = left + (right - left) * k / folds, x1 = left + (right - left) * (k + 1) / folds;
    const double squeeze = 4 * std::sin(M_PI * (k + 0.5) / folds);
    cairo_move_to(cr, x0, top + 3 - (k % 2 == 0 ? 0 : squeeze));
    cairo_line_to(cr, x1, top + 3 - (k % 2 == 0 ? squeeze : 0));
    cairo_line_to(cr, x1, top + h - 3 + (k % 2 == 0 ? squeeze : 0));
    cairo_line_to(cr, x0, top + h - 3 + (k % 2 == 0 ? 0 : squeeze));
    cairo_close_path(cr);
    const artkit::Rgba cloth = k % 2 == 0 ? artkit::hex(0x8C1F24) : artkit::hex(0x5E1216);
    artkit::verticalGradient(cr, top, top + h, cloth.lighter(0.18), cloth.darker(0.25));
    cairo_fill_preserve(cr);
    artkit::setColor(cr, artkit::hex(0x000000, 0.35));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  // A gold band runs round the bellows' middle.
  cairo_rectangle(cr, left, top + h / 2 - 2, right - left, 4);
  artkit::verticalGradient(cr, top + h / 2 - 2, top + h / 2 + 2, ink::goldLight, ink::goldDark);
  cairo_fill(cr);

  // End boards with a soft shadow, a gold rim and three studs each.
  for (double x : {10.0, right}) {
    artkit::roundRect(cr, x, top, boardW, h, 4);
    artkit::softShadow(cr, 1, 2, 2, 0.40);
    artkit::verticalGradient(cr, top, top + h, artkit::hex(0x6A4530), artkit::hex(0x2E1C12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    artkit::setColor(cr, ink::gold);
    cairo_stroke(cr);
    for (int s = 0; s < 3; ++s) {
      cairo_arc(cr, x + boardW / 2, top + 12 + s * 13, 2.6, 0, 2 * M_PI);
      artkit::radialGradient(cr, x + boardW / 2 - 1, top + 11 + s * 13, 3, ink::goldLight, ink::goldDark);
      cairo_fill(cr);
    }
  }
  artkit::writePng(c, folder + "/iacfan.png");
}

}  // namespace

void drawAccordion(const std::string& folder) {
  drawLane(folder);
  drawSqueezeBox(folder);
}

}  // namespace gameart
