#pragma once

#include "tools/artkit/Canvas.h"

// The look shared by every picture of the table: sizes and colours.
namespace tableart {

// One card size serves all ten tables. Spider's columns stand 63 pixels apart,
// Propeller's and Monte's cells 86 and 96 pixels apart vertically, Circle's clock
// reaches from y 47 to 393 around the card centres: 58 x 80 leaves a gap everywhere.
constexpr int kCardW = 58;
constexpr int kCardH = 80;
constexpr double kCardRadius = 5;

// The main menu's miniature cards and the small table cards.
constexpr int kSmallW = 11;
constexpr int kSmallH = 15;

constexpr int kSchemes = 5;
// Percentages of red, green and blue that each colour scheme applies to the felt.
constexpr int kSchemeTint[kSchemes][3] = {
    {76, 135, 155}, {150, 0, 0}, {0, 120, 0}, {145, 105, 145}, {44, 55, 110}};
// The tinted part of the background; the frame outside stays as drawn.
constexpr int kTintX = 3, kTintY = 3, kTintW = 634, kTintH = 474;

// Card back colour of each scheme: dark field and light lattice.
struct BackColours {
  artkit::Rgba field, lattice, rim;
};
const BackColours& backColours(int scheme);

namespace ink {
constexpr artkit::Rgba red = artkit::hex(0xC3192E);
constexpr artkit::Rgba black = artkit::hex(0x17171F);
constexpr artkit::Rgba gold = artkit::hex(0xD8A93B);
constexpr artkit::Rgba goldLight = artkit::hex(0xF6DD8A);
constexpr artkit::Rgba goldDark = artkit::hex(0x8A6418);
constexpr artkit::Rgba blue = artkit::hex(0x24478F);
constexpr artkit::Rgba cream = artkit::hex(0xFBF6E9);
constexpr artkit::Rgba paper = artkit::hex(0xFDFCF7);
constexpr artkit::Rgba flesh = artkit::hex(0xF2CDA5);
// Widgets: deep walnut panels with gold trim read on all five felts.
constexpr artkit::Rgba panelTop = artkit::hex(0x4A3426);
constexpr artkit::Rgba panelBottom = artkit::hex(0x24170F);
constexpr artkit::Rgba panelHoverTop = artkit::hex(0x7A5533);
constexpr artkit::Rgba panelHoverBottom = artkit::hex(0x3E2814);
}  // namespace ink

// Applies a scheme's tint to a background-sized canvas, as the table does.
void tintTable(artkit::Canvas& c, int scheme);

}  // namespace tableart
