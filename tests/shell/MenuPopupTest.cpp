/*
 * Builds the popup from plain coloured images, sends it mouse events by direct calls and checks
 * its answers, so no window or real artwork is needed. A press returns the chosen entry's number
 * counted from 1, or 0 for no choice. Pointer moves set the hover look and start the fades, which
 * then advance only as the tests call update frame by frame. Event positions are not relative to
 * the popup, which is why the tests add its corner (499, 250).
 */
#include "shell/MenuPopup.h"

#include <gtest/gtest.h>

#include "base/Region.h"

using lang::ButtonSprite;
using lang::Event;
using lang::Image;
using lang::ImageArray;
using lang::make;
using lang::MenuPopup;
using lang::Ref;

namespace {

Ref<Image> solid(int w, int h) {
  Ref<Image> img = make<Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) img->getPixels()[i] = 0xFF336699u;
  return img;
}

// A popup as the frame makes it: the panel, the check mark and seven entries of 106 x 22
// (two looks of 11 rows each here), at the table's (499, 250).
struct Popup {
  // The images go into the array before the popup is made from it, and the popup is placed and
  // shown before a test sends it events.
  Popup() {
    ImageArray array(MenuPopup::kImages);
    images[0] = solid(136, 190);
    images[1] = solid(16, 16);
    for (int i = 2; i < MenuPopup::kImages; ++i) images[i] = solid(106, 22);
    for (int i = 0; i < MenuPopup::kImages; ++i) array.set(i, images[i].get());
    popup = make<MenuPopup>(&array);
    popup->setLocation(499, 250);
    popup->setVisible(true);
  }
  // The default id is a press; tests of pointer moves pass MOUSE_MOVE.
  Ref<Event> at(int x, int y, int id = Event::MOUSE_DOWN) {
    Ref<Event> e = make<Event>(popup.get(), id, nullptr);
    e->x = x;
    e->y = y;
    return e;
  }
  // Runs one frame of the table's render thread; answers the popup's alpha after it.
  int frame() {
    // Each call starts with an empty dirty area and region and passes a higher frame number than
    // the last.
    lang::Rectangle dirty;
    lang::Region region;
    popup->update(++n, &dirty, &region);
    return popup->getFancyHelper()->getAlpha();
  }
  Ref<Image> images[MenuPopup::kImages];
  Ref<MenuPopup> popup;
  int n = 0;
};

TEST(MenuPopup, EachEntryChoosesItsCommandAndClosesAtOnce) {
  // Entry j stands at (15, 19 + 24 j) of the popup, 106 x 11 here.
  for (int j = 0; j < MenuPopup::kEntries; ++j) {
    Popup p;
    // For j = 2 the press falls at (564, 322), five rows into the entry that starts at popup row
    // 67, and the answer must be 3.
    const int x = 499 + 15 + 50, y = 250 + 19 + 24 * j + 5;
    EXPECT_EQ(p.popup->getSelection(p.at(x, y).get()), j + 1) << "entry " << j;
    EXPECT_FALSE(p.popup->isVisible()) << "entry " << j;
    EXPECT_FALSE(p.popup->isFading()) << "entry " << j;
  }
}

TEST(MenuPopup, APressBesideTheEntriesChoosesNothingAndLeavesThePopupOpen) {
  struct Case {
    const char* name;
    int x, y;
  };
  // Entry 0 covers popup rows 19 to 29 and entry 1 starts at row 43, so row 35 lies in the gap.
  // The last entry ends at row 173, above the press at row 185.
  const Case kCases[] = {
      {"between sound and replay", 499 + 60, 250 + 19 + 16},
      {"left margin", 499 + 5, 250 + 19 + 5},
      {"above the first entry", 499 + 60, 250 + 5},
      {"below the last entry", 499 + 60, 250 + 185},
  };
  for (const Case& c : kCases) {
    Popup p;
    EXPECT_EQ(p.popup->getSelection(p.at(c.x, c.y).get()), 0) << c.name;
    EXPECT_TRUE(p.popup->isVisible()) << c.name;
  }
}

TEST(MenuPopup, WithoutReplayItsEntryHidesAndTheOthersKeepTheirPlaces) {
  Popup p;
  p.popup->resetButtons(false);
  EXPECT_EQ(p.popup->entry(MenuPopup::kReplayEntry)->getState(), ButtonSprite::DISABLED);
  EXPECT_EQ(p.popup->getSelection(p.at(499 + 60, 250 + 43 + 5).get()), 0);
  EXPECT_TRUE(p.popup->isVisible());
  // Hiding the replay entry must not renumber the rest: the entry at row 67 still answers 3.
  EXPECT_EQ(p.popup->getSelection(p.at(499 + 60, 250 + 67 + 5).get()), 3);  // high scores
  Popup q;
  q.popup->resetButtons(true);
  EXPECT_EQ(q.popup->getSelection(q.at(499 + 60, 250 + 43 + 5).get()), 2);
}

