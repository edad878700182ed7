/*
 * Draws 32-bit ARGB pixels onto a caller's buffer in software, with tint, fade and a drop shadow.
 * Setters store clamped scales and a source must be set before drawing. draw() lays the shadow
 * first, has placeSource() cut the sprite to source, clip and buffer, then picks one blend loop
 * from the scales and the kind of destination. The loops do no bounds checks of their own and rely
 * on that cut. The source pixels are borrowed, so they must stay valid until the last draw or the
 * next setSource().
 */
#include "base/FancyHelper.h"

#include <algorithm>

#include "base/Assert.h"
#include "base/Image.h"

namespace lang {
namespace {

// A negative scale would wrap to a huge value in the unsigned products below, and the upper bound
// keeps the largest product, 255 * 1024 = 261120, far inside 32 bits.
int clampScale(int v) { return std::clamp(v, 0, FancyHelper::kMaxScale); }

// (s * a + d * (256 - a)) >> 8 for every colour channel at once: red and blue
// share one word, green has its own; no lane can carry into the next because each
// sum stays below 256 * 256. The result is opaque.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
  // Needs a within 0..256, or this wraps. With s = 200, d = 100 and a = 128 a channel becomes
  // (25600 + 12800) >> 8 = 150.
  const uint32_t na = 256 - a;
  const uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu;
  const uint32_t g = (((s & 0x00FF00u) * a + (d & 0x00FF00u) * na) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

// Scales each channel by its factor over 128 and makes the result opaque. A channel of 200 becomes
// 100 at factor 64; at 255 it reaches 398 and is cut to 255, since a larger value would spill into
// the next channel.
struct Tint {
  int r, g, b;
  uint32_t apply(uint32_t c) const {
    const uint32_t red = std::min<uint32_t>((((c >> 16) & 255) * r) >> 7, 255);
    const uint32_t green = std::min<uint32_t>((((c >> 8) & 255) * g) >> 7, 255);
    const uint32_t blue = std::min<uint32_t>(((c & 255) * b) >> 7, 255);
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
  }
};

// The loops, one per common case so the inner loop carries no decisions it need
// not make: a plain alpha blend (scale 1.0), a faded one, and a tinted one, each
// with and without keeping the destination's transparency.
template <bool kDestinationAlpha>
void blendPlain(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h) {
  for (int row = 0; row < h; ++row, src += srcStride, dst += dstStride) {
    for (int i = 0; i < w; ++i) {
      const uint32_t s = src[i];
      const uint32_t a = s >> 24;
      if (a == 0) continue;
      // An opaque pixel is copied because weight 255 of 256 would turn white over black into 254.
      // Over a fully transparent destination, mixing would pull in the unseen colour there and
      // force the pixel opaque.
      if (a == 255 || (kDestinationAlpha && (dst[i] >> 24) == 0)) {
        dst[i] = s;
      } else {
        dst[i] = mix(s, dst[i], a);
      }
    }
  }
}

template <bool kDestinationAlpha>
void blendFaded(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h, int scale) {
  for (int row = 0; row < h; ++row, src += srcStride, dst += dstStride) {
    for (int i = 0; i < w; ++i) {
      const uint32_t s = src[i];
      // Alpha 200 at scale 64 gives 100. At scale 255 it gives 398, which must be caught before
      // mix(), whose weight may not exceed 256.
      const int a = static_cast<int>((s >> 24) * scale) >> 7;
      if (a <= 0) continue;
      if (a >= 255 || (kDestinationAlpha && (dst[i] >> 24) == 0)) {
        dst[i] = s;
      } else {
        dst[i] = mix(s, dst[i], static_cast<uint32_t>(a));
      }
    }
  }
}

template <bool kDestinationAlpha>
void blendTinted(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h, int scale,
                 Tint tint) {
  for (int row = 0; row < h; ++row, src += srcStride, dst += dstStride) {
    for (int i = 0; i < w; ++i) {
      const uint32_t s = src[i];
      const int a = static_cast<int>((s >> 24) * scale) >> 7;
      if (a <= 0) continue;
      if (a >= 255) {
        // Source alpha 128 at scale 255 already gives a = 255 and lands here; apply() stores it
        // opaque.
        dst[i] = tint.apply(s);
      } else if (kDestinationAlpha && (dst[i] >> 24) == 0) {
        dst[i] = s;
      } else {
        dst[i] = tint.apply(mix(s, dst[i], static_cast<uint32_t>(a)));
      }
    }
  }
}

}  // namespace

bool FancyHelper::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

void FancyHelper::setColor(int alpha, int red, int green, int blue) {
  m_nAlpha = clampScale(alpha);
  m_nRed = clampScale(red);
  m_nGreen = clampScale(green);
  m_nBlue = clampScale(blue);
}

void FancyHelper::setAlpha(int alpha) { m_nAlpha = clampScale(alpha); }

void FancyHelper::setShadow(bool on, int dx, int dy) {
  m_bShadow = on;
  m_nShadowDx = dx;
  m_nShadowDy = dy;
}

// Returns every effect to neutral but keeps the source, so the next draw is a plain blend of the
// same pixels.
void FancyHelper::reset() {
  m_nRed = m_nGreen = m_nBlue = m_nAlpha = kUnit;
  m_bShadow = false;
  m_nShadowDx = m_nShadowDy = 0;
}

void FancyHelper::copyFrom(const FancyHelper& other) {
  m_nRed = other.m_nRed;
  m_nGreen = other.m_nGreen;
  m_nBlue = other.m_nBlue;
  m_nAlpha = other.m_nAlpha;
  m_bShadow = other.m_bShadow;
  m_nShadowDx = other.m_nShadowDx;
  m_nShadowDy = other.m_nShadowDy;
}

bool FancyHelper::setSource(Image* image) {
  if (image == nullptr || !image->isLoaded()) {
    // Drops the previous source too, so a later draw finds nothing to place rather than drawing
    // the old image.
    setSource(nullptr, 0, 0, 0);
    return false;
  }
  // The image's stride is divided by the four bytes of a pixel, because the loops step in whole
  // pixels. No reference to the image is taken.
  setSource(image->getPixels(), image->getWidth(), image->getHeight(), image->getStride() / 4);
  return true;
}

void FancyHelper::setSource(const uint32_t* pixels, int width, int height, int stride) {
  m_pSource = pixels;
  m_nSourceWidth = pixels != nullptr ? width : 0;
  m_nSourceHeight = pixels != nullptr ? height : 0;
  m_nSourceStride = stride;
}

// Clamping comes before packing so that no input spills into a neighbouring channel: red 300
// becomes 255, and at scale 64 ends as 127. The alpha scale plays no part.
uint32_t FancyHelper::scaleColor(int red, int green, int blue) const {
  const Tint tint{m_nRed, m_nGreen, m_nBlue};
  const uint32_t c = (static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16) |
                     (static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8) |
                     static_cast<uint32_t>(std::clamp(blue, 0, 255));
  return tint.apply(c);
}

void FancyHelper::fillRect(uint32_t* pixels, int width, int height, uint32_t colour, const Rectangle& rect) {
  if (pixels == nullptr) return;
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  // The sum is made in 64 bits so a huge width cannot overflow. With x = -5 and width 20 in a
  // buffer 100 wide, columns 0 to 14 are filled.
  const int right = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.width, width));
  const int bottom = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.height, height));
  if (right <= left) return;
  for (int row = top; row < bottom; ++row) {
    std::fill_n(pixels + static_cast<size_t>(row) * width + left, right - left, colour);
  }
}

