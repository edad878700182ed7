/*
 * Drives the table's canvas with pointer, click and autoplay events and compares both the sprites
 * and the state beneath them. The fixture lays one standard position, and its column and grip
 * helpers turn a pile and card index into the point where that card should stand or can be
 * grabbed. A drag is a press, a step of now and a release inside withTicks, after which the piles
 * are counted and the sprites' places checked. The column spacing is also tested by itself,
 * without a table.
 */
#include <gtest/gtest.h>

#include "../TableTestKit.h"
#include "games/common/ColumnFan.h"
#include "games/russian/RussianCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::Event;
using lang::RussianCanvas;

namespace {

using Laid = kit::Open<RussianState>;
// Must agree with the spacing the canvas uses, since every expected column position below is
// computed from it. The 18 is the full step between face-up cards.
constexpr fan::Shape kShape{18, 220};

using tablekit::Spot;

// Positions are card centres. A card reaches 29 pixels to each side and 40 up and down, which is
// where the added 29 and 40 come from.
class RussianTableTest : public tablekit::TableFixture<RussianCanvas, RussianState> {
 protected:
  const char* dataName() const override { return "+russiandat"; }

  // Where a column's card stands (its centre) with `first` cards face down.
  Spot column(int pile, int index, int count, int first) {
    // The -1 stands where an opened card's index would go, so this gives the places in a column
    // with no card opened.
    return {table->getPileX(pile) + 29, 122 + 40 + fan::columnOffset(index, count, first, -1, kShape)};
  }
  // A point on the strip a column's card shows above the next one.
  Spot grip(int pile, int index, int count, int first) {
    const Spot s = column(pile, index, count, first);
    // Four pixels below the card's top edge. The next card starts at least 14 pixels down in the
    // columns used here, so the point hits this card and not the one covering it.
    return {s.x, s.y - 40 + 4};
  }
  // Foundation 0 up to the three of its suit; column 4: two face down under a run of three;
  // column 5: the four of suit 0 alone; column 6 empty; column 7 a king.
  Laid* layTable() {
    return lay([](Laid& s) {
      s.lay(0, {c(1, 0), c(2, 0), c(3, 0)});
      s.lay(4, {c(9, 1), c(10, 1), c(8, 2), c(7, 2), c(6, 2)}, 2);
      s.lay(5, {c(4, 0)});
      s.lay(7, {c(13, 3)});
      s.lay(8, {c(9, 2)});
      s.lay(9, {c(2, 3), c(5, 0)}, 1);
      s.lay(10, {c(1, 1)});
    });
  }
};

// Face-down cards give way first: with thirteen cards their step drops from 15 to 14 while face-up
// cards keep 18. The last card's offset is then 6 * 14 + 6 * 18 = 192 instead of 198.
TEST(RussianFan, ColumnsSqueezeBelowTheirRoom) {
  struct Case {
    const char* name;
    int count, first, down, up;
  };
  const Case kCases[] = {
      {"eleven cards are not squeezed", 11, 5, 15, 18},
      {"thirteen with six face down", 13, 6, 14, 18},
  };
  for (const Case& k : kCases) {
    const fan::Steps s = fan::columnSteps(k.count, k.first, kShape);
    EXPECT_EQ(s.down, k.down) << k.name;
    EXPECT_EQ(s.up, k.up) << k.name;
  }
}

TEST_F(RussianTableTest, CardsStandAtTheirPilesAndFoundationsShowTheirDepth) {
  layTable();
  // Whole-number division makes i / 4 zero for these three cards, so all stand at (265, 62). By
  // this formula the fifth card would be the first to shift, one pixel right and up.
  for (int i = 0; i < 3; ++i) expectAt(sprite(0, i), {236 + 29 + i / 4, 22 + 40 - i / 4}, "foundation");
  for (int i = 0; i < 5; ++i) {
    expectAt(sprite(4, i), column(4, i, 5, 2), "column 4");
    // Sprite column 0 is the card's back, expected for the two face-down cards and no others.
    EXPECT_EQ(sprite(4, i)->getColumn() == 0, i < 2) << i;
  }
}

TEST_F(RussianTableTest, HoveringABuriedFaceUpCardOpensItsColumn) {
  layTable();
  const Spot buried = grip(4, 2, 5, 2);
  move(buried.x, buried.y);
  EXPECT_EQ(table->getOpenedCard(), sprite(4, 2));
  // The target is read because the card may still be sliding there. Opening widens the step under
  // the hovered card from 18 to 28.
  EXPECT_EQ(sprite(4, 3)->getTargetY() - column(4, 2, 5, 2).y, 28) << "the next card sits 28 px lower";
  const Spot top = column(4, 4, 5, 2);
  move(top.x, top.y + 20);
  EXPECT_EQ(table->getOpenedCard(), nullptr) << "the top card closes it";
  expectAt(sprite(4, 3), column(4, 3, 5, 2), "closed");
}

TEST_F(RussianTableTest, DropsGoToThePileUnderThePointer) {
  struct Case {
    const char* name;
    int x, y;
    bool lands;
  };
  // The four of suit 0 from column 5 onto its foundation, or back.
  const Case kCases[] = {
      {"on the foundation", 265, 60, true},
      {"between the foundations", 310, 60, false},
      {"low under column 7's only card", 320, 122 + 80 + 10, false},
  };
  for (const Case& k : kCases) {
    // The table is laid anew for each case, because a drop that lands would leave the next case
    // without its four.
    Laid* s = layTable();
    const Spot four = column(5, 0, 1, 0);
    press(four.x, four.y);
    ASSERT_EQ(table->held(), 1) << k.name;
    now += 400;
    withTicks([&] { release(k.x, k.y); });
    EXPECT_EQ(s->pile(0).count(), k.lands ? 4 : 3) << k.name;
    EXPECT_EQ(table->held(), 0) << k.name;
    // A refused card has to slide back to exactly where it was picked up.
    if (!k.lands) expectAt(sprite(5, 0), four, "home again");
    now += 1000;
  }
}

TEST_F(RussianTableTest, ARunIsTakenUpWithEverythingOnItAndNeverOntoAFoundation) {
  Laid* s = layTable();
  const Spot eight = grip(4, 2, 5, 2);
  press(eight.x, eight.y);
  // Grabbing the eight lifts the seven and six with it. The refused drop must put all three back,
  // as the second press aims at the same point.
  ASSERT_EQ(table->held(), 3);
  now += 400;
  withTicks([&] { release(265, 60); });
  EXPECT_EQ(s->pile(0).count(), 3) << "three cards never go up";
  EXPECT_EQ(s->pile(4).count(), 5);
  now += 1000;
  // The nine in column 8 takes the eight of its suit and what lies on it.
  press(eight.x, eight.y);
  now += 400;
  const Spot nine = column(8, 0, 1, 0);
  withTicks([&] { release(nine.x, nine.y); });
  EXPECT_EQ(s->pile(8).count(), 4);
  for (int i = 1; i < 4; ++i) expectAt(sprite(8, i), column(8, i, 4, 0), "the run on the nine");
  // With the run gone, index 1 is the new top of column 4.
  CardSprite* exposed = sprite(4, 1);
  ASSERT_NE(exposed, nullptr);
  EXPECT_EQ(exposed->getColumn(), 0) << "the exposed card waits for a click";
  now += 1000;
  press(130, 455);  // Undo
  EXPECT_EQ(s->pile(4).count(), 5);
  EXPECT_FALSE(s->pile(4).faceUp(1)) << "undo turns the exposed card down again";
  EXPECT_EQ(sprite(4, 1)->getColumn(), 0);
}

TEST_F(RussianTableTest, ADoubleClickSendsATopCardUp) {
  Laid* s = layTable();
  const Spot four = column(5, 0, 1, 0);
  click(four.x, four.y, 1);
  // The first click already picks the card up, so the second one must both play it and leave
  // nothing held.
  ASSERT_EQ(table->held(), 1);
  now += 120;
  withTicks([&] { click(four.x, four.y, 2); });
  EXPECT_EQ(s->pile(0).count(), 4);
  EXPECT_EQ(table->held(), 0);
}

TEST_F(RussianTableTest, TheSpaceKeySendsEveryCardThatCanGoUpOneAfterAnother) {
  Laid* s = layTable();
  // Suit 0's four then five can go (the five lies on column 9), and column 10's ace.
  table->m_bRunning = true;
  // Each pass handles one action. A queued event means the canvas wants another turn, so the test
  // empties the queue and sends the next action itself. Three cards can go up; the limit of ten
  // keeps a canvas that never stops asking from hanging the test.
  for (int turn = 0; turn < 10; ++turn) {
    lang::Ref<Event> e = tablekit::action(table.get(), "AUTOPLAY");
    withTicks([&] { table->handle(e.get()); });
    lang::Vector* q = table->getEventQueue();
    if (q->size() == 0) break;
    q->removeAllElements();
  }
  EXPECT_EQ(s->pile(0).count(), 5) << "suit 0 up to the five";
  EXPECT_EQ(s->pile(1).count(), 1) << "the ace of suit 1";
  EXPECT_EQ(s->pile(5).count(), 0);
  EXPECT_EQ(s->pile(10).count(), 0);
}

}  // namespace

TEST_F(RussianTableTest, ALongColumnTakesADropOnAllOfItsLastCard) {
  Laid* s = lay([](Laid& st) {
    st.lay(4,
           {c(1, 3), c(2, 3), c(3, 3), c(4, 3), c(5, 3), c(6, 3), c(12, 2), c(11, 2), c(10, 2), c(9, 2),
            c(8, 2), c(7, 2)},
           6);
    st.lay(5, {c(6, 2)});
  });
  // Twelve cards, six face down, by 15 and 18 pixels: the last card ends at y 382.
  const Spot last = column(4, 11, 12, 6);
  // The centre is 122 + 40 + 6 * 15 + 5 * 18 = 342, and the card reaches 40 further down.
  ASSERT_EQ(last.y + 40, 382);
  const Spot six = column(5, 0, 1, 0);
  press(six.x, six.y);
  ASSERT_EQ(table->held(), 1);
  now += 400;
  // y 377 is just five pixels above the card's lower edge, so the drop counts only if the whole
  // last card is a target and not merely a strip at its top.
  withTicks([&] { release(last.x, last.y + 35); });
  EXPECT_EQ(s->pile(4).count(), 13) << "the six lands on the seven";
  EXPECT_EQ(s->pile(5).count(), 0);
}
