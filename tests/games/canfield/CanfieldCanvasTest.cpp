/*
 * Drives the Canfield table through its mouse input. A test lays cards into the game state,
 * presses, moves or clicks at pixel points, then checks both the state's piles and where the
 * sprites lie. The fixture turns pile numbers into screen points: 0 is the reserve, 1 the stock, 2
 * the waste, 3 to 6 the foundations and 7 to 10 the tableau. Cards meant for a foundation are
 * counted from the deal's base rank instead of being written out, so a layout fits whichever rank
 * the deal gave.
 */
#include <gtest/gtest.h>

#include "../TableTestKit.h"
#include "games/canfield/CanfieldCanvas.h"

using kit::c;
using lang::CanfieldCanvas;
using lang::CardSprite;
using lang::Event;

namespace {

using Laid = kit::Open<CanfieldState>;

using tablekit::Spot;

class CanfieldTableTest : public tablekit::TableFixture<CanfieldCanvas, CanfieldState> {
 protected:
  const char* dataName() const override { return "+canfielddat"; }

  // The rank k places above the deal's base rank, wrapping King to Ace.
  int rank(const Laid& s, int k) const { return (s.baseRank() - 1 + k) % 13 + 1; }
  // A suit of the other colour than suit 0.
  int otherSuit() const {
    // Suits 0 and 2 share one colour and 1 and 3 the other, so this returns 1 on its first pass.
    for (int s = 1; s < 4; ++s) {
      if (CanfieldState::cardColour(c(1, s)) != CanfieldState::cardColour(c(1, 0))) return s;
    }
    return 1;
  }
  // 29 and 40 lead from the pile's corner to the middle of its first card. dx and dy then follow
  // the fan: in a pile stepping by 20, card i has its middle at dy = 20 * i.
  Spot centre(int pile, int dx = 0, int dy = 0) {
    return {table->getPileX(pile) + 29 + dx, table->getPileY(pile) + 40 + dy};
  }
  // The base card on foundation 4 (over tableau 8), three in the reserve, six in the stock.
  Laid* layBasic(const std::function<void(Laid&)>& more) {
    // The caller's layout runs last, within the same lay call, so it can read the base rank from
    // the state it is given.
    return lay([&](Laid& s) {
      // The last argument counts the face-down cards from the bottom: 2 of 3 leaves only the
      // reserve's 4 showing, and 6 of 6 hides the whole stock.
      s.lay(CanfieldState::kReserve, {c(2, 3), c(3, 3), c(4, 3)}, 2);
      s.lay(CanfieldState::kStock, {c(5, 3), c(6, 3), c(7, 3), c(8, 3), c(9, 3), c(10, 3)}, 6);
      s.lay(4, {c(rank(s, 0), 0)});
      more(s);
    });
  }
};

TEST_F(CanfieldTableTest, PilesFanAsTheyGrow) {
  layBasic([&](Laid& s) {
    // No legal play builds this rising run; only the number of cards matters to the spacing.
    std::vector<int> twelve;
    for (int k = 0; k < 12; ++k) twelve.push_back(c(k % 13 + 1, 1 + k % 3));
    s.lay(7, twelve);
    s.lay(CanfieldState::kWaste, {c(1, 1), c(2, 1), c(3, 1), c(4, 1)});
    s.lay(3, {c(rank(s, 0), 2), c(rank(s, 1), 2)});
  });
  for (int i = 0; i < 12; ++i) expectAt(sprite(7, i), centre(7, 0, 19 * i), "a long pile steps by 19");
  // Just the last three waste cards fan, 15 apart, so the first two of four share offset 0.
  const int wasteX[4] = {0, 0, 15, 30};
  for (int i = 0; i < 4; ++i) expectAt(sprite(CanfieldState::kWaste, i), centre(2, wasteX[i]), "waste fan");
  // The founding card moves 12 to the left once it is covered; alone it lies at the pile's own
  // place.
  expectAt(sprite(3, 0), centre(3, -12), "the founding card stays in sight");
  expectAt(sprite(3, 1), centre(3), "the card on it");
  // Integer division shifts the stock one pixel per four cards: cards 0 to 3 lie at 0, cards 4 and
  // 5 at 1.
  for (int i = 0; i < 6; ++i) expectAt(sprite(CanfieldState::kStock, i), centre(1, i / 4), "stock");
  lang::AnimateSprite* mark = table->spriteAs<lang::AnimateSprite>(CanfieldCanvas::kFirstMarkSprite);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
  // Frames count from 0 and ranks from 1, so base rank 7 shows frame 6.
  EXPECT_EQ(mark->getFrame(), table->canfield()->baseRank() - 1);
}

TEST_F(CanfieldTableTest, ADropGoesWhereTheCardLiesMostAndHomeOverItsOwnPile) {
  struct Case {
    const char* name;
    int x, y;
    int pile;
  };
  const Case kCases[] = {
      {"inside the foundation", 423, 60, 4},
      {"in the gap, mostly over the tableau pile", 423, 112, 8},
      {"over its own pile", 160, 60, CanfieldState::kWaste},
      {"over the felt", 100, 300, CanfieldState::kWaste},
  };
  for (const Case& k : kCases) {
    // Both piles would take the held card: it is the next of suit 0 for foundation 4, and one rank
    // below a card of the other colour on pile 8. Only the point of release decides between them.
    Laid* s = layBasic([&](Laid& st) {
      st.lay(8, {c(rank(st, 2), otherSuit())});
      st.lay(CanfieldState::kWaste, {c(rank(st, 1), 0)});
    });
    const Spot waste = centre(CanfieldState::kWaste);
    press(waste.x, waste.y);
    ASSERT_EQ(table->held(), 1) << k.name;
    now += 400;
    withTicks([&] { release(k.x, k.y); });
    // A target holds its one laid card plus the dropped one; a card that goes home leaves the
    // waste at 1.
    EXPECT_EQ(s->pile(k.pile).count(), k.pile == CanfieldState::kWaste ? 1 : 2) << k.name;
    EXPECT_EQ(table->held(), 0) << k.name;
    EXPECT_EQ(table->getPhase(), table::kPlaying) << k.name;
    now += 1000;
  }
}

TEST_F(CanfieldTableTest, ADoubleClickSendsTheWasteCardToItsFoundation) {
  Laid* s = layBasic([&](Laid& st) { st.lay(CanfieldState::kWaste, {c(9, 2), c(rank(st, 1), 0)}); });
  // With two cards in the waste the top one lies 15 to the right.
  const Spot top = centre(CanfieldState::kWaste, 15);
  click(top.x, top.y, 1);
  ASSERT_EQ(table->held(), 1) << "a click picks the card up";
  now += 120;
  withTicks([&] { click(top.x, top.y, 2); });
  EXPECT_EQ(s->pile(4).count(), 2);
  EXPECT_EQ(s->pile(CanfieldState::kWaste).count(), 1);
  expectAt(sprite(4, 1), centre(4), "on the foundation");
}

TEST_F(CanfieldTableTest, AnEmptiedTableauPileIsFilledFromTheReserveAsAMoveOfItsOwn) {
  // Piles 7, 9 and 10 each hold a card, so pile 8 is the only one the move empties.
  Laid* s = layBasic([&](Laid& st) {
    st.lay(7, {c(11, 1)});
    st.lay(8, {c(rank(st, 1), 0)});
    st.lay(9, {c(12, 1)});
    st.lay(10, {c(13, 1)});
  });
  const int history = s->historySize();
  const Spot card = centre(8);
  press(card.x, card.y);
  now += 400;
  withTicks([&] { release(423, 60); });
  EXPECT_EQ(s->pile(4).count(), 2);
  ASSERT_EQ(s->pile(8).count(), 1) << "filled at once";
  EXPECT_EQ(s->pile(8).actual(0), c(4, 3)) << "with the reserve's top card";
  EXPECT_EQ(s->pile(CanfieldState::kReserve).count(), 2);
  // The move and the filling are separate records, so one Undo takes back the filling and leaves
  // the card on the foundation.
  EXPECT_EQ(s->historySize(), history + 2);
  // Column 0 of the card images is the back; any other column means face up.
  CardSprite* reserveTop = sprite(CanfieldState::kReserve, 1);
  ASSERT_NE(reserveTop, nullptr);
  EXPECT_NE(reserveTop->getColumn(), 0) << "the reserve's new top card shows";
  expectAt(sprite(8, 0), centre(8), "the filling card");

  now += 1000;
  press(130, 455);  // Undo
  EXPECT_EQ(s->pile(8).count(), 0) << "the filling is undone alone";
  EXPECT_EQ(s->pile(CanfieldState::kReserve).count(), 3);
  EXPECT_EQ(s->pile(4).count(), 2);
}

TEST_F(CanfieldTableTest, TheEmptyStockTurnsAFullWasteOverAndDealsItsFirstThreeAgain) {
  // The waste's bottom card is the first dealt after the turn: Ace, 2 and 3 come back, and 4, 5
  // and 6 stay in the stock, all from one press.
  Laid* s = lay([&](Laid& st) {
    st.lay(CanfieldState::kReserve, {c(2, 3)});
    st.lay(CanfieldState::kWaste, {c(1, 1), c(2, 1), c(3, 1), c(4, 1), c(5, 1), c(6, 1)});
    st.lay(4, {c(rank(st, 0), 0)});
  });
  const Spot stock = centre(CanfieldState::kStock);
  press(stock.x, stock.y);
  ASSERT_EQ(s->pile(CanfieldState::kWaste).count(), 3);
  EXPECT_EQ(s->pile(CanfieldState::kStock).count(), 3);
  for (int i = 0; i < 3; ++i) {
    CardSprite* card = sprite(CanfieldState::kWaste, i);
    ASSERT_NE(card, nullptr) << i;
    EXPECT_EQ(s->pile(CanfieldState::kWaste).actual(i), c(i + 1, 1)) << "the first three dealt again";
    EXPECT_NE(card->getColumn(), 0) << "face up: " << i;
    expectAt(card, centre(CanfieldState::kWaste, 15 * i), "fanned");
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sprite(CanfieldState::kStock, i)->getColumn(), 0) << i;
  EXPECT_EQ(table->held(), 0);
}

TEST_F(CanfieldTableTest, OnlyATableauPilesTopOrWholePileIsPickedUp) {
  struct Case {
    const char* name;
    int index;
    int held;
  };
  const Case kCases[] = {{"the top card", 2, 1}, {"a buried card", 1, 0}, {"the bottom card", 0, 3}};
  for (const Case& k : kCases) {
    layBasic([&](Laid& st) { st.lay(7, {c(9, 1), c(8, 0), c(7, 1)}); });
    // This aims 4 below the card's top edge, in the strip the next card leaves uncovered. For
    // index 1 that is 40 + 20 - 36 = 24 below the pile's top.
    const Spot at = centre(7, 0, 20 * k.index - 36);
    press(at.x, at.y);
    EXPECT_EQ(table->held(), k.held) << k.name;
    // Two of the cases leave cards in hand, so the drag ends before the next case lays its piles.
    table->cancelDrag();
  }
}

TEST_F(CanfieldTableTest, HoveringABuriedTableauCardOpensItsPile) {
  layBasic([&](Laid& st) { st.lay(7, {c(9, 1), c(8, 0), c(7, 1)}); });
  const Spot second = centre(7, 0, 20 - 36);
  move(second.x, second.y);
  EXPECT_EQ(table->getOpenedCard(), sprite(7, 1));
  // The step above the hovered card widens from 20 to 28, which moves the third card from 40 to
  // 48.
  expectAt(sprite(7, 2), centre(7, 0, 20 + 28), "opened above the card");
  move(600, 300);
  EXPECT_EQ(table->getOpenedCard(), nullptr);
  expectAt(sprite(7, 2), centre(7, 0, 40), "closed again");
}

}  // namespace

