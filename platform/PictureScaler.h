#pragma once
#include <cstdint>
#include <vector>

#include "platform/IntRect.h"

namespace plat {

// Fits a picture into a surface of another size with its shape kept: centred, the bars left over
// black, sampled smoothly (bilinear). Any part of the picture scales on its own exactly as it
// does within the whole, so that only what changed has to be scaled again.
class PictureScaler {
 public:
  PictureScaler() = default;
  PictureScaler(int pictureWidth, int pictureHeight, int surfaceWidth, int surfaceHeight);

  // Where the scaled picture lies in the surface.
  const IntRect& placement() const { return placement_; }
  bool sameSize() const { return sameSize_; }

  // The part of the surface that a change of the picture's rectangle r alters.
  IntRect affected(const IntRect& r) const;
  // A point of the surface in picture coordinates (outside the picture when it lies on a bar).
  IntPoint toPicture(IntPoint surfacePoint) const;

  // Draws the part d of the surface (what of it lies on the placement) from the whole picture
  // into out, whose first pixel is the surface's (d.x, d.y). Pixels are 32-bit, strides in pixels.
  void scale(const uint32_t* picture, int pictureStride, const IntRect& d, uint32_t* out, int outStride) const;

 private:
  struct Tap {
    int first = 0, second = 0;  // the two source pixels (columns or rows)
    uint32_t weight = 0;        // of the second, 0..256
  };
  static std::vector<Tap> taps(int from, int to);

  int pictureWidth_ = 0, pictureHeight_ = 0;
  IntRect placement_;
  bool sameSize_ = true;
  std::vector<Tap> columns_, rows_;  // by surface column and row within the placement
};

}  // namespace plat