// Works out the rectangle to copy in both coordinate systems. Returns false, leaving area
// untouched, when there is no source or nothing remains after cutting. Sums are 64-bit, so extreme
// positions cannot wrap into the buffer.
bool FancyHelper::placeSource(int width, int height, int x, int y, const Rectangle& clip,
                              const Rectangle* sourceRect, Area* area) const {
  if (m_pSource == nullptr) return false;
  // The clip, cut to the destination.
  const int64_t clipLeft = std::max(clip.x, 0);
  const int64_t clipTop = std::max(clip.y, 0);
  const int64_t clipRight = std::min<int64_t>(int64_t{clip.x} + clip.width, width);
  const int64_t clipBottom = std::min<int64_t>(int64_t{clip.y} + clip.height, height);
  // The source part, cut to the source, in destination coordinates.
  int64_t sl = 0, st = 0, sr = m_nSourceWidth, sb = m_nSourceHeight;
  if (sourceRect != nullptr) {
    sl = std::max<int64_t>(sourceRect->x, 0);
    st = std::max<int64_t>(sourceRect->y, 0);
    sr = std::min<int64_t>(int64_t{sourceRect->x} + sourceRect->width, m_nSourceWidth);
    sb = std::min<int64_t>(int64_t{sourceRect->y} + sourceRect->height, m_nSourceHeight);
  }
  const int64_t left = std::max(sl + x, clipLeft);
  const int64_t top = std::max(st + y, clipTop);
  const int64_t right = std::min(sr + x, clipRight);
  const int64_t bottom = std::min(sb + y, clipBottom);
  if (right <= left || bottom <= top) return false;
  area->dstX = static_cast<int>(left);
  area->dstY = static_cast<int>(top);
  // Going back to source coordinates skips what was cut off: a source 64 wide at x = -10, with a
  // wide enough clip, gives dstX 0, srcX 10 and w 54.
  area->srcX = static_cast<int>(left - x);
  area->srcY = static_cast<int>(top - y);
  area->w = static_cast<int>(right - left);
  area->h = static_cast<int>(bottom - top);
  return true;
}

