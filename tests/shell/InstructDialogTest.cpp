/*
 * Checks the instruction dialog by making it from a small layout array and driving it with clicks,
 * pointer moves and changes of visibility. The fixture hands out a hidden dialog, and page text is
 * checked by printing the same resource into a separate console and comparing the lines. Tests
 * that click call showPage first, because its second argument decides whether the close button is
 * offered. Click results are read as numbers: 1 or -1 for a step between pages, 2 for close and 0
 * when nothing was done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/IntArray.h"
#include "shell/InstructDialog.h"
#include "tests/shell/DialogTestKit.h"

using dialogkit::pressAt;
using dialogkit::pressOn;
using lang::make;
using lang::Ref;
using lang::RichTextSprite;
using lang::String;

namespace {

class Instructions : public dialogkit::DialogTest {
 protected:
  // A dialog whose layout integers hold the page count at position 2.
  Ref<InstructDialog> create(int pages, int gameIndex = 3) {
    lang::IntArray ints(4);
    ints[2] = pages;
    // The constructor gets this read position by pointer and moves it on, so it goes from 2 to 3
    // and leaves the fourth integer unread.
    int intIndex = 2;
    int imageIndex = 0;
    Ref<InstructDialog> d =
        make<InstructDialog>(nullptr, &imageIndex, &ints, &intIndex, gameIndex, settings.get());
    EXPECT_EQ(intIndex, 3) << "the page count is consumed";
    d->setVisible(false);
    return d;
  }
  // All the text a console holds, line by line.
  static std::string textOf(RichTextSprite* page) {
    std::string all;
    // The newline after each line makes the line breaks part of the comparison: "ab", "c" gives a
    // different string from "a", "bc".
    for (int i = 0; i < page->getLineCount(); ++i) all += std::string(page->getLineText(i).c_str()) + "\n";
    return all;
  }
  // The text of a resource as a console of a page's size shows it.
  static std::string textOfResource(RichTextSprite* like, const char* name) {
    // Width and height come from the page under test, so that line breaks that depend on the size
    // fall alike in both consoles.
    Ref<RichTextSprite> c =
        make<RichTextSprite>(like->getWidth(), like->getHeight(), 12, lang::Color::white, nullptr, true);
    c->printFile(name);
    return textOf(c.get());
  }
  // Returns -1 when no page is visible. It reads the pages' own flags, so it also works while the
  // dialog itself is hidden.
  static int shownPage(InstructDialog* d) {
    int shown = -1;
    for (int i = 0; i < d->getPageCount(); ++i) {
      if (d->getPage(i)->isVisible()) {
        EXPECT_EQ(shown, -1) << "one page at a time";
        shown = i;
      }
    }
    return shown;
  }
};

}  // namespace

TEST_F(Instructions, TheGamesOwnPagesThenTheCommonOne) {
  Ref<InstructDialog> two = create(2, 3);
  ASSERT_EQ(two->getPageCount(), 2);
  const std::string own = textOfResource(two->getPage(0), "+tinst3");
  const std::string common = textOfResource(two->getPage(0), "+tinst");
  // Without these two checks, empty or identical resources would let the page comparisons below
  // pass whatever the pages held.
  ASSERT_FALSE(own.empty());
  ASSERT_NE(own, common);
  EXPECT_EQ(textOf(two->getPage(0)), own);
  EXPECT_EQ(textOf(two->getPage(1)), common);

  // With three pages, both pages before the last hold the game's whole text, and the common page
  // moves from index 1 to index 2.
  Ref<InstructDialog> three = create(3, 0);
  const std::string spider = textOfResource(three->getPage(0), "+tinst0");
  EXPECT_EQ(textOf(three->getPage(0)), spider);
  EXPECT_EQ(textOf(three->getPage(1)), spider);
  EXPECT_EQ(textOf(three->getPage(2)), common);
}

TEST_F(Instructions, PlacedOverTheTable) {
  Ref<InstructDialog> d = create(2);
  // Centred in an area 640 wide and 434 high: a dialog 400 wide would start at x = 120.
  EXPECT_EQ(d->getX(), (640 - d->getWidth()) / 2);
  EXPECT_EQ(d->getY(), (434 - d->getHeight()) / 2);
  EXPECT_EQ(d->getPrevButton()->getX(), 10);
  EXPECT_EQ(d->getNextButton()->getX() + d->getNextButton()->getWidth(), d->getWidth() - 10);
  EXPECT_EQ(d->getCloseButton()->getY() + d->getCloseButton()->getHeight(), d->getHeight() - 5);
  EXPECT_FALSE(d->isLoaded()) << "hidden right after it is made";
}

TEST_F(Instructions, PagingWithNextAndPrev) {
  Ref<InstructDialog> d = create(2);
  d->showPage(0, true);
  d->fadeIn();
  EXPECT_EQ(shownPage(d.get()), 0);
  EXPECT_EQ(d->getPrevButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getPrevButton()).get()), 0) << "PREV is disabled on page 0";

  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getNextButton()).get()), 1);
  EXPECT_EQ(shownPage(d.get()), 1);
  EXPECT_EQ(d->getNextButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_NE(d->getPrevButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getNextButton()).get()), 0) << "no page after the last";

  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getPrevButton()).get()), -1);
  EXPECT_EQ(shownPage(d.get()), 0);
  EXPECT_EQ(d->handleClick(pressAt(2, 470).get()), 0) << "outside";
}

TEST_F(Instructions, PageRequestsAreHeldToThePages) {
  Ref<InstructDialog> d = create(2);
  // Page 5 of two is held to the last index, 1, and -3 to the first, 0.
  d->showPage(5, true);
  EXPECT_EQ(d->getCurrentPage(), 1);
  EXPECT_EQ(shownPage(d.get()), 1);
  d->showPage(-3, true);
  EXPECT_EQ(d->getCurrentPage(), 0);
  EXPECT_EQ(shownPage(d.get()), 0);
}

TEST_F(Instructions, WithoutCloseThePlayerLeavesByDealing) {
  Ref<InstructDialog> d = create(2);
  d->showPage(0, false);
  d->setVisible(true);
  EXPECT_FALSE(d->getCloseButton()->isVisible());
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getCloseButton()).get()), 0);
  EXPECT_FALSE(d->isFading());

  // Calling showPage with true brings the close button back while the dialog is already visible.
  d->showPage(0, true);
  EXPECT_TRUE(d->handleMouseMove(pressOn(d.get(), d->getCloseButton()).get()));
  EXPECT_EQ(d->getCloseButton()->getState(), lang::ButtonSprite::HOVER);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getCloseButton()).get()), 2);
  EXPECT_TRUE(d->isFading());
  lang::Rectangle dirty;
  // The click only starts the fade; hiding and unloading come from the updates. The limit of 20
  // frames makes an endless fade fail below instead of hanging the test.
  for (int frame = 0; frame < 20 && d->isVisible(); ++frame) d->update(frame, &dirty, nullptr);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->isLoaded());
}

TEST_F(Instructions, ShowingAgainKeepsOrResetsThePage) {
  Ref<InstructDialog> d = create(2);
  d->showPage(0, true);
  d->setVisible(true);
  d->handleClick(pressOn(d.get(), d->getNextButton()).get());
  d->setVisible(false);
  d->setVisible(true);
  EXPECT_EQ(shownPage(d.get()), 1) << "shown again by itself: the same page";
  d->setVisible(false);
  d->showPage(0, true);  // the popup's command
  d->fadeIn();
  EXPECT_EQ(shownPage(d.get()), 0);
}

TEST_F(Instructions, PageCountsThatAreNotThere) {
  struct Case {
    const char* name;
    int count;
    int pages;
  };
  const Case kCases[] = {
      {"one page", 1, 1},
      {"none", 0, 1},
      {"negative", -5, 1},
      {"wild", 1000000, InstructDialog::kMaxPages},
  };
  for (const Case& c : kCases) {
    Ref<InstructDialog> d = create(c.count);
    EXPECT_EQ(d->getPageCount(), c.pages) << c.name;
    if (c.pages == 1) {
      // A single page gets no paging buttons, so callers must expect null from both getters.
      EXPECT_EQ(d->getNextButton(), nullptr) << c.name;
      EXPECT_EQ(d->getPrevButton(), nullptr) << c.name;
      EXPECT_EQ(textOf(d->getPage(0)), textOfResource(d->getPage(0), "+tinst"))
          << c.name << ": the common page";
    }
    d->showPage(3, true);
    // Page 3 is asked for each time: with one page the expected index is min(3, 0) = 0.
    EXPECT_EQ(d->getCurrentPage(), std::min(3, c.pages - 1)) << c.name;
  }

  // A read position past the layout's integers: one page, and the position still moves on.
  lang::IntArray ints(1);
  // The array holds one integer, at index 0, so position 1 is just past its end.
  int intIndex = 1;
  Ref<InstructDialog> d = make<InstructDialog>(nullptr, nullptr, &ints, &intIndex, 2, settings.get());
  EXPECT_EQ(d->getPageCount(), 1);
  EXPECT_EQ(intIndex, 2);
}
