/*
 * Draws playing cards in two sizes and lays them out as strips of faces and backs or as single
 * blank cards. A face or back begins with its base, the outlined paper, and the print goes on top;
 * full faces branch into ace, number card or court card, and then get their corner index twice.
 * Suits and ranks travel as ints, with rank 0 the ace, 9 the ten and 10 to 12 jack, queen and
 * king. Each size packs its drawing functions in a CardSize, which the strip builders call without
 * knowing the size.
 */
#include "tools/tableart/Cards.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/artkit/Font.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Style.h"

namespace tableart {

using artkit::Rgba;
using artkit::setColor;
using artkit::Suit;

namespace {

const char* const kRankText[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

Rgba suitInk(int suit) { return artkit::isRed(static_cast<Suit>(suit)) ? ink::red : ink::black; }

void pip(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped) {
  cairo_save(cr);
  // With the origin on the pip's own centre, the half turn flips it in place.
  cairo_translate(cr, cx, cy);
  if (flipped) cairo_rotate(cr, M_PI);
  artkit::suitPath(cr, static_cast<Suit>(suit), 0, 0, size);
  setColor(cr, suitInk(suit));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Rank and suit in the top-left corner, in card coordinates.
void cornerIndex(cairo_t* cr, int suit, int rank) {
  const std::string text = kRankText[rank];
  // The ten is the one rank with two characters; a narrow font and tighter spacing keep it in the
  // corner column that is centred on x 7.6, above the small pip.
  const bool ten = rank == 9;
  artkit::useFont(cr, ten ? artkit::narrowFont() : artkit::labelFont(), 14);
  cairo_new_path(cr);
  artkit::textPath(cr, text, 7.6, 14.2, artkit::Align::Center, ten ? -0.8 : 0);
  setColor(cr, suitInk(suit));
  cairo_fill(cr);
  pip(cr, suit, 7.6, 22, 9, false);
}

// Pip places of the number cards, in card coordinates; lower-half pips stand upside down.
struct PipAt {
  double x, y;
};
// Handles ranks 1 to 9. For the ace and the court cards the list is empty, and drawFace draws
// those another way.
std::vector<PipAt> pipLayout(int rank) {
  // Nine and ten need the columns wider apart so the middle pips clear the sides.
  const bool dense = rank >= 8;
  // Both pairs of columns lie evenly about c: 8.5 to either side, or 9.8 when dense.
  const double l = dense ? 19.2 : 20.5, c = 29, r = dense ? 38.8 : 37.5;
  const double t = 15, b = 65, m = 40;
  // Four rows for nine and ten: 15, about 31.7, 48.3 and 65. h1 and h2, about 23.3 and 56.7, are
  // halfway between the outer pairs of rows and hold the two middle pips of the ten.
  const double q1 = t + (b - t) / 3, q2 = t + 2 * (b - t) / 3;
  const double h1 = (t + q1) / 2, h2 = (q2 + b) / 2;
  switch (rank + 1) {
    case 2:
      return {{c, t}, {c, b}};
    case 3:
      return {{c, t}, {c, m}, {c, b}};
    case 4:
      return {{l, t}, {r, t}, {l, b}, {r, b}};
    case 5:
      return {{l, t}, {r, t}, {c, m}, {l, b}, {r, b}};
    case 6:
      return {{l, t}, {r, t}, {l, m}, {r, m}, {l, b}, {r, b}};
    case 7:
      return {{l, t}, {r, t}, {c, (t + m) / 2}, {l, m}, {r, m}, {l, b}, {r, b}};
    case 8:
      return {{l, t}, {r, t}, {c, (t + m) / 2}, {l, m}, {r, m}, {c, (m + b) / 2}, {l, b}, {r, b}};
    case 9:
      return {{l, t}, {r, t}, {l, q1}, {r, q1}, {c, m}, {l, q2}, {r, q2}, {l, b}, {r, b}};
    case 10:
      return {{l, t}, {r, t}, {c, h1}, {l, q1}, {r, q1}, {l, q2}, {r, q2}, {c, h2}, {l, b}, {r, b}};
  }
  return {};
}

void aceOfSpades(cairo_t* cr) {
  const double cx = 29, cy = 40;
  // Engraved medallion behind the great spade.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 21.5, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx, cy - 4, 22, artkit::hex(0xFFF8E0), artkit::hex(0xF1E2B8));
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 19.3, 0, 2 * M_PI);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // Sixteen beads on radius 20.4, midway between the rings at 21.5 and 19.3, large and small in
  // turn.
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    cairo_new_path(cr);
    cairo_arc(cr, cx + 20.4 * std::cos(a), cy + 20.4 * std::sin(a), i % 2 ? 0.45 : 0.75, 0, 2 * M_PI);
    setColor(cr, ink::goldDark);
    cairo_fill(cr);
  }
  // Rays from the centre between the rings.
  cairo_save(cr);
  for (int i = 0; i < 24; ++i) {
    const double a = i * M_PI / 12 + M_PI / 24;
    cairo_move_to(cr, cx + 14 * std::cos(a), cy + 14 * std::sin(a));
    cairo_line_to(cr, cx + 18.2 * std::cos(a), cy + 18.2 * std::sin(a));
  }
  setColor(cr, ink::gold.withAlpha(0.7));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  artkit::suitPath(cr, Suit::Spades, cx, cy + 0.5, 31);
  setColor(cr, ink::black);
  cairo_fill(cr);
  // A gold line inside the spade catches the eye without hiding its shape.
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 0.5);
  cairo_scale(cr, 0.72, 0.72);
  artkit::suitPath(cr, Suit::Spades, 0, -1.2, 31);
  // The path survives the restore while the scale does not, so the inner spade is 0.72 of the size
  // yet its line keeps the full 0.7 width.
  cairo_restore(cr);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

// Colours of a court figure: robe, trim, collar.
struct CourtColours {
  Rgba robe, trim, accent;
};

// King and queen of one suit swap robe and accent: a red king wears dark red with blue, a red
// queen blue with dark red. The default is the jack, and catches any other rank too.
CourtColours courtColours(int suit, int rank) {
  const bool red = artkit::isRed(static_cast<Suit>(suit));
  const Rgba darkRed = artkit::hex(0xB02430), blue = ink::blue, black = artkit::hex(0x26262E);
  switch (rank) {
    case 12:
      return red ? CourtColours{darkRed, ink::gold, blue} : CourtColours{blue, ink::gold, darkRed};
    case 11:
      return red ? CourtColours{blue, ink::gold, darkRed} : CourtColours{darkRed, ink::gold, blue};
    default:
      return red ? CourtColours{darkRed, blue, ink::gold} : CourtColours{black, darkRed, ink::gold};
  }
}

// Strokes the current path and uses it up, so the caller has to build the path again for another
// use.
void outline(cairo_t* cr, double w = 0.55) {
  setColor(cr, artkit::hex(0x2A1E14));
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void fillStroke(cairo_t* cr, const Rgba& fill, double w = 0.55) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  outline(cr, w);
}

// The upper half of a court card's figure, in a frame of w x h (h is the half height).
void courtHalf(cairo_t* cr, int suit, int rank, double w, double h) {
  // Body parts are measured up from h, the seam between the halves, and the head from hy, so a
  // change of h moves the figure as a whole. courtCard passes a frame of 33 x 32.5. Layers go from
  // back to front: held item, robe, band, collar, hair, head, beard, headwear, pip.
  const CourtColours col = courtColours(suit, rank);
  const double cx = w / 2;
  // Item held beside the figure, behind the shoulders.
  if (rank == 12) {  // sword
    cairo_rectangle(cr, 4.6, 3.2, 1.6, h - 8);
    fillStroke(cr, artkit::hex(0xD8DCE2), 0.45);
    cairo_rectangle(cr, 2.4, h - 9.5, 6, 1.6);
    fillStroke(cr, ink::gold, 0.45);
    cairo_new_path(cr);
    cairo_arc(cr, 5.4, h - 4.2, 1.1, 0, 2 * M_PI);
    fillStroke(cr, ink::gold, 0.45);
  } else if (rank == 11) {  // flower
    cairo_move_to(cr, w - 5.2, h - 4);
    cairo_curve_to(cr, w - 6.5, h - 12, w - 4, h - 18, w - 5.5, 9);
    setColor(cr, artkit::hex(0x3C7A3A));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * M_PI / 5;
      cairo_new_path(cr);
      cairo_arc(cr, w - 5.5 + 1.5 * std::cos(a), 7.6 + 1.5 * std::sin(a), 1.25, 0, 2 * M_PI);
      setColor(cr, ink::red);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, w - 5.5, 7.6, 0.8, 0, 2 * M_PI);
    setColor(cr, ink::gold);
    cairo_fill(cr);
  } else {  // halberd
    cairo_rectangle(cr, w - 5.6, 2.5, 1.2, h - 4);
    fillStroke(cr, artkit::hex(0x8B5A2B), 0.4);
    cairo_move_to(cr, w - 5.0, 3);
    cairo_line_to(cr, w - 1.6, 5.2);
    cairo_line_to(cr, w - 2.2, 9.6);
    cairo_line_to(cr, w - 5.0, 8.4);
    cairo_close_path(cr);
    fillStroke(cr, artkit::hex(0xD8DCE2), 0.45);
  }
  // Robe over the shoulders.
  const auto robePath = [&] {
    cairo_move_to(cr, 2.6, h);
    cairo_line_to(cr, 2.6, h - 5);
    cairo_curve_to(cr, 2.6, h - 9.5, 6.5, h - 11.2, 10.5, h - 11.5);
    cairo_line_to(cr, w - 10.5, h - 11.5);
    cairo_curve_to(cr, w - 6.5, h - 11.2, w - 2.6, h - 9.5, w - 2.6, h - 5);
    cairo_line_to(cr, w - 2.6, h);
    cairo_close_path(cr);
  };
  robePath();
  fillStroke(cr, col.robe);
  // Brocade: a lattice of lighter threads over the robe, and gold along the shoulders.
  cairo_save(cr);
  // fillStroke used up the first path, so it is built again as a clip that keeps threads and gold
  // inside the robe.
  robePath();
  cairo_clip(cr);
  // Each step adds two lines crossing the same square, 12 high and 12 wide, one each way at 45
  // degrees. Running from -h to w + h goes well past both sides of the robe; the clip cuts the
  // excess.
  for (double d = -h; d < w + h; d += 3.2) {
    cairo_move_to(cr, d, h - 12);
    cairo_line_to(cr, d + 12, h);
    cairo_move_to(cr, d + 12, h - 12);
    cairo_line_to(cr, d, h);
  }
  setColor(cr, col.robe.lighter(0.45).withAlpha(0.45));
  cairo_set_line_width(cr, 0.35);
  cairo_stroke(cr);
  cairo_move_to(cr, 3.2, h - 5.5);
  cairo_curve_to(cr, 3.2, h - 9.2, 6.8, h - 10.7, 10.5, h - 11);
  cairo_move_to(cr, w - 3.2, h - 5.5);
  cairo_curve_to(cr, w - 3.2, h - 9.2, w - 6.8, h - 10.7, w - 10.5, h - 11);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Sleeve folds.
  for (double x : {7.2, w - 7.2}) {
    cairo_move_to(cr, x, h - 10);
    cairo_curve_to(cr, x - 0.8, h - 8, x + 0.8, h - 4, x, h);
  }
  setColor(cr, col.robe.darker(0.35));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  // Front band with buttons.
  cairo_rectangle(cr, cx - 2.4, h - 10.8, 4.8, 10.8);
  fillStroke(cr, col.trim, 0.45);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, h - 7 + i * 2.8, 0.7, 0, 2 * M_PI);
    setColor(cr, col.accent.darker(0.2));
    cairo_fill(cr);
  }
  // Collar: ermine for the king, gold lace for the queen, plain for the jack.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 8, h - 11.4);
  cairo_curve_to(cr, cx - 5, h - 7, cx + 5, h - 7, cx + 8, h - 11.4);
  cairo_curve_to(cr, cx + 4, h - 13, cx - 4, h - 13, cx - 8, h - 11.4);
  cairo_close_path(cr);
  fillStroke(cr, rank == 12 ? ink::cream : (rank == 11 ? ink::goldLight : col.accent), 0.45);
  if (rank == 12)
    for (double dx : {-4.5, -1.5, 1.5, 4.5}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + dx, h - 10.2, 0.45, 0, 2 * M_PI);
      setColor(cr, ink::black);
      cairo_fill(cr);
    }
  // Head.
  const double hy = h - 17.6, hr = 5.4;
  if (rank == 11) {  // hair falling to the shoulders
    cairo_move_to(cr, cx - 6.6, hy + 7);
    cairo_curve_to(cr, cx - 8.2, hy - 1, cx - 4.6, hy - 6.6, cx, hy - 6.2);
    cairo_curve_to(cr, cx + 4.6, hy - 6.6, cx + 8.2, hy - 1, cx + 6.6, hy + 7);
    cairo_close_path(cr);
    fillStroke(cr, artkit::hex(0xC98B2E), 0.45);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, hy, hr, 0, 2 * M_PI);
  fillStroke(cr, ink::flesh);
  if (rank == 12) {  // beard
    cairo_move_to(cr, cx - 5.1, hy + 0.8);
    cairo_curve_to(cr, cx - 4.6, hy + 8, cx + 4.6, hy + 8, cx + 5.1, hy + 0.8);
    cairo_curve_to(cr, cx + 2.6, hy + 3.4, cx - 2.6, hy + 3.4, cx - 5.1, hy + 0.8);
    cairo_close_path(cr);
    fillStroke(cr, artkit::hex(0xE9E3D6), 0.45);
  }
  for (double dx : {-1.9, 1.9}) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + dx, hy - 0.7, 0.55, 0, 2 * M_PI);
    setColor(cr, artkit::hex(0x2A1E14));
    cairo_fill(cr);
  }
  // The king's beard covers the place of the mouth.
  if (rank != 12) {
    cairo_move_to(cr, cx - 1.4, hy + 2.6);
    cairo_curve_to(cr, cx - 0.5, hy + 3.4, cx + 0.5, hy + 3.4, cx + 1.4, hy + 2.6);
    setColor(cr, artkit::hex(0xA8473C));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
  // Headwear.
  const double top = hy - hr;
  if (rank == 12) {  // crown with three points
    cairo_move_to(cr, cx - 5, top + 1.4);
    cairo_line_to(cr, cx - 5.6, top - 4.6);
    cairo_line_to(cr, cx - 2.6, top - 1.8);
    cairo_line_to(cr, cx, top - 5.8);
    cairo_line_to(cr, cx + 2.6, top - 1.8);
    cairo_line_to(cr, cx + 5.6, top - 4.6);
    cairo_line_to(cr, cx + 5, top + 1.4);
    cairo_close_path(cr);
    fillStroke(cr, ink::gold, 0.5);
    for (double dx : {-5.6, 0.0, 5.6}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + dx, top - (dx == 0 ? 5.8 : 4.6), 0.8, 0, 2 * M_PI);
      setColor(cr, ink::goldLight);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, top - 0.4, 0.85, 0, 2 * M_PI);
    setColor(cr, ink::red);
    cairo_fill(cr);
  } else if (rank == 11) {  // tiara with pearls
    cairo_move_to(cr, cx - 4.6, top + 1.6);
    cairo_curve_to(cr, cx - 3, top - 3.4, cx + 3, top - 3.4, cx + 4.6, top + 1.6);
    cairo_curve_to(cr, cx + 2, top + 0.2, cx - 2, top + 0.2, cx - 4.6, top + 1.6);
    cairo_close_path(cr);
    fillStroke(cr, ink::gold, 0.45);
    for (double dx : {-3.0, 0.0, 3.0}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + dx, top - (dx == 0 ? 2.6 : 1.5), 0.85, 0, 2 * M_PI);
      fillStroke(cr, ink::cream, 0.35);
    }
  } else {  // cap with a plume
    cairo_move_to(cr, cx - 5.4, top + 2.6);
    cairo_curve_to(cr, cx - 5.6, top - 2.6, cx + 5.6, top - 2.6, cx + 5.4, top + 2.6);
    cairo_curve_to(cr, cx + 2, top + 1.4, cx - 2, top + 1.4, cx - 5.4, top + 2.6);
    cairo_close_path(cr);
    fillStroke(cr, col.trim, 0.45);
    cairo_move_to(cr, cx + 2.5, top - 0.5);
    cairo_curve_to(cr, cx + 5, top - 5, cx + 8, top - 4, cx + 9.5, top - 1.5);
    cairo_curve_to(cr, cx + 7, top - 3, cx + 5, top - 2, cx + 3.4, top + 0.4);
    cairo_close_path(cr);
    fillStroke(cr, col.accent, 0.4);
  }
  // The suit in the free upper corner.
  const bool pipRight = rank == 12;
  pip(cr, suit, pipRight ? w - 5.4 : 5.4, 5.6, 6.6, false);
}

