/*
 * Checks fitting a picture onto a surface of another size: where it is placed, how pointer
 * positions map back, and how pixels are scaled. The picture keeps its shape and is centred,
 * leaving bars where the shapes differ. The pixel tests use noise, so that a misplaced or stale
 * pixel shows, and compare updating one part with scaling everything.
 */
#include "platform/PictureScaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace plat {
namespace {

TEST(PictureScaler, KeepsThePicturesShapeCentredOnTheSurface) {
  struct Case {
    int sw, sh;
    IntRect placement;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       // the window itself
      {1024, 768, {0, 0, 1024, 768}},     // the same shape
      {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},   // tall: bars above and below
      {320, 240, {0, 0, 320, 240}},       // smaller
  };
  for (const Case& c : cases) {
    const PictureScaler s(640, 480, c.sw, c.sh);
    EXPECT_EQ(s.placement(), c.placement) << c.sw << "x" << c.sh;
    EXPECT_EQ(s.sameSize(), c.sw == 640 && c.sh == 480);
  }
}

TEST(PictureScaler, MapsThePointerBackToThePicture) {
  const PictureScaler wide(640, 480, 1920, 1080);
  // The bar is taken off before dividing by the scale: (960 - 240) / 2.25 = 320 and 540 / 2.25 =
  // 240.
  EXPECT_EQ(wide.toPicture({960, 540}), (IntPoint{320, 240}));
  EXPECT_EQ(wide.toPicture({240, 0}), (IntPoint{0, 0}));
  // The last pixel rounds down: 1439 / 2.25 is about 639.6 and gives 639, so the result stays
  // inside the picture.
  EXPECT_EQ(wide.toPicture({1679, 1079}), (IntPoint{639, 479}));
  // On a bar: outside the picture, not clamped onto its edge.
  EXPECT_LT(wide.toPicture({100, 500}).x, 0);
  // (1800 - 240) / 2.25 is about 693, past the last column, 639.
  EXPECT_GE(wide.toPicture({1800, 500}).x, 640);
  const PictureScaler same(640, 480, 640, 480);
  EXPECT_EQ(same.toPicture({17, 400}), (IntPoint{17, 400}));
}

// The same seed gives the same pixels on each run, and the top byte is fixed at 0xFF so that the
// noise is opaque.
std::vector<uint32_t> noise(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (uint32_t& p : out) p = 0xFF000000u | (random() & 0xFFFFFFu);
  return out;
}

std::vector<uint32_t> scaledWhole(const PictureScaler& s, const std::vector<uint32_t>& picture, int pw, int sw,
                                  int sh) {
  // Starting from zero makes the bars recognisable, as scaling is not to write there.
  std::vector<uint32_t> out(static_cast<size_t>(sw) * sh, 0);
  s.scale(picture.data(), pw, IntRect{0, 0, sw, sh}, out.data(), sw);
  return out;
}

// Changing part of the picture and scaling only the surface's part it alters gives the very
// picture that scaling the whole anew gives: no seams where rectangles meet, nothing stale.
TEST(PictureScaler, APartScaledAloneMatchesTheWholeScaledAnew) {
  const int pw = 64, ph = 48;
  struct Case {
    int sw, sh;
    IntRect changed;
  } cases[] = {
      {102, 77, {10, 10, 5, 7}},  {160, 90, {0, 0, 3, 3}},    {100, 100, {61, 45, 3, 3}},
      {64, 48, {20, 20, 10, 1}},  {37, 29, {30, 10, 1, 20}},  {256, 192, {63, 0, 1, 48}},
  };
  for (const Case& c : cases) {
    const PictureScaler s(pw, ph, c.sw, c.sh);
    std::vector<uint32_t> picture = noise(pw, ph, 1);
    std::vector<uint32_t> surface = scaledWhole(s, picture, pw, c.sw, c.sh);
    // A second seed gives different noise, so the pixels copied into the changed rectangle really
    // differ from the old ones.
    const std::vector<uint32_t> changes = noise(pw, ph, 2);
    for (int y = c.changed.y; y < c.changed.bottom(); ++y)
      for (int x = c.changed.x; x < c.changed.right(); ++x)
        picture[static_cast<size_t>(y) * pw + x] = changes[static_cast<size_t>(y) * pw + x];
    // The affected rectangle is in surface coordinates and must take in each surface pixel the
    // change can alter; one left out would keep its old colour and fail the comparison.
    const IntRect d = s.affected(c.changed);
    // The output pointer addresses the rectangle's own first pixel, while the stride remains the
    // full surface width.
    s.scale(picture.data(), pw, d, surface.data() + static_cast<size_t>(d.y) * c.sw + d.x, c.sw);
    EXPECT_EQ(surface, scaledWhole(s, picture, pw, c.sw, c.sh)) << c.sw << "x" << c.sh;
  }
}

TEST(PictureScaler, AFlatColourStaysFlatAndTheBarsAreLeftAlone) {
  const PictureScaler s(64, 48, 200, 100);
  const std::vector<uint32_t> picture(64 * 48, 0xFF2A7F3Cu);
  std::vector<uint32_t> surface = scaledWhole(s, picture, 64, 200, 100);
  // Height limits the scale here, 100 / 48 against 200 / 64, so the bars stand left and right.
  const IntRect p = s.placement();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(surface[static_cast<size_t>(y) * 200 + x], p.contains(x, y) ? 0xFF2A7F3Cu : 0u) << x << "," << y;
}

}  // namespace
}  // namespace plat
