/*
 * Checks wave sprites by reading their pixels back. Test images carry each pixel's source row in
 * its low byte, so columnShift can measure how far a column moved and compare it with the sine in
 * expectedShift. The WaveSprite tests cover padding, phase, hiding and init; the SuperWave tests
 * drive the entrance with repeated update calls, because offset and visibility change there, and
 * then paint the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/WaveSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// Opaque, every pixel different: (x, y) in the low bytes.
Ref<Image> source(int w, int h) {
  // Full alpha keeps even pixel (0, 0) nonzero, so columnShift can tell it from empty padding.
  return painted(w, h, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x << 8 | y); });
}

// How far column c of the padded image (c - 10 of the source) lies below its resting place.
int columnShift(Image* padded, int c, int amplitude) {
  for (int y = 0; y < padded->getHeight(); ++y) {
    const uint32_t p = pixel(padded, c, y);
    // The pixel names its own source row, so the shift is right even if the column's top was cut
    // off. Source row 0 found at y = 13 with amplitude 10 gives 3.
    if (p != 0) return y - amplitude - static_cast<int>(p & 0xFF);
  }
  // An empty column gives a value no sine shift can reach, so the comparison fails.
  return 999;
}

int expectedShift(int amplitude, int phase, int c) {
  // Works out to phase - c degrees, negative right of the phase. Phase 30 and column 55 give -25
  // degrees; 10 * sin is -4.2, cut toward zero to -4.
  const int angle = (phase * 10 - c * 10) / 10 % 360;
  return static_cast<int>(amplitude * std::sin(angle * 3.141592 / 180));
}

TEST(WaveSpriteTest, PadsTheSourceByTheAmplitude) {
  Ref<Image> img = source(100, 20);
  WaveSprite w(img.get(), 0);
  EXPECT_EQ(w.getAmplitude(), 10) << "half the height when none is given";
  ASSERT_NE(w.getImage(), nullptr);
  EXPECT_NE(w.getImage(), img.get()) << "a copy";
  EXPECT_EQ(w.getImage()->getWidth(), 120);
  EXPECT_EQ(w.getImage()->getHeight(), 40);
  EXPECT_TRUE(w.getImage()->hasTransparency());
  EXPECT_EQ(pixel(w.getImage(), 9, 10), 0u);
  EXPECT_EQ(pixel(w.getImage(), 10, 10), pixel(img.get(), 0, 0));
  w.setLocation(50, 60);
  EXPECT_PRED2(sameRect, w.getBounds(), Rectangle(40, 50, 120, 40));
}

TEST(WaveSpriteTest, EachFrameShowsTheSourceOnTheCurrentWaveOnly) {
  Ref<Image> img = source(100, 20);
  WaveSprite w(img.get(), 0);
  Rectangle dirty;
  // Shifts must not pile up from frame to frame. Column 20 is due -1, 0 and 1 in the three frames;
  // adding them up would leave 0 in the last instead of 1.
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(w.animate(frame, &dirty));
    EXPECT_EQ(w.getPhase(), frame * 10);
    for (int c : {10, 11, 20, 55, 109}) {
      EXPECT_EQ(columnShift(w.getImage(), c, 10), expectedShift(10, frame * 10, c))
          << "frame " << frame << " column " << c;
    }
  }
}

TEST(WaveSpriteTest, AHiddenWaveStandsStill) {
  Ref<Image> img = source(10, 4);
  WaveSprite w(img.get(), 2);
  w.setVisible(false);
  Rectangle dirty;
  w.animate(1, &dirty);
  EXPECT_EQ(w.getPhase(), 0);
}

TEST(WaveSpriteTest, ShiftingBackRestoresTheImageExactly) {
  Ref<Image> img = source(40, 6);
  // Margins of 10 and 6 make the 40 x 6 source 60 x 18. The vertical margin equals the amplitude,
  // leaving room for the largest shift.
  Ref<Image> padded = WaveSprite::makePaddedImage(img.get(), 10, 6, 10, 6);
  const std::vector<uint32_t> before(padded->getPixels(), padded->getPixels() + 60 * 18);
  WaveSprite::shiftColumns(padded.get(), 6, -10, 130);
  // Without this check, a shift that did nothing would pass the restore check below.
  EXPECT_NE(std::vector<uint32_t>(padded->getPixels(), padded->getPixels() + 60 * 18), before);
  WaveSprite::shiftColumns(padded.get(), -6, -10, 130);
  EXPECT_EQ(std::vector<uint32_t>(padded->getPixels(), padded->getPixels() + 60 * 18), before);
}

TEST(WaveSpriteTest, InitReadsPositionAndAmplitude) {
  Ref<Image> img = source(30, 8);
  ObjectArray objects(1);
  objects[0] = img.get();
  IntArray ints(3);
  ints[0] = 100;
  ints[1] = 100;
  ints[2] = 3;
  WaveSprite w;
  ASSERT_TRUE(w.init(objects, ints));
  EXPECT_EQ(w.getAmplitude(), 3);
  // 10 columns of padding on each side and 3 rows above and below: 100 - 10, 100 - 3, 30 + 20, 8 +
  // 6.
  EXPECT_PRED2(sameRect, w.getBounds(), Rectangle(90, 97, 50, 14));

  IntArray noAmplitude(2);
  WaveSprite half;
  ASSERT_TRUE(half.init(objects, noAmplitude));
  EXPECT_EQ(half.getAmplitude(), 4);

  ints[2] = -3;
  WaveSprite negative;
  ASSERT_TRUE(negative.init(objects, ints));
  EXPECT_EQ(negative.getImage()->getHeight(), 14) << "the padding is never negative";

  objects[0] = nullptr;
  WaveSprite none;
  EXPECT_TRUE(none.init(objects, ints));
  Rectangle dirty;
  none.animate(1, &dirty);  // nothing to wave, nothing to crash on
}

TEST(SuperWaveTest, EntersAsTwoCopiesThatMeetAndFade) {
  Ref<Image> img = source(20, 4);
  SuperWave w(img.get());
  w.setLocation(300, 100);
  EXPECT_EQ(w.getOffset(), 400);
  // The bounds span both copies: the padded 40 x 8 image, widened by the offset of 400 on either
  // side.
  EXPECT_PRED2(sameRect, w.getBounds(), Rectangle(290 - 400, 98, 40 + 800, 8));

  Rectangle dirty;
  Region region;
  EXPECT_TRUE(w.update(0, &dirty, &region));
  EXPECT_EQ(w.getOffset(), 394);
  int frames = 1;
  // The frame limit ends the loop even if the wave never hides.
  while (w.isVisible() && frames < 1000) {
    Region r;
    Rectangle d;
    w.update(frames++, &d, &r);
  }
  EXPECT_FALSE(w.isVisible());
  // At 6 pixels an update, 133 updates reach -398 and the 134th reaches -404, the first past -400.
  EXPECT_EQ(frames, 134) << "the entrance lasts 134 frames";
  EXPECT_LT(w.getOffset(), -400);

  w.setVisible(true);
  EXPECT_EQ(w.getOffset(), 400) << "showing it again restarts the entrance";
}

TEST(SuperWaveTest, PaintsBothCopiesWithTheEntranceAlpha) {
  Ref<Image> img = solid(2, 2, kWhite);
  SuperWave w(img.get());
  w.setLocation(20, 0);
  Ref<Image> canvas = solid(50, 3, kBlack);
  Ref<Graphics> g = graphicsOn(canvas.get());
  for (int frame = 0; frame < 66; ++frame) {  // offset 400 - 6 * 66 = 4
    Region r;
    Rectangle d;
    w.update(frame, &d, &r);
  }
  EXPECT_EQ(w.getOffset(), 4);
  w.paint(g.get());
  EXPECT_EQ(g->getHelper()->getAlpha(), 128) << "the surface's alpha is put back";
  // Alpha 96 of 128 over black: a = 255 * 96 >> 7 = 191, then 255 * 191 >> 8 = 190. The wave moves the
  // 2-pixel source within its padding, so look along the column for the brightest pixel.
  auto brightest = [&](int x) {
    uint32_t best = 0;
    for (int y = 0; y < 3; ++y) best = std::max(best, pixel(canvas.get(), x, y) & 0xFFu);
    return best;
  };
  EXPECT_EQ(brightest(20 - 4), 190u);
  EXPECT_EQ(brightest(20 + 4), 190u);
  // The copies cover columns 16-17 and 24-25, so the canvas between them stays black.
  EXPECT_EQ(brightest(20), 0u);
}

}  // namespace