void courtCard(cairo_t* cr, int suit, int rank) {
  // Centred on the card: 12.5 + 33 / 2 = 29 and 7.5 + 65 / 2 = 40. The frame starts right of the
  // corner index, whose centre is at x 7.6.
  const double fx = 12.5, fy = 7.5, fw = 33, fh = 65;
  cairo_save(cr);
  artkit::roundRect(cr, fx, fy, fw, fh, 2);
  artkit::verticalGradient(cr, fy, fy + fh, artkit::hex(0xF8EED2), artkit::hex(0xF1E2BC));
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    if (half == 1) {
      // Half 1 is the same figure turned half a circle about the frame's centre (29, 40): the
      // corner (12.5, 7.5) goes to (45.5, 72.5).
      cairo_translate(cr, fx + fw / 2, fy + fh / 2);
      cairo_rotate(cr, M_PI);
      cairo_translate(cr, -(fx + fw / 2), -(fy + fh / 2));
    }
    // Set after the turn, so one rectangle limits the upper half in the first pass and the lower
    // half in the second; a robe or item can't cross the seam.
    cairo_rectangle(cr, fx, fy, fw, fh / 2);
    cairo_clip(cr);
    cairo_translate(cr, fx, fy);
    courtHalf(cr, suit, rank, fw, fh / 2);
    cairo_restore(cr);
  }
  // Lifts the clip, which would otherwise cut away the outer half of the frame's stroke.
  cairo_restore(cr);
  // Seam and frame.
  cairo_move_to(cr, fx, fy + fh / 2);
  cairo_line_to(cr, fx + fw, fy + fh / 2);
  setColor(cr, suitInk(suit).withAlpha(0.8));
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  artkit::roundRect(cr, fx, fy, fw, fh, 2);
  setColor(cr, suitInk(suit));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  artkit::roundRect(cr, fx + 1.3, fy + 1.3, fw - 2.6, fh - 2.6, 1.2);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

}  // namespace

