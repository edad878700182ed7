/*
 * Checks CircleState by laying chosen cards and comparing piles, score, history and win counts
 * after an action. Two ranks that add up to 13 come off together, and a King, worth 13, comes off
 * alone. layOut swaps the table for a small position, while play turns an Action into a call on
 * the state for the kit's players. Tests that count a win or a loss start a real deal with newGame
 * first, then lay their own cards over it.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/RemovalKit.h"
#include "games/circle/CircleState.h"
#include "shell/SolitaireDeck.h"

namespace {

using kit::c;
using kit::range;
using Circle = kit::Open<CircleState>;
// The twelve clock piles run from kClock to 14, so 15 is the first pile number out of range.
enum { kStock = 0, kDiscard1 = 1, kDiscard2 = 2, kClock = 3 };

using CircleTest = kit::StateTest;

// A legal action: the stock dealt, or a pair taken off.
bool play(CircleState& s, const Action& a) {
  // removePair takes a lone King as the same pile given twice.
  return a.kind == Action::Kind::Stock ? s.dealTwo() : s.removePair(a.from, a.to);
}

// Lays the piles given (pile, cards from the bottom); the stock face down.
void layOut(Circle& s, const std::vector<std::pair<int, std::vector<int>>>& piles) {
  s.clearAll();
  // The last argument is how many cards lie face down: the whole stock, and none elsewhere. Piles
  // left out of the list stay empty after clearAll.
  for (const auto& [p, cards] : piles) s.lay(p, cards, p == kStock ? static_cast<int>(cards.size()) : 0);
}

TEST_F(CircleTest, DealShape) {
  CircleState s(settings.get());
  s.injectDeckOrder(range(0, 51));
  s.newGame(true);
  for (int p = kClock; p <= 14; ++p) {
    ASSERT_EQ(s.pile(p).count(), 3);
    // Each pass gives every pile one card, so pile 5 holds 2, 14 and 26 from the bottom up.
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(s.pile(p).actual(pass), 12 * pass + (p - kClock));
  }
  ASSERT_EQ(s.pile(kStock).count(), 16);
  EXPECT_EQ(s.pile(kStock).actual(0), 36);
  EXPECT_EQ(s.pile(kStock).actualTop(), 51) << "the last card dealt lies on top";
  EXPECT_EQ(s.topCard(kStock), -1) << "face down";
  EXPECT_TRUE(s.pile(kDiscard1).empty());
  EXPECT_TRUE(s.pile(kDiscard2).empty());
  EXPECT_FALSE(s.isEnded());
}

TEST_F(CircleTest, ASeededDealLaysTheDeckOut) {
  for (int seed : {3, 97, 2222}) {
    CircleState s(settings.get());
    s.seedDeck(seed);
    s.newGame(true);
    const lang::IntArray& order = s.deck()->startOrder();
    // Card i goes to clock pile i % 12 at height i / 12; card 36 is the first one left for the
    // stock.
    for (int i = 0; i < 36; ++i) ASSERT_EQ(s.pile(kClock + i % 12).actual(i / 12), order.data[i]);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(s.pile(kStock).actual(i), order.data[36 + i]) << "seed " << seed;
  }
}

TEST_F(CircleTest, Pairs) {
  Circle s(settings.get());
  layOut(s, {{kStock, {c(12, 0)}},
             {kDiscard2, {c(11, 1)}},
             {3, {c(1, 0)}},
             {4, {c(2, 2)}},
             {5, {c(6, 1)}},
             {6, {c(7, 3)}},
             {7, {c(6, 3)}},
             {8, {c(13, 0)}},
             {9, {c(13, 2)}},
             {10, {c(12, 2)}}});
  struct Case {
    const char* name;
    int a, b;
    bool pair;
  };
  // The ranks must add up to 13: 1 + 12, 2 + 11 and 6 + 7 do, two sixes make 12. The stock never
  // takes part, even though its Queen would fit the ace, and a bad pile number gives false.
  const Case kCases[] = {
      {"an ace and a queen", 3, 10, true},
      {"a two and a jack on a discard pile", 4, kDiscard2, true},
      {"a six and a seven", 5, 6, true},
      {"two sixes", 5, 7, false},
      {"a king alone", 8, 8, true},
      {"two kings", 8, 9, false},
      {"a queen alone", 10, 10, false},
      {"the stock's queen with an ace", kStock, 3, false},
      {"an ace with the stock", 3, kStock, false},
      {"the stock alone", kStock, kStock, false},
      {"an empty discard pile", kDiscard1, 8, false},
      {"no pile", -1, 3, false},
      {"past the piles", 3, 15, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s.canPair(k.a, k.b), k.pair) << k.name;

  ASSERT_TRUE(s.removePair(8, 8));
  EXPECT_TRUE(s.pile(8).empty());
  EXPECT_EQ(s.getScore(), 5);
  ASSERT_TRUE(s.removePair(4, kDiscard2));
  EXPECT_EQ(s.getScore(), 10);
  // A refused pair must leave no trace in the history, or the undo below would not bring back the
  // two and the jack.
  EXPECT_FALSE(s.removePair(5, 7));
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.topCard(kDiscard2), c(11, 1)) << "only the last pair comes back";
  EXPECT_EQ(s.topCard(4), c(2, 2));
  EXPECT_TRUE(s.pile(8).empty());
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.topCard(8), c(13, 0));
  EXPECT_EQ(s.pile(8).count(), 1);
  EXPECT_EQ(s.getScore(), 0);
}

TEST_F(CircleTest, StockTurnsAndTheirUndo) {
  Circle s(settings.get());
  layOut(s, {{kStock, {c(9, 0), c(4, 1), c(5, 2)}}, {3, {c(3, 3)}}});
  ASSERT_TRUE(s.dealTwo());
  EXPECT_EQ(s.topCard(kDiscard1), c(5, 2));
  EXPECT_EQ(s.topCard(kDiscard2), c(4, 1));
  // The history counts cards, not turns: two for this turn, one for the next. Undo has to know
  // which records belong to one turn, so it takes back one card first and then two.
  EXPECT_EQ(s.historySize(), 2);
  EXPECT_EQ(s.getScore(), 0);
  ASSERT_TRUE(s.dealTwo()) << "the last card turns alone";
  EXPECT_EQ(s.topCard(kDiscard1), c(9, 0));
  // The single card went to the first discard pile, so the second still holds only the four.
  EXPECT_EQ(s.pile(kDiscard2).count(), 1);
  EXPECT_EQ(s.historySize(), 3);
  EXPECT_FALSE(s.dealTwo());
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.pile(kStock).count(), 1) << "only the single card goes back";
  EXPECT_EQ(s.historySize(), 2);
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.pile(kStock).count(), 3) << "both cards of a turn go back with one undo";
  EXPECT_EQ(s.pile(kStock).actualTop(), c(5, 2)) << "the first card turned is on top again";
  EXPECT_EQ(s.pile(kStock).actual(1), c(4, 1));
  EXPECT_TRUE(s.pile(kDiscard1).empty());
  EXPECT_TRUE(s.pile(kDiscard2).empty());
}

TEST_F(CircleTest, TheTurnThatLeavesNothingLosesOnce) {
  Circle s(settings.get());
  s.seedDeck(4);
  s.newGame(true);
  // Once both cards are turned, the tops are 3, 2, 5 and 5. No two of them make 13 and the stock
  // is empty, so the deal is lost.
  layOut(s, {{kStock, {c(2, 0), c(3, 0)}}, {3, {c(5, 1)}}, {4, {c(5, 2)}}});
  ASSERT_TRUE(s.dealTwo());
  EXPECT_TRUE(s.isEnded());
  EXPECT_FALSE(s.isWon());
  EXPECT_EQ(s.getLosses(), 1);
  // canUndo is false once the deal is over, yet undo() still works and takes the counted loss back
  // with the cards.
  EXPECT_FALSE(s.canUndo());
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getLosses(), 0);
  EXPECT_FALSE(s.isEnded());
}

TEST_F(CircleTest, RemovingTheLastCardWins) {
  Circle s(settings.get());
  s.seedDeck(6);
  s.newGame(true);
  layOut(s, {{kDiscard1, {c(4, 0)}}, {9, {c(9, 3)}}});
  ASSERT_TRUE(s.removePair(9, kDiscard1));
  EXPECT_TRUE(s.isWon());
  EXPECT_TRUE(s.isEnded());
  // 5 for the pair (4 + 9) and 100 for the win.
  EXPECT_EQ(s.getScore(), 105);
  EXPECT_EQ(s.getWins(), 1);
  EXPECT_EQ(s.getLosses(), 0);
}

TEST_F(CircleTest, SaveAndRestoreMidGameThenReplay) {
  CircleState s(settings.get());
  ASSERT_NO_FATAL_FAILURE(kit::playFromDeal<CircleState>(s, 21, 7, kit::lastOffered, play));
  // sortedCards gathers the cards on the piles, so a pair taken off would bring the count below
  // 52.
  kit::expectSavedAndReopened<CircleState>(
      settings.get(), s, {}, [](CircleState& back) { EXPECT_EQ(kit::sortedCards(back).size(), 52u); });
}

TEST_F(CircleTest, DamagedImagesAreRefused) {
  Circle s(settings.get());
  s.seedDeck(12);
  s.newGame(true);
  ASSERT_TRUE(s.dealTwo());
  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  removal::expectDamageHandled<CircleState>(image);

  // Offset of the first byte after the head of the image.
  const int own = 121;
  removal::expectHeadChecked<CircleState>(image, own);

  struct Layout {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> piles;
  };
  // Each layout breaks one rule a real deal keeps: at most three cards on a clock pile, no card
  // twice, at most the 16 undealt cards off the clock, and at least one card left in play.
  const Layout kLayouts[] = {
      {"four cards on a clock pile", {{3, {0, 1, 2, 3}}}},
      {"a card twice", {{3, {0}}, {4, {0}}}},
      {"seventeen cards off the clock", {{kStock, range(0, 15)}, {kDiscard1, {16}}}},
      {"an empty table", {}},
  };
  for (const Layout& k : kLayouts) {
    layOut(s, k.piles);
    lang::Ref<lang::ByteArray> bad = s.writeImage();
    CircleState refused(nullptr);
    EXPECT_FALSE(refused.readImage(bad->data, bad->length)) << k.name;
    EXPECT_TRUE(kit::noDeal(refused)) << k.name;
  }
  // A card byte beyond the pack.
  layOut(s, {{3, {c(5, 0)}}});
  std::vector<uint8_t> m = kit::bytesOf(*s.writeImage());
  const int count = own + 2 + 3;  // pile 3's count, after the flags and three empty piles
  // These two checks prove the offset before the byte is spoiled; otherwise a refusal could come
  // from damage somewhere else.
  ASSERT_EQ(m[count], 1);
  ASSERT_EQ(m[count + 1], c(5, 0));
  // Cards run from 0 to 51, so 52 is the smallest value too large.
  m[count + 1] = 52;
  CircleState refused(nullptr);
  EXPECT_FALSE(refused.readImage(m.data(), static_cast<int>(m.size())));
}

TEST_F(CircleTest, RandomPlay) {
  for (unsigned seed : {7u, 8u, 9u}) {
    CircleState s(settings.get());
    removal::randomPlay<CircleState>(
        s, seed, 800,
        [](const CircleState& st) {
          // Kings go alone, every other card in a pair.
          int kings = 4;
          // Counts down from four for each King still on the table, which leaves the number of
          // Kings gone.
          for (int v : kit::sortedCards(st)) kings -= card::isKing(v) ? 1 : 0;
          // With 2 Kings and 6 other cards gone, that is 5 * (2 + 6 / 2) = 25.
          return 5 * (kings + (removal::cardsGone(st) - kings) / 2);
        },
        play);
  }
}

}  // namespace
