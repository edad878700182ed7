/*
 * Drives the Spider table with presses, drags, releases and ticks, then compares the game state's
 * piles with where the card sprites stand. Many tests start from the hand-laid position of
 * layTable(), take a point from columnSpot() or grip(), act there and read the pile counts, the
 * number of held cards and the phase. columnSpot() gives a card's centre, so the steps passed to
 * it must match the squeeze the table applies to that column. Tests of timed phases count ticks
 * until the table posts an event.
 */
#include <gtest/gtest.h>

#include "SpiderTableKit.h"
#include "engine/ButtonSprite.h"
#include "shell/TableRules.h"

using kit::c;
using lang::CardSprite;
using lang::Event;
using lang::SpiderCanvas;
using spiderkit::columnSpot;
using spiderkit::Spider;

namespace {

// Pile numbers mean the same throughout: 0 is the stock, 1 to 10 are the columns and 11 is the
// sequence pile. sprite(pile, index) counts from the bottom card, as the piles do.
class SpiderTableTest : public spiderkit::SpiderTable {
 protected:
  // Column 1: five face down under a seven-card run; column 2 a run of three on two face-down
  // cards; column 3 a nine for it; column 4 empty; column 5 no run; two rows in the stock.
  Spider* layTable() {
    // The last number given for a pile says how many of its cards, from the bottom, lie face down;
    // without it they are all face up. In c(rank, suit) the rank runs from 1, the ace, to 13, the
    // king. The tests rely on exact indices here, so a card added to a pile shifts their expected
    // places and counts.
    return lay([](Spider& s) {
      s.lay(1,
            {c(2, 3), c(3, 3), c(4, 3), c(5, 3), c(6, 3), c(13, 1), c(12, 1), c(11, 1), c(10, 1), c(9, 1),
             c(8, 1), c(7, 1)},
            5);
      s.lay(2, {c(1, 2), c(9, 2), c(8, 0), c(7, 0), c(6, 0)}, 2);
      s.lay(3, {c(9, 3)});
      s.lay(5, {c(4, 2), c(5, 1), c(3, 2)}, 1);
      s.lay(6, {c(8, 3)});
      s.lay(7, {c(2, 0)});
      s.lay(8, {c(2, 1)});
      s.lay(9, {c(3, 0)});
      s.lay(10, {c(3, 1)});
      std::vector<int> stock;
      for (int k = 0; k < 20; ++k) stock.push_back(c(k % 13 + 1, k % 4));
      s.lay(0, stock, 20);
      s.lay(11, {c(13, 3), c(12, 3), c(11, 3), c(10, 3), c(9, 3), c(8, 3), c(7, 3), c(6, 3), c(5, 3), c(4, 3),
                 c(3, 3), c(2, 3), c(1, 3)});
    });
  }
  // A point on the visible strip at the top of a column's card.
  spiderkit::Spot grip(int column, int index, int first, int down = 15, int up = 20) {
    // A card is 80 pixels high, so y - 40 is its top edge, and 4 more still lies inside a strip of
    // 14. For card 7 of the squeezed column 1 that gives 255 - 40 + 4 = 219.
    spiderkit::Spot s = columnSpot(column, index, first, down, up);
    return {s.x, s.y - 40 + 4};
  }
};

TEST(SpiderFan, ColumnsSqueezeToStayAboveTheBar) {
  struct Case {
    const char* name;
    int count, first, down, up;
  };
  // Squeezing starts once 20 pixels a card pass 230, even where the smaller face-down steps would
  // leave room: twelve cards give 240, so the step drops to 14 although 5 * 15 + 7 * 20 is just
  // 215. With twenty cards, 10 * 4 + 10 * 19 fills the 230 exactly.
  const Case kCases[] = {
      {"eleven cards are not squeezed", 11, 5, 15, 20},
      {"twelve with five face down", 12, 5, 14, 20},
      {"face-down step reaches 4 before the face-up step shrinks", 20, 10, 4, 19},
      {"all face up", 13, 0, 4, 17},
  };
  for (const Case& k : kCases) {
    const SpiderCanvas::Fan f = SpiderCanvas::columnFan(k.count, k.first);
    EXPECT_EQ(f.down, k.down) << k.name;
    EXPECT_EQ(f.up, k.up) << k.name;
    EXPECT_LE(k.first * f.down + (k.count - k.first) * f.up, 230) << k.name;
  }
}

TEST_F(SpiderTableTest, EveryCardStandsAtItsPileAndShowsWhatTheStateShows) {
  Spider* s = layTable();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  for (int i = 0; i < 12; ++i) {
    CardSprite* card = sprite(1, i);
    expectAt(card, columnSpot(1, i, 5, 14, 20), "squeezed column");
    // Frame column 0 is the card's back, so one comparison covers both the face-down and the
    // face-up part.
    EXPECT_EQ(card->getColumn() == 0, i < 5) << "face down below, up above: " << i;
  }
  // Ten cards make one row to deal, and i / 10 moves a row 4 pixels right: cards 0 to 9 stand at x
  // 33, cards 10 to 19 at 37.
  for (int i = 0; i < 20; ++i) expectAt(sprite(0, i), {33 + 4 * (i / 10), 56}, "stock: a step per row");
  for (int i = 0; i < 13; ++i) expectAt(sprite(11, i), {109 + 4 * i, 56}, "sequence pile");
  expectAt(sprite(2, 4), columnSpot(2, 4, 2), "column 2's top");
  // Each pile's sprites, bottom to top, hold the state's cards.
  for (int p = 0; p < SpiderState::kPiles; ++p) {
    for (int i = 0; i < s->pile(p).count(); ++i) ASSERT_NE(sprite(p, i), nullptr) << p << "/" << i;
  }
  EXPECT_EQ(sprite(4, 0), nullptr) << "nothing in the empty column";
}

TEST_F(SpiderTableTest, HoveringABuriedFaceUpCardOpensItsColumn) {
  struct Case {
    const char* name;
    int x, y;
    bool opens;
  };
  const spiderkit::Spot third = grip(1, 7, 5, 14, 20);
  const spiderkit::Spot top = grip(1, 11, 5, 14, 20);
  const spiderkit::Spot down = grip(1, 2, 5, 14, 20);
  const Case kCases[] = {
      {"the third face-up card", third.x, third.y, true},
      {"the top card", top.x, top.y + 30, false},
      {"a face-down card", down.x, down.y, false},
      {"the stock", 40, 56, false},
      {"the felt", 320, 300, false},
  };
  for (const Case& k : kCases) {
    layTable();
    move(k.x, k.y);
    EXPECT_EQ(table->getHoveredCard() != nullptr, k.opens) << k.name;
    const spiderkit::Spot above = columnSpot(1, 7, 5, 14, 20);
    // Card 8 covers card 7 from its own top edge down, so the distance between them is the strip
    // of card 7 that shows. Opening widens it from 20 to 28 pixels, while the two topmost cards
    // keep their 20. Targets are read because a sprite may still be on its way there.
    const int shown = sprite(1, 8)->getTargetY() - above.y;
    EXPECT_EQ(shown, k.opens ? 28 : 20) << k.name << ": what card 7 shows of itself";
    EXPECT_EQ(sprite(1, 11)->getTargetY() - sprite(1, 10)->getTargetY(), 20) << k.name;
  }
}

TEST_F(SpiderTableTest, APressPicksUpWhatCanBeMoved) {
  struct Case {
    const char* name;
    int column, index, first;  // column 11 is the sequence pile
    int held;
  };
  const Case kCases[] = {
      {"a run of three", 2, 2, 2, 3},       {"the middle of the run", 2, 3, 2, 2}, {"a top card", 3, 0, 0, 1},
      {"no run below the top", 5, 1, 1, 0}, {"a face-down card", 2, 0, 2, 0},
  };
  for (const Case& k : kCases) {
    layTable();
    // These columns are short enough for the full steps, so grip() can use its defaults. A press
    // takes the pressed card and those above it: in column 2, with five cards, index 2 gives three
    // and index 3 gives two.
    const spiderkit::Spot at = grip(k.column, k.index, k.first);
    press(at.x, at.y);
    EXPECT_EQ(table->held(), k.held) << k.name;
    EXPECT_EQ(table->getPhase(), k.held > 0 ? table::kDragging : table::kPlaying) << k.name;
    if (k.held > 0) {
      EXPECT_EQ(table->getDragPile(), k.column) << k.name;
      // For the run of three the topmost held card is index 2 + 3 - 1 = 4, and it has to occupy
      // the last card sprite.
      EXPECT_EQ(table->card(SpiderCanvas::kLastCardSprite), sprite(k.column, k.index + k.held - 1))
          << k.name << ": the held cards are drawn above the rest";
      // Ends the hold, so the next case starts with nothing picked up.
      table->cancelDrag();
    }
  }
  layTable();
  press(120, 56);
  EXPECT_EQ(table->held(), 0) << "the sequence pile gives nothing back";
}

TEST_F(SpiderTableTest, AClickKeepsTheCardsHeldAndTheNextPressPutsThemDown) {
  Spider* s = layTable();
  const spiderkit::Spot run = grip(2, 2, 2);
  press(run.x, run.y);
  // A release 2 pixels from the press counts as a click, so the three cards stay held with the
  // button up. The press on the nine then does the drop and leaves 1 + 3 = 4 cards there.
  release(run.x + 2, run.y);
  EXPECT_EQ(table->held(), 3) << "a click is no drop";
  const spiderkit::Spot nine = columnSpot(3, 0, 0);
  now += 100;
  press(nine.x, nine.y);
  EXPECT_EQ(table->held(), 0);
  EXPECT_EQ(s->pile(3).count(), 4);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(SpiderTableTest, ARunDraggedOntoANineLandsThereAndTheExposedCardWaitsForAClick) {
  // The steps share one table and their order matters: expose the nine, be refused on it, turn it
  // up, be accepted. The same eight is dropped at the same spot both times, so the click in
  // between is what makes the difference.
  Spider* s = layTable();
  const spiderkit::Spot run = grip(2, 2, 2);
  const spiderkit::Spot nine = columnSpot(3, 0, 0);
  drag(run.x, run.y, nine.x, nine.y);
  ASSERT_EQ(s->pile(3).count(), 4);
  EXPECT_EQ(s->pile(2).count(), 2);
  EXPECT_EQ(table->held(), 0);
  for (int i = 1; i < 4; ++i) expectAt(sprite(3, i), columnSpot(3, i, 0), "the run on the nine");
  CardSprite* exposed = sprite(2, 1);
  ASSERT_NE(exposed, nullptr);
  EXPECT_EQ(exposed->getColumn(), 0) << "still shows its back";
  EXPECT_TRUE(table->spriteAs<lang::ButtonSprite>(SpiderCanvas::kUndoSprite)->isHit(130, 455));

  // An eight on that unturned nine is refused and flies home.
  const spiderkit::Spot eight = columnSpot(6, 0, 0);
  const spiderkit::Spot onto = columnSpot(2, 1, 1);
  drag(eight.x, eight.y, onto.x, onto.y);
  EXPECT_EQ(s->pile(6).count(), 1);
  expectAt(sprite(6, 0), eight, "back home");
  settle();

  // A click turns it up; now the eight goes.
  now += 1000;
  press(onto.x, onto.y);
  EXPECT_NE(exposed->getColumn(), 0);
  EXPECT_EQ(table->held(), 0) << "turning a card up picks nothing up";
  now += 1000;
  drag(eight.x, eight.y, onto.x, onto.y);
  EXPECT_EQ(s->pile(2).count(), 3);
  EXPECT_EQ(s->pile(6).count(), 0);
}

TEST_F(SpiderTableTest, ADropGoesToThePileItOverlapsMost) {
  struct Case {
    const char* name;
    int x, y;
    int pile;  // where the eight ends up
  };
  // The eight is gripped at its centre, so it reaches 29 pixels to either side of the drop point.
  // At x 190 it spans 161 to 219 and covers 27 pixels of the nine (130 to 188) but 26 of column 4
  // (193 to 251). At 192 the widths become 25 and 28, so two pixels change the target.
  const Case kCases[] = {
      {"more on the nine", 190, 100, 3},
      {"more on the empty column", 192, 100, 4},
      {"over nothing", 320, 420, 6},
      {"inside the nine", 150, 150, 3},
  };
  for (const Case& k : kCases) {
    Spider* s = layTable();
    const spiderkit::Spot eight = columnSpot(6, 0, 0);
    drag(eight.x, eight.y, k.x, k.y);
    EXPECT_EQ(s->pile(k.pile).count(), k.pile == 3 ? 2 : 1) << k.name;
    EXPECT_EQ(table->held(), 0) << k.name;
    EXPECT_EQ(table->getPhase(), table::kPlaying) << k.name;
    now += 1000;
  }
}

TEST_F(SpiderTableTest, OverlapIsAShareOfOneCard) {
  layTable();
  // Column 3 holds one card: its place is (130, 105, 58, 80).
  EXPECT_EQ(table->pileHitPercent(3, 130, 105), 100) << "the corner is inside";
  // A point outside the place scores by the overlap of a whole card instead: 27 * 65 = 1755 of 58
  // * 80 = 4640 pixels, which integer division cuts to 37.
  EXPECT_EQ(table->pileHitPercent(3, 190, 100), 27 * 65 * 100 / (58 * 80));
  EXPECT_EQ(table->pileHitPercent(3, 320, 300), 0);
  EXPECT_EQ(table->pileHitPercent(11, 600, 50), 100) << "the sequence pile reaches right";
  EXPECT_EQ(table->pileHitPercent(4, 222, 145), 100) << "an empty column keeps a card's place";
}

TEST_F(SpiderTableTest, TheStockDealsARowEvenOntoAnEmptyColumn) {
  Spider* s = layTable();
  // The counts are taken before the press because a column's old count is also the index of its
  // new top card. Column 4 goes from 0 to 1, so its new card is at index 0.
  std::vector<int> before;
  for (int p = 1; p <= 10; ++p) before.push_back(s->pile(p).count());
  press(40, 56);
  EXPECT_EQ(s->pile(0).count(), 10);
  for (int p = 1; p <= 10; ++p) {
    ASSERT_EQ(s->pile(p).count(), before[p - 1] + 1) << p;
    CardSprite* top = sprite(p, before[p - 1]);
    ASSERT_NE(top, nullptr) << p;
    EXPECT_NE(top->getColumn(), 0) << "dealt face up: " << p;
  }
  expectAt(sprite(4, 0), columnSpot(4, 0, 0), "the empty column's new card");
  for (int i = 0; i < 10; ++i) expectAt(sprite(0, i), {33, 56}, "one row left: no step");
  EXPECT_EQ(table->held(), 0);
}

TEST_F(SpiderTableTest, UndoPutsTheRunBack) {
  Spider* s = layTable();
  lang::ButtonSprite* undo = table->spriteAs<lang::ButtonSprite>(SpiderCanvas::kUndoSprite);
  // The button takes a hit at this point just while there is a move to take back, which makes
  // isHit() a test of whether undo is offered.
  EXPECT_FALSE(undo->isHit(130, 455)) << "nothing to undo yet";
  const spiderkit::Spot run = grip(2, 2, 2);
  const spiderkit::Spot nine = columnSpot(3, 0, 0);
  drag(run.x, run.y, nine.x, nine.y);
  ASSERT_EQ(s->pile(2).count(), 2);
  now += 1000;
  press(130, 455);
  EXPECT_EQ(s->pile(2).count(), 5);
  EXPECT_EQ(s->pile(3).count(), 1);
  // Positions are read straight after the press, so the five cards must be back in their places by
  // then.
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(sprite(2, i), nullptr);
    EXPECT_EQ(sprite(2, i)->getX(), columnSpot(2, i, 2).x);
    EXPECT_EQ(sprite(2, i)->getY(), columnSpot(2, i, 2).y);
  }
  EXPECT_FALSE(undo->isHit(130, 455));
}

TEST_F(SpiderTableTest, AFreshDealFansTheColumnsAndStacksTheStock) {
  withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  SpiderState* s = table->spider();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(s->pile(0).count(), 50);
  for (int p = 1; p <= 10; ++p) {
    // Four columns of six and six of five are 54 cards, which with the 50 in the stock make 104. n
    // - 1 serves twice below: it is the index of the one face-up card and the number of face-down
    // cards under it.
    const int n = s->pile(p).count();
    ASSERT_EQ(n, p <= 4 ? 6 : 5) << p;
    for (int i = 0; i < n; ++i) {
      CardSprite* card = sprite(p, i);
      expectAt(card, columnSpot(p, i, n - 1), "dealt");
      EXPECT_EQ(card->getColumn() == 0, i < n - 1) << p << "/" << i;
    }
  }
  for (int i = 0; i < 50; ++i) expectAt(sprite(0, i), {33 + 4 * (i / 10), 56}, "dealt stock");
  EXPECT_EQ(table->spriteAs<lang::ButtonSprite>(SpiderCanvas::kDealButtonSprite)->getState(),
            lang::ButtonSprite::NORMAL);
  EXPECT_EQ(table->getShownScore(), s->getScore());
}

TEST_F(SpiderTableTest, AGivenUpGameFadesOutAndAsksForTheHighScores) {
  layTable();
  table->spider()->forfeit();
  table->gameEnded();
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_EQ(table->getCountdown(), 124);
  lang::Sprite* over = table->spriteAs<lang::Sprite>(SpiderCanvas::kGameOverSprite);
  EXPECT_TRUE(over->isVisible());
  // All but one of the 124 ticks pass without an event, so the single tick after the loop must be
  // the one that posts it.
  for (int i = 0; i < 123; ++i) table->tick();
  EXPECT_EQ(table->getEventQueue()->size(), 0);
  table->tick();
  ASSERT_EQ(table->getEventQueue()->size(), 1);
  lang::String* arg = lang::cast<lang::String>(table->getEventQueue()->elementAs<Event>(0)->getArg());
  ASSERT_NE(arg, nullptr);
  EXPECT_TRUE(arg->equals(lang::String("HIGHSCORES")));
}

TEST_F(SpiderTableTest, TheLastRunToTheSequencePileWinsAndTheNextDealFollows) {
  Spider* s = lay([](Spider& st) {
    // Seven finished runs are 91 cards and the run in column 1 brings them to 104, so moving it
    // leaves no card outside the sequence pile.
    std::vector<int> done;
    for (int run = 0; run < 7; ++run) {
      for (int r = 13; r >= 1; --r) done.push_back(c(r, run % 4));
    }
    st.lay(11, done);
    std::vector<int> last;
    for (int r = 13; r >= 1; --r) last.push_back(c(r, 0));
    st.lay(1, last);
  });
  const spiderkit::Spot king = grip(1, 0, 0, 15, 17);
  press(king.x, king.y);
  ASSERT_EQ(table->held(), 13);
  now += 500;
  withTicks([&] { release(400, 50); });
  EXPECT_TRUE(s->isWon());
  EXPECT_EQ(table->getPhase(), table::kWon);
  // Ticks may already have run during the release, so the rest of the countdown is read from the
  // table instead of being taken as 100.
  const int left = table->getCountdown();
  EXPECT_GT(left, 90) << "the countdown starts at 100";
  for (int i = 0; i < left - 1; ++i) table->tick();
  EXPECT_EQ(table->getEventQueue()->size(), 0);
  table->tick();
  EXPECT_EQ(table->getEventQueue()->size(), 1) << "the next deal is asked for";
}

}  // namespace

