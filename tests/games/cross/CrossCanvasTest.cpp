/*
 * Drives the Cross table with presses and releases on an injected clock, then compares the sprites
 * and the CrossState behind them. The fixture lays a position, a test presses the middle of a
 * pile, and the state shows whether the move was made. Between actions a test moves the clock on
 * by hand. The checks cover where cards lie, which pile a dropped card chooses, the one pass
 * through the stock, and that the stored game keeps up with the table.
 */
#include <gtest/gtest.h>

#include "../TableTestKit.h"
#include "games/cross/CrossCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::CrossCanvas;

namespace {

using Laid = kit::Open<CrossState>;

class CrossTableTest : public tablekit::TableFixture<CrossCanvas, CrossState> {
 protected:
  const char* dataName() const override { return "+crossdat"; }

  // A pile's position is its top left corner, while a sprite's target is its middle; a card is 58
  // by 80, hence 29 and 40.
  int centreX(int pile) { return table->getPileX(pile) + 29; }
  int centreY(int pile) { return table->getPileY(pile) + 40; }
  // Two cards face down in the stock, the waste empty, a lone card on each tableau pile.
  Laid* layTwoInTheStock() {
    return lay([&](Laid& st) {
      // Both stock cards are face down. The nines fit the tens and the tens the jack, so moves
      // remain even after the stock has run out.
      st.lay(CrossState::kStock, {c(2, 3), c(3, 3)}, 2);
      st.lay(6, {c(9, 1)});
      st.lay(7, {c(9, 2)});
      st.lay(8, {c(10, 1)});
      st.lay(9, {c(10, 2)});
      st.lay(10, {c(11, 1)});
      // The base rank comes from the deal, so the founding card is built from it rather than
      // fixed.
      st.lay(2, {c(st.baseRank(), 3)});
    });
  }
  // The waste holds a five; the centre and left tableau piles hold the given tops.
  Laid* layBetween(int centreTop, int leftTop) {
    return lay([&](Laid& s) {
      s.lay(CrossState::kStock, {c(2, 3), c(3, 3), c(4, 3)}, 3);
      s.lay(CrossState::kWaste, {c(5, 0)});
      // Only these two piles can differ in whether they take the five; the Queens on the other
      // three never do.
      s.lay(6, {centreTop});
      s.lay(7, {leftTop});
      s.lay(8, {c(12, 3)});
      s.lay(9, {c(12, 2)});
      s.lay(10, {c(12, 1)});
      s.lay(2, {c(s.baseRank(), 3)});
    });
  }
};

TEST_F(CrossTableTest, TheTableauFormsACrossOfSquaredPiles) {
  Laid* s = lay([&](Laid& st) {
    st.lay(CrossState::kStock, {c(2, 3), c(3, 3), c(4, 3), c(5, 3), c(6, 3)}, 5);
    st.lay(6, {c(9, 1), c(8, 0), c(7, 1)});
    st.lay(7, {c(1, 1)});
    st.lay(8, {c(2, 1)});
    st.lay(9, {c(3, 1)});
    st.lay(10, {c(4, 1)});
    st.lay(2, {c(st.baseRank(), 3)});
  });
  // Middles of piles 6 to 10 in order: centre, left, right, top, bottom. The arms lie 80 to the
  // side and 100 up or down from the centre.
  const int places[5][2] = {{361, 180}, {281, 180}, {441, 180}, {361, 80}, {361, 280}};
  for (int p = 6; p <= 10; ++p) {
    // Pile 6 has three cards, and all must share one target for the pile to be squared.
    for (int i = 0; i < s->pile(p).count(); ++i) {
      CardSprite* card = sprite(p, i);
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->getTargetX(), places[p - 6][0]) << p;
      EXPECT_EQ(card->getTargetY(), places[p - 6][1]) << p << ": squared";
    }
  }
  // The stock creeps one pixel to the right for every four cards: cards 0 to 3 at 47, card 4 at
  // 48.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sprite(CrossState::kStock, i)->getTargetX(), 47 + i / 4);
  lang::AnimateSprite* corner = table->spriteAs<lang::AnimateSprite>(CrossCanvas::kFirstCornerMarkSprite);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->getX(), 252 + 58 - 17) << "on foundation 2's bottom right";
  EXPECT_EQ(corner->getY(), 40 + 80 - 21);
}

