#pragma once
#include <cstdint>

#include "base/Dimension.h"
#include "base/Image.h"
#include "base/Object.h"
#include "base/Rectangle.h"
#include "base/Ref.h"

namespace lang {

// Turns a 32-bit image by any angle: exact copies for quarter and half turns, otherwise a
// nearest-pixel or an area-weighted (smooth) resampling in 16.16 fixed point. A positive
// angle turns counterclockwise on screen, except that a quarter turn of +90 degrees is the
// exact clockwise copy (and -90 the nearest-pixel turn), as the card tables expect.
class BitmapScaler : public Object {
 public:
  static constexpr int kNearest = 0;
  static constexpr int kSmooth = 1;

  explicit BitmapScaler(Image* source);
  BitmapScaler(const BitmapScaler&) = delete;
  BitmapScaler& operator=(const BitmapScaler&) = delete;

  static const char* className() { return "BitmapScaler"; }
  bool instanceOf(const char* className) const override;

  // A cleared heap image with the transparency flag.
  static Ref<Image> createImage(int width, int height);
  // (x, y) through the turn's matrix, in 16.16.
  void transform(int64_t x, int64_t y, int64_t* outX, int64_t* outY) const;
  // The source turned by radians; only region of it (all of it when null) for the general
  // turn. The scaler keeps the result too until the next turn. Empty (no pixels) for a
  // source without pixels.
  Ref<Image> rotate(double radians, const Rectangle* region, int smooth);
  const Dimension& getResultSize() const { return m_resultSize; }

 private:
  void makeResult(int width, int height);
  uint32_t sourceAt(int64_t x, int64_t y) const;
  void rotate90();
  void rotate180();
  void rotate270();
  void rotateNearest();
  void rotateSmooth();

  const uint32_t* m_pSource = nullptr;
  Ref<Image> m_pSourceImage;
  Dimension m_sourceSize;
  Ref<Image> m_pResult;
  Dimension m_resultSize;
  Rectangle m_sourceRect;
  int m_matrix[4] = {0, 0, 0, 0};
};

}  // namespace lang
