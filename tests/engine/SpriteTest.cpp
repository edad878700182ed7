/*
 * Drives sprites through change, frame and paint on small canvases and checks which area each step
 * hands over and which pixels it leaves. Setters collect a pending dirty area; animate returns it
 * once, clears it and puts a new visibility into effect, and update also adds the area to a region
 * that limits painting. Changes may come from another thread while frames run. The last tests look
 * up class objects by name, create sprites through them and feed those sprites broken layout data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "engine/Class.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// Runs one frame and returns the area handed over (empty when nothing changed).
Rectangle frameDirt(Sprite& s, bool* changed = nullptr) {
  // Stays all zero when nothing is handed over. The flag is reported separately because a change
  // can also have an empty area.
  Rectangle dirty;
  const bool c = s.animate(0, &dirty);
  if (changed) *changed = c;
  return dirty;
}

// The closing frame clears the area left by setting the image and the place, so a test sees only
// the changes it makes itself.
Ref<Sprite> spriteAt(int x, int y, Image* img) {
  Ref<Sprite> s = make<Sprite>();
  s->setImage(img);
  s->setLocation(x, y);
  frameDirt(*s);
  return s;
}

TEST(SpriteTest, MovingInvalidatesTheOldAndTheNewArea) {
  Ref<Image> img = solid(10, 10, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  s->setLocation(30, 5);
  bool changed = false;
  EXPECT_PRED2(sameRect, frameDirt(*s, &changed), Rectangle(0, 0, 40, 15));
  EXPECT_TRUE(changed);
  frameDirt(*s, &changed);
  EXPECT_FALSE(changed) << "the pending area is handed over once";
}

TEST(SpriteTest, ChangesFromAnotherThreadAreNeverLost) {
  Ref<Image> img = solid(1, 4, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  std::atomic<bool> done{false};
  std::thread mover([&] {
    // The picture is one pixel wide, so a move adds the column it left and the column it reached.
    // The last place, x = 1999, ends at 2000.
    for (int x = 1; x < 2000; ++x) s->setLocation(x, 0);
    done = true;
  });
  Rectangle seen;
  int frame = 0;
  while (!done) {
    Rectangle dirty;
    if (s->animate(frame++, &dirty)) Sprite::unionRect(&seen, dirty);
  }
  mover.join();
  Rectangle last;
  // done is set after the last move, so the loop can end with an area still pending. After the
  // join no more can arrive, and one extra frame picks up the rest.
  if (s->animate(frame, &last)) Sprite::unionRect(&seen, last);
  EXPECT_PRED2(sameRect, seen, Rectangle(0, 0, 2000, 4)) << "every place the sprite passed was handed over";
}

// A screen's frame in small: update every sprite, then, when one changed, paint those that
// meet the region through a surface clipped to it.
void renderFrame(Image* canvas, const std::vector<Sprite*>& sprites, int frame) {
  Region region;
  bool changed = false;
  for (Sprite* s : sprites) {
    Rectangle r;
    // With |= update runs for each sprite, where || would stop at the first change and leave the
    // areas of later sprites out of the region.
    changed |= s->update(frame, &r, &region);
  }
  if (!changed) return;
  Ref<Graphics> g = graphicsOn(canvas)->create();
  g->setClip(&region);
  // Painting waits until the region is complete and follows the order of the list, so later
  // sprites cover earlier ones.
  for (Sprite* s : sprites) {
    if (region.intersects(s->getBounds())) s->paint(g.get());
  }
  g->dispose();
}

TEST(SpriteTest, AFrameRedrawsExactlyTheOldAndTheNewPlace) {
  Ref<Image> felt = solid(20, 10, kGreen);
  Ref<Image> chip = solid(4, 4, kRed);
  Ref<Sprite> table = spriteAt(0, 0, felt.get());
  Ref<Sprite> piece = spriteAt(2, 2, chip.get());
  Ref<Image> canvas = solid(20, 10, kBlack);
  Ref<Graphics> g = graphicsOn(canvas.get());
  table->paint(g.get());
  piece->paint(g.get());
  canvas->getPixels()[19] = kBlue;  // a mark outside every change: it must survive

  piece->setLocation(10, 4);
  renderFrame(canvas.get(), {table.get(), piece.get()}, 1);
  EXPECT_EQ(pixel(canvas.get(), 3, 3), kGreen) << "the old place shows the table again";
  EXPECT_EQ(pixel(canvas.get(), 11, 5), kRed);
  // The table fills the whole canvas and is painted again, so it is the clip that saves the mark:
  // (19, 0) lies outside even the joined box (2, 2, 12, 6).
  EXPECT_EQ(pixel(canvas.get(), 19, 0), kBlue) << "nothing else was painted";
}

TEST(SpriteTest, UpdateAddsTheChangedAreaToTheRegion) {
  Ref<Image> img = solid(4, 4, kRed);
  Ref<Sprite> s = spriteAt(10, 10, img.get());
  s->translate(2, 0);
  Region region;
  Rectangle dirty;
  EXPECT_TRUE(s->update(7, &dirty, &region));
  // Old columns 10 to 13 and new columns 12 to 15 make a width of 6.
  EXPECT_PRED2(sameRect, extentOf(region), Rectangle(10, 10, 6, 4));
  Region untouched;
  EXPECT_FALSE(s->update(8, &dirty, &untouched));
  EXPECT_EQ(untouched.getHandle(), nullptr);
}

TEST(SpriteTest, VisibilityChangesInvalidateOnceAndShowAtTheNextFrame) {
  Ref<Image> img = solid(4, 4, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  bool changed = true;
  s->setVisible(true);
  frameDirt(*s, &changed);
  EXPECT_FALSE(changed) << "the current value changes nothing";

  s->setVisible(false);
  // setVisible only asks for the change; the flag that paint reads takes it over in animate,
  // together with handing over the area that has to be redrawn.
  EXPECT_TRUE(s->isShown()) << "painting still sees the old flag";
  EXPECT_PRED2(sameRect, frameDirt(*s, &changed), Rectangle(0, 0, 4, 4));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(s->isShown());

  s->setVisible(true);
  EXPECT_FALSE(s->isShown());
  Ref<Image> canvas = solid(6, 6, kBlack);
  s->paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 1, 1), kBlack) << "not painted before the next frame";
  EXPECT_PRED2(sameRect, frameDirt(*s, &changed), Rectangle(0, 0, 4, 4));
  s->paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 1, 1), kRed);
}

TEST(SpriteTest, AnEmptyInvalidationStillCountsAsAChange) {
  Sprite s;
  const Rectangle nothing(0, 0, 0, 0);
  s.invalidateRect(&nothing);
  bool changed = false;
  // The return value, not the size of the rectangle, tells whether anything changed.
  EXPECT_PRED2(sameRect, frameDirt(s, &changed), Rectangle(0, 0, 0, 0));
  EXPECT_TRUE(changed);
}

TEST(SpriteTest, UnionRectKeepsARealRectangleFromSizelessOnes) {
  struct Case {
    const char* name;
    Rectangle into, add, expected;
  };
  // The two sides follow different rules. An addition with neither width nor height is ignored,
  // but one with just a height of 5 counts and stretches (10, 10, 2, 2) to (0, 0, 12, 12). A
  // target without height is dropped in favour of the addition, so an all-zero rectangle can serve
  // as the start of a sum.
  const Case kCases[] = {
      {"empty becomes the addition", {0, 0, 0, 0}, {5, 5, 2, 2}, {5, 5, 2, 2}},
      {"two real ones join", {0, 0, 2, 2}, {5, 5, 2, 2}, {0, 0, 7, 7}},
      {"a sizeless one adds nothing", {10, 10, 2, 2}, {0, 0, 0, 0}, {10, 10, 2, 2}},
      {"a line still stretches", {10, 10, 2, 2}, {0, 0, 0, 5}, {0, 0, 12, 12}},
      {"a flat into is replaced", {3, 3, 4, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const Case& c : kCases) {
    Rectangle into(c.into);
    Sprite::unionRect(&into, c.add);
    EXPECT_PRED2(sameRect, into, c.expected) << c.name;
  }
}

TEST(SpriteTest, BoundsAreCutByTheClipRectangle) {
  Ref<Image> img = solid(10, 10, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  const Rectangle clip(5, 0, 20, 3);
  s->setClipRect(&clip);
  EXPECT_PRED2(sameRect, s->getBounds(), Rectangle(5, 0, 5, 3));
  Ref<Rectangle> kept = s->getClipRect();
  ASSERT_TRUE(kept);
  EXPECT_NE(kept.get(), &clip) << "the sprite keeps a copy";

  frameDirt(*s);
  const Rectangle away(50, 50, 5, 5);
  s->setClipRect(&away);
  frameDirt(*s);
  EXPECT_EQ(s->getBounds().width, 0);
  // Unlike an explicit invalidateRect with an empty area, moving a sprite that has no visible part
  // is not reported as a change.
  s->translate(1, 1);
  bool changed = true;
  frameDirt(*s, &changed);
  EXPECT_FALSE(changed) << "a sprite clipped away invalidates nothing";

  s->setClipRect(nullptr);
  EXPECT_FALSE(s->getClipRect());
  // The move by (1, 1) was kept while the clip hid the sprite.
  EXPECT_PRED2(sameRect, s->getBounds(), Rectangle(1, 1, 10, 10));
}

TEST(SpriteTest, ContainsUsesTheLastComputedBounds) {
  Ref<Image> img = solid(10, 10, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  struct Probe {
    int x, y;
    bool inside;
  };
  // The right and bottom edges are outside: with a width of 10, x = 9 hits and x = 10 does not.
  for (const Probe& p : {Probe{0, 0, true}, Probe{9, 9, true}, Probe{10, 5, false}, Probe{-1, 0, false}}) {
    EXPECT_EQ(s->contains(p.x, p.y), p.inside) << p.x << "," << p.y;
  }
  s->setVisible(false);
  s->setLocation(100, 100);  // hidden: nothing recomputes the bounds
  EXPECT_TRUE(s->contains(5, 5));
  EXPECT_FALSE(s->contains(105, 105));
  // getBounds recomputes the rectangle and stores it. After moving a hidden sprite this call has
  // to come before contains, even though its result is dropped here.
  s->getBounds();
  EXPECT_TRUE(s->contains(105, 105));
}

TEST(SpriteTest, CloneHasTheImageAndSizeButStartsAtTheOrigin) {
  Ref<Image> img = solid(7, 3, kRed);
  Ref<Sprite> s = spriteAt(50, 60, img.get());
  s->setTint(64, 128, 128, 128);
  Ref<Sprite> copy = s->clone();
  EXPECT_EQ(copy->getImage(), img.get());
  EXPECT_EQ(copy->getX(), 0);
  EXPECT_EQ(copy->getY(), 0);
  EXPECT_EQ(copy->getWidth(), 7);
  EXPECT_EQ(copy->getHeight(), 3);
  EXPECT_FALSE(copy->hasFancyHelper());
  EXPECT_EQ(img->refCount(), 3) << "the fixture, the sprite and the clone";
}

TEST(SpriteTest, SetImageWithNullKeepsTheSize) {
  Ref<Image> img = solid(7, 3, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  s->setImage(nullptr);
  EXPECT_EQ(s->getImage(), nullptr);
  EXPECT_EQ(s->getWidth(), 7);
  EXPECT_EQ(s->getHeight(), 3);
  // The sprite has let go of the image, so the test's own reference is the last one.
  EXPECT_EQ(img->refCount(), 1);
}

TEST(SpriteTest, PaintsAtItsPositionWithAlpha) {
  Ref<Image> img = painted(2, 2, [](int x, int) { return x == 0 ? kRed : 0x00FFFFFFu; });
  // painted() writes the pixels directly, so the flag is set by hand for the transparent white
  // column to be left out when painting.
  img->setTransparency(true);
  Ref<Sprite> s = spriteAt(3, 1, img.get());
  Ref<Image> canvas = solid(6, 4, kBlack);
  s->paint(graphicsOn(canvas.get()).get());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool red = x == 3 && (y == 1 || y == 2);
      EXPECT_EQ(pixel(canvas.get(), x, y), red ? kRed : kBlack) << x << "," << y;
    }
  }
}

TEST(SpriteTest, PaintsThroughItsClipAndAroundItsExcludeRectangle) {
  Ref<Image> img = solid(4, 4, kRed);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  const Rectangle clip(0, 0, 4, 2);
  const Rectangle exclude(1, 0, 1, 4);
  s->setClipRect(&clip);
  s->setExcludeRect(&exclude);
  Ref<Image> canvas = solid(4, 4, kBlack);
  s->paint(graphicsOn(canvas.get()).get());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool red = y < 2 && x != 1;
      EXPECT_EQ(pixel(canvas.get(), x, y), red ? kRed : kBlack) << x << "," << y;
    }
  }
}

TEST(SpriteTest, PaintsWithItsTintAndFadeAndLeavesTheSurfaceUntinted) {
  Ref<Image> img = solid(1, 1, 0xFF804020u);
  Ref<Sprite> s = spriteAt(0, 0, img.get());
  s->setTint(128, 64, 128, 256);
  Ref<Image> canvas = solid(2, 1, kBlack);
  Ref<Graphics> g = graphicsOn(canvas.get());
  s->paint(g.get());
  // The tint is alpha, red, green, blue, with 128 as neutral: 0x80 * 64 / 128, 0x40 * 128 / 128
  // and 0x20 * 256 / 128 are each 0x40. A factor above 128 brightens.
  EXPECT_EQ(pixel(canvas.get(), 0, 0), 0xFF404040u);
  EXPECT_EQ(g->getHelper()->getAlpha(), 128);
  EXPECT_FALSE(g->getHelper()->isTinted()) << "the surface's record is reset after the sprite";

  Ref<Sprite> faded = spriteAt(1, 0, img.get());
  faded->setTint(64, 128, 128, 128);
  faded->paint(g.get());
  EXPECT_EQ(pixel(canvas.get(), 1, 0), 0xFF3F1F0Fu) << "an even mix with black";
}

TEST(SpriteTest, HitTestAsksTheImagesAlpha) {
  // An alpha of 1 is enough for a hit. setTransparency is not called, so the answer comes from the
  // pixel and not from a flag set by the test.
  Ref<Image> img = painted(2, 1, [](int x, int) { return x == 0 ? 0x01000000u : 0x00FFFFFFu; });
  Ref<Sprite> s = spriteAt(10, 10, img.get());
  EXPECT_TRUE(s->hitTest(10, 10));
  EXPECT_FALSE(s->hitTest(11, 10)) << "fully transparent";
  EXPECT_FALSE(s->hitTest(12, 10)) << "outside the image";
  EXPECT_FALSE(s->hitTest(9, 10));
  Sprite empty;
  EXPECT_FALSE(empty.hitTest(0, 0));
}

TEST(SpriteTest, InitTakesTheImageAndPositionAndRefusesShortData) {
  Ref<Image> img = solid(3, 3, kRed);
  ObjectArray objects(1);
  objects[0] = img.get();
  IntArray ints(2);
  ints[0] = 20;
  ints[1] = 30;
  Sprite s;
  EXPECT_TRUE(s.init(objects, ints));
  EXPECT_EQ(s.getImage(), img.get());
  EXPECT_EQ(s.getX(), 20);
  EXPECT_EQ(s.getY(), 30);

  IntArray shortInts(1);
  Sprite other;
  EXPECT_FALSE(other.init(objects, shortInts));
  EXPECT_EQ(other.getImage(), nullptr);
}

TEST(SpriteTest, TypeTestsAnswerTheSpriteChain) {
  Sprite s;
  for (const char* name : {"Sprite", "sprite", "SpriteBase", "Object"})
    EXPECT_TRUE(s.instanceOf(name)) << name;
  EXPECT_FALSE(s.instanceOf("AnimateSprite"));
  SpriteArray array(2);
  EXPECT_TRUE(array.instanceOf("SpriteArray"));
  EXPECT_TRUE(array.instanceOf("ObjectArray"));
  // array is declared after s and so destroyed first, while the sprite it refers to still exists.
  array.set(1, &s);
  EXPECT_EQ(array.at(1), &s);
  EXPECT_EQ(array.at(0), nullptr);
}

TEST(ClassTest, EveryConfigurableSpriteHasAClassObject) {
  for (const char* name :
       {"Sprite", "AnimateSprite", "ButtonSprite", "WaveSprite", "NumberSprite", "FancyContainer"}) {
    Class* cls = Class::forName(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_TRUE(cls->getName().equals(name));
    Ref<Object> made = cls->newInstance();
    ASSERT_TRUE(made) << name;
    EXPECT_TRUE(made->instanceOf(name)) << name;
    // The count of 1 belongs to made: the class object keeps no reference to what it creates.
    EXPECT_EQ(made->refCount(), 1) << name;
  }
  EXPECT_EQ(Class::forName("SuperWave"), nullptr);
  EXPECT_EQ(Class::forName("sprite"), nullptr) << "names compare exactly";
}

TEST(ClassTest, DamagedLayoutDataNeverBreaksASprite) {
  Ref<Image> img = solid(30, 20, kRed);
  // Six classes, with and without an image, take these eight lists: 96 sprites. The lists hold
  // from none to nine values, with negatives, zeros and both ends of int, where a plain sum of two
  // entries overflows.
  const std::vector<std::vector<int>> kInts = {
      {},
      {5},
      {1, 2, 3, 4, 5, 6, 7, 8, 9},
      {-5, -5, -1, -1, -1, -1, -1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, 1, INT_MIN},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 100000, 100000, 99999999, 0, 0, 3},
  };
  for (const char* name :
       {"Sprite", "AnimateSprite", "ButtonSprite", "WaveSprite", "NumberSprite", "FancyContainer"}) {
    for (bool withImage : {true, false}) {
      for (const std::vector<int>& values : kInts) {
        Ref<Object> made = Class::forName(name)->newInstance();
        auto* s = cast<Sprite>(made.get());
        ASSERT_NE(s, nullptr) << name;
        ObjectArray objects(withImage ? 1 : 0);
        if (withImage) objects[0] = img.get();
        IntArray ints(static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) ints[static_cast<int>(i)] = values[i];
        // The result is ignored, because a refused init must also leave a sprite that can be
        // updated, painted and hit-tested. The test passes by getting through the frames.
        s->init(objects, ints);
        Ref<Image> canvas = solid(40, 40, kBlack);
        Ref<Graphics> g = graphicsOn(canvas.get());
        for (int frame = 0; frame < 3; ++frame) {
          Region region;
          Rectangle dirty;
          s->update(frame, &dirty, &region);
          s->paint(g.get());
          s->hitTest(1, 1);
        }
      }
    }
  }
}

TEST(ClassTest, AClassObjectLeavesTheTableWithItsLife) {
  {
    // The constructor enters the name in the table and the destructor takes it out, so the inner
    // block ends the entry. The key is the name and not the type, and the entry for Sprite stays.
    ClassOf<Sprite> local("LocalSprite");
    EXPECT_EQ(Class::forName("LocalSprite"), &local);
  }
  EXPECT_EQ(Class::forName("LocalSprite"), nullptr);
  EXPECT_NE(Class::forName("Sprite"), nullptr);
}

}  // namespace
