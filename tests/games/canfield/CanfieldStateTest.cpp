/*
 * Checks Canfield's rules on the game state alone, without a table: the deal, legal moves, the
 * stock and its turns, scoring, wins and losses, undo and the saved image. Tests of a single rule
 * start from withBase, which fixes the base rank and clears the piles, and then lay just the cards
 * they need. Tests of longer play start from a seeded deal so that they can be repeated. The
 * stock's undo is checked by comparing copies of the piles, which catches a wrong order that
 * counts would miss.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/canfield/CanfieldState.h"

namespace {

using kit::c;
using Canfield = kit::Open<CanfieldState>;
// Foundations are piles 3 to 6 and the tableau 7 to 10, so 11 is the first number out of range.
enum { kReserve = 0, kStock = 1, kWaste = 2, kFound = 3, kTab = 7 };

// A dealt game whose first foundation card, and so the base rank, is `first`; its
// piles are then cleared for the test to lay out.
std::unique_ptr<Canfield> withBase(lang::User* settings, int first) {
  // The pack starts in plain order and a single swap brings `first` to index 13, behind the 13
  // reserve cards. The card it displaces takes its old place, so none is lost or doubled.
  std::vector<int> order(52);
  for (int i = 0; i < 52; ++i) order[i] = i;
  std::swap(order[first], order[13]);  // the 14th card dealt goes to the foundation
  auto s = std::make_unique<Canfield>(settings);
  s->injectDeckOrder(order);
  s->newGame(true);
  // card::rank counts from 0 and baseRank() from 1.
  EXPECT_EQ(s->baseRank(), card::rank(first) + 1);
  // Clearing has to follow the deal, which sets the base rank; the rank stays in force once the
  // cards are gone.
  s->clearAll();
  return s;
}

class CanfieldTest : public kit::StateTest {
 protected:
  std::unique_ptr<Canfield> dealt(int seed) {
    auto s = std::make_unique<Canfield>(settings.get());
    s->seedDeck(seed);
    s->newGame(true);
    return s;
  }
};

TEST_F(CanfieldTest, DealShape) {
  auto s = dealt(17);
  EXPECT_EQ(s->pile(kReserve).count(), 13);
  // This is the index of the lowest card showing: 12 of 13 means the top card alone, and an index
  // equal to the count, as for the stock, means none.
  EXPECT_EQ(s->pile(kReserve).firstFaceUp(), 12);
  EXPECT_EQ(s->pile(kStock).count(), 34);
  EXPECT_EQ(s->pile(kStock).firstFaceUp(), 34);
  EXPECT_TRUE(s->pile(kWaste).empty());
  ASSERT_EQ(s->pile(kFound).count(), 1);
  EXPECT_EQ(s->baseRank(), card::rank(s->topCard(kFound)) + 1);
  for (int t = kTab; t < kTab + 4; ++t) EXPECT_EQ(s->pile(t).count(), 1);
  EXPECT_EQ(s->passes(), 0);
  EXPECT_FALSE(s->moveSeen());
}

TEST_F(CanfieldTest, MoveRules) {
  // Base rank 7: foundation 3 holds the 7 to King of suit 1.
  auto s = withBase(settings.get(), c(7, 1));
  std::vector<int> found;
  for (int r = 7; r <= 13; ++r) found.push_back(c(r, 1));
  s->lay(kFound, found);
  s->lay(kReserve, {c(2, 0), c(7, 2)}, 1);
  s->lay(kWaste, {c(1, 1)});
  s->lay(kTab, {c(6, 0), c(5, 1), c(4, 2)});  // alternating colours
  s->lay(kTab + 1, {c(13, 3)});
  s->lay(kTab + 2, {c(1, 2)});
  struct Case {
    const char* name;
    int from, to, count;
    bool legal;
  };
  // canMove only asks, so the cases share one layout. A tableau pile goes to another as a whole: 3
  // of kTab's cards may move, 1 or 2 may not. Ranks wrap here as well, which lets a King lie on an
  // Ace.
  const Case kCases[] = {
      {"a seven onto an empty foundation", kReserve, kFound + 1, 1, true},
      {"the Ace of its suit onto a King", kWaste, kFound, 1, true},
      {"an Ace onto an empty foundation (base 7)", kWaste, kFound + 1, 1, false},
      {"a King onto an Ace of the other colour", kTab + 1, kTab + 2, 1, true},
      {"the whole pile onto an empty pile", kTab, kTab + 3, 3, true},
      {"the top card alone onto another pile", kTab, kTab + 3, 1, false},
      {"the middle card", kTab, kTab + 3, 2, false},
      {"a reserve card onto an empty pile", kReserve, kTab + 3, 1, true},
      {"a card onto the waste", kTab + 1, kWaste, 1, false},
      {"a card onto the reserve", kTab + 1, kReserve, 1, false},
      {"from the stock", kStock, kTab + 3, 1, false},
      {"from a foundation", kFound, kTab + 3, 1, false},
      {"out of range", kTab, 11, 3, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s->canMove(k.from, k.to, k.count), k.legal) << k.name;
  // Suits 0 and 2 are one colour, 1 and 3 the other.
  s->lay(kTab + 3, {c(6, 2)});
  s->lay(kTab + 2, {c(6, 3)});
  // With one card in the pile, a count of 1 moves it whole, so colour alone decides the two checks
  // below.
  s->lay(kTab, {c(5, 1)});
  EXPECT_FALSE(s->canMove(kTab, kTab + 2, 1)) << "red on red";
  EXPECT_TRUE(s->canMove(kTab, kTab + 3, 1)) << "red 5 on black 6";
}

TEST_F(CanfieldTest, StockDealsTurnsAndTheirExactUndo) {
  auto s = dealt(23);
  const std::vector<CardPile> start = kit::pilesOf(*s);
  ASSERT_TRUE(s->dealStock());
  EXPECT_EQ(s->pile(kWaste).count(), 3);
  const std::vector<CardPile> afterOne = kit::pilesOf(*s);
  ASSERT_TRUE(s->undo());
  EXPECT_EQ(kit::pilesOf(*s), start) << "the three cards back in their stock order";
  ASSERT_TRUE(s->dealStock());
  EXPECT_EQ(kit::pilesOf(*s), afterOne) << "dealing again shows the same cards";
  while (s->pile(kStock).count() > 0) s->dealStock();
  EXPECT_EQ(s->pile(kWaste).count(), 34) << "34 = 11 deals of three and one of one";
  const std::vector<CardPile> emptied = kit::pilesOf(*s);
  const int records = s->historySize();
  ASSERT_TRUE(s->dealStock());  // turns the waste over and deals three
  EXPECT_EQ(s->passes(), 1);
  EXPECT_EQ(s->pile(kWaste).count(), 3);
  EXPECT_EQ(s->historySize(), records + 2);
  // The turn and the deal after it are two records: the first undo takes back the three cards, the
  // second the turn itself.
  ASSERT_TRUE(s->undo());
  ASSERT_TRUE(s->undo());
  EXPECT_EQ(s->passes(), 0) << "undoing the turn gives the pass back";
  EXPECT_EQ(kit::pilesOf(*s), emptied);
  // undo() returns false when no record is left, which ends the loop.
  while (s->undo()) {
  }
  EXPECT_EQ(kit::pilesOf(*s), start);
}

TEST_F(CanfieldTest, ReserveCardTurnsUpAndBackDown) {
  auto s = withBase(settings.get(), c(4, 0));
  s->lay(kFound, {c(4, 0)});
  s->lay(kReserve, {c(9, 1), c(5, 0)}, 1);
  s->lay(kStock, {c(10, 2)}, 1);
  // The card earns 5 points and uncovers the 9, which turns face up; undo has to reverse both.
  ASSERT_TRUE(s->move(kReserve, kFound, 1));
  EXPECT_EQ(s->getScore(), 5);
  EXPECT_EQ(s->topCard(kReserve), c(9, 1));
  ASSERT_TRUE(s->undo());
  EXPECT_EQ(s->topCard(kReserve), c(5, 0));
  EXPECT_FALSE(s->pile(kReserve).faceUp(0));
  EXPECT_EQ(s->getScore(), 0);
}

TEST_F(CanfieldTest, TheLastFoundationCardWins) {
  auto s = withBase(settings.get(), c(1, 0));
  for (int f = 0; f < 4; ++f) {
    std::vector<int> found;
    // The last foundation stops at the Queen, so the King on the tableau is the one card missing:
    // 3 * 13 + 12 + 1 = 52.
    for (int r = 1; r <= (f == 3 ? 12 : 13); ++r) found.push_back(c(r, f));
    s->lay(kFound + f, found);
  }
  s->lay(kTab, {c(13, 3)});
  ASSERT_TRUE(s->move(kTab, kFound + 3, 1));
  EXPECT_TRUE(s->isEnded());
  EXPECT_TRUE(s->isWon());
  EXPECT_EQ(s->getWins(), 1);
  // 5 for the card and 100 for the win.
  EXPECT_EQ(s->getScore(), 5 + 100);
}

TEST_F(CanfieldTest, EndsLostWhenStockAndWasteAreEmptyWithoutAMove) {
  auto s = withBase(settings.get(), c(1, 0));
  std::vector<int> spades, hearts, clubs;
  for (int r = 1; r <= 13; ++r) spades.push_back(c(r, 0)), clubs.push_back(c(r, 2));
  s->lay(kFound, spades);
  s->lay(kFound + 1, {c(1, 1), c(2, 1), c(3, 1), c(4, 1)});
  s->lay(kFound + 2, clubs);
  std::vector<int> last;
  for (int r = 1; r <= 11; ++r) last.push_back(c(r, 3));
  s->lay(kFound + 3, last);
  s->lay(kWaste, {c(5, 1)});
  // After the 5 is played, the foundations want the 6 of suit 1 and the Queen of suit 3, and each
  // lies under another card. The cards left are all of suits 1 and 3, one colour, so no pile goes
  // onto another, and no tableau pile or reserve card offers a way out.
  s->lay(kTab, {c(12, 3), c(7, 1)});
  s->lay(kTab + 1, {c(6, 1), c(13, 3)});
  s->lay(kTab + 2, {c(8, 1), c(9, 1), c(10, 1)});
  s->lay(kTab + 3, {c(11, 1), c(12, 1), c(13, 1)});
  ASSERT_TRUE(s->move(kWaste, kFound + 1, 1));
  EXPECT_TRUE(s->isEnded());
  EXPECT_FALSE(s->isWon());
  EXPECT_EQ(s->getLosses(), 1);
  ASSERT_TRUE(s->undo());  // takes the loss back
  EXPECT_EQ(s->getLosses(), 0);
  EXPECT_FALSE(s->isEnded());
}

TEST_F(CanfieldTest, Images) {
  auto s = std::make_unique<Canfield>(settings.get());
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<CanfieldState>(*s, 31, 30, kit::everyNth(3), kit::stockOrMove<CanfieldState>));
  // These values cannot be read off the piles, so the image has to carry them itself.
  kit::expectSavedAndReopened<CanfieldState>(settings.get(), *s, [&](CanfieldState& back) {
    EXPECT_EQ(back.passes(), s->passes());
    EXPECT_EQ(back.baseRank(), s->baseRank());
    EXPECT_TRUE(back.moveSeen());
  });

  const std::vector<uint8_t> image = kit::bytesOf(*s->writeImage());
  kit::expectDamageHandled<CanfieldState>(image, kit::sortedCards(*s));
  // Where the game's own fields start in the image: the count of turns in four bytes, low byte
  // first, then the base rank at own + 4.
  const int own = 2 + 1 + 1 + 52 + 1 + 52 + 12;
  // 0 and 14 lie just outside the ranks 1 to 13. Each case changes one byte in a fresh copy, so
  // nothing else can make the read fail.
  for (int rank : {0, 14}) {
    std::vector<uint8_t> m = image;
    m[own + 4] = static_cast<uint8_t>(rank);
    CanfieldState bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << "base rank " << rank;
  }
}

TEST_F(CanfieldTest, AStoredCountOfTurnsIsHeldSoTheNextTurnCannotOverflow) {
  auto s = dealt(31);
  std::vector<uint8_t> image = kit::bytesOf(*s->writeImage());
  const int own = 2 + 1 + 1 + 52 + 1 + 52 + 12;
  for (int i = 0; i < 4; ++i) image[own + i] = i == 3 ? 0x7F : 0xFF;  // 2147483647 turns
  CanfieldState back(nullptr);
  // A count that is too large does not spoil the image: the read succeeds and lowers the count to
  // kMaxPasses.
  ASSERT_TRUE(back.readImage(image.data(), static_cast<int>(image.size())));
  EXPECT_EQ(back.passes(), StockWasteState::kMaxPasses);
  // Through the stock to its next turn: the count goes on from the held value.
  for (int i = 0; i < 40 && back.passes() == StockWasteState::kMaxPasses; ++i) ASSERT_TRUE(back.dealStock());
  // The limit applies on reading, not in play, so the next turn still adds one. A stock of 34 runs
  // out after 12 deals and the 13th call turns the waste, well within the loop's 40.
  EXPECT_EQ(back.passes(), StockWasteState::kMaxPasses + 1);
}

TEST_F(CanfieldTest, UndoBackToTheDeal) {
  CanfieldState s(settings.get());
  kit::expectUndoToDeal<CanfieldState>(s, 77, 40, kit::stockOrMove<CanfieldState>);
}

TEST_F(CanfieldTest, RandomPlay) {
  for (unsigned seed : {6u, 7u}) {
    CanfieldState s(settings.get());
    kit::randomPlay<CanfieldState>(
        s, seed, 600,
        [](const CanfieldState& st) {
          // What the deal sets up must hold throughout play: the reserve shows only its top card,
          // the stock none, and piles 2 to 10, from the waste to the last tableau pile, have no
          // card face down.
          ASSERT_TRUE(saved::hasShape(st.pile(kReserve), saved::Shape::TopUp));
          ASSERT_TRUE(saved::hasShape(st.pile(kStock), saved::Shape::FaceDown));
          for (int p = kWaste; p <= 10; ++p) ASSERT_TRUE(saved::hasShape(st.pile(p), saved::Shape::FaceUp));
        },
        kit::stockOrMove<CanfieldState>);
  }
}

}  // namespace