namespace {

TEST_F(CanfieldTableTest, AFreshDealLaysTheReserveTheFoundingCardAndTheTableau) {
  withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  CanfieldState* s = table->canfield();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  // 13 in the reserve, 1 on foundation 3, 4 on the tableau and 34 in the stock make 52.
  ASSERT_EQ(s->pile(CanfieldState::kReserve).count(), 13);
  for (int i = 0; i < 13; ++i) {
    CardSprite* card = sprite(CanfieldState::kReserve, i);
    expectAt(card, centre(CanfieldState::kReserve), "the reserve is squared");
    EXPECT_EQ(card->getColumn() == 0, i < 12) << "only its top card shows: " << i;
  }
  expectAt(sprite(3, 0), centre(3), "the founding card");
  for (int p = CanfieldState::kFirstTableau; p <= CanfieldState::kLastTableau; ++p)
    expectAt(sprite(p, 0), centre(p), "a tableau card");
  EXPECT_EQ(s->pile(CanfieldState::kStock).count(), 34);
  expectAt(sprite(CanfieldState::kStock, 33), centre(CanfieldState::kStock, 33 / 4), "the stock's top");
  EXPECT_TRUE(table->spriteAs<lang::Sprite>(CanfieldCanvas::kFirstCornerMarkSprite + 3)->isVisible());
}

}  // namespace

TEST_F(CanfieldTableTest, StoppingTheScreenEndsTheDealAtOnce) { expectAStopEndsTheDeal(); }

TEST_F(CanfieldTableTest, ALongPileTakesADropOnAllOfItsLastCard) {
  layBasic([&](Laid& s) {
    std::vector<int> twelve;
    for (int k = 0; k < 12; ++k) twelve.push_back(c(k % 13 + 1, 1 + k % 3));
    s.lay(7, twelve);
  });
  // Twelve cards step by 19: the last card's lower edge lies 11 x 19 + 80 below the pile's top.
  const Spot last = centre(7, 0, 19 * 11);
  expectAt(sprite(7, 11), last, "the last card");
  // Measured from the pile's top, the last card ends at 289. The first point is at 209 + 40 + 38 =
  // 287, still on the card; the second, at 294, is past its edge.
  EXPECT_EQ(table->pileHitPercent(7, last.x, last.y + 38), 100);
  EXPECT_LT(table->pileHitPercent(7, last.x, last.y + 45), 100) << "below it the felt";
}
