/*
 * Supplies the card back colours and tints a finished table picture in place, one colour scheme at
 * a time.
 */
#include "tools/tableart/Style.h"

#include <algorithm>

namespace tableart {

const BackColours& backColours(int scheme) {
  using artkit::hex;
  static const BackColours kBacks[kSchemes] = {
      {hex(0x12626A), hex(0x5FB9B6), hex(0x0B3E44)},  // teal
      {hex(0x9A1B24), hex(0xE27A76), hex(0x5C0C12)},  // red
      {hex(0x1E6B30), hex(0x78C47A), hex(0x0F3F1B)},  // green
      {hex(0x5B2F7C), hex(0xB48BD0), hex(0x351A4A)},  // purple
      {hex(0x1D3F8C), hex(0x7C9EE0), hex(0x0F2352)},  // blue
  };
  // Larger numbers wrap round, so 7 gives scheme 2; scheme must not be negative.
  return kBacks[scheme % kSchemes];
}

void tintTable(artkit::Canvas& c, int scheme) {
  uint32_t* px = c.pixels();
  const int s = c.stride();
  // Unlike backColours this doesn't wrap: scheme must be 0 to 4.
  const int* t = kSchemeTint[scheme];
  for (int y = kTintY; y < std::min(c.height(), kTintY + kTintH); ++y)
    for (int x = kTintX; x < std::min(c.width(), kTintX + kTintW); ++x) {
      uint32_t& p = px[y * s + x];
      auto ch = [&](int shift, int pct) {
        // Percentages above 100 can overflow a byte, so the result is clamped: 200 at 155 percent
        // is 310 and becomes 255.
        return static_cast<uint32_t>(std::clamp(static_cast<int>((p >> shift) & 255) * pct / 100, 0, 255))
               << shift;
      };
      p = (p & 0xFF000000u) | ch(16, t[0]) | ch(8, t[1]) | ch(0, t[2]);
    }
  c.endPixels();
}

}  // namespace tableart
