#pragma once
#include <cstdint>

#include "base/Object.h"
#include "base/Rectangle.h"

namespace lang {

class Image;

// A sprite's drawing effects and the software loops that apply them: a scale per
// colour channel (tint), a scale of the source's alpha (fade) and a drop shadow.
// Scales are fixed-point with 128 = 1.0 (64 half, 255 almost double); they are
// kept within 0..kMaxScale, so no blend ever goes negative or overflows.
class FancyHelper : public Object {
 public:
  static constexpr int kUnit = 128;
  static constexpr int kMaxScale = 1024;

  FancyHelper() = default;
  static const char* className() { return "FancyHelper"; }
  bool instanceOf(const char* className) const override;

  void setColor(int alpha, int red, int green, int blue);
  void setAlpha(int alpha);
  void setShadow(bool on, int dx, int dy);
  void reset();
  // Copies the scales and the shadow, not the source.
  void copyFrom(const FancyHelper& other);

  int getAlpha() const { return m_nAlpha; }
  int getRed() const { return m_nRed; }
  int getGreen() const { return m_nGreen; }
  int getBlue() const { return m_nBlue; }
  bool hasShadow() const { return m_bShadow; }
  int getShadowDx() const { return m_nShadowDx; }
  int getShadowDy() const { return m_nShadowDy; }
  bool isTinted() const { return m_nRed != kUnit || m_nGreen != kUnit || m_nBlue != kUnit; }

  // The image to draw from; false (and no source) when it has no pixels.
  bool setSource(Image* image);
  void setSource(const uint32_t* pixels, int width, int height, int stride);

  // An opaque colour with each channel scaled by its own scale (at most 255).
  uint32_t scaleColor(int red, int green, int blue) const;

  // Fills rect, cut to the buffer, with colour (no blending).
  static void fillRect(uint32_t* pixels, int width, int height, uint32_t colour, const Rectangle& rect);

  // Blends the source onto the destination (rows `width` pixels apart) with its
  // top-left at (x, y): source pixel (sx, sy) lands on (x + sx, y + sy). Only the
  // part within sourceRect (source coordinates; all of it when null) and within
  // clip (destination coordinates, cut to the buffer) is drawn. With
  // destinationAlpha, a half-transparent source pixel over a fully transparent
  // destination pixel is stored as it is, so off-screen images keep their alpha.
  void draw(uint32_t* pixels, int width, int height, int x, int y, const Rectangle& clip,
            const Rectangle* sourceRect, bool destinationAlpha) const;

  // Darkens the destination under the source's shape, at half strength for the
  // alpha scale 1.0. Same placement and clipping as draw.
  void drawShadow(uint32_t* pixels, int width, int height, int x, int y, const Rectangle& clip,
                  const Rectangle* sourceRect) const;

 private:
  struct Area {
    int srcX, srcY, dstX, dstY, w, h;
  };
  bool placeSource(int width, int height, int x, int y, const Rectangle& clip, const Rectangle* sourceRect,
                   Area* area) const;

  int m_nRed = kUnit;
  int m_nGreen = kUnit;
  int m_nBlue = kUnit;
  int m_nAlpha = kUnit;
  bool m_bShadow = false;
  int m_nShadowDx = 0;
  int m_nShadowDy = 0;
  const uint32_t* m_pSource = nullptr;
  int m_nSourceWidth = 0;
  int m_nSourceHeight = 0;
  int m_nSourceStride = 0;  // in pixels
};

}  // namespace lang
