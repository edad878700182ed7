/*
 * Drives sprites by calling animate with a running frame number and reading back position, alpha
 * and cell. moveTo, fadeTo and setStep set up a change, and animate carries it forward one canvas
 * frame at a time while adding the touched area to the dirty rectangle. isBusy reports a motion, a
 * fade or a finite cell animation that is still under way; an endless loop doesn't count. The test
 * images give cells distinct colours or transparency, so painting and hit tests show which cell
 * was used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/AnimateSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// A 2 x 2 grid of 2 x 2 cells; cell n is opaque with blue n + 1.
Ref<Image> grid() {
  // Cells are numbered row by row: pixel (3, 2) is in row 1, column 1, so cell 3 with blue 4.
  return painted(4, 4,
                 [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>((y / 2) * 2 + x / 2 + 1); });
}

// The frames shown over n canvas frames, starting with frame number first.
std::vector<int> framesOver(AnimateSprite& s, int n, int first = 0) {
  std::vector<int> shown;
  Rectangle dirty;
  for (int i = 0; i < n; ++i) {
    // The cell is read before animate, so the list begins with the cell already showing, and the
    // effect of the last call is not in it although the sprite has moved on.
    shown.push_back(s.getFrame());
    s.animate(first + i, &dirty);
  }
  return shown;
}

TEST(AnimateSpriteTest, TheGridSetsTheCellSize) {
  Ref<Image> img = solid(30, 20, kRed);
  AnimateSprite s(img.get(), 3, 2);
  EXPECT_EQ(s.getWidth(), 10);
  EXPECT_EQ(s.getHeight(), 10);
  EXPECT_EQ(s.getFrameCount(), 6);
  AnimateSprite degenerate(img.get(), 0, -4);
  EXPECT_EQ(degenerate.getFrameCount(), 1) << "columns and rows count as at least 1";
  EXPECT_EQ(degenerate.getWidth(), 30);
  // Both sides are clamped before they are multiplied; 100000 * 100000 would overflow a 32-bit
  // int.
  AnimateSprite huge(img.get(), 100000, 100000);  // from damaged layout data
  EXPECT_EQ(huge.getFrameCount(), AnimateSprite::kMaxGrid * AnimateSprite::kMaxGrid);
}

TEST(AnimateSpriteTest, AMotionCoversTheRestOverTheFramesLeft) {
  Ref<Image> img = solid(4, 4, kRed);
  AnimateSprite s(img.get(), 1, 1);
  s.moveTo(100, 10, 4);
  EXPECT_TRUE(s.isBusy());
  Rectangle dirty;
  // Each step is the remaining way divided by the frames left: 100 / 4, 75 / 3, 50 / 2, 25 / 1.
  // The last step takes the whole rest, so y arrives at exactly 10 although 10 doesn't divide by
  // 4.
  const int expectedX[] = {25, 50, 75, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(s.isBusy()) << "frame " << i;
    s.animate(i, &dirty);
    EXPECT_EQ(s.getX(), expectedX[i]);
  }
  EXPECT_EQ(s.getY(), 10);
  EXPECT_FALSE(s.isBusy()) << "clears on the frame that arrives";
  // The union runs from the first place, (0, 0) with size 4 x 4, to the last at (100, 10), so it
  // ends at 104 and 14.
  EXPECT_PRED2(sameRect, dirty, Rectangle(0, 0, 104, 14)) << "every place it passed is dirty";
}

TEST(AnimateSpriteTest, AMotionOfNoStepsOnlyStoresTheTarget) {
  Ref<Image> img = solid(4, 4, kRed);
  AnimateSprite s(img.get(), 1, 1);
  s.moveTo(50, 50, 0);
  Rectangle dirty;
  s.animate(0, &dirty);
  EXPECT_EQ(s.getX(), 0);
  EXPECT_EQ(s.getTargetX(), 50);
  EXPECT_FALSE(s.isBusy());
  // Placing a sprite directly also moves its target, so the stored 50 can't linger.
  s.setLocation(7, 8);
  EXPECT_EQ(s.getTargetX(), 7);
  EXPECT_EQ(s.getTargetY(), 8);
}

TEST(AnimateSpriteTest, FadesChangeTheEffectsAlpha) {
  Ref<Image> img = solid(4, 4, kRed);
  AnimateSprite plain(img.get(), 1, 1);
  // Nothing was set that needs the effects helper, and a fade must not create it. The countdown
  // still runs: busy for nine frames, clear on the tenth.
  plain.fadeTo(0, 10);
  Rectangle dirty;
  for (int i = 0; i < 9; ++i) {
    plain.animate(i, &dirty);
    EXPECT_TRUE(plain.isBusy());
  }
  plain.animate(9, &dirty);
  EXPECT_FALSE(plain.isBusy()) << "a sprite without effects still counts its fade down";
  EXPECT_FALSE(plain.hasFancyHelper());

  AnimateSprite tinted(img.get(), 1, 1);
  tinted.setTint(128, 128, 128, 128);
  tinted.fadeTo(0, 4);
  std::vector<int> alphas;
  for (int i = 0; i < 4; ++i) {
    tinted.animate(i, &dirty);
    alphas.push_back(tinted.getAlpha());
  }
  // From 128 down to 0 in 4 frames is 32 a frame.
  EXPECT_EQ(alphas, (std::vector<int>{96, 64, 32, 0}));
  EXPECT_FALSE(tinted.isBusy());

  // Unlike moveTo, where 0 steps leaves the sprite in place, a fade of 0 steps takes effect on the
  // next frame.
  tinted.fadeTo(128, 0);
  tinted.animate(10, &dirty);
  EXPECT_EQ(tinted.getAlpha(), 128) << "no steps is one step";
}

TEST(AnimateSpriteTest, FrameAnimationsLoopBounceAndStop) {
  Ref<Image> img = grid();
  struct Case {
    const char* name;
    int loops;
    bool bounce;
    int step;
    std::vector<int> frames;
  };
  // A loop count of 0 means endless. Stepping back from cell 0 wraps to 3, and a step of 2 goes
  // from 2 past the end to 0. With bounce, the frame that turns round keeps the end cell, which is
  // why 3 and 0 appear twice.
  const Case kCases[] = {
      {"two loops, then rest on the last", 2, false, 1, {0, 1, 2, 3, 0, 1, 2, 3, 3, 3}},
      {"endless loop", 0, false, 1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
      {"bounce shows each end twice", 0, true, 1, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
      {"backwards loop", 0, false, -1, {0, 3, 2, 1, 0, 3, 2, 1, 0, 3}},
      {"two cells a step", 0, false, 2, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2}},
  };
  for (const Case& c : kCases) {
    AnimateSprite s(img.get(), 2, 2);
    s.setLoops(c.loops);
    s.setBounce(c.bounce);
    s.setStep(c.step, true);
    EXPECT_EQ(framesOver(s, 10), c.frames) << c.name;
  }
}

TEST(AnimateSpriteTest, AFiniteAnimationIsBusyUntilItStops) {
  Ref<Image> img = grid();
  AnimateSprite twice(img.get(), 2, 2);
  twice.setLoops(2);
  twice.setStep(1, true);
  EXPECT_TRUE(twice.isBusy());
  // Two runs show 8 cells, and 7 advances from the first one reach the last. The eighth call finds
  // no further cell and ends the animation.
  framesOver(twice, 7);
  EXPECT_TRUE(twice.isBusy()) << "on the last cell of the second run";
  framesOver(twice, 1);
  EXPECT_EQ(twice.getFrame(), 3);
  EXPECT_FALSE(twice.isBusy()) << "clears on the frame that finds the end";

  AnimateSprite endless(img.get(), 2, 2);
  endless.setStep(1, true);
  EXPECT_FALSE(endless.isBusy()) << "an endless loop never ends, so nobody waits for it";

  AnimateSprite stopping(img.get(), 2, 2);
  // With false the cells play through once; reaching the end sets the step itself to 0.
  stopping.setStep(1, false);
  EXPECT_EQ(framesOver(stopping, 5), (std::vector<int>{0, 1, 2, 3, 3}));
  EXPECT_EQ(stopping.getStep(), 0);
  EXPECT_FALSE(stopping.isBusy());
}

TEST(AnimateSpriteTest, ADelayAdvancesOnMultiplesOfDelayAndPause) {
  Ref<Image> img = grid();
  AnimateSprite s(img.get(), 2, 2);
  s.setDelay(2, 0);
  s.setStep(1, true);
  EXPECT_EQ(framesOver(s, 6, 1), (std::vector<int>{0, 0, 1, 1, 2, 2})) << "advances on frames 2 and 4 only";

  AnimateSprite paused(img.get(), 2, 2);
  // The period is 1 + 2 = 3, so the cell advances when the frame number is 0, 3 or 6; the advance
  // on 6 comes after the last reading.
  paused.setDelay(1, 2);
  paused.setStep(1, true);
  EXPECT_EQ(framesOver(paused, 7), (std::vector<int>{0, 1, 1, 1, 2, 2, 2}));

  AnimateSprite odd(img.get(), 2, 2);
  odd.setDelay(1, -1);  // a period of 0 advances every frame rather than dividing by it
  odd.setStep(1, true);
  EXPECT_EQ(framesOver(odd, 3), (std::vector<int>{0, 1, 2}));
}

TEST(AnimateSpriteTest, FramesPastTheEndShowTheLast) {
  Ref<Image> img = grid();
  AnimateSprite s(img.get(), 2, 2);
  s.setFrame(10);
  EXPECT_EQ(s.getFrame(), 3);
  s.setFrame(-1);
  EXPECT_EQ(s.getFrame(), -1) << "kept for callers that mark a hidden sprite";
}

TEST(AnimateSpriteTest, PaintsOnlyTheCurrentCell) {
  Ref<Image> img = grid();
  AnimateSprite s(img.get(), 2, 2);
  s.setLocation(1, 1);
  s.setFrame(3);
  // The canvas is larger than the cell plus its offset, so painting the whole 4 x 4 image would
  // show up outside the cell.
  Ref<Image> canvas = solid(5, 5, kBlack);
  s.paint(graphicsOn(canvas.get()).get());
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool inCell = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(pixel(canvas.get(), x, y), inCell ? 0xFF000004u : kBlack) << x << "," << y;
    }
  }
}

TEST(AnimateSpriteTest, HitTestLooksAtTheCurrentCell) {
  // The left cell is fully transparent and the right one opaque, so the same point misses on cell
  // 0 and hits on cell 1.
  Ref<Image> img = painted(4, 2, [](int x, int) { return x < 2 ? 0u : kRed; });
  AnimateSprite s(img.get(), 2, 1);
  s.setLocation(10, 10);
  EXPECT_FALSE(s.hitTest(10, 10));
  s.setFrame(1);
  EXPECT_TRUE(s.hitTest(10, 10));
  EXPECT_TRUE(s.hitTest(11, 11));
  EXPECT_FALSE(s.hitTest(12, 10)) << "outside the cell, though inside the image";
}

TEST(AnimateSpriteTest, InitConfiguresGridFrameAndAnimation) {
  Ref<Image> img = grid();
  ObjectArray objects(1);
  objects[0] = img.get();
  // Index 0 is the x position, 2 and 3 are the grid and 4 is the first cell. The five values of
  // the hidden sprite below are enough for init; three are not.
  const int values[] = {5, 6, 2, 2, 1, 0, 1, 1};
  IntArray ints(8);
  for (int i = 0; i < 8; ++i) ints[i] = values[i];
  AnimateSprite s;
  ASSERT_TRUE(s.init(objects, ints));
  EXPECT_EQ(s.getX(), 5);
  EXPECT_EQ(s.getTargetX(), 5);
  EXPECT_EQ(s.getWidth(), 2);
  EXPECT_EQ(s.getFrame(), 1);
  EXPECT_TRUE(s.isVisible());
  // From cell 1 it goes to 2 and 3, holds 3 while turning, then returns to 2.
  EXPECT_EQ(framesOver(s, 5), (std::vector<int>{1, 2, 3, 3, 2})) << "bouncing";

  IntArray hidden(5);
  hidden[2] = 2;
  hidden[3] = 2;
  // A first cell of -1 makes the sprite invisible, yet init still succeeds.
  hidden[4] = -1;
  AnimateSprite h;
  ASSERT_TRUE(h.init(objects, hidden));
  EXPECT_FALSE(h.isVisible());

  IntArray tooShort(3);
  EXPECT_FALSE(AnimateSprite().init(objects, tooShort));
}

TEST(AnimateSpriteTest, CloneCarriesTheAnimation) {
  Ref<Image> img = grid();
  AnimateSprite s(img.get(), 2, 2);
  s.setFrame(2);
  s.setStep(1, true);
  Ref<Sprite> copy = s.clone();
  // clone hands back the base type; the cast is null unless the copy is a real AnimateSprite, so a
  // copy cut down to its base part would stop here.
  auto* a = cast<AnimateSprite>(copy.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getFrame(), 2);
  EXPECT_EQ(a->getFrameCount(), 4);
  EXPECT_EQ(a->getStep(), 1);
  EXPECT_EQ(a->getWidth(), 2);
}

}  // namespace