void FancyHelper::draw(uint32_t* pixels, int width, int height, int x, int y, const Rectangle& clip,
                       const Rectangle* sourceRect, bool destinationAlpha) const {
  if (!check(pixels != nullptr, "pixels != null")) return;
  if (m_nAlpha == 0) return;
  // Comes first so the sprite covers its own shadow, and before the sprite is placed because the
  // offset shadow may be visible when the sprite itself is clipped away.
  if (m_bShadow) drawShadow(pixels, width, height, x + m_nShadowDx, y + m_nShadowDy, clip, sourceRect);
  Area a;
  if (!placeSource(width, height, x, y, clip, sourceRect, &a)) return;
  // The two buffers have different row lengths: the source advances by its stride, the destination
  // by its width.
  const uint32_t* src = m_pSource + static_cast<size_t>(a.srcY) * m_nSourceStride + a.srcX;
  uint32_t* dst = pixels + static_cast<size_t>(a.dstY) * width + a.dstX;
  // Tint is tested first because its loop also applies the alpha scale; the other two loops ignore
  // the colour scales.
  if (isTinted()) {
    const Tint tint{m_nRed, m_nGreen, m_nBlue};
    if (destinationAlpha) {
      blendTinted<true>(src, m_nSourceStride, dst, width, a.w, a.h, m_nAlpha, tint);
    } else {
      blendTinted<false>(src, m_nSourceStride, dst, width, a.w, a.h, m_nAlpha, tint);
    }
  } else if (m_nAlpha == kUnit) {
    if (destinationAlpha) {
      blendPlain<true>(src, m_nSourceStride, dst, width, a.w, a.h);
    } else {
      blendPlain<false>(src, m_nSourceStride, dst, width, a.w, a.h);
    }
  } else if (destinationAlpha) {
    blendFaded<true>(src, m_nSourceStride, dst, width, a.w, a.h, m_nAlpha);
  } else {
    blendFaded<false>(src, m_nSourceStride, dst, width, a.w, a.h, m_nAlpha);
  }
}

void FancyHelper::drawShadow(uint32_t* pixels, int width, int height, int x, int y, const Rectangle& clip,
                             const Rectangle* sourceRect) const {
  if (!check(pixels != nullptr, "pixels != null")) return;
  if (m_nAlpha == 0) return;
  Area a;
  if (!placeSource(width, height, x, y, clip, sourceRect, &a)) return;
  const uint32_t* src = m_pSource + static_cast<size_t>(a.srcY) * m_nSourceStride + a.srcX;
  uint32_t* dst = pixels + static_cast<size_t>(a.dstY) * width + a.dstX;
  for (int row = 0; row < a.h; ++row, src += m_nSourceStride, dst += width) {
    for (int i = 0; i < a.w; ++i) {
      // Strong scales would darken past black: the factor stops at 0.
      const uint32_t s = std::min<uint32_t>(((src[i] >> 24) * m_nAlpha) >> 8, 256);
      // Skipping matters beyond speed: mix() would make a transparent destination pixel opaque
      // even where the source casts no shadow.
      if (s == 0) continue;
      // Only the source's alpha counts, not its colour. Alpha 255 at scale 128 gives s = 127, so a
      // channel of 200 becomes 200 * 129 >> 8 = 100.
      dst[i] = mix(dst[i], 0, 256 - s);
    }
  }
}

}  // namespace lang