TEST_F(CrossTableTest, ACardBetweenTwoPilesGoesToTheOneItCoversMoreIfItTakesIt) {
  struct Case {
    const char* name;
    int centreTop, leftTop;
    int x;
    int pile;  // where the five ends up
  };
  // The piles' middles are at 281 and 361. A card dropped at 318 spans 289 to 347 and covers 21
  // pixels of the left pile but 15 of the centre; at 324 it is the other way round. The third case
  // shows that the rules come before the overlap.
  const Case kCases[] = {
      {"both take it, more over the left", c(6, 1), c(6, 2), 318, 7},
      {"both take it, more over the centre", c(6, 1), c(6, 2), 324, 6},
      {"only the centre takes it", c(6, 1), c(9, 2), 318, 6},
      {"neither takes it", c(9, 1), c(9, 2), 318, CrossState::kWaste},
  };
  for (const Case& k : kCases) {
    Laid* s = layBetween(k.centreTop, k.leftTop);
    // Pressed at its middle, the card is held by its middle, so the release point is also where
    // its centre lies.
    press(centreX(CrossState::kWaste), centreY(CrossState::kWaste));
    ASSERT_EQ(table->held(), 1) << k.name;
    // Time passes so that the release counts as the end of a drag.
    now += 400;
    withTicks([&] { release(k.x, 150); });
    // A pile that takes the five grows from one card to two; refused, the five is back as the
    // waste's only card.
    EXPECT_EQ(s->pile(k.pile).count(), k.pile == CrossState::kWaste ? 1 : 2) << k.name;
    EXPECT_EQ(table->held(), 0) << k.name;
    now += 1000;
  }
}

TEST_F(CrossTableTest, TheStockDealsOneCardSquaredOntoTheWasteAndNeverTurns) {
  Laid* s = layTwoInTheStock();
  for (int n = 1; n <= 2; ++n) {
    press(centreX(CrossState::kStock), centreY(CrossState::kStock));
    ASSERT_EQ(s->pile(CrossState::kWaste).count(), n);
    CardSprite* top = sprite(CrossState::kWaste, n - 1);
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->getColumn(), 0) << "face up";
    // The second card gets the same target as the first, so the waste is not fanned.
    EXPECT_EQ(top->getTargetX(), centreX(CrossState::kWaste)) << "squared";
    now += 1000;
  }
  press(centreX(CrossState::kStock), centreY(CrossState::kStock));
  EXPECT_EQ(s->pile(CrossState::kWaste).count(), 2) << "the empty stock does nothing";
  EXPECT_EQ(s->pile(CrossState::kStock).count(), 0);
}

// A turn of the stock and its undo are in the settings store as soon as the table has
// handled them: a kill then loses neither.
TEST_F(CrossTableTest, EveryTurnAndUndoIsStoredAtOnce) {
  Laid* s = layTwoInTheStock();
  // Reads the saved bytes back from the settings, to be compared byte for byte with a fresh image
  // of the live state.
  auto stored = [&] {
    lang::ByteArray b;
    settings->getBytes("CROSS", b);
    return std::vector<uint8_t>(b.data, b.data + b.length);
  };
  auto current = [&] {
    lang::Ref<lang::ByteArray> b = s->writeImage();
    return std::vector<uint8_t>(b->data, b->data + b->length);
  };
  press(centreX(CrossState::kStock), centreY(CrossState::kStock));
  ASSERT_EQ(s->pile(CrossState::kWaste).count(), 1);
  EXPECT_EQ(stored(), current()) << "the turn";
  now += 1000;
  press(130, 455);  // Undo
  ASSERT_EQ(s->pile(CrossState::kWaste).count(), 0);
  EXPECT_EQ(stored(), current()) << "the undo";
}

}  // namespace

namespace {

TEST_F(CrossTableTest, AFreshDealFillsTheCrossAndTheFirstFoundation) {
  withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  CrossState* s = table->cross();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  for (int p = CrossState::kFirstTableau; p <= CrossState::kLastTableau; ++p) {
    CardSprite* card = sprite(p, 0);
    ASSERT_NE(card, nullptr) << p;
    EXPECT_EQ(card->getTargetX(), centreX(p)) << p;
    EXPECT_EQ(card->getTargetY(), centreY(p)) << p;
    EXPECT_NE(card->getColumn(), 0) << p;
  }
  ASSERT_NE(sprite(2, 0), nullptr) << "the founding card";
  // Five tableau cards and one founding card leave 52 - 6 = 46.
  EXPECT_EQ(s->pile(CrossState::kStock).count(), 46);
  lang::AnimateSprite* mark = table->spriteAs<lang::AnimateSprite>(CrossCanvas::kFirstMarkSprite);
  EXPECT_TRUE(mark->isVisible());
  // Frames count from 0 and ranks from 1, so an Ace base shows frame 0.
  EXPECT_EQ(mark->getFrame(), s->baseRank() - 1);
}

}  // namespace

TEST_F(CrossTableTest, StoppingTheScreenEndsTheDealAtOnce) { expectAStopEndsTheDeal(); }
