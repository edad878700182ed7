/*
 * Steps a sprite through animate() by hand and checks that a flash shows it for a number of ticks,
 * then hides it. Being busy is checked separately from being visible, since a running motion also
 * counts as busy.
 */
#include <gtest/gtest.h>

#include "engine/FlashSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

TEST(FlashSpriteTest, AFlashHidesItselfAfterItsTicksAndIsBusyUntilThen) {
  Ref<Image> img = solid(10, 20, kRed);
  FlashSprite s(img.get(), 1, 2);
  s.setVisible(false);
  Rectangle dirty;
  s.flash(3);
  // The checks come before each tick, so flash(3) must last through ticks 0, 1 and 2 and end
  // inside the third animate().
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_TRUE(s.isVisible()) << tick;
    EXPECT_TRUE(s.isBusy()) << tick;
    s.animate(tick, &dirty);
  }
  EXPECT_FALSE(s.isVisible());
  EXPECT_FALSE(s.isBusy());
  // Further ticks leave it hidden; a new flash shows it again.
  s.animate(3, &dirty);
  EXPECT_FALSE(s.isVisible());
  s.flash(1);
  EXPECT_TRUE(s.isVisible());
  s.animate(4, &dirty);
  EXPECT_FALSE(s.isVisible());
}

TEST(FlashSpriteTest, AFlashOfNoTicksStaysShownAndIdle) {
  Ref<Image> img = solid(10, 10, kRed);
  FlashSprite s(img.get(), 1, 1);
  // Zero starts no countdown, so there is no tick on which the sprite would be hidden.
  s.flash(0);
  Rectangle dirty;
  for (int tick = 0; tick < 5; ++tick) s.animate(tick, &dirty);
  EXPECT_TRUE(s.isVisible());
  EXPECT_FALSE(s.isBusy());
}

TEST(FlashSpriteTest, AMoveKeepsItBusyPastItsFlash) {
  Ref<Image> img = solid(10, 10, kRed);
  FlashSprite s(img.get(), 1, 1);
  s.flash(1);
  s.moveTo(30, 0, 3);
  Rectangle dirty;
  s.animate(0, &dirty);
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(s.isBusy()) << "the motion still runs";
  s.animate(1, &dirty);
  s.animate(2, &dirty);
  // The motion goes on while the sprite is hidden and still reaches its target.
  s.animate(3, &dirty);
  EXPECT_FALSE(s.isBusy());
  EXPECT_EQ(s.getX(), 30);
}

TEST(FlashSpriteTest, ACloneHasThePictureButDoesNotFlash) {
  Ref<Image> img = solid(10, 20, kRed);
  FlashSprite s(img.get(), 1, 2);
  s.setFrame(1);
  s.flash(20);
  Ref<Sprite> copy = s.clone();
  FlashSprite* flash = cast<FlashSprite>(copy.get());
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(copy->instanceOf("FlashSprite"));
  EXPECT_TRUE(copy->instanceOf("AnimateSprite"));
  EXPECT_EQ(flash->getFrame(), 1);
  // The 10x20 picture is split into two rows, so one frame is 10 high.
  EXPECT_EQ(flash->getHeight(), 10);
  EXPECT_EQ(flash->getTicksLeft(), 0);
  EXPECT_FALSE(flash->isBusy());
}

}  // namespace
