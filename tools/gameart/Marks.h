#pragma once
#include <string>

#include "tools/artkit/Canvas.h"

// The marks every table draws on its felt, in one visual language: places for cards sunk
// into the cloth with a thin gold rim, lanes for piles that fan out. The overlay is drawn
// over the tinted felt, so the marks are translucent and read on all five schemes.
namespace gameart {

constexpr int kCardW = 58;
constexpr int kCardH = 80;

namespace ink {
constexpr artkit::Rgba gold = artkit::hex(0xD8A93B);
constexpr artkit::Rgba goldLight = artkit::hex(0xF6DD8A);
constexpr artkit::Rgba goldDark = artkit::hex(0x8A6418);
constexpr artkit::Rgba shade = artkit::hex(0x000000, 0.22);
}  // namespace ink

// A card's place at (x, y): a shallow well with a rim.
void cardPlace(artkit::Canvas& c, double x, double y, double w = kCardW, double h = kCardH);
// An emblem inside a place, gold and faint.
void emblemFill(artkit::Canvas& c, double alpha);
// The stock's mark in the empty place at (x, y): three small cards fanned up and to the right.
void stockMark(artkit::Canvas& c, double x, double y);
// Emblem outlines, made the current path for emblemFill: a crown of w across centred at
// (cx, cy), and a diamond of w by h.
void crownPath(cairo_t* cr, double cx, double cy, double w);
void diamondPath(cairo_t* cr, double cx, double cy, double w, double h);

// A lane for a pile that fans out sideways: one long shallow well.
void lane(artkit::Canvas& c, double x, double y, double w, double h);
// A round medallion in the table's gold, with a ring of dots; its emblem is drawn by the
// caller into the current path and filled by emblemFill.
void medallion(artkit::Canvas& c, double cx, double cy, double r);
// The thirteen ranks (Ace to King) as small gold figures, one per cell, for the base-rank
// marks of the foundations.
void drawRankStrip(const std::string& path, int cellW, int cellH);

}  // namespace gameart
