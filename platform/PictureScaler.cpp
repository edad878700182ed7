/*
 * Computes once, for a given pair of sizes, where the fitted picture lies and which two source
 * columns or rows feed each target column or row, with their weights. Drawing then only looks
 * these tables up and mixes four source pixels per target pixel. Because the tables are indexed
 * from the placement's corner and not from the part being drawn, partial and full draws agree. The
 * rectangle and point mappings use the same placement.
 */
#include "platform/PictureScaler.h"

#include <algorithm>

namespace plat {

namespace {

// a and b mixed, f of 256 parts b; all four channels at once.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  // Two channels share one multiplication, each in a 16-bit lane. The weights add up to 256, so a
  // lane reaches at most 255 * 256 = 65280 and never carries into its neighbour. With f = 64,
  // channels 0 and 200 give 200 * 64 / 256 = 50.
  const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// floor(a / b) for b > 0.
inline int floorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

PictureScaler::PictureScaler(int pictureWidth, int pictureHeight, int surfaceWidth, int surfaceHeight)
    : pictureWidth_(std::max(pictureWidth, 1)), pictureHeight_(std::max(pictureHeight, 1)) {
  surfaceWidth = std::max(surfaceWidth, 1);
  surfaceHeight = std::max(surfaceHeight, 1);
  sameSize_ = surfaceWidth == pictureWidth_ && surfaceHeight == pictureHeight_;
  // The larger scale that fits both ways.
  int w = surfaceWidth;
  // A 640x480 picture on a 1920x1080 surface first gets h = 1440, which is too tall, so h becomes
  // 1080 and w 1440, placed at x = 240.
  int h = static_cast<int>(static_cast<long long>(w) * pictureHeight_ / pictureWidth_);
  if (h > surfaceHeight) {
    h = surfaceHeight;
    w = static_cast<int>(static_cast<long long>(h) * pictureWidth_ / pictureHeight_);
  }
  // A very flat or narrow picture can round down to 0 here; taps and toPicture divide by these
  // sizes.
  w = std::max(w, 1);
  h = std::max(h, 1);
  placement_ = {(surfaceWidth - w) / 2, (surfaceHeight - h) / 2, w, h};
  columns_ = taps(pictureWidth_, w);
  rows_ = taps(pictureHeight_, h);
}

std::vector<PictureScaler::Tap> PictureScaler::taps(int from, int to) {
  std::vector<Tap> out(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The centre of target pixel i in source pixels, in 256ths, less half a pixel.
    long long pos = (static_cast<long long>(2 * i + 1) * from * 256) / (2LL * to) - 128;
    // Going from 2 to 4 pixels, the positions -64, 64, 192 and 320 become 0, 64, 192 and 256. The
    // clamp makes the outer targets repeat the edge pixel instead of reading outside the picture.
    pos = std::clamp(pos, 0LL, static_cast<long long>(from - 1) * 256);
    Tap& t = out[static_cast<size_t>(i)];
    t.first = static_cast<int>(pos >> 8);
    t.second = std::min(t.first + 1, from - 1);
    t.weight = static_cast<uint32_t>(pos & 255);
  }
  return out;
}

IntRect PictureScaler::affected(const IntRect& r) const {
  if (r.empty()) return {};
  if (sameSize_) return r.intersected(placement_);
  // A target pixel reads the two source pixels around its centre: one more on each side.
  const long long pw = placement_.w, ph = placement_.h;
  // Start edges round down and end edges round up, so no touched pixel is missed. At double width,
  // source columns 10 to 14 give x0 = 18 and x1 = 32; the final intersection trims what passes the
  // placement.
  const int x0 = floorDiv((r.x - 1LL) * pw, pictureWidth_);
  const int x1 = floorDiv((r.right() + 1LL) * pw + pictureWidth_ - 1, pictureWidth_);
  const int y0 = floorDiv((r.y - 1LL) * ph, pictureHeight_);
  const int y1 = floorDiv((r.bottom() + 1LL) * ph + pictureHeight_ - 1, pictureHeight_);
  const IntRect out{placement_.x + x0, placement_.y + y0, x1 - x0, y1 - y0};
  return out.intersected(placement_);
}

IntPoint PictureScaler::toPicture(IntPoint p) const {
  if (sameSize_) return p;
  // Rounding down keeps a point just left of or above the placement at -1; truncation would give
  // 0, which is inside the picture.
  return {floorDiv(static_cast<long long>(p.x - placement_.x) * pictureWidth_, placement_.w),
          floorDiv(static_cast<long long>(p.y - placement_.y) * pictureHeight_, placement_.h)};
}

void PictureScaler::scale(const uint32_t* picture, int pictureStride, const IntRect& d, uint32_t* out,
                          int outStride) const {
  const IntRect r = d.intersected(placement_);
  if (r.empty()) return;
  for (int y = r.y; y < r.bottom(); ++y) {
    const Tap& row = rows_[static_cast<size_t>(y - placement_.y)];
    const uint32_t* top = picture + static_cast<size_t>(row.first) * pictureStride;
    const uint32_t* bottom = picture + static_cast<size_t>(row.second) * pictureStride;
    // out begins at d's corner, not at the clipped r's, so pixels of d that lie on the bars are
    // skipped and left as they were.
    uint32_t* to = out + static_cast<size_t>(y - d.y) * outStride + (r.x - d.x);
    const Tap* column = columns_.data() + (r.x - placement_.x);
    for (int x = r.x; x < r.right(); ++x, ++column, ++to) {
      const uint32_t upper = mix(top[column->first], top[column->second], column->weight);
      const uint32_t lower = mix(bottom[column->first], bottom[column->second], column->weight);
      *to = mix(upper, lower, row.weight);
    }
  }
}

}  // namespace plat
