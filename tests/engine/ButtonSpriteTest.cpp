/*
 * Drives a button through its states, numbered 0 to 4 as disabled, normal, hover, selected and
 * selected hover, and checks the state, image cell and visibility that follow. Each state has its
 * own cell in one shared image, or no look at all. The tests choose a state with setEnabled,
 * showState or init, track then moves between that state and its hover partner, and paint draws
 * the current cell.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ButtonSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// Five looks in one column, 10 x 10 each: disabled, normal, hover, selected, selected hover.
Ref<Image> looks() { return solid(10, 50, kRed); }

// A full button at (0, 0) with all five looks, shown normal.
Ref<ButtonSprite> fullButton(Image* img, bool selectedHover = true) {
  // After the image come columns and rows, then the cells for hover, normal, disabled, selected
  // and selected hover; -1 means no such look.
  Ref<ButtonSprite> b = make<ButtonSprite>(img, 1, 5, 2, 1, 0, 3, selectedHover ? 4 : -1);
  b->setEnabled(true);
  return b;
}

TEST(ButtonSpriteTest, StartsDisabledAndHidden) {
  Ref<Image> img = looks();
  // Cell 0 is a disabled look, yet construction alone does not show it. A later setEnabled(false)
  // on a shown button does.
  ButtonSprite b(img.get(), 5, 2, 1, 0);
  EXPECT_EQ(b.getState(), ButtonSprite::DISABLED);
  EXPECT_FALSE(b.isVisible());
  ButtonSprite plain;
  EXPECT_FALSE(plain.isVisible());
  EXPECT_FALSE(plain.isShown());
}

TEST(ButtonSpriteTest, AStateWithoutALookHidesTheButton) {
  Ref<Image> img = looks();
  ButtonSprite b(img.get(), 5, 2, 1, 0);  // the rows form has no selected looks
  b.showState(ButtonSprite::NORMAL);
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.getFrame(), 1);
  b.showState(ButtonSprite::SELECTED);
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(b.getState(), ButtonSprite::SELECTED);
  b.showState(ButtonSprite::HOVER);
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.getFrame(), 2);
  b.showState(7);
  EXPECT_EQ(b.getState(), ButtonSprite::HOVER) << "unknown states are ignored";
}

TEST(ButtonSpriteTest, TrackingMovesBetweenAStateAndItsHover) {
  Ref<Image> img = looks();
  struct Step {
    int x, y;
    bool over;
    int state;
  };
  struct Case {
    const char* name;
    int start;
    bool selectedHover;
    std::vector<Step> steps;
  };
  // The second point inside must keep the hover state, not toggle it. Without a hover look the
  // state stays 3 while track still returns true; a disabled button returns false even inside.
  const Case kCases[] = {
      {"normal", ButtonSprite::NORMAL, true, {{5, 5, true, 2}, {6, 6, true, 2}, {20, 5, false, 1}}},
      {"selected", ButtonSprite::SELECTED, true, {{5, 5, true, 4}, {6, 6, true, 4}, {20, 5, false, 3}}},
      {"selected without its hover look",
       ButtonSprite::SELECTED,
       false,
       {{5, 5, true, 3}, {20, 5, false, 3}}},
      {"disabled", ButtonSprite::DISABLED, true, {{5, 5, false, 0}, {20, 5, false, 0}}},
  };
  for (const Case& c : kCases) {
    Ref<ButtonSprite> b = fullButton(img.get(), c.selectedHover);
    b->showState(c.start);
    for (const Step& s : c.steps) {
      EXPECT_EQ(b->track(s.x, s.y), s.over) << c.name << " at " << s.x;
      EXPECT_EQ(b->getState(), s.state) << c.name << " at " << s.x;
    }
  }
}

TEST(ButtonSpriteTest, ADisabledButtonIsNeverHit) {
  Ref<Image> img = looks();
  Ref<ButtonSprite> b = fullButton(img.get());
  EXPECT_TRUE(b->isHit(5, 5));
  EXPECT_FALSE(b->isHit(15, 5));
  b->setEnabled(false);
  EXPECT_FALSE(b->isHit(5, 5));
  EXPECT_TRUE(b->isVisible()) << "disabled has its own look";
  b->setEnabled(true);
  EXPECT_EQ(b->getState(), ButtonSprite::NORMAL);
  EXPECT_TRUE(b->isHit(5, 5));
}

TEST(ButtonSpriteTest, UnloadingDropsTheHoverLookAndKeepsTheImage) {
  Ref<Image> img = looks();
  // State before and after: a hover state drops to its base, 2 to 1 and 4 to 3, and the others
  // stay.
  const std::pair<int, int> kDrops[] = {{2, 1}, {4, 3}, {1, 1}, {3, 3}, {0, 0}};
  for (auto [from, to] : kDrops) {
    Ref<ButtonSprite> b = fullButton(img.get());
    b->showState(from);
    b->unloadImage();
    EXPECT_EQ(b->getState(), to) << from;
  }
  EXPECT_TRUE(img->isLoaded());
}

TEST(ButtonSpriteTest, InitConfiguresLooksAndState) {
  Ref<Image> img = solid(20, 30, kRed);
  ObjectArray objects(1);
  objects[0] = img.get();
  // The list starts with position, columns and rows and ends with the state. A 20 x 30 image in 2
  // columns and 3 rows gives 10 x 10 cells, so the button covers x 40 to 49 and y 50 to 59, and
  // (45, 55) turns cell 4 into 5.
  const int values[] = {40, 50, 2, 3, 5, 4, 3, 1};
  IntArray ints(8);
  for (int i = 0; i < 8; ++i) ints[i] = values[i];
  ButtonSprite b;
  ASSERT_TRUE(b.init(objects, ints));
  EXPECT_EQ(b.getWidth(), 10);
  EXPECT_EQ(b.getHeight(), 10);
  EXPECT_EQ(b.getState(), ButtonSprite::NORMAL);
  EXPECT_EQ(b.getFrame(), 4);
  EXPECT_TRUE(b.isVisible());
  EXPECT_TRUE(b.track(45, 55));
  EXPECT_EQ(b.getFrame(), 5);

  // The state may be left out, which leaves the button hidden; six values are too few.
  IntArray noState(7);
  ButtonSprite quiet;
  ASSERT_TRUE(quiet.init(objects, noState));
  EXPECT_FALSE(quiet.isVisible());
  IntArray tooShort(6);
  EXPECT_FALSE(ButtonSprite().init(objects, tooShort));
}

TEST(ButtonSpriteTest, PaintsTheLookOfItsState) {
  Ref<Image> img = painted(2, 6, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y / 2 + 1); });
  ButtonSprite b(img.get(), 3, 2, 1, 0);
  b.setEnabled(true);
  Rectangle dirty;
  b.animate(0, &dirty);
  Ref<Image> canvas = solid(2, 2, kBlack);
  // No animate call follows, so paint must pick up the new cell by itself. Cell 2 covers rows 4
  // and 5, where y / 2 + 1 is 3.
  b.track(0, 0);
  b.paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 1, 1), 0xFF000003u) << "hover is cell 2";
}

}  // namespace