TEST_F(SpiderTableTest, ALongColumnTakesADropOnAllOfItsLastCard) {
  Spider* s = lay([](Spider& st) {
    st.lay(1,
           {c(2, 3), c(3, 3), c(4, 3), c(5, 3), c(6, 3), c(13, 1), c(12, 1), c(11, 1), c(10, 1), c(9, 1),
            c(8, 1), c(7, 1)},
           5);
    st.lay(6, {c(6, 0)});
  });
  // Twelve cards, five face down: squeezed to 14 and 20 pixels; the last card ends at y 375.
  const spiderkit::Spot last = columnSpot(1, 11, 5, 14, 20);
  ASSERT_EQ(last.y + 40, 375);
  expectAt(sprite(1, 11), last, "the last card");
  // The place that takes a drop must follow the squeezed steps. The last card spans y 295 to 375,
  // so 335 + 38 = 373 is still inside it, as is 368, where the six is dropped below.
  EXPECT_EQ(table->pileHitPercent(1, last.x, last.y + 38), 100) << "its lower edge";
  const spiderkit::Spot six = columnSpot(6, 0, 0);
  drag(six.x, six.y, last.x, last.y + 33);
  EXPECT_EQ(s->pile(1).count(), 13) << "the six lands on the seven";
  EXPECT_EQ(s->pile(6).count(), 0);
}
