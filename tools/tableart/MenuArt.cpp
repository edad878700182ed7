/*
 * Draws the main menu's background, its buttons and the popup over the table, each on a new canvas
 * handed to the caller. Pictures with several looks stack them as rows of equal height, so a look
 * is found by its row offset. buttonStates fills such a column through menuButton, which sets a
 * medallion and label on walnutPlate. The order of the calls is the order of the layers, shadows
 * first, then faces, rims and text, because later paint lies over earlier paint.
 */
#include "tools/tableart/MenuArt.h"

#include <algorithm>
#include <cmath>

#include "tools/artkit/Font.h"
#include "tools/artkit/Noise.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Cards.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Widgets.h"

namespace tableart {

using artkit::Rgba;
using artkit::setColor;

namespace {

// The index is the game number given to makeGameButton, which also derives the medallion's suit
// from it, so moving a name changes its suit.
const char* const kGameNames[10] = {"Spider", "Lucky",     "Circle",   "Blitz",   "Propeller",
                                    "Monte",  "Accordion", "Canfield", "Russian", "Cross"};

// A fan of cards turned about a point below them.
void cardFan(cairo_t* cr, double cx, double cy, const int (*cards)[2], int n, double spread, double scale) {
  for (int i = 0; i < n; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The turns are symmetric about the middle card: five cards with spread 0.22 stand at -0.44,
    // -0.22, 0, 0.22 and 0.44 radians. Cairo applies the last transform to the points first, so a
    // card is centred with its foot 10 units above the pivot, then scaled, then turned.
    cairo_rotate(cr, (i - (n - 1) / 2.0) * spread);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kCardW / 2.0, -kCardH - 10);
    // Soft shadow under each card.
    artkit::roundRect(cr, 2, 3, kCardW, kCardH, kCardRadius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    // A negative second number asks for a card back, and the first number is then its colour
    // scheme.
    if (cards[i][1] < 0)
      drawBack(cr, 0, 0, cards[i][0]);
    else
      drawFace(cr, 0, 0, cards[i][0], cards[i][1]);
    cairo_restore(cr);
  }
}

// Stacks four fills instead of stroking a rim. The gold shape ends at y + h - 1.5 and the panel on
// it at y + h - 3, so 1.5 pixels of gold stay visible. The shadow runs on to y + h, so the face is
// a little shorter than h.
void walnutPlate(cairo_t* cr, double x, double y, double w, double h, double r, bool lit) {
  artkit::roundRect(cr, x + 1, y + 2, w - 2, h - 2, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  artkit::roundRect(cr, x + 0.5, y + 0.5, w - 1, h - 2, r);
  artkit::verticalGradient(cr, y, y + h, lit ? ink::goldLight : ink::gold, ink::goldDark);
  cairo_fill(cr);
  artkit::roundRect(cr, x + 2, y + 2, w - 4, h - 5, r - 1.5);
  artkit::verticalGradient(cr, y + 2, y + h - 3, lit ? ink::panelHoverTop : ink::panelTop,
                           lit ? ink::panelHoverBottom : ink::panelBottom);
  cairo_fill(cr);
  artkit::roundRect(cr, x + 3, y + 2.5, w - 6, (h - 5) / 2, r - 2);
  artkit::verticalGradient(cr, y + 2, y + h / 2, Rgba{1, 1, 1, lit ? 0.22 : 0.13}, Rgba{1, 1, 1, 0.02});
  cairo_fill(cr);
}

void menuButton(cairo_t* cr, double y, double w, double h, const char* label, int suit, int state) {
  // state 0 normal, 1 hover, 2 disabled
  cairo_save(cr);
  // Only hover lights the plate; a disabled button starts from the normal one.
  walnutPlate(cr, 0, y, w, h, 9, state == 1);
  // The grey veil lies over the plate but under the medallion and label, so it doesn't dim them;
  // the label gets its own dull colour below.
  if (state == 2) {
    artkit::roundRect(cr, 0.5, y + 0.5, w - 1, h - 2, 9);
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.35, 0.6);
    cairo_fill(cr);
  }
  if (suit >= 0) {
    // A medallion with a suit at the left end.
    const double mx = 21, my = y + (h - 2) / 2;
    cairo_new_path(cr);
    // With h = 42 the disc has radius 14 around x = 21, so it spans x 7 to 35.
    cairo_arc(cr, mx, my, h / 2 - 7, 0, 2 * M_PI);
    artkit::radialGradient(cr, mx - 2, my - 3, h / 2, ink::cream, artkit::hex(0xE3D3AE));
    cairo_fill_preserve(cr);
    setColor(cr, ink::goldDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    artkit::suitPath(cr, static_cast<artkit::Suit>(suit), mx, my + 0.5, h / 2 - 8);
    setColor(cr, (suit % 2) ? ink::red : ink::black);
    cairo_fill(cr);
  }
  // Beside a medallion the label is centred between x = 34 and the right end: w = 184 gives 109
  // instead of 92.
  const double tx = suit >= 0 ? (w + 34) / 2 : w / 2;
  if (state == 2) {
    artkit::useFont(cr, artkit::displayFont(), h * 0.5);
    // yBearing is negative for ink above the baseline, so cap is the height of a capital.
    // Measuring "H" instead of the label gives all labels the same baseline, whatever letters they
    // hold.
    const double cap = -artkit::measure(cr, "H").yBearing;
    artkit::textPath(cr, label, tx, std::round(y + (h - 3) / 2 + cap / 2), artkit::Align::Center, 0.6);
    setColor(cr, artkit::hex(0x9A8E80));
    cairo_fill(cr);
  } else {
    // This font serves the measurement only, as goldTitle selects its own. Both sizes must stay h
    // * 0.5, or the label is centred for the wrong height.
    artkit::useFont(cr, artkit::displayFont(), h * 0.5);
    const double cap = -artkit::measure(cr, "H").yBearing;
    goldTitle(cr, label, tx, std::round(y + (h - 3) / 2 + cap / 2), h * 0.5, 0.6);
    if (state == 1) {
      // A lit rim marks the button under the pointer.
      artkit::roundRect(cr, 1.5, y + 1.5, w - 3, h - 4, 8);
      setColor(cr, ink::goldLight.withAlpha(0.9));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// State s starts at row s * h: a 184 x 42 button gives a 184 x 126 canvas with its states at 0, 42
// and 84.
std::unique_ptr<artkit::Canvas> buttonStates(int w, int h, const char* label, int suit) {
  auto c = std::make_unique<artkit::Canvas>(w, 3 * h);
  for (int s = 0; s < 3; ++s) menuButton(c->cr(), s * h, w, h, label, suit, s);
  return c;
}

}  // namespace

std::unique_ptr<artkit::Canvas> makeMenuBackground() {
  auto c = std::make_unique<artkit::Canvas>(640, 480);
  {
    // Deep green felt with a light in the middle.
    uint32_t* px = c->pixels();
    // The stride is used to index 32-bit values, so it counts pixels, not bytes.
    const int s = c->stride();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const double dx = (x - 320) / 380.0, dy = (y - 250) / 300.0;
        // The light is 1 at (320, 250) and falls with the squared distance. The min stops it at
        // 0.5: in the corner (0, 0) the sum is about 1.4 and counts as 1.
        const double light = 1.0 - 0.5 * std::min(1.0, dx * dx + dy * dy);
        const double n = (artkit::fractalNoise(x / 80.0, y / 80.0, 3, 71) - 0.5) * 0.12 +
                         (artkit::hashUnit(x, y, 9) - 0.5) * 0.07;
        const double v = light + n;
        // Clamping before the conversion keeps a channel within its byte, so it can't spill into
        // its neighbour when shifted.
        auto ch = [&](double base) { return static_cast<uint32_t>(std::clamp(base * v, 0.0, 255.0)); };
        px[y * s + x] = 0xFF000000u | (ch(28) << 16) | (ch(112) << 8) | ch(76);
      }
    // Direct pixel writes end here and Cairo drawing starts after it; Cairo must know of outside
    // changes before it draws again.
    c->endPixels();
  }
  cairo_t* cr = c->cr();
  // Title band.
  cairo_rectangle(cr, 0, 0, 640, 104);
  artkit::verticalGradient(cr, 0, 104, artkit::hex(0x2C1C10), artkit::hex(0x160D06));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 104, 640, 2);
  setColor(cr, ink::gold);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 106, 640, 6);
  artkit::verticalGradient(cr, 106, 112, Rgba{0, 0, 0, 0.45}, Rgba{0, 0, 0, 0});
  cairo_fill(cr);
  // Card fans at both ends of the title.
  const int left[5][2] = {{0, 0}, {1, 12}, {3, 11}, {2, 10}, {0, 9}};
  // The backs show schemes 0 to 4, one of each colour.
  const int right[5][2] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}};
  // The middle card reaches from y 34.2 (108 - 90 x 0.82) to 99.8 (108 - 10 x 0.82).
  cardFan(cr, 78, 108, left, 5, 0.22, 0.82);
  cardFan(cr, 562, 108, right, 5, 0.22, 0.82);
  // The band covers the fans' lower part, so the cards rise out of it.
  cairo_rectangle(cr, 0, 96, 640, 8);
  // Starting clear avoids a hard edge across the cards at y 96.
  artkit::verticalGradient(cr, 96, 104, Rgba{0.17, 0.11, 0.06, 0}, artkit::hex(0x170E07));
  cairo_fill(cr);
  goldTitle(cr, "Quillbrook", 320, 62, 50, 1.5);
  // goldTitle restores the context on return, so its font doesn't carry over to this line.
  artkit::useFont(cr, artkit::displayFont(), 17);
  artkit::textPath(cr, "S O L I T A I R E", 320, 90, artkit::Align::Center, 1.2);
  setColor(cr, ink::goldLight);
  cairo_fill(cr);
  // Preview window: a dark felt well in a gold frame, with a plaque for two lines below.
  const double px = kPreviewX, py = kPreviewY, pw = kPreviewW, ph = kPreviewH;
  // The frame ends at py + ph + 56 and the plaque at py + ph + 50, which leaves the same 6-pixel
  // margin as around the well.
  artkit::roundRect(cr, px - 6, py - 6, pw + 12, ph + 62, 10);
  artkit::verticalGradient(cr, py - 6, py + ph + 56, ink::panelTop, ink::panelBottom);
  cairo_fill_preserve(cr);
  setColor(cr, ink::gold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  artkit::roundRect(cr, px, py, pw, ph, 6);
  artkit::radialGradient(cr, px + pw / 2, py + ph / 2, pw * 0.7, artkit::hex(0x2E8A5C),
                         artkit::hex(0x0F3E27));
  cairo_fill_preserve(cr);
  setColor(cr, ink::goldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  artkit::roundRect(cr, px, py + ph + 6, pw, 44, 5);
  setColor(cr, artkit::hex(0x0C0704));
  cairo_fill(cr);
  // The frame of the table, as on the game screens.
  const Rgba frame[3] = {artkit::hex(0x140D07), ink::gold, artkit::hex(0x4A3118)};
  for (int i = 0; i < 3; ++i) {
    // The half-pixel offset makes a 1-pixel stroke fill whole pixels: ring i covers exactly the
    // pixels i steps in from the edge.
    cairo_rectangle(cr, i + 0.5, i + 0.5, 639 - 2 * i, 479 - 2 * i);
    setColor(cr, frame[i]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makePreviewGlow() {
  const int w = kGameButtonW + 2 * kGlowPad, h = kGameButtonH + 2 * kGlowPad;
  auto c = std::make_unique<artkit::Canvas>(w, h);
  cairo_t* cr = c->cr();
  // The layers add up towards the button: the outermost pixel gets one, alpha 0.10, and the
  // innermost all seven, 1 - 0.9^7 or about 0.52. The middle is filled too. The radius grows with
  // i to keep the corners parallel to the button's.
  for (int i = kGlowPad; i >= 1; --i) {
    artkit::roundRect(cr, kGlowPad - i, kGlowPad - i, kGameButtonW + 2 * i, kGameButtonH + 2 * i, 9 + i);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.4, 0.10);
    cairo_fill(cr);
  }
  return c;
}

// game must be 0 to 9, as it indexes the names directly.
std::unique_ptr<artkit::Canvas> makeGameButton(int game) {
  return buttonStates(kGameButtonW, kGameButtonH, kGameNames[game], game % 4);
}

std::unique_ptr<artkit::Canvas> makeExitButton() { return buttonStates(104, 32, "Exit", -1); }

std::unique_ptr<artkit::Canvas> makeLinkButton() { return buttonStates(184, 32, "Visit our website", -1); }

std::unique_ptr<artkit::Canvas> makeNotice() {
  auto c = std::make_unique<artkit::Canvas>(220, 56);
  cairo_t* cr = c->cr();
  walnutPlate(cr, 0, 0, 220, 56, 12, false);
  goldTitle(cr, "Dealing...", 110, 36, 24, 1);
  return c;
}

std::unique_ptr<artkit::Canvas> makePopupPanel() {
  auto c = std::make_unique<artkit::Canvas>(kPopupW, kPopupH);
  cairo_t* cr = c->cr();
  walnutPanel(cr, kPopupW, kPopupH, 0.45, ink::panelTop, 1.2);
  artkit::roundRect(cr, 4.5, 4.5, kPopupW - 11, kPopupH - 11, 7);
  setColor(cr, ink::gold.withAlpha(0.45));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // An ornament of the four suits above the entries.
  for (int s = 0; s < 4; ++s) {
    // The marks stand at x 44.5 to 89.5, centred on 67 instead of 68, because walnutPanel leaves
    // room for its shadow at the right.
    artkit::suitPath(cr, static_cast<artkit::Suit>(s), kPopupW / 2.0 - 22.5 + 15 * s - 1, 11.5, 8);
    setColor(cr, (s % 2) ? artkit::hex(0xD8474F) : ink::goldLight);
    cairo_fill(cr);
  }
  // Hairlines between the entries.
  for (int j = 1; j < 7; ++j) {
    // Entries are 22 high in steps of 24, so the six lines, from y 41.5 to 161.5, fall in the
    // gaps.
    const double y = 19 + 24 * j - 1.5;
    cairo_move_to(cr, 18, y);
    cairo_line_to(cr, kPopupW - 21, y);
  }
  setColor(cr, ink::gold.withAlpha(0.22));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makePopupCheck() {
  auto c = std::make_unique<artkit::Canvas>(16, 16);
  cairo_t* cr = c->cr();
  cairo_move_to(cr, 2.5, 8.5);
  cairo_line_to(cr, 6.5, 12.5);
  cairo_line_to(cr, 13.5, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 4);
  // The path is kept for the narrower gold stroke, which leaves 0.9 pixels of dark rim on both
  // sides.
  cairo_stroke_preserve(cr);
  setColor(cr, ink::goldLight);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<artkit::Canvas> makePopupEntry(const char* label) {
  auto c = std::make_unique<artkit::Canvas>(kEntryW, 2 * kEntryH);
  cairo_t* cr = c->cr();
  for (int hover = 0; hover < 2; ++hover) {
    const double y = hover * kEntryH;
    if (hover) {
      artkit::roundRect(cr, 0.5, y + 1.5, kEntryW - 1, kEntryH - 3, 5);
      artkit::verticalGradient(cr, y, y + kEntryH, ink::goldLight, ink::gold);
      cairo_fill(cr);
    } else {
      // Nearly clear, but a few pixels of ink keep the cell from being empty.
      artkit::roundRect(cr, 0.5, y + 1.5, kEntryW - 1, kEntryH - 3, 5);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.03);
      cairo_fill(cr);
    }
    artkit::useFont(cr, artkit::labelFont(), 12.5);
    const double cap = -artkit::measure(cr, "H").yBearing;
    const double base = std::round(y + kEntryH / 2.0 + cap / 2);
    // Only the light text on the dark panel gets a shadow; the hover row has dark text on gold.
    if (!hover) {
      artkit::textPath(cr, label, 9, base + 1, artkit::Align::Left, 0.2);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
      cairo_fill(cr);
    }
    artkit::textPath(cr, label, 9, base, artkit::Align::Left, 0.2);
    setColor(cr, hover ? artkit::hex(0x2A1A0A) : ink::cream);
    cairo_fill(cr);
  }
  return c;
}

}  // namespace tableart
