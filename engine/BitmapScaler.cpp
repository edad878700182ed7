/*
 * Builds a turned copy of an image, writing 32-bit pixels straight into a new image. rotate()
 * rounds the angle to whole degrees and picks an exact copy for quarter and half turns, or sets up
 * a 16.16 matrix and resamples. The general turn works backwards: for each result pixel the matrix
 * gives the place in the source to read, so the result has no holes. The steps pass the region,
 * matrix and result through members without a lock, so one scaler can do only one turn at a time.
 */
#include "engine/BitmapScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lang {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr int64_t kOne = 65536;  // 1.0 in 16.16

}  // namespace

// The width is the stride in pixels, so y * width + x finds a pixel even in padded rows. m_pSource
// points into the image that m_pSourceImage holds, and stays null for an image without pixels,
// which rotate() tests first.
BitmapScaler::BitmapScaler(Image* source) : m_pSourceImage(source) {
  if (source != nullptr && source->isLoaded()) {
    m_pSource = source->getPixels();
    m_sourceSize = Dimension(source->getStride() / 4, source->getHeight());
  }
}

bool BitmapScaler::instanceOf(const char* className) const {
  return classNameIs(className, BitmapScaler::className()) || Object::instanceOf(className);
}

Ref<Image> BitmapScaler::createImage(int width, int height) {
  Ref<Image> img = make<Image>(width, height, 1, false);
  img->setTransparency(true);
  return img;
}

void BitmapScaler::transform(int64_t x, int64_t y, int64_t* outX, int64_t* outY) const {
  *outX = m_matrix[0] * x + m_matrix[1] * y;
  *outY = m_matrix[2] * x + m_matrix[3] * y;
}

// A refused image leaves the size at zero, and the rotate methods return at once on such a result,
// so they never write through missing pixels.
void BitmapScaler::makeResult(int width, int height) {
  m_pResult = createImage(width, height);
  m_resultSize = m_pResult->isLoaded() ? Dimension(width, height) : Dimension();
}

Ref<Image> BitmapScaler::rotate(double radians, const Rectangle* region, int smooth) {
  const int w = m_sourceSize.width;
  const int h = m_sourceSize.height;
  if (m_pSource == nullptr) {
    m_pResult = make<Image>(0, 0, 1, false);
    m_resultSize = Dimension();
    return m_pResult;
  }
  m_sourceRect = region != nullptr ? *region : Rectangle(0, 0, w, h);
  // Only the part of the region that lies in the source is ever read.
  m_sourceRect.intersect(Rectangle(0, 0, w, h));
  // Adding 0.5 and truncating rounds a positive angle to the nearest degree: 89.6 becomes 90.1,
  // then 90. Truncation goes toward zero, so -90 becomes -89.5, then -89, and takes the general
  // path.
  const int d = static_cast<int>(radians * 180 / kPi + 0.5);
  if (d == 90 || d == -270) {
    // Quarter turns swap the sides and copy the whole source; the region plays no part in them.
    makeResult(h, w);
    rotate90();
  } else if (d == 180 || d == -180) {
    makeResult(w, h);
    rotate180();
  } else if (d == 270 || d == -90) {
    makeResult(h, w);
    rotate270();
  } else {
    // This matrix leads from result offsets back to source offsets, so the picture itself turns
    // the opposite way. The corners below may use it too, because a rectangle turned by an angle
    // or by its negative has a bounding box of the same size.
    m_matrix[0] = m_matrix[3] = static_cast<int>(std::cos(radians) * kOne);
    m_matrix[2] = static_cast<int>(std::sin(radians) * kOne);
    m_matrix[1] = -m_matrix[2];
    const int64_t rw = m_sourceRect.width;
    const int64_t rh = m_sourceRect.height;
    const int64_t corners[4][2] = {{0, 0}, {0, rh}, {rw, 0}, {rw, rh}};
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (const auto& c : corners) {
      int64_t tx, ty;
      transform(c[0], c[1], &tx, &ty);
      minX = std::min(minX, tx);
      maxX = std::max(maxX, tx);
      minY = std::min(minY, ty);
      maxY = std::max(maxY, ty);
    }
    // The shifts round down, also below zero, and the 1 counts both end pixels. A 10 by 10 region
    // at 45 degrees has a cosine of 46340; x runs from -463400 to 463400, that is -8 to 7, so the
    // width is 16.
    const int64_t width = (maxX >> 16) - (minX >> 16) + 1;
    const int64_t height = (maxY >> 16) - (minY >> 16) + 1;
    // The image refuses sizes beyond its limits; such a result stays empty.
    makeResult(static_cast<int>(std::min<int64_t>(width, INT32_MAX)),
               static_cast<int>(std::min<int64_t>(height, INT32_MAX)));
    if (smooth == kNearest) {
      rotateNearest();
    } else if (smooth == kSmooth) {
      rotateSmooth();
    }
  }
  return m_pResult;
}

