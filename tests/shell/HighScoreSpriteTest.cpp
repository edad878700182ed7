/*
 * Drives the high-score dialog as a table does and compares what it shows with what the settings
 * hold. show(level, score) decides whether a result enters the list; if it does, the result is
 * stored at once under the name on offer and the dialog goes into entry mode. The ENTER button,
 * the Enter key or hiding the dialog then replaces that name with the typed one. Later tests put a
 * second settings object on the same store, or kill a forked process, to check the stored list and
 * not just the view.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/String.h"
#include "platform/MemorySettingsStore.h"
#include "shell/HighScoreSprite.h"
#include "tests/shell/DialogTestKit.h"
#include "support/TempFolder.h"

using dialogkit::keyEvent;
using dialogkit::pressAt;
using dialogkit::pressOn;
using lang::make;
using lang::Ref;
using lang::String;

namespace {

class HighScores : public dialogkit::DialogTest {
 protected:
  // As a table makes it: pictures for the game, the table view, hidden.
  Ref<HighScoreSprite> create(int gameIndex = 0) {
    Ref<HighScoreSprite> d = make<HighScoreSprite>(settings.get(), "SP", nullptr);
    d->createSprites(gameIndex);
    d->showTable();
    d->setVisible(false);
    return d;
  }
  // Names are p0, p1 and so on in the order given, all at level 1.
  void store(const std::vector<int>& scores) {
    for (size_t i = 0; i < scores.size(); ++i)
      settings->addScore(String("p") + static_cast<int>(i), "SP", 1, scores[i], 0);
  }
  // The settings of two running copies of the program on one store.
  struct Copies {
    Ref<lang::User> mine, theirs;
  };
  // Both objects use one store, but each keeps its own reading of the list, as two processes
  // would. A change made by one reaches the other when it reads the store again.
  static Copies twoCopies() {
    auto store = std::make_shared<plat::MemorySettingsStore>();
    Copies c{make<lang::User>(store), make<lang::User>(store)};
    c.mine->open("quillbrook");
    c.theirs->open("quillbrook");
    return c;
  }
  void type(HighScoreSprite* d, const std::string& text) {
    for (char c : text) d->keyPressed(keyEvent(c).get());
  }
  std::string cell(HighScoreSprite* d, int column, int row) {
    lang::TextSprite* t = d->getCell(column, row);
    return t != nullptr ? t->getText().c_str() : "<none>";
  }
  // A control can exist without being shown: the getters return buttons that are not among the
  // children at the moment.
  bool isChild(HighScoreSprite* d, lang::Sprite* s) {
    for (int i = 0; i < d->childCount(); ++i)
      if (d->childAt(i) == s) return true;
    return false;
  }
  // Fades the dialog out to its end, as the table's frames do.
  void fadeOutFully(HighScoreSprite* d) {
    // fadeOut() only starts the fade and update() moves it on. The limit of 20 frames keeps a fade
    // that does not end from hanging the test.
    d->fadeOut();
    lang::Rectangle dirty;
    for (int frame = 0; frame < 20 && d->isVisible(); ++frame) d->update(frame, &dirty, nullptr);
  }
};

}  // namespace

TEST_F(HighScores, PlacedOverTheTableWithItsColumns) {
  Ref<HighScoreSprite> d = create();
  EXPECT_EQ(d->getX(), (640 - d->getWidth()) / 2);
  EXPECT_EQ(d->getY(), 4);
  EXPECT_EQ(d->getEnterButton()->getX(), d->getCloseButton()->getX()) << "ENTER takes CLOSE's place";
  EXPECT_EQ(d->getClearButton()->getY() + d->getClearButton()->getHeight(), d->getCloseButton()->getY())
      << "CLEAR sits directly above CLOSE";
  EXPECT_EQ(d->getCloseButton()->getY() + d->getCloseButton()->getHeight(), d->getHeight() - 10);
  EXPECT_EQ(d->childCount(), 0) << "a hidden dialog holds no children";
}

TEST_F(HighScores, AnEmptyListShowsRanksButNoClear) {
  Ref<HighScoreSprite> d = create();
  d->fadeIn();
  ASSERT_TRUE(d->isBuilt());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cell(d.get(), 0, i), std::to_string(i + 1) + ".");
  EXPECT_EQ(cell(d.get(), 3, 0), "<none>");
  EXPECT_FALSE(isChild(d.get(), d->getClearButton()));
  EXPECT_EQ(d->getClearButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_TRUE(isChild(d.get(), d->getCloseButton()));
  // The button still has its position, so the press lands where CLEAR would be. Not being a child,
  // it gets no click and no question is asked.
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getClearButton()).get()), 0) << "CLEAR is not there";
  EXPECT_EQ(fake->nativeBoxes(), 0);
}

TEST_F(HighScores, WhereANewResultEnters) {
  const std::vector<int> ten = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  struct Case {
    const char* name;
    std::vector<int> stored;
    int score;
    int row;
  };
  const Case kCases[] = {
      {"empty list", {}, 5, 0},
      {"zero never qualifies", {30}, 0, -1},
      {"below both equal scores", {50, 40, 40}, 40, 3},
      {"equal to the tenth", ten, 10, -1},
      {"above the tenth only", ten, 11, 9},
      {"negative, nothing lower", {5}, -2, -1},
  };
  for (const Case& c : kCases) {
    // show() stores a qualifying result at once, so without this the row of one case would count
    // in the next.
    settings->removeScores("SP");
    store(c.stored);
    Ref<HighScoreSprite> d = create();
    EXPECT_EQ(d->qualifies(3, c.score), c.row >= 0) << c.name;
    d->show(3, c.score);
    EXPECT_EQ(d->getEntryRow(), c.row) << c.name;
    EXPECT_EQ(d->isEntryMode(), c.row >= 0) << c.name;
  }
}

TEST_F(HighScores, TheEntryViewMovesTheLowerRowsDown) {
  store({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
  Ref<HighScoreSprite> d = create();
  // 65 comes after 100, 90, 80 and 70, at row 4. 60 moves to row 5, 20 to row 9, and 10 drops out.
  d->show(4, 65);
  d->fadeIn();
  ASSERT_EQ(d->getEntryRow(), 4);
  EXPECT_EQ(cell(d.get(), 3, 3), "70");
  EXPECT_EQ(cell(d.get(), 3, 4), "65");
  EXPECT_EQ(cell(d.get(), 2, 4), "4");
  EXPECT_EQ(cell(d.get(), 3, 5), "60");
  EXPECT_EQ(cell(d.get(), 3, 9), "20") << "the old tenth row is not shown";
  // The name cell of the new row is the edit field itself, so the typing appears in place.
  EXPECT_EQ(d->getCell(1, 4), d->getNameField());
  EXPECT_TRUE(d->getNameField()->isEditable());
  EXPECT_TRUE(isChild(d.get(), d->getEnterButton()));
  EXPECT_FALSE(isChild(d.get(), d->getCloseButton()));
  EXPECT_FALSE(isChild(d.get(), d->getClearButton()));
  ASSERT_NE(d->getMessage(0), nullptr);
  EXPECT_STREQ(d->getMessage(0)->getText().c_str(), "You qualify for a high score.");
  EXPECT_STREQ(d->getMessage(1)->getText().c_str(), "Type name and click ENTER");
  for (int line = 0; line < 2; ++line) {
    EXPECT_LE(d->getMessage(line)->getY(), d->getEnterButton()->getY()) << "the lines stay above ENTER";
    EXPECT_GT(d->getMessage(line)->getY(), d->getCell(3, 9)->getY()) << "and below the rows";
  }
}

TEST_F(HighScores, TypingTheNameAndEnter) {
  // With no name remembered the field starts empty, and its text is just what is typed here.
  settings->setString("MRUHSNAME", "");
  Ref<HighScoreSprite> d = create();
  d->show(2, 5);
  d->fadeIn();
  type(d.get(), "Rosalind9");
  EXPECT_STREQ(d->getNameField()->getText().c_str(), "Rosalin") << "seven characters";
  // Key 8 is backspace and 13 is Enter. The name is now one short of the limit, so the two
  // characters tried next are refused for what they are.
  d->keyPressed(keyEvent(8).get());
  EXPECT_STREQ(d->getNameField()->getText().c_str(), "Rosali");
  type(d.get(), "!?");
  EXPECT_STREQ(d->getNameField()->getText().c_str(), "Rosali");
  d->keyPressed(keyEvent(13).get());
  EXPECT_FALSE(d->isEntryMode());
  EXPECT_STREQ(settings->getScoreName("SP", 0).c_str(), "Rosali");
  EXPECT_EQ(settings->getScore("SP", 0), 5);
  EXPECT_EQ(settings->getScoreLevel("SP", 0), 2);
  // The name entered is remembered and offered with the next result.
  EXPECT_STREQ(settings->getString("MRUHSNAME", "?").c_str(), "Rosali");
  // The table view afterwards: one row, CLEAR enabled, the new row still marked.
  EXPECT_EQ(cell(d.get(), 1, 0), "Rosali");
  EXPECT_EQ(cell(d.get(), 3, 1), "<none>");
  EXPECT_TRUE(isChild(d.get(), d->getClearButton()));
  EXPECT_NE(d->getClearButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_EQ(d->getEntryRow(), 0);
  type(d.get(), "xyz");
  // -1 is the answer for a row that does not exist, so no second entry was made.
  EXPECT_EQ(settings->getScore("SP", 1), -1) << "keys do nothing outside entry mode";
}

TEST_F(HighScores, TheLastNameIsOfferedAndEnterStoresAnEmptyOne) {
  settings->setString("MRUHSNAME", "Ada");
  Ref<HighScoreSprite> d = create();
  d->show(1, 40);
  EXPECT_STREQ(d->getNameField()->getText().c_str(), "Ada");
  for (int i = 0; i < 3; ++i) d->keyPressed(keyEvent(8).get());
  // One backspace more than "Ada" has letters: on an empty name it does nothing.
  d->keyPressed(keyEvent(8).get());
  d->fadeIn();
  // The result tells what was pressed: 0 nothing, 1 CLOSE, 2 ENTER, 3 CLEAR.
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getEnterButton()).get()), 2);
  EXPECT_STREQ(settings->getScoreName("SP", 0).c_str(), "");
  EXPECT_EQ(settings->getScore("SP", 0), 40);
  EXPECT_STREQ(settings->getString("MRUHSNAME", "?").c_str(), "");
}

TEST_F(HighScores, NamesFromTheStoreAreShownAsTypingCouldMakeThem) {
  // Text from the settings passes through the limits of typing: it is cut to seven characters, and
  // those the keyboard rule refuses are dropped, so the line break, \x01 and \xff vanish and
  // "abcd" is left. The literal is split because a hex escape would otherwise swallow the c or d
  // after it as a further digit.
  const struct {
    std::string stored, shown;
  } kCases[] = {
      {"Ada", "Ada"},
      {"Rosalind Franklin", "Rosalin"},
      {"a\nb\x01" "c\xff" "d", "abcd"},
      {std::string(1000, 'W'), "WWWWWWW"},
  };
  for (const auto& c : kCases) {
    settings->clearStoredScores();
    settings->setString("MRUHSNAME", c.stored.c_str());
    settings->addScore(c.stored.c_str(), "SP", 1, 90, 0);
    Ref<HighScoreSprite> d = create();
    EXPECT_EQ(cell(d.get(), 1, 0), c.shown) << "a stored row";
    d->show(1, 40);
    EXPECT_STREQ(d->getNameField()->getText().c_str(), c.shown.c_str()) << "the name offered";
    // Seven W make a very wide name; the cell must still end inside the dialog.
    EXPECT_LE(d->getCell(1, 0)->getX() + d->getCell(1, 0)->getWidth(), d->getWidth()) << c.shown;
    d->keyPressed(keyEvent(13).get());
    // 40 lies below the stored 90, at row 1. The cleaned name is what reaches the store, not the
    // text first remembered.
    EXPECT_STREQ(settings->getScoreName("SP", 1).c_str(), c.shown.c_str()) << "the name stored";
  }
}

TEST_F(HighScores, HidingWhileANameIsTypedStoresIt) {
  Ref<HighScoreSprite> d = create();
  d->show(1, 12);
  d->fadeIn();
  type(d.get(), "Kit");
  // Hiding counts as entering the name. Once hidden the dialog gives up its children, and the next
  // fadeIn() builds the table view afresh.
  fadeOutFully(d.get());
  EXPECT_FALSE(d->isVisible());
  EXPECT_STREQ(settings->getScoreName("SP", 0).c_str(), "Kit");
  EXPECT_EQ(d->childCount(), 0);
  EXPECT_FALSE(d->isBuilt());
  d->fadeIn();
  EXPECT_EQ(cell(d.get(), 1, 0), "Kit") << "shown again: the table view";
}

TEST_F(HighScores, ClicksInEntryMode) {
  store({30, 20});
  Ref<HighScoreSprite> d = create();
  d->show(1, 25);
  d->fadeIn();
  lang::Rectangle dirty;
  // Ten frames let the fade-in finish. Otherwise isFading() could not show below whether a click
  // had started to close the dialog.
  for (int frame = 0; frame < 10; ++frame) d->update(frame, &dirty, nullptr);
  ASSERT_FALSE(d->isFading());
  EXPECT_EQ(d->handleClick(pressAt(2, 470).get()), 0) << "outside";
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getClearButton()).get()), 0) << "CLEAR is disabled";
  EXPECT_FALSE(d->isFading());
  EXPECT_TRUE(d->isEntryMode());
  EXPECT_EQ(fake->nativeBoxes(), 0);
  // CLOSE's place is ENTER's now: a press there stores, it does not close.
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getCloseButton()).get()), 2);
  EXPECT_FALSE(d->isFading());
  EXPECT_EQ(settings->getScore("SP", 1), 25);
}

TEST_F(HighScores, ClearingAsksFirst) {
  store({30, 20});
  Ref<HighScoreSprite> d = create();
  d->fadeIn();
  // Set beforehand, because handleClick() returns only after the question has been answered.
  fake->setNativeBoxAnswer(plat::IDNO);
  // The pointer lit CLEAR on its way; it was answering the question since, elsewhere.
  EXPECT_TRUE(d->handleMouseMove(pressOn(d.get(), d->getClearButton()).get()));
  ASSERT_EQ(d->getClearButton()->getState(), lang::ButtonSprite::HOVER);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getClearButton()).get()), 3);
  // The pointer may be anywhere once the box has closed, so the dialog clears the highlight itself
  // and does not wait for another move.
  EXPECT_EQ(d->getClearButton()->getState(), lang::ButtonSprite::NORMAL) << "not left lit behind the question";
  EXPECT_EQ(fake->nativeBoxes(), 1);
  EXPECT_EQ(fake->lastNativeBoxText(), String::loadString(1001).c_str());
  EXPECT_EQ(fake->lastNativeBoxCaption(), String::loadString(1002).c_str());
  EXPECT_FALSE(fake->lastNativeBoxText().empty());
  EXPECT_EQ(settings->getScore("SP", 1), 20) << "No keeps the list";

  fake->setNativeBoxAnswer(plat::IDYES);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getClearButton()).get()), 3);
  EXPECT_EQ(settings->getScore("SP", 0), -1);
  EXPECT_EQ(cell(d.get(), 1, 0), "");
  EXPECT_FALSE(isChild(d.get(), d->getClearButton())) << "the emptied list has no CLEAR";
}

TEST_F(HighScores, CloseAndPointer) {
  Ref<HighScoreSprite> d = create();
  d->fadeIn();
  lang::ButtonSprite* close = d->getCloseButton();
  EXPECT_TRUE(d->handleMouseMove(pressOn(d.get(), close).get()));
  EXPECT_EQ(close->getState(), lang::ButtonSprite::HOVER);
  // This point lies in the dialog but on no control. The move returns false and takes the
  // highlight off CLOSE.
  EXPECT_FALSE(d->handleMouseMove(pressAt(d->getX() + 4, d->getY() + 120).get()));
  EXPECT_EQ(close->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), close).get()), 1);
  EXPECT_TRUE(d->isFading());
  fadeOutFully(d.get());
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->childCount(), 0);
}

TEST_F(HighScores, TheNewRowIsDrawnInYellow) {
  store({50, 40});
  Ref<HighScoreSprite> d = create();
  // 45 goes between 50 and 40, at row 1, the row checked for yellow below.
  d->show(1, 45);
  d->fadeIn();
  d->keyPressed(keyEvent('Q').get());
  d->keyPressed(keyEvent(13).get());
  lang::Rectangle dirty;
  // The fade has to be over before painting, or blending would alter the colours that are counted.
  for (int frame = 0; frame < 10; ++frame) d->update(frame, &dirty, nullptr);
  ASSERT_FALSE(d->isFading());

  Ref<lang::Image> screen = make<lang::Image>(640, 480, 1, false);
  Ref<lang::GraphicsI> g = screen->getGraphics();
  d->paint(g.get());
  // Counts pixels with strong red and green and little blue. White letters fail on their blue, and
  // the thresholds leave room for softened edges. The cell's bounds are relative to the dialog, so
  // the dialog's position is added to reach the screen.
  auto yellowIn = [&](lang::TextSprite* t) {
    const lang::Rectangle& b = t->getBounds();
    int count = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = b.x; x < b.x + b.width; ++x) {
        const uint32_t p = screen->getPixels()[(d->getY() + y) * 640 + d->getX() + x];
        const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, bl = p & 0xFF;
        if (r > 180 && gr > 180 && bl < 90) ++count;
      }
    return count;
  };
  EXPECT_GT(yellowIn(d->getCell(3, 1)), 0) << "the stored row";
  EXPECT_EQ(yellowIn(d->getCell(3, 0)), 0) << "an old row";
  // A score of 0 never qualifies, so this show() opens the table view and clears the mark of the
  // last entry.
  d->show(1, 0);
  EXPECT_EQ(d->getEntryRow(), -1) << "until the next result";
}

// The Enter key on one thread races a click on ENTER on the other. Whichever comes first ends the
// entry, and the second must find nothing left to store. Twenty rounds give the threads a chance
// to meet in different orders.
TEST_F(HighScores, TheEntryIsStoredOnceWhateverStoresItFirst) {
  for (int round = 0; round < 20; ++round) {
    settings->removeScores("SP");
    Ref<HighScoreSprite> d = create();
    // Scores run from 10 to 29, so a row left over from an earlier round would not pass for this
    // one.
    d->show(1, 10 + round);
    d->fadeIn();
    // Both events are made before the thread starts, so that the race covers only the dialog's
    // handling of them.
    Ref<lang::Event> enterKey = keyEvent(13);
    Ref<lang::Event> press = pressOn(d.get(), d->getEnterButton());
    std::thread window([&] { d->keyPressed(enterKey.get()); });
    d->handleClick(press.get());
    window.join();
    d->setVisible(false);
    EXPECT_EQ(settings->getScore("SP", 0), 10 + round);
    EXPECT_EQ(settings->getScore("SP", 1), -1) << "round " << round << ": one row";
  }
}

// Another running copy of the program adds scores to the same list while this one shows
// its name entry: the row shown after ENTER is the row the store gave the result.
TEST_F(HighScores, AnotherCopysScoresMoveOrDropTheEntry) {
  const auto [mine, theirs] = twoCopies();
  struct Case {
    const char* name;
    std::vector<int> before;  // theirs, before the result is shown
    std::vector<int> after;   // theirs, while the name is typed
    int shownRow;
    int storedRow;
  };
  // 45 goes below 50, at row 1, or at row 2 when a 48 is already there. 48 and 46 arriving during
  // the typing push it to row 3; ten scores from 90 up take all ten rows and push it out, which
  // gives -1.
  const Case kCases[] = {
      {"nothing changes", {}, {}, 1, 1},
      {"scores added before the entry opens", {48}, {}, 2, 2},
      {"two higher scores added meanwhile", {}, {48, 46}, 1, 3},
      {"the list filled meanwhile", {}, {99, 98, 97, 96, 95, 94, 93, 92, 91, 90}, 1, -1},
  };
  for (const Case& c : kCases) {
    mine->removeScores("SP");
    mine->addScore("a", "SP", 1, 50, 0);
    mine->addScore("b", "SP", 1, 40, 0);
    mine->setString("MRUHSNAME", "");
    for (int s : c.before) theirs->addScore("them", "SP", 1, s, 0);
    Ref<HighScoreSprite> d = make<HighScoreSprite>(mine.get(), "SP", nullptr);
    d->createSprites(0);
    d->showTable();
    d->setVisible(false);
    ASSERT_TRUE(d->qualifies(1, 45)) << c.name;
    d->show(1, 45);
    d->fadeIn();
    // The 48 was added through the other settings object, so a row of 2 shows that the dialog
    // looked at the store and not just at its own earlier reading.
    EXPECT_EQ(d->getEntryRow(), c.shownRow) << c.name;
    for (int s : c.after) theirs->addScore("them", "SP", 1, s, 0);
    type(d.get(), "Me");
    d->keyPressed(keyEvent(13).get());
    ASSERT_FALSE(d->isEntryMode()) << c.name;
    EXPECT_EQ(d->getEntryRow(), c.storedRow) << c.name;
    if (c.storedRow >= 0) {
      EXPECT_EQ(mine->getScore("SP", c.storedRow), 45) << c.name;
      EXPECT_EQ(cell(d.get(), 1, c.storedRow), "Me") << c.name << ": the highlighted row is ours";
      EXPECT_EQ(cell(d.get(), 3, c.storedRow), "45") << c.name;
      EXPECT_EQ(d->getMessage(0), nullptr) << c.name;
    } else {
      // The result must be in none of the ten rows, and two message lines take the place of the
      // marked row.
      for (int i = 0; i < 10; ++i) EXPECT_NE(mine->getScore("SP", i), 45) << c.name;
      ASSERT_NE(d->getMessage(1), nullptr) << c.name << ": the player is told";
      EXPECT_STREQ(d->getMessage(1)->getText().c_str(), "yours no longer qualifies.");
      EXPECT_TRUE(isChild(d.get(), d->getMessage(0)));
      EXPECT_LT(d->getMessage(1)->getY(), d->getClearButton()->getY());
    }
    d->setVisible(false);
  }
}

// The result is in the list from the moment the entry view shows it, under the name the
// field offers; the name typed replaces it there, whatever another copy did to the list
// meanwhile.
TEST_F(HighScores, TheResultIsStoredWhenShownAndTheTypedNameReplacesIt) {
  const auto [mine, theirs] = twoCopies();
  struct Row {
    std::string name;
    int score;
  };
  struct Case {
    const char* name;
    std::vector<Row> meanwhile;  // theirs, while the name is typed; a score of -1 clears the list
    std::vector<Row> after;      // the list once the name is entered
    int row;                     // ours in it
  };
  // Our row has to be found again by more than its content: the second case adds a row with the
  // same name, level and score. Equal scores go below, so ours is still row 1 and becomes "Bo"
  // while the other keeps "Ada". When the list was cleared meanwhile, the result is entered anew
  // at row 0.
  const Case kCases[] = {
      {"nothing changes", {}, {{"a", 50}, {"Bo", 45}, {"b", 40}}, 1},
      {"an equal row of the same name added below", {{"Ada", 45}}, {{"a", 50}, {"Bo", 45}, {"Ada", 45}, {"b", 40}}, 1},
      {"a higher score added above", {{"x", 60}}, {{"x", 60}, {"a", 50}, {"Bo", 45}, {"b", 40}}, 2},
      {"the list cleared", {{"", -1}}, {{"Bo", 45}}, 0},
  };
  for (const Case& c : kCases) {
    mine->removeScores("SP");
    mine->addScore("a", "SP", 1, 50, 0);
    mine->addScore("b", "SP", 1, 40, 0);
    mine->setString("MRUHSNAME", "Ada");
    Ref<HighScoreSprite> d = make<HighScoreSprite>(mine.get(), "SP", nullptr);
    d->createSprites(0);
    d->showTable();
    d->setVisible(false);
    d->show(3, 45);
    d->fadeIn();
    ASSERT_TRUE(d->isEntryMode()) << c.name;
    // Reads the list again through the other object, since its own copy dates from before the
    // entry.
    theirs->reloadScores();
    EXPECT_STREQ(theirs->getScoreName("SP", 1).c_str(), "Ada") << c.name << ": stored as it is shown";
    EXPECT_EQ(theirs->getScore("SP", 1), 45) << c.name;
    EXPECT_EQ(theirs->getScoreLevel("SP", 1), 3) << c.name;
    // The result is already stored while its entry is shown. The view must not make room for it a
    // second time, so 40 sits at row 2 and row 3 is empty.
    EXPECT_EQ(cell(d.get(), 3, 2), "40") << c.name << ": the rows below move down once";
    EXPECT_EQ(cell(d.get(), 3, 3), "<none>") << c.name;
    for (const Row& r : c.meanwhile) {
      if (r.score < 0) {
        theirs->removeScores("SP");
      } else {
        // Level 3 is also the level of our result, which makes the "Ada" row of the second case
        // identical to ours.
        theirs->addScore(r.name.c_str(), "SP", 3, r.score, 0);
      }
    }
    for (int i = 0; i < 3; ++i) d->keyPressed(keyEvent(8).get());
    type(d.get(), "Bo");
    d->keyPressed(keyEvent(13).get());
    EXPECT_EQ(d->getEntryRow(), c.row) << c.name;
    theirs->reloadScores();
    // Runs one row past the expected list: an empty name and -1 there show that no extra row was
    // left behind.
    for (size_t i = 0; i <= c.after.size(); ++i) {
      const Row want = i < c.after.size() ? c.after[i] : Row{"", -1};
      EXPECT_STREQ(theirs->getScoreName("SP", static_cast<int>(i)).c_str(), want.name.c_str()) << c.name << " " << i;
      EXPECT_EQ(theirs->getScore("SP", static_cast<int>(i)), want.score) << c.name << " " << i;
    }
    d->setVisible(false);
  }
}

// A copy of the program killed while the player types the name: the result stays in the
// list, under the name the field offered.
TEST_F(HighScores, AKillDuringTheNameEntryKeepsTheResult) {
  TempFolder home;
  // The result has to survive the process, so this test uses the default store under a temporary
  // home and not the one in memory.
  ScopedConfigHome config(home.path());
  {
    // This object is gone before fork(), so the child opens the settings for itself and inherits
    // no open state.
    Ref<lang::User> user = make<lang::User>();
    user->open("quillbrook");
    user->addScore("a", "SP", 1, 50, 0);
    user->setString("MRUHSNAME", "Ada");
  }
  // The child writes one byte once the name is partly typed. The parent waits for it, so the kill
  // surely falls within the entry.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ends the child after a minute if the parent fails before killing it; pause() would otherwise
    // wait for good.
    alarm(60);
    close(ready[0]);
    Ref<lang::User> user = make<lang::User>();
    user->open("quillbrook");
    Ref<HighScoreSprite> d = make<HighScoreSprite>(user.get(), "SP", nullptr);
    d->createSprites(0);
    d->showTable();
    d->setVisible(false);
    d->show(2, 70);
    d->fadeIn();
    type(d.get(), "X");
    (void)!write(ready[1], "t", 1);
    pause();
    // Leaves without running the exit handlers and destructors copied from the parent's test
    // program.
    _exit(3);
  }
  // With its own write end closed, the parent reads end of file if the child dies early, and the
  // check below fails instead of waiting forever.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  // SIGKILL cannot be caught, so no destructor and no hiding of the dialog gets to store anything:
  // what is found afterwards was written by show().
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  Ref<lang::User> user = make<lang::User>();
  user->open("quillbrook");
  EXPECT_EQ(user->getScore("SP", 0), 70);
  EXPECT_EQ(user->getScoreLevel("SP", 0), 2);
  // "Ada" without the typed X: letters in the field reach the store only when the name is entered.
  EXPECT_STREQ(user->getScoreName("SP", 0).c_str(), "Ada");
  EXPECT_EQ(user->getScore("SP", 1), 50);
}
