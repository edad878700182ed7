#pragma once

#include <cairo.h>

#include "tools/artkit/Canvas.h"

namespace artkit {

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical gradient from top to bottom colour over [y0, y1], set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
void radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

// Suit symbols centred on (cx, cy), of about size pixels high; added to the path.
enum class Suit { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };
void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size);
bool isRed(Suit suit);

// A soft shadow of the current path: fills it blurred by stacking offset copies.
void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);

// Box blur of a canvas's alpha-premultiplied pixels, radius in pixels (in place).
void blur(Canvas& c, int radius);

// Five-pointed crown, star and similar emblems, added to the path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot = 0);

}  // namespace artkit
