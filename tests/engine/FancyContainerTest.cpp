/*
 * Checks a sprite container from two sides: what update() reports for a frame, and what paint()
 * leaves in an image. Children are built by child() and frames are stepped by tick(), which turns
 * the reported region into one rectangle that can be compared. Tests that look at a single change
 * first run frames to use up the earlier ones, and tests that look at pixels paint onto a small
 * canvas image after at least one tick. The fade tests rely on one alpha step for each tick, so
 * their tick counts fix the alpha.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/AnimateSprite.h"
#include "engine/FancyContainer.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

Ref<Sprite> child(Image* img, int x, int y) {
  Ref<Sprite> s = make<Sprite>();
  s->setImage(img);
  s->setLocation(x, y);
  return s;
}

// One canvas frame: update, then what it reported.
struct Frame {
  bool changed;
  Rectangle dirty;
  Rectangle region;
};
// The region is new on each call, so f.region covers this frame's changes and nothing from earlier
// ones. The frame number n seldom matters here, hence the default of 0.
Frame tick(FancyContainer& c, int n = 0) {
  Frame f;
  Region region;
  f.changed = c.update(n, &f.dirty, &region);
  f.region = extentOf(region);
  return f;
}

TEST(FancyContainerTest, AddingAChildAgainMovesItOnTop) {
  FancyContainer c(50, 50);
  Ref<Image> img = solid(2, 2, kRed);
  Ref<Sprite> a = child(img.get(), 0, 0);
  Ref<Sprite> b = child(img.get(), 5, 5);
  EXPECT_TRUE(c.add(a.get()));
  EXPECT_TRUE(c.add(b.get()));
  // Adding a child that is already there must not raise the count: it leaves its slot and goes to
  // the end, which is the top of the paint order.
  EXPECT_TRUE(c.add(a.get()));
  ASSERT_EQ(c.childCount(), 2);
  EXPECT_EQ(c.childAt(0), b.get());
  EXPECT_EQ(c.childAt(1), a.get());
  // The other reference is the local Ref, so removeAll() has to bring the count back to 1.
  EXPECT_EQ(a->refCount(), 2) << "one reference of the container, not two";
  EXPECT_FALSE(c.add(nullptr));
  c.removeAll();
  EXPECT_EQ(c.childCount(), 0);
  EXPECT_EQ(a->refCount(), 1);
}

TEST(FancyContainerTest, ChildChangesReachTheScreenInItsCoordinatesCutToTheContainer) {
  FancyContainer c(20, 20);
  c.setLocation(100, 100);
  Ref<Image> img = solid(10, 10, kRed);
  Ref<Sprite> s = child(img.get(), 0, 0);
  c.add(s.get());
  // Two frames use up the changes from adding and placing the child. Without them the next region
  // would not show the move alone.
  tick(c);
  tick(c);

  s->setLocation(15, 15);  // partly outside the container
  Frame f = tick(c);
  EXPECT_TRUE(f.changed);
  // The old place is (100,100) to (110,110) on the screen. The new one, (15,15) to (25,25) in the
  // container, is cut at 20 and becomes (115,115) to (120,120). The rectangle around both is
  // 20x20.
  EXPECT_PRED2(sameRect, f.region, Rectangle(100, 100, 20, 20)) << "old place and the part inside";
  EXPECT_TRUE(f.dirty.width > 0);

  s->setLocation(15, 16);
  f = tick(c);
  // Both places are cut: the old one to 5x5 at (115,115), the new one to 5x4 at (115,116).
  // Together they are still 5x5.
  EXPECT_PRED2(sameRect, f.region, Rectangle(115, 115, 5, 5)) << "only the part inside the container";
  EXPECT_FALSE(tick(c).changed);
}

TEST(FancyContainerTest, AHiddenContainerCollectsChildChangesWithoutDirtyingTheScreen) {
  FancyContainer c(20, 20);
  Ref<Image> img = solid(4, 4, kRed);
  Ref<Sprite> s = child(img.get(), 0, 0);
  c.add(s.get());
  c.setVisible(false);
  tick(c);
  tick(c);
  s->setLocation(8, 8);
  Frame f = tick(c);
  EXPECT_FALSE(f.changed);
  EXPECT_EQ(f.region.width, 0);

  // Shown again, it paints the child at its new place.
  c.setVisible(true);
  tick(c);
  Ref<Image> canvas = solid(20, 20, kBlack);
  c.paint(graphicsOn(canvas.get()).get());
  // The 4x4 child now covers 8 to 11 both ways, so (9,9) is red, while (1,1) lies in its old place
  // and must stay black.
  EXPECT_EQ(pixel(canvas.get(), 9, 9), kRed);
  EXPECT_EQ(pixel(canvas.get(), 1, 1), kBlack);
}

TEST(FancyContainerTest, FadesInAndOutInSevenFrames) {
  FancyContainer c(4, 4);
  c.setVisible(false);
  tick(c);
  c.fadeIn();
  EXPECT_TRUE(c.isVisible());
  std::vector<int> alphas;
  for (int i = 0; i < 7; ++i) {
    tick(c, i);
    alphas.push_back(c.getAlpha());
  }
  // Alpha grows by 20 a tick and is capped: the seventh step would give 140 and stops at 128.
  EXPECT_EQ(alphas, (std::vector<int>{20, 40, 60, 80, 100, 120, 128}));
  EXPECT_FALSE(c.isFading());

  c.fadeOut();
  alphas.clear();
  for (int i = 0; i < 6; ++i) {
    tick(c, i);
    alphas.push_back(c.getAlpha());
  }
  // The same steps downwards from 128. After six of them alpha is 8 and the container still counts
  // as visible; the seventh tick has less than a full step left, so it ends the fade and hides the
  // container.
  EXPECT_EQ(alphas, (std::vector<int>{108, 88, 68, 48, 28, 8}));
  EXPECT_TRUE(c.isVisible());
  tick(c);
  EXPECT_FALSE(c.isVisible());
  EXPECT_FALSE(c.isShown()) << "not painted again once faded out";
  EXPECT_FALSE(c.isFading());
}

// Two ticks bring 128 down to 88, and fading in then adds 20 to that. A fade that began anew would
// show 20 after its first tick, not 108.
TEST(FancyContainerTest, FadingInDuringAFadeOutTurnsBackFromTheCurrentAlpha) {
  FancyContainer c(4, 4);
  c.fadeOut();
  tick(c);
  tick(c);
  EXPECT_EQ(c.getAlpha(), 88);
  c.fadeIn();
  tick(c);
  EXPECT_EQ(c.getAlpha(), 108);
  c.fadeIn();  // already fading in: nothing restarts
  tick(c);
  EXPECT_EQ(c.getAlpha(), 128);
}

TEST(FancyContainerTest, PaintsChildrenRelativeToItselfAndClippedToIt) {
  FancyContainer c(6, 6);
  c.setLocation(2, 2);
  Ref<Image> red = solid(4, 4, kRed);
  Ref<Image> green = solid(2, 2, kGreen);
  // The container covers 2 to 7 on the canvas. This child starts at 2 + 4 = 6 and would reach 9,
  // so only 6 and 7 remain of it.
  Ref<Sprite> a = child(red.get(), 4, 4);  // hangs out of the container
  Ref<Sprite> b = child(green.get(), 3, 3);
  c.add(a.get());
  c.add(b.get());
  c.add(a.get());  // red on top
  tick(c);
  Ref<Image> canvas = solid(12, 12, kBlack);
  c.paint(graphicsOn(canvas.get()).get());
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      uint32_t expected = kBlack;
      if (x >= 5 && x < 7 && y >= 5 && y < 7) expected = kGreen;
      // Tested after green because red lies on top: both squares cover (6,6), and the later
      // assignment wins there.
      if (x >= 6 && x < 8 && y >= 6 && y < 8) expected = kRed;
      EXPECT_EQ(pixel(canvas.get(), x, y), expected) << x << "," << y;
    }
  }
}

TEST(FancyContainerTest, PaintsOnlyWithinTheScreensDirtyRegion) {
  FancyContainer c(10, 10);
  c.setLocation(5, 5);
  Ref<Image> red = solid(10, 10, kRed);
  Ref<Sprite> s = child(red.get(), 0, 0);
  c.add(s.get());
  tick(c);
  Ref<Image> canvas = solid(20, 20, kBlack);
  Ref<Graphics> screen = graphicsOn(canvas.get());
  Region dirty;  // as a screen renders: its graphics clipped to the changed area
  dirty.add(0, 0, 8, 8);
  // The two areas leave a gap on purpose. (9,9) is inside the container and inside the rectangle
  // around both areas, but in neither of them, so it shows that the clip follows the region and
  // not its bounds.
  dirty.add(12, 12, 8, 8);
  Ref<Graphics> g = screen->create();
  g->setClip(&dirty);
  c.paint(g.get());
  g->dispose();
  EXPECT_EQ(pixel(canvas.get(), 6, 6), kRed);
  EXPECT_EQ(pixel(canvas.get(), 13, 13), kRed);
  EXPECT_EQ(pixel(canvas.get(), 9, 9), kBlack) << "outside the dirty region";
  EXPECT_EQ(pixel(canvas.get(), 4, 4), kBlack) << "outside the container";
  EXPECT_EQ(pixel(canvas.get(), 15, 15), kBlack) << "outside the container";
}

TEST(FancyContainerTest, AFadingContainerDrawsItsChildrenWithTheFadingAlpha) {
  FancyContainer c(4, 4);
  Ref<Image> img = solid(4, 4, kWhite);
  Ref<Sprite> s = child(img.get(), 0, 0);
  c.add(s.get());
  // Hidden first, so that the fade starts from the bottom and three ticks give 20, 40 and 60.
  c.setVisible(false);
  tick(c);
  c.fadeIn();
  for (int i = 0; i < 3; ++i) tick(c, i);  // alpha 60
  Ref<Image> canvas = solid(4, 4, kBlack);
  c.paint(graphicsOn(canvas.get()).get());
  ASSERT_NE(c.getImage(), nullptr) << "the off-screen image";
  EXPECT_EQ(pixel(c.getImage(), 1, 1), kWhite) << "children go into it unfaded";
  // Worked through: 255 * 60 >> 7 is 119, and 255 * 119 >> 8 is 118, so white over black comes out
  // as a grey of 118 in each channel.
  const uint32_t a = (255 * 60) >> 7;
  const uint32_t mixed = (255 * a) >> 8;
  EXPECT_EQ(pixel(canvas.get(), 1, 1), 0xFF000000u | mixed << 16 | mixed << 8 | mixed);

  // A child that changes during the fade is redrawn into the off-screen image.
  s->setImage(solid(4, 4, kBlue).get());
  tick(c);
  c.paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(c.getImage(), 1, 1), kBlue);
}

TEST(FancyContainerTest, TintsReachTheChildrenOnly) {
  FancyContainer c(4, 4);
  Ref<Image> img = solid(1, 1, kWhite);
  Ref<Sprite> s = child(img.get(), 0, 0);
  c.add(s.get());
  // The tint is set after the child was added, and it is the child that ends up with a helper for
  // it. The container itself gets none.
  c.setTint(128, 64, 64, 64);
  EXPECT_TRUE(s->hasFancyHelper());
  EXPECT_TRUE(s->getFancyHelper()->isTinted());
  EXPECT_FALSE(c.hasFancyHelper());
}

TEST(FancyContainerTest, AContainerInsideAContainerPassesFramesOn) {
  FancyContainer outer(40, 40);
  Ref<FancyContainer> inner = make<FancyContainer>(10, 10);
  inner->setLocation(10, 10);
  Ref<Image> img = solid(4, 4, kRed);
  Ref<AnimateSprite> s = make<AnimateSprite>(img.get(), 1, 1);
  inner->add(s.get());
  outer.add(inner.get());
  tick(outer);
  Ref<Image> canvas = solid(40, 40, kBlack);
  outer.paint(graphicsOn(canvas.get()).get());  // painting empties the areas collected so far
  EXPECT_EQ(pixel(canvas.get(), 10, 10), kRed);
  // Only the innermost sprite is told to move, so the frame has to pass from outer through inner
  // to reach it. Four pixels in two ticks puts it at x 2 after the first.
  s->moveTo(4, 0, 2);
  Frame f = tick(outer);
  EXPECT_TRUE(f.changed);
  EXPECT_EQ(s->getX(), 2);
  // The 4x4 sprite went from x 0 to 2, so old and new place span 6x4, shifted by inner's location
  // (10,10).
  EXPECT_PRED2(sameRect, f.region, Rectangle(10, 10, 6, 4));
  tick(outer);
  EXPECT_FALSE(s->isBusy());
}

TEST(FancyContainerTest, InitTakesPlaceAndSize) {
  ObjectArray objects;
  IntArray ints(4);
  ints[0] = 5;
  ints[1] = 6;
  ints[2] = 70;
  ints[3] = 80;
  FancyContainer c;
  EXPECT_EQ(c.getWidth(), 1);
  ASSERT_TRUE(c.init(objects, ints));
  EXPECT_PRED2(sameRect, c.getBounds(), Rectangle(5, 6, 70, 80));
  IntArray tooShort(3);
  // Place and size take four ints, so three are refused.
  EXPECT_FALSE(FancyContainer().init(objects, tooShort));
}

}  // namespace