TEST(MenuPopup, OnlyTheFirstEntryUnderThePointerLooksHovered) {
  Popup p;
  // Row 91 is 19 + 24 * 3, so entry 3 is the one to light up.
  EXPECT_TRUE(p.popup->handleMouseMove(p.at(499 + 60, 250 + 91 + 3, Event::MOUSE_MOVE).get()));
  for (int j = 0; j < MenuPopup::kEntries; ++j) {
    EXPECT_EQ(p.popup->entry(j)->getState(), j == 3 ? ButtonSprite::HOVER : ButtonSprite::NORMAL) << j;
  }
  EXPECT_FALSE(p.popup->handleMouseMove(p.at(499 + 5, 250 + 91 + 3, Event::MOUSE_MOVE).get()));
  for (int j = 0; j < MenuPopup::kEntries; ++j) EXPECT_EQ(p.popup->entry(j)->getState(), ButtonSprite::NORMAL) << j;
  // Entry 6, at row 163, is put under the pointer first, so that resetButtons has a hover look to
  // clear.
  p.popup->handleMouseMove(p.at(499 + 60, 250 + 163 + 3, Event::MOUSE_MOVE).get());
  p.popup->resetButtons(true);
  EXPECT_EQ(p.popup->entry(6)->getState(), ButtonSprite::NORMAL);
}

TEST(MenuPopup, LeavingFadesOutAndComingBackFadesIn) {
  Popup p;
  // x = 400 is left of the popup's edge at 499, which counts as leaving it.
  EXPECT_FALSE(p.popup->handleMouseMove(p.at(400, 300, Event::MOUSE_MOVE).get()));
  EXPECT_TRUE(p.popup->isFading());
  const int afterOne = p.frame();
  const int afterTwo = p.frame();
  EXPECT_LT(afterTwo, afterOne);
  EXPECT_GT(afterTwo, 0);
  // Back on the sound entry before the fade has ended.
  EXPECT_TRUE(p.popup->handleMouseMove(p.at(499 + 60, 250 + 19 + 3, Event::MOUSE_MOVE).get()));
  EXPECT_EQ(p.popup->entry(0)->getState(), ButtonSprite::HOVER);
  // Coming back turns the running fade round from the alpha it had reached; the next frame must be
  // brighter than the last one.
  EXPECT_GT(p.frame(), afterTwo);
  for (int i = 0; i < 10; ++i) p.frame();
  EXPECT_FALSE(p.popup->isFading());
  EXPECT_TRUE(p.popup->isVisible());
  EXPECT_EQ(p.popup->getFancyHelper()->getAlpha(), 128);
  // Left for good: gone within the container's seven frames.
  p.popup->handleMouseMove(p.at(10, 10, Event::MOUSE_MOVE).get());
  for (int i = 0; i < 7; ++i) p.frame();
  EXPECT_FALSE(p.popup->isVisible());
}

TEST(MenuPopup, TheCheckMarkShowsWhileTheSoundIsOff) {
  Popup p;
  EXPECT_FALSE(p.popup->checkMark()->isVisible());
  p.popup->showCheck(true);
  EXPECT_TRUE(p.popup->checkMark()->isVisible());
  EXPECT_EQ(p.popup->childAt(p.popup->childCount() - 1), p.popup->checkMark());  // drawn on top
  p.popup->showCheck(false);
  EXPECT_FALSE(p.popup->checkMark()->isVisible());
}

TEST(MenuPopup, TheWrongNumberOfImagesMakesAPopupThatOffersNothing) {
  // Three images are fewer than kImages, so the popup has no entries and every call below has to
  // cope with that. Relative to the popup, (20, 25) is where entry 0 would otherwise stand.
  ImageArray few(3);
  Ref<MenuPopup> popup = make<MenuPopup>(&few);
  Ref<Event> e = make<Event>(popup.get(), Event::MOUSE_DOWN, nullptr);
  e->x = 20;
  e->y = 25;
  EXPECT_EQ(popup->getSelection(e.get()), 0);
  popup->resetButtons(true);
  popup->showCheck(true);
  EXPECT_EQ(popup->entry(0), nullptr);
}

}  // namespace
