/*
 * Recolours the table's background picture in place by per-channel percentages from a fixed tint
 * table. tintFelt checks the scheme and the pixels, clips the felt area to the image and writes
 * the scaled pixels back. A second call therefore tints the already tinted result, so a change of
 * scheme needs an untinted picture.
 */
#include "shell/ColorScheme.h"

#include <algorithm>
#include <cstdint>

#include "base/Image.h"

namespace scheme {
namespace {

constexpr Tint kTints[kCount] = {
    {76, 135, 155},   // teal
    {150, 0, 0},      // red
    {0, 120, 0},      // green
    {145, 105, 145},  // purple
    {44, 55, 110},    // blue
};

constexpr int kFeltX = 3, kFeltY = 3, kFeltWidth = 634, kFeltHeight = 474;

uint32_t scaled(uint32_t channel, int percent) {
  // Percentages may exceed 100, hence the cap: 200 at 150 % gives 300, held to 255, while 200 at
  // 76 % gives 152.
  return static_cast<uint32_t>(std::min<int>(255, static_cast<int>(channel) * percent / 100));
}

}  // namespace

bool isScheme(int n) { return n >= 0 && n < kCount; }

Tint tintOf(int n) { return isScheme(n) ? kTints[n] : Tint{100, 100, 100}; }

bool tintFelt(lang::Image* image, int n) {
  if (image == nullptr || !isScheme(n)) return false;
  uint32_t* pixels = image->getPixels();
  if (pixels == nullptr) return false;
  const Tint t = kTints[n];
  const int width = image->getWidth();
  const int right = std::min(kFeltX + kFeltWidth, width);
  const int bottom = std::min(kFeltY + kFeltHeight, image->getHeight());
  for (int y = kFeltY; y < bottom; ++y) {
    // Rows lie exactly width pixels apart, so the stride is the image's full width, not the
    // clipped one.
    uint32_t* row = pixels + static_cast<size_t>(y) * width;
    for (int x = kFeltX; x < right; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xFF000000u) | scaled((p >> 16) & 0xFF, t.red) << 16 |
               scaled((p >> 8) & 0xFF, t.green) << 8 | scaled(p & 0xFF, t.blue);
    }
  }
  return true;
}

}  // namespace scheme
