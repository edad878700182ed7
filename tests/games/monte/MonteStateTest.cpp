/*
 * Plays the twenty-cell pair game on its state alone, with no table or sprites. Most tests lay a
 * position straight into the piles, make a click's worth of play through removePair or
 * compactAndDeal, and then read back cards, score, history and win or loss counts. Pile 0 is the
 * stock and piles 1 to 20 are the grid, row by row, five to a row. Undo is checked after each kind
 * of click, since one undo has to reverse every record that click wrote. The last tests save
 * positions as images, reopen them and check that impossible ones are refused.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/RemovalKit.h"
#include "games/monte/MonteState.h"
#include "shell/SolitaireDeck.h"

namespace {

using kit::c;
using kit::range;
using Monte = kit::Open<MonteState>;
enum { kStock = MonteState::kStock };

using MonteTest = kit::StateTest;

// A legal action: the stock dealt, or a pair taken off.
bool play(MonteState& s, const Action& a) {
  // An action that is not a stock click is taken as a pair, with from and to as its two cells. The
  // result is the state's own answer, so a refused action reaches the caller as false.
  return a.kind == Action::Kind::Stock ? s.compactAndDeal() : s.removePair(a.from, a.to);
}

// Cells 1..20 from `cells` (-1 leaves a cell empty); the stock front first.
void layOut(Monte& s, const std::vector<int>& cells, const std::vector<int>& stockFront) {
  // Clearing first lets one state be laid out several times in a test. A list shorter than twenty
  // leaves the remaining cells empty.
  s.clearAll();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] >= 0) s.lay(static_cast<int>(i) + 1, {cells[i]});
  }
  // A pile deals from its end, so the list is turned round before it is laid. A front-first list
  // of 7, 8, 9 is stored as 9, 8, 7, and 7 is the next card out.
  std::vector<int> stock(stockFront.rbegin(), stockFront.rend());
  s.lay(kStock, stock, static_cast<int>(stock.size()));
}

// Twenty cells with no two touching cells of equal rank: each row runs up in
// ranks from a start six higher than the row above, in a suit of its own.
std::vector<int> noPairs() {
  std::vector<int> cells;
  for (int cell = 0; cell < 20; ++cell) {
    const int r = cell / 5;
    const int col = cell % 5;
    // The rows hold ranks 1-5, 7-11, 13 then 1-4, and 6-10. Rows 0 and 2 share ranks but lie two
    // rows apart, so they cannot touch. For row 2, column 1 the rank is 1 + (1 + 12) % 13 = 1.
    cells.push_back(c(1 + (col + 6 * r) % 13, r));
  }
  return cells;
}

std::vector<int> stockFront(const MonteState& s) {
  std::vector<int> front;
  const CardPile& p = s.pile(kStock);
  // Walks from the end of the pile to its start, the reverse of layOut. It reads actual() because
  // the stock lies face down and topCard() answers -1 for it.
  for (int i = p.count() - 1; i >= 0; --i) front.push_back(p.actual(i));
  return front;
}

TEST_F(MonteTest, DealShape) {
  // Two aces first, so the deal offers a pair and is kept.
  std::vector<int> order = range(0, 51);
  order.erase(order.begin() + 13);
  // Card 13 is taken from its place and put second, giving 0, 13, 1, 2 and so on. The deck keeps
  // 52 different cards, and cells 1 and 2 get the two aces as neighbours.
  order.insert(order.begin() + 1, 13);
  MonteState s(settings.get());
  s.injectDeckOrder(order);
  s.newGame(true);
  for (int cell = 1; cell <= 20; ++cell) {
    ASSERT_EQ(s.pile(cell).count(), 1);
    EXPECT_EQ(s.topCard(cell), order[cell - 1]);
  }
  EXPECT_EQ(stockFront(s), std::vector<int>(order.begin() + 20, order.end()))
      << "the stock keeps the order dealt, front first";
  EXPECT_EQ(s.topCard(kStock), -1) << "the stock lies face down";
  EXPECT_FALSE(s.isEnded());
}

TEST_F(MonteTest, ASeededDealLaysTheDeckOut) {
  for (int seed : {2, 98, 4321}) {
    MonteState s(settings.get());
    s.seedDeck(seed);
    s.newGame(true);
    // The expected cards come from the deck's own starting order: its first 20 go to the cells and
    // the other 32 to the stock, front first.
    const lang::IntArray& order = s.deck()->startOrder();
    for (int cell = 1; cell <= 20; ++cell) ASSERT_EQ(s.topCard(cell), order.data[cell - 1]);
    const std::vector<int> front = stockFront(s);
    ASSERT_EQ(front.size(), 32u);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(front[i], order.data[20 + i]) << "seed " << seed;
  }
}

TEST_F(MonteTest, Pairs) {
  Monte s(settings.get());
  std::vector<int> cells(20, -1);
  cells[0] = c(4, 0);   // cell 1
  cells[1] = c(4, 1);   // cell 2
  cells[4] = c(9, 0);   // cell 5
  cells[5] = c(9, 1);   // cell 6
  cells[6] = c(4, 2);   // cell 7
  cells[10] = c(4, 3);  // cell 11
  cells[11] = c(7, 0);  // cell 12
  layOut(s, cells, {c(2, 2)});
  struct Case {
    const char* name;
    int a, b;
    bool pair;
  };
  // Cells 5 and 6 both hold nines and have consecutive numbers, yet 5 ends the first row and 6
  // starts the second, so number distance alone does not make neighbours. Cells 1 and 11 both hold
  // fours but are two rows apart. Numbers outside the grid must be answered with false.
  const Case kCases[] = {
      {"neighbours in a row", 1, 2, true},
      {"diagonal", 1, 7, true},
      {"below", 2, 7, true},
      {"end of a row and start of the next", 5, 6, false},
      {"two rows apart", 1, 11, false},
      {"diagonal up", 11, 7, true},
      {"different ranks", 7, 12, false},
      {"an empty cell", 2, 3, false},
      {"the same cell", 1, 1, false},
      {"the stock", 0, 1, false},
      {"past the grid", 20, 21, false},
      {"no pile", -1, 1, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s.isPair(k.a, k.b), k.pair) << k.name;
  EXPECT_FALSE(s.removePair(1, 11));
  EXPECT_EQ(s.historySize(), 0);
  // The cells are given higher number first, so the order of the two must not matter. One undo
  // brings back both cards and takes off the 5 points.
  ASSERT_TRUE(s.removePair(7, 1));
  EXPECT_TRUE(s.pile(1).empty());
  EXPECT_TRUE(s.pile(7).empty());
  EXPECT_EQ(s.getScore(), 5);
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.topCard(1), c(4, 0));
  EXPECT_EQ(s.topCard(7), c(4, 2));
  EXPECT_EQ(s.getScore(), 0);
}

TEST_F(MonteTest, ACompactionShiftsEveryCardAfterTheGap) {
  Monte s(settings.get());
  std::vector<int> cells = noPairs();
  cells[2] = -1;  // cell 3
  layOut(s, cells, {});
  ASSERT_TRUE(s.hasMove());
  ASSERT_TRUE(s.compactAndDeal());
  // Cards in cells 4 to 20 each move down one cell, which makes 17 records. The refill adds the
  // eighteenth even though the stock is empty. It names the first free cell, 20, and its flag is
  // set.
  EXPECT_EQ(s.historySize(), 18);
  for (int cell = 3; cell <= 19; ++cell) EXPECT_EQ(s.topCard(cell), cells[cell]) << cell;
  EXPECT_TRUE(s.pile(20).empty());
  const MoveRecord* refill = s.lastRecord();
  ASSERT_NE(refill, nullptr);
  EXPECT_EQ(refill->from, 20);
  EXPECT_EQ(refill->to, -1);
  EXPECT_TRUE(refill->flag);
  EXPECT_FALSE(s.compactAndDeal()) << "nothing more to pack, nothing to deal";
  EXPECT_EQ(s.historySize(), 18);
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.historySize(), 0) << "one click is one undo";
  for (int cell = 1; cell <= 20; ++cell) EXPECT_EQ(s.topCard(cell), cells[cell - 1]) << cell;
}

TEST_F(MonteTest, ARefillFillsTheCellsAtTheEndAndUndoKeepsTheStockOrder) {
  Monte s(settings.get());
  std::vector<int> cells = noPairs();
  for (int i = 16; i < 20; ++i) cells[i] = -1;
  const std::vector<int> front = range(c(1, 3) + 3, c(1, 3) + 12);
  layOut(s, cells, front);
  ASSERT_TRUE(s.compactAndDeal());
  // Four cards are dealt but only one record is written, starting at cell 17. Undo has to work out
  // from that record how many cards return to the stock.
  EXPECT_EQ(s.historySize(), 1) << "no shift, one refill";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.topCard(17 + i), front[i]);
  EXPECT_EQ(s.lastRecord()->from, 17);
  EXPECT_EQ(s.pile(kStock).count(), 6);
  ASSERT_TRUE(s.undo());
  // The card from cell 20 has to go back first and the one from cell 17 last, or the stock's front
  // would come out reversed.
  EXPECT_EQ(stockFront(s), front) << "the refilled cards go back in the order they were dealt";
  ASSERT_TRUE(s.compactAndDeal());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.topCard(17 + i), front[i]) << "the same click deals the same cards";
}

TEST_F(MonteTest, AnEmptyGridIsRefilledFromCellOne) {
  Monte s(settings.get());
  layOut(s, std::vector<int>(20, -1), range(0, 23));
  // With no card to shift, the stock's first twenty fill the grid in order and cards 20 to 23 stay
  // behind.
  ASSERT_TRUE(s.compactAndDeal());
  for (int cell = 1; cell <= 20; ++cell) EXPECT_EQ(s.topCard(cell), cell - 1);
  EXPECT_EQ(stockFront(s), range(20, 23));
  EXPECT_EQ(s.lastRecord()->from, 1);
}

TEST_F(MonteTest, WhenTheDealIsOver) {
  Monte s(settings.get());
  layOut(s, noPairs(), range(40, 51));
  EXPECT_FALSE(s.hasMove()) << "a full grid without a pair, whatever the stock holds";
  std::vector<int> cells = noPairs();
  cells[19] = -1;
  layOut(s, cells, {});
  EXPECT_FALSE(s.hasMove()) << "a free cell at the end but no stock";
  // Emptying cell 1 puts every other card after a gap. The King in cell 20 touches ranks 9, 3 and
  // 4, so no pair is there and the gap is the only move.
  cells[0] = -1;
  cells[19] = c(13, 3);
  layOut(s, cells, {});
  EXPECT_TRUE(s.hasMove()) << "a card after a gap";
  cells[0] = c(1, 0);
  cells[19] = -1;
  layOut(s, cells, {c(8, 3)});
  EXPECT_TRUE(s.hasMove()) << "a free cell and a stock";
}

TEST_F(MonteTest, TheLastPairWinsAndAStuckGridLoses) {
  Monte s(settings.get());
  s.seedDeck(5);
  s.newGame(true);
  std::vector<int> cells(20, -1);
  cells[0] = c(6, 0);
  cells[1] = c(6, 1);
  layOut(s, cells, {});
  ASSERT_TRUE(s.removePair(1, 2));
  EXPECT_TRUE(s.isWon());
  // The pair gives 5 points and the win another 100.
  EXPECT_EQ(s.getScore(), 105);
  EXPECT_EQ(s.getWins(), 1);
  EXPECT_EQ(s.getLosses(), 0);

  s.newGame(true);
  cells = noPairs();
  // Taking the two aces leaves 18 cards and gaps at cells 1 and 6. Packed, the rows read 2 3 4 5
  // 8, then 9 10 11 13 1, then 2 3 4 6 7, then 8 9 10. No equal ranks touch, and with no stock the
  // deal is lost.
  cells[5] = c(1, 1);  // cell 6, below cell 1's ace
  layOut(s, cells, {});
  ASSERT_TRUE(s.isPair(1, 6));
  ASSERT_TRUE(s.removePair(1, 6));
  ASSERT_FALSE(s.isEnded()) << "cards after the gaps";
  ASSERT_TRUE(s.compactAndDeal());
  ASSERT_TRUE(s.isEnded());
  EXPECT_FALSE(s.isWon());
  EXPECT_EQ(s.getLosses(), 1);
  ASSERT_TRUE(s.undo());
  EXPECT_FALSE(s.isEnded());
  EXPECT_EQ(s.getLosses(), 0) << "undo takes the loss back";
  EXPECT_TRUE(s.pile(1).empty());
}

TEST_F(MonteTest, SaveAndRestoreMidGameThenReplay) {
  MonteState s(settings.get());
  // A fatal assertion inside the helper returns only from the helper, so this wrapper is what
  // stops the test there.
  ASSERT_NO_FATAL_FAILURE(kit::playFromDeal<MonteState>(s, 31, 5, kit::firstOffered, play));
  // A reopened game has no moves to take back.
  kit::expectSavedAndReopened<MonteState>(
      settings.get(), s, [](MonteState& back) { EXPECT_FALSE(back.canUndo()); },
      [](MonteState& back) { EXPECT_EQ(kit::sortedCards(back).size(), 52u); });
}

TEST_F(MonteTest, DamagedImagesAreRefused) {
  Monte s(settings.get());
  s.seedDeck(8);
  s.newGame(true);
  ActionList actions;
  s.legalActions(actions);
  ASSERT_FALSE(actions.empty());
  if (actions[0].kind == Action::Kind::Move) {
    ASSERT_TRUE(s.removePair(actions[0].from, actions[0].to));
  }
  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  removal::expectDamageHandled<MonteState>(image);

  removal::expectHeadChecked<MonteState>(image, 121);

  struct Layout {
    const char* name;
    std::vector<int> cells;
    std::vector<int> stock;
  };
  std::vector<int> cells = noPairs();
  // Cards leave in twos, so the 19 cards of the first layout, with 33 gone, cannot come from play.
  // The stock holds at most 32, as the deal takes twenty. The empty table has an even 52 gone and
  // is refused all the same.
  const Layout kLayouts[] = {
      {"an odd number of cards removed", std::vector<int>(cells.begin(), cells.end() - 1), {}},
      {"a card twice", cells, {cells[0]}},
      {"a stock of 33", {}, range(0, 32)},
      {"an empty table", {}, {}},
  };
  for (const Layout& k : kLayouts) {
    layOut(s, k.cells, k.stock);
    lang::Ref<lang::ByteArray> bad = s.writeImage();
    MonteState refused(nullptr);
    EXPECT_FALSE(refused.readImage(bad->data, bad->length)) << k.name;
    // A refused image must not leave a half-read deal behind.
    EXPECT_TRUE(kit::noDeal(refused)) << k.name;
  }
  layOut(s, cells, {});
  // This King is not among the cards of noPairs(), whose suit 3 holds ranks 6 to 10, so the second
  // card in the cell is not also a duplicate.
  s.at(1).addFaceUp(c(13, 3));
  lang::Ref<lang::ByteArray> two = s.writeImage();
  MonteState refused(nullptr);
  EXPECT_FALSE(refused.readImage(two->data, two->length)) << "two cards in a cell";
}

TEST_F(MonteTest, RandomPlay) {
  for (unsigned seed : {4u, 5u, 6u}) {
    MonteState s(settings.get());
    // The score is checked against the cards gone, at 5 points for two: 6 cards gone must show 15.
    removal::randomPlay<MonteState>(
        s, seed, 800, [](const MonteState& st) { return 5 * removal::cardsGone(st) / 2; }, play);
  }
}

}  // namespace
