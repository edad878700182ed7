#pragma once

namespace lang {
class Image;
}

// The five colour schemes of the table: each scales the red, green and blue of the
// background's felt by its own percentages, and picks the row of the card backs.
namespace scheme {

constexpr int kCount = 5;

struct Tint {
  int red, green, blue;  // percent
};

// The tint of scheme n; schemes outside 0..4 have none (a neutral 100 %).
Tint tintOf(int n);
bool isScheme(int n);

// Scales every pixel inside the felt (3, 3, 634, 474) by scheme n, each channel held to
// 0..255, alpha kept. The area is clipped to the image, so a smaller picture named by the
// settings in place of the table's own is tinted where it has pixels. False (and the image
// untouched) for an unknown scheme or an image without pixels.
bool tintFelt(lang::Image* image, int n);

}  // namespace scheme