void drawCardBase(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A dark card is filled whole and the paper laid over it 1 pixel smaller on each side, leaving a
  // 1 pixel edge. The inner radius is 1 less as well, so that edge keeps its width round the
  // corners.
  artkit::roundRect(cr, 0, 0, kCardW, kCardH, kCardRadius);
  setColor(cr, artkit::hex(0x3C3C44));
  cairo_fill(cr);
  artkit::roundRect(cr, 1, 1, kCardW - 2, kCardH - 2, kCardRadius - 1);
  artkit::verticalGradient(cr, 1, kCardH - 1, ink::paper, artkit::hex(0xF1EEE4));
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawFace(cairo_t* cr, double x, double y, int suit, int rank) {
  // Takes x and y itself, so it runs before the origin moves; after the translate the offset would
  // be added twice.
  drawCardBase(cr, x, y);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (rank == 0) {
    // Suit 0 is spades, the one ace with its own picture; the others get a single large pip.
    if (suit == 0)
      aceOfSpades(cr);
    else
      pip(cr, suit, 29, 40, 28, false);
  } else if (rank >= 10) {
    courtCard(cr, suit, rank);
  } else {
    // Pips below the middle turn upside down. The limit 40.5 keeps the centre row, at exactly 40,
    // upright. Nine and ten use smaller pips to fit their four rows.
    for (const PipAt& p : pipLayout(rank)) pip(cr, suit, p.x, p.y, rank >= 8 ? 11.2 : 12.5, p.y > 40.5);
  }
  cornerIndex(cr, suit, rank);
  // Origin at the far corner and a half turn: the same call then puts the index at the lower
  // right, its text point (7.6, 14.2) landing on (50.4, 65.8).
  cairo_translate(cr, kCardW, kCardH);
  cairo_rotate(cr, M_PI);
  cornerIndex(cr, suit, rank);
  cairo_restore(cr);
}

void drawBack(cairo_t* cr, double x, double y, int scheme) {
  const BackColours& c = backColours(scheme);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  drawCardBase(cr, 0, 0);
  const double ix = 3.5, iy = 3.5, iw = kCardW - 7, ih = kCardH - 7;
  artkit::roundRect(cr, ix, iy, iw, ih, 3);
  setColor(cr, c.field);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Diagonal lattice: two sets of lines make small diamonds.
  cairo_set_line_width(cr, 0.7);
  setColor(cr, c.lattice.withAlpha(0.55));
  // The lines run at 45 degrees over the full height, so they shift sideways by that height;
  // starting at minus the height makes them reach the lower left corner too.
  for (double d = -kCardH; d < kCardW + kCardH; d += 5) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + kCardH, kCardH);
    cairo_move_to(cr, d, kCardH);
    cairo_line_to(cr, d + kCardH, 0);
  }
  cairo_stroke(cr);
  // Dots at the lattice crossings.
  setColor(cr, c.lattice.withAlpha(0.9));
  // Crossings lie every 5 across and 2.5 down, with odd rows shifted by 2.5. The parity test keeps
  // every other one: row 0 has dots at x 0, 10, 20 and row 1 at 7.5, 17.5.
  for (int j = 0; j * 2.5 < kCardH; ++j)
    for (int i = 0; i * 5 < kCardW + 5; ++i) {
      const double px = i * 5 + ((j % 2) ? 2.5 : 0), py = j * 2.5;
      if (((i + j) % 2) != 0) continue;
      cairo_new_path(cr);
      cairo_arc(cr, px, py, 0.55, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  // Vignette to give the field depth.
  artkit::radialGradient(cr, kCardW / 2.0, kCardH / 2.0, 44, c.field.withAlpha(0), c.rim.withAlpha(0.55));
  cairo_paint(cr);
  cairo_restore(cr);
  // Frame lines.
  artkit::roundRect(cr, ix + 1.6, iy + 1.6, iw - 3.2, ih - 3.2, 2);
  setColor(cr, ink::cream.withAlpha(0.85));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Centre medallion with the house quill.
  const double cx = kCardW / 2.0, cy = kCardH / 2.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 1.32);
  cairo_arc(cr, 0, 0, 12.5, 0, 2 * M_PI);
  // The stretch of 1.32 applies to the path alone; with it undone before the stroke, the ring is
  // 25 wide and 33 high with a line of even thickness.
  cairo_restore(cr);
  setColor(cr, c.rim);
  cairo_fill_preserve(cr);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 1.32);
  cairo_arc(cr, 0, 0, 10.2, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, ink::goldLight.withAlpha(0.7));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  // Quill: a curved feather with a spine and barbs.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, 0.42);
  cairo_move_to(cr, 0, -13);
  cairo_curve_to(cr, 6.2, -8, 5.2, 4, 0.6, 9.5);
  cairo_curve_to(cr, -0.4, 3, -4.6, -6, 0, -13);
  cairo_close_path(cr);
  artkit::verticalGradient(cr, -13, 10, ink::goldLight, ink::gold);
  cairo_fill(cr);
  cairo_move_to(cr, 0.2, -12);
  cairo_curve_to(cr, 1.8, -4, 1.6, 4, 0.4, 13);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const double t = -9 + i * 3.1;
    cairo_move_to(cr, 1.1, t);
    cairo_line_to(cr, 3.4, t - 1.6);
    cairo_move_to(cr, 0.9, t + 0.8);
    cairo_line_to(cr, -1.6, t - 0.6);
  }
  cairo_set_line_width(cr, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

namespace {

// 3 x 5 pixel glyphs of the miniature indices ("10" is 4 wide).
const char* const kMiniGlyph[13][5] = {
    {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."}, {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "##.", "..#", "##."}, {".##", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "##."}, {"####", "##.#", "##.#", "##.#", "####"},
    {"..#", "..#", "..#", "#.#", ".#."}, {".#.", "#.#", "#.#", "##.", ".##"},
    {"#.#", "#.#", "##.", "#.#", "#.#"}};

void smallBase(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  artkit::roundRect(cr, 0, 0, kSmallW, kSmallH, 1.6);
  setColor(cr, artkit::hex(0x34343C));
  cairo_fill(cr);
  artkit::roundRect(cr, 1, 1, kSmallW - 2, kSmallH - 2, 0.8);
  setColor(cr, ink::paper);
  cairo_fill(cr);
  cairo_restore(cr);
}

void smallFace(cairo_t* cr, double x, double y, int suit, int rank) {
  smallBase(cr, x, y);
  const Rgba col = suitInk(suit);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (rank >= 10) {  // a gold panel marks the court cards
    cairo_rectangle(cr, 3, 6, 7, 8);
    setColor(cr, ink::gold.withAlpha(0.55));
    cairo_fill(cr);
  }
  // Without antialiasing each 1 x 1 rectangle colours exactly one pixel, and the tiny glyphs stay
  // sharp.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  setColor(cr, col);
  // The inner loop stops at the string's end, so the four-wide ten needs no special case. Glyphs
  // start at pixel (2, 2).
  for (int r = 0; r < 5; ++r)
    for (int i = 0; kMiniGlyph[rank][r][i]; ++i)
      if (kMiniGlyph[rank][r][i] == '#') cairo_rectangle(cr, 2 + i, 2 + r, 1, 1);
  cairo_fill(cr);
  // Smooth edges again for the suit's curves; the colour set above still holds.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  artkit::suitPath(cr, static_cast<Suit>(suit), 6.5, 10, 6.4);
  cairo_fill(cr);
  cairo_restore(cr);
}

void smallBack(cairo_t* cr, double x, double y, int scheme) {
  const BackColours& c = backColours(scheme);
  smallBase(cr, x, y);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 2, 2, kSmallW - 4, kSmallH - 4);
  setColor(cr, c.field);
  cairo_fill(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  setColor(cr, c.lattice.withAlpha(0.8));
  // A chessboard of single pixels, where px + py is even: (3, 3), (5, 3), (4, 4). Starting at 3
  // leaves a one pixel border of the field colour.
  for (int py = 3; py < kSmallH - 3; ++py)
    for (int px = 3; px < kSmallW - 3; ++px)
      if ((px + py) % 2 == 0) cairo_rectangle(cr, px, py, 1, 1);
  cairo_fill(cr);
  setColor(cr, ink::gold);
  // A column of three and a row of three share the pixel (5, 7) and form a small plus.
  cairo_rectangle(cr, 5, 6, 1, 3);
  cairo_rectangle(cr, 4, 7, 3, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// One size of card: how its base, faces and backs are drawn; every strip lays them out alike.
struct CardSize {
  // Two numbers and three plain function pointers, so the strip code is written once and a new
  // size needs just its own functions and an entry below.
  int w, h;
  void (*base)(cairo_t* cr, double x, double y);
  void (*face)(cairo_t* cr, double x, double y, int suit, int rank);
  void (*back)(cairo_t* cr, double x, double y, int scheme);
};
constexpr CardSize kFullSize{kCardW, kCardH, drawCardBase, drawFace, drawBack};
constexpr CardSize kSmallSize{kSmallW, kSmallH, smallBase, smallFace, smallBack};

// The four suits' rows of thirteen, each row led by a back when asked.
std::unique_ptr<artkit::Canvas> faceStrip(const CardSize& card, bool withBacks) {
  // Moves the faces one column right when a back leads the row; the canvas grows by the same one
  // column, to 14.
  const int first = withBacks ? 1 : 0;
  auto c = std::make_unique<artkit::Canvas>((13 + first) * card.w, 4 * card.h);
  for (int row = 0; row < 4; ++row) {
    // The row number serves as the scheme here, so this strip shows schemes 0 to 3.
    if (withBacks) card.back(c->cr(), 0, row * card.h, row);
    // kRowSuit turns the picture's row into a suit, since suit 0 is spades while the first row
    // holds hearts. With backs the king, rank 12, is in column 13.
    for (int rank = 0; rank < 13; ++rank)
      card.face(c->cr(), (rank + first) * card.w, row * card.h, kRowSuit[row], rank);
  }
  return c;
}

std::unique_ptr<artkit::Canvas> backStrip(const CardSize& card) {
  auto c = std::make_unique<artkit::Canvas>(card.w, kSchemes * card.h);
  for (int s = 0; s < kSchemes; ++s) card.back(c->cr(), 0, s * card.h, s);
  return c;
}

std::unique_ptr<artkit::Canvas> faceBase(const CardSize& card) {
  auto c = std::make_unique<artkit::Canvas>(card.w, card.h);
  card.base(c->cr(), 0, 0);
  return c;
}

}  // namespace

std::unique_ptr<artkit::Canvas> makeFaceStrip() { return faceStrip(kFullSize, false); }
std::unique_ptr<artkit::Canvas> makeBackStrip() { return backStrip(kFullSize); }
std::unique_ptr<artkit::Canvas> makeFaceBase() { return faceBase(kFullSize); }

// withBacks decides the grid, 13 columns without and 14 with, and the entry that calls this must
// list the same number.
std::unique_ptr<artkit::Canvas> makeSmallFaceStrip(bool withBacks) { return faceStrip(kSmallSize, withBacks); }
std::unique_ptr<artkit::Canvas> makeSmallBackStrip() { return backStrip(kSmallSize); }
std::unique_ptr<artkit::Canvas> makeSmallFaceBase() { return faceBase(kSmallSize); }

}  // namespace tableart
