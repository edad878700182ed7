#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// Pixels as the readers deliver them: 0xAARRGGBB words (bytes blue, green, red,
// alpha in memory), rows top-down without a gap, not premultiplied.
struct DecodedImage {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  bool alpha = false;  // the alpha channel carries transparency
};

// Limits every reader applies before it allocates: the game's pictures are a few
// hundred pixels wide, so anything near these is a hostile or broken file.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 24;

inline bool imageSizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace plat