void BitmapScaler::rotate90() {
  if (!m_pResult->isLoaded()) return;
  const int w = m_sourceSize.width;
  const int h = m_sourceSize.height;
  uint32_t* out = m_pResult->getPixels();
  // Source row y becomes result column h - 1 - y, and the result's rows are h pixels long. In a 3
  // by 2 source the top left pixel lands in row 0, column 1, the top right corner.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      out[static_cast<size_t>(x) * h + (h - 1 - y)] = m_pSource[static_cast<size_t>(y) * w + x];
  }
}

void BitmapScaler::rotate180() {
  if (!m_pResult->isLoaded()) return;
  const int w = m_sourceSize.width;
  const int h = m_sourceSize.height;
  uint32_t* out = m_pResult->getPixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      out[static_cast<size_t>(h - 1 - y) * w + (w - 1 - x)] = m_pSource[static_cast<size_t>(y) * w + x];
    }
  }
}

void BitmapScaler::rotate270() {
  if (!m_pResult->isLoaded()) return;
  const int w = m_sourceSize.width;
  const int h = m_sourceSize.height;
  uint32_t* out = m_pResult->getPixels();
  // The mirror of rotate90(): source column x becomes row w - 1 - x, so the top left pixel lands
  // at the bottom left.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      out[static_cast<size_t>(w - 1 - x) * h + y] = m_pSource[static_cast<size_t>(y) * w + x];
  }
}

uint32_t BitmapScaler::sourceAt(int64_t x, int64_t y) const {
  const Rectangle& r = m_sourceRect;
  // Result corners map outside the region and must read as transparent. The sums are 64-bit so
  // that they cannot overflow, and an empty region lets no coordinate through.
  if (x < r.x || y < r.y || x >= static_cast<int64_t>(r.x) + r.width ||
      y >= static_cast<int64_t>(r.y) + r.height) {
    return 0;
  }
  return m_pSource[static_cast<size_t>(y) * m_sourceSize.width + static_cast<size_t>(x)];
}

void BitmapScaler::rotateNearest() {
  if (!m_pResult->isLoaded()) return;
  const int rw = m_resultSize.width;
  const int rh = m_resultSize.height;
  const int64_t cx = m_sourceRect.width / 2 + m_sourceRect.x;
  const int64_t cy = m_sourceRect.height / 2 + m_sourceRect.y;
  uint32_t* out = m_pResult->getPixels();
  for (int j = 0; j < rh; ++j) {
    const int64_t dy = j - rh / 2;
    for (int i = 0; i < rw; ++i) {
      const int64_t dx = i - rw / 2;
      int64_t u, v;
      transform(dx, dy, &u, &v);
      // Adding half a pixel before the shift rounds to the nearest source pixel, also below zero:
      // -30000 gives 0 and -40000 gives -1. Offsets count from the middle of the result and land
      // around the middle of the region.
      out[static_cast<size_t>(j) * rw + i] = sourceAt(((u + 32768) >> 16) + cx, ((v + 32768) >> 16) + cy);
    }
  }
}

