/*
 * Checks the rules of CrossState on laid positions and on whole deals. The first card dealt founds
 * a foundation and sets the base rank, on which the other foundations must start too. Tableau
 * piles build down by one rank in any suit, one card at a time, and both kinds of pile wrap
 * between King and Ace. withBase fixes the base rank through a real deal and then clears the
 * table, so a test can lay cards against a known base.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/cross/CrossState.h"

namespace {

using kit::c;
using Cross = kit::Open<CrossState>;
// Foundations are piles 2 to 5 and tableau piles 6 to 10, so 11 is out of range.
enum { kStock = 0, kWaste = 1, kFound = 2, kTab = 6 };

// A dealt game whose first foundation card (and base rank) is `first`, cleared.
std::unique_ptr<Cross> withBase(lang::User* settings, int first) {
  std::vector<int> order(52);
  for (int i = 0; i < 52; ++i) order[i] = i;
  // Swapping keeps every card in the deck exactly once while `first` becomes the first card dealt.
  std::swap(order[first], order[0]);
  auto s = std::make_unique<Cross>(settings);
  s->injectDeckOrder(order);
  s->newGame(true);
  EXPECT_EQ(s->baseRank(), card::rank(first) + 1);
  // Only the cards go; the base rank stays, and the tests that lay their own cards rely on it.
  s->clearAll();
  return s;
}

using CrossTest = kit::StateTest;

TEST_F(CrossTest, DealShape) {
  CrossState s(settings.get());
  s.seedDeck(9);
  s.newGame(true);
  EXPECT_EQ(s.pile(kStock).count(), 46);
  EXPECT_TRUE(s.pile(kWaste).empty());
  ASSERT_EQ(s.pile(kFound).count(), 1);
  // card::rank counts from 0 and the base rank from 1.
  EXPECT_EQ(s.baseRank(), card::rank(s.topCard(kFound)) + 1);
  for (int t = kTab; t <= 10; ++t) EXPECT_EQ(s.pile(t).count(), 1);
}

TEST_F(CrossTest, MoveRules) {
  auto s = withBase(settings.get(), c(1, 0));
  s->lay(kFound, {c(1, 1)});
  // The King on top makes this foundation wait for its Ace, which is tried at the end.
  s->lay(kFound + 1, {c(12, 0), c(13, 0)});
  s->lay(kTab, {c(10, 0)});
  s->lay(kTab + 1, {c(10, 1)});
  s->lay(kTab + 2, {c(4, 3), c(9, 2)});
  s->lay(kTab + 3, {c(1, 2)});
  s->lay(kWaste, {c(5, 2), c(13, 1)});
  struct Case {
    const char* name;
    int from, to, count;
    bool legal;
  };
  // The King onto an Ace is the wrap in the tableau. A move from pile 2 is refused although its
  // Ace would suit an empty foundation: cards do not leave a foundation.
  const Case kCases[] = {
      {"a nine onto a ten of its colour", kTab + 2, kTab, 1, true},
      {"a nine onto a ten of the other colour", kTab + 2, kTab + 1, 1, true},
      {"a King onto any Ace", kWaste, kTab + 3, 1, true},
      {"anything onto an empty pile", kTab + 2, kTab + 4, 1, true},
      {"two cards, even when the deeper fits", kTab + 2, kTab + 4, 2, false},
      {"an Ace onto an empty foundation (base Ace)", kTab + 3, kFound + 2, 1, true},
      {"a ten onto an empty foundation", kTab, kFound + 2, 1, false},
      {"a two onto its Ace", kFound, kFound + 2, 1, false},
      {"onto the waste", kTab, kWaste, 1, false},
      {"from the stock", kStock, kTab, 1, false},
      {"out of range", kTab, 11, 1, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s->canMove(k.from, k.to, k.count), k.legal) << k.name;
  EXPECT_FALSE(s->canPickUp(kTab + 2, 2));
  // move() must apply the same one-card limit as canMove and canPickUp.
  EXPECT_FALSE(s->move(kTab + 2, kTab + 4, 2));
  // The foundation of suit 0 has reached its King: its Ace comes next.
  s->lay(kTab + 4, {c(1, 0)});
  EXPECT_TRUE(s->canMove(kTab + 4, kFound + 1, 1));
}

TEST_F(CrossTest, StockIsNeverTurned) {
  CrossState s(settings.get());
  s.seedDeck(10);
  s.newGame(true);
  int deals = 0;
  while (!s.pile(kStock).empty() && !s.isEnded()) deals += s.dealStock() ? 1 : 0;
  // Each deal turns one card, so 46 is the most there can be; the loop stops sooner if the deal
  // ends.
  EXPECT_LE(deals, 46);
  if (!s.isEnded()) {
    const std::vector<CardPile> before = kit::pilesOf(s);
    EXPECT_FALSE(s.dealStock());
    // A refused deal must change nothing: the waste is not turned back into a stock and no pass is
    // counted.
    EXPECT_EQ(kit::pilesOf(s), before);
    EXPECT_EQ(s.passes(), 0);
  }
}

TEST_F(CrossTest, LookAheadFindsAFoundationCardUnderTheTop) {
  auto s = withBase(settings.get(), c(1, 0));
  // Stock and waste empty; the 6 on top can go onto the 7, uncovering the Ace.
  s->lay(kTab, {c(1, 3), c(6, 0)});
  s->lay(kTab + 1, {c(7, 1)});
  s->lay(kTab + 2, {c(9, 1)});
  s->lay(kTab + 3, {c(9, 2)});
  s->lay(kTab + 4, {c(9, 3)});
  EXPECT_TRUE(s->hasMove());
  // The 6 still fits the 7, but the 3 it uncovers finds neither a 4 nor a foundation, so the move
  // does not count.
  s->lay(kTab, {c(3, 3), c(6, 0)});
  EXPECT_FALSE(s->hasMove()) << "the card under it fits nowhere";
}

TEST_F(CrossTest, EndOfTheDeal) {
  auto s = withBase(settings.get(), c(1, 0));
  s->lay(kTab, {c(3, 3), c(6, 0)});
  s->lay(kTab + 1, {c(8, 1)});
  s->lay(kTab + 2, {c(8, 2)});
  s->lay(kTab + 3, {c(8, 3)});
  s->lay(kTab + 4, {c(11, 1)});
  s->lay(kStock, {c(10, 0)}, 1);
  ASSERT_TRUE(s->dealStock());
  EXPECT_FALSE(s->isEnded()) << "the waste's ten goes onto the Jack";
  ASSERT_TRUE(s->move(kWaste, kTab + 4, 1));
  // The tops are now 6, 8, 8, 8 and 10, none of which fits another, and stock and waste are empty.
  EXPECT_TRUE(s->isEnded());
  EXPECT_EQ(s->getLosses(), 1);
}

TEST_F(CrossTest, Images) {
  CrossState s(settings.get());
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<CrossState>(s, 13, 20, kit::everyNth(3), kit::stockOrMove<CrossState>));
  kit::expectSavedAndReopened<CrossState>(settings.get(), s);

  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  kit::expectDamageHandled<CrossState>(image, kit::sortedCards(s));
  // Adds up to 121, the offset of the game's own bytes: the pass count comes first and the base
  // rank four bytes later.
  const int own = 2 + 1 + 1 + 52 + 1 + 52 + 12;
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  // A pass count of 1 cannot arise because the stock is never turned; 0 and 14 lie just outside
  // the base ranks 1 to 13.
  const Case kCases[] = {{"a pass made", own, 1}, {"base rank 0", own + 4, 0}, {"base rank 14", own + 4, 14}};
  for (const Case& k : kCases) {
    std::vector<uint8_t> m = image;
    m[k.offset] = static_cast<uint8_t>(k.value);
    CrossState bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << k.name;
  }
}

TEST_F(CrossTest, UndoBackToTheDeal) {
  CrossState s(settings.get());
  kit::expectUndoToDeal<CrossState>(s, 77, 40, kit::stockOrMove<CrossState>);
}

TEST_F(CrossTest, RandomPlay) {
  for (unsigned seed : {8u, 9u}) {
    CrossState s(settings.get());
    kit::randomPlay<CrossState>(
        s, seed, 500,
        [](const CrossState& st) {
          // Every pile but the stock must stay face up throughout play.
          for (int p = kWaste; p <= 10; ++p) ASSERT_TRUE(saved::hasShape(st.pile(p), saved::Shape::FaceUp));
          ASSERT_EQ(st.passes(), 0);
        },
        kit::stockOrMove<CrossState>);
  }
}

}  // namespace