void BitmapScaler::rotateSmooth() {
  if (!m_pResult->isLoaded()) return;
  const int rw = m_resultSize.width;
  const int rh = m_resultSize.height;
  const int64_t cx = m_sourceRect.width / 2 + m_sourceRect.x;
  const int64_t cy = m_sourceRect.height / 2 + m_sourceRect.y;
  const int64_t m0 = m_matrix[0], m1 = m_matrix[1], m2 = m_matrix[2], m3 = m_matrix[3];
  // The footprint of one result pixel: the bounding box of the turned unit square.
  const int64_t footMinX = std::min({int64_t{0}, m0, m1, m0 + m1});
  const int64_t footMaxX = std::max({int64_t{0}, m0, m1, m0 + m1});
  const int64_t footMinY = std::min({int64_t{0}, m2, m3, m2 + m3});
  const int64_t footMaxY = std::max({int64_t{0}, m2, m3, m2 + m3});
  const int64_t fw = footMaxX - footMinX;
  const int64_t fh = footMaxY - footMinY;

  // The footprint cut along source pixel borders: (start, size) pieces along one axis.
  struct Piece {
    int64_t start, size;
  };
  auto cut = [](int64_t from, int64_t length, Piece* pieces) {
    int n = 0;
    const int64_t end = from + length;
    // The first piece ends at the next pixel border or at the footprint's end. From 49152 with
    // length 92680 the pieces are 16384, 65536 and 10760. The mask also gives the right fraction
    // for negative positions, in step with the >> 16 used to find the pixel.
    const int64_t first = std::min(kOne - (from & (kOne - 1)), length);
    pieces[n++] = {from, first};
    int64_t start = from + first;
    while (start + kOne < end) {
      pieces[n++] = {start, kOne};
      start += kOne;
    }
    if (end - start > 0) pieces[n++] = {start, end - start};
    return n;
  };
  // A footprint is at most sqrt(2) pixels on a side, so it never spans more than four.
  Piece columns[8], rows[8];
  uint32_t* out = m_pResult->getPixels();
  for (int j = 0; j < rh; ++j) {
    const int64_t dy = j - rh / 2;
    for (int i = 0; i < rw; ++i) {
      const int64_t dx = i - rw / 2;
      const int64_t u = m0 * dx + m1 * dy + footMinX;
      const int64_t v = m2 * dx + m3 * dy + footMinY;
      const int nc = cut(u, fw, columns);
      const int nr = cut(v, fh, rows);
      int64_t total = 0, alphaSum = 0, redSum = 0, greenSum = 0, blueSum = 0, colourWeight = 0;
      for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c) {
          const int64_t a = columns[c].size;
          const int64_t b = rows[r].size;
          int64_t weight;
          if (a == kOne && b == kOne) {
            weight = kOne;
          } else if (a == kOne) {
            weight = b;
          } else if (b == kOne) {
            weight = a;
          } else {
            // The piece's area in 16.16: two halves of 32768 give 16384 * 16384 >> 14 = 16384, a
            // quarter pixel.
            weight = ((a >> 1) * (b >> 1)) >> 14;
          }
          const uint32_t p = sourceAt((columns[c].start >> 16) + cx, (rows[r].start >> 16) + cy);
          const int64_t alpha = p >> 24;
          total += weight;
          alphaSum += alpha * weight;
          // Transparent pixels lower the alpha but are kept out of the colour average, or edges
          // would darken. Half opaque red and half transparent gives alpha 127 with red still 255.
          if (alpha > 0) {
            redSum += ((p >> 16) & 255) * weight;
            greenSum += ((p >> 8) & 255) * weight;
            blueSum += (p & 255) * weight;
            colourWeight += weight;
          }
        }
      }
      auto channel = [](int64_t sum, int64_t weight) {
        // A fully transparent footprint has no colour weight; its sum of 0 is used without
        // dividing.
        return static_cast<uint32_t>(std::min<int64_t>(weight > 0 ? sum / weight : sum, 255));
      };
      out[static_cast<size_t>(j) * rw + i] =
          channel(alphaSum, total) << 24 | channel(redSum, colourWeight) << 16 |
          channel(greenSum, colourWeight) << 8 | channel(blueSum, colourWeight);
    }
  }
}

}  // namespace lang
