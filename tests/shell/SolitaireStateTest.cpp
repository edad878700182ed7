/*
 * Plays, ends, saves and restores deals of FakeGame to check what SolitaireState does with score,
 * level, win and loss counts, and its byte image. A typical test seeds the deck, calls newGame,
 * moves cards between the stock, column, foundation and discard piles, and looks at the state. For
 * saving, writeImage and readImage work on bytes directly, while save puts the image and the
 * counts into the settings, where a game constructed later finds them. The image tests damage a
 * valid image at known offsets and expect either a refusal that leaves the state as new or a sound
 * deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakeGame.h"
#include "TestSettings.h"
#include "base/ByteArray.h"
#include "shell/SolitaireDeck.h"

namespace {

std::vector<int> order(const lang::IntArray& a) { return std::vector<int>(a.data, a.data + a.length); }
std::vector<uint8_t> bytes(const lang::ByteArray& a) {
  return std::vector<uint8_t>(a.data, a.data + a.length);
}

// Reads the actual card rather than the visible one, so face-down cards are included and a
// complete deal gives 52 numbers.
std::vector<int> cardsOf(const SolitaireState& s) {
  std::vector<int> cards;
  for (int p = 0; p < s.pileCount(); ++p) {
    for (int i = 0; i < s.pile(p).count(); ++i) cards.push_back(s.pile(p).actual(i));
  }
  return cards;
}

// A state that restored nothing: as freshly constructed.
void expectNoDeal(const FakeGame& g) {
  EXPECT_TRUE(g.isEnded());
  EXPECT_EQ(g.deck(), nullptr);
  EXPECT_TRUE(g.isFinished());
  EXPECT_EQ(g.getScore(), 0);
  // Level 0 means that there is no deal, since a new run starts at 1.
  EXPECT_EQ(g.getLevel(), 0);
  for (int p = 0; p < g.pileCount(); ++p) EXPECT_TRUE(g.pile(p).empty());
}

// The test framework builds a new fixture for every test, so settings are not carried from one
// test to the next. Games within one test share them, which is how a second game finds what the
// first one saved.
class SolitaireStateTest : public ::testing::Test {
 protected:
  TestSettings settings;

  // A deal in progress with a few moves made, one of them scoring.
  void playSome(FakeGame& g) {
    // The seed must be set before newGame, which does the dealing; it makes the three moves below,
    // and the image made from them, the same on each run.
    g.seedDeck(1234);
    g.newGame(true);
    ASSERT_TRUE(g.move(FakeGame::kStock, FakeGame::kFoundation));
    ASSERT_TRUE(g.move(FakeGame::kStock, FakeGame::kDiscard));
    ASSERT_TRUE(g.move(FakeGame::kColumn, FakeGame::kFoundation));
  }

  // Extra padding makes the image longer without touching the deal, which lets the size test reach
  // an exact length.
  std::vector<uint8_t> validImage(int padding = 0) {
    FakeGame g(settings.get(), false);
    g.padding = padding;
    playSome(g);
    return bytes(*g.writeImage());
  }

  // Reads into a new game each time, so no earlier image can influence the answer.
  bool accepts(const std::vector<uint8_t>& image) {
    FakeGame g(settings.get(), false);
    return g.readImage(image.data(), static_cast<int>(image.size()));
  }
};

TEST_F(SolitaireStateTest, FreshStateIsFinishedWithoutDeck) {
  FakeGame g(settings.get());
  expectNoDeal(g);
  EXPECT_FALSE(g.canUndo());
}

TEST_F(SolitaireStateTest, RestartWithoutDeckStartsANewRun) {
  FakeGame g(settings.get());
  // With no deck there is nothing to replay, so restartDeal acts like the start of a run: level 1,
  // with 50 cards in the stock and the other two in the column.
  ASSERT_TRUE(g.restartDeal());
  EXPECT_NE(g.deck(), nullptr);
  EXPECT_FALSE(g.isEnded());
  EXPECT_EQ(g.getLevel(), 1);
  EXPECT_EQ(g.pile(FakeGame::kStock).count(), 50);
}

TEST_F(SolitaireStateTest, SeededDealsRepeat) {
  FakeGame a(settings.get(), false), b(settings.get(), false);
  a.seedDeck(77);
  b.seedDeck(77);
  a.newGame(true);
  b.newGame(true);
  EXPECT_EQ(cardsOf(a), cardsOf(b));
  // Seeding again also has to work on a game that already has a deck, and the new seed takes
  // effect at the next newGame.
  b.seedDeck(78);
  b.newGame(true);
  EXPECT_NE(cardsOf(a), cardsOf(b));
}

// The first card dealt lands at the bottom of the stock and the last on top of the column. With 51
// down to 0 injected these are 51 and 0, which would not hold if newGame shuffled the order.
TEST_F(SolitaireStateTest, InjectedOrderIsDealtAsItStands) {
  FakeGame g(settings.get(), false);
  std::vector<int> cards(52);
  for (int i = 0; i < 52; ++i) cards[i] = 51 - i;
  g.injectDeckOrder(cards);
  g.newGame(true);
  EXPECT_EQ(g.pile(FakeGame::kStock).actual(0), 51);
  EXPECT_EQ(g.pile(FakeGame::kColumn).actualTop(), 0);
}

TEST_F(SolitaireStateTest, ScoreAndLevelAcrossRunsAndReplays) {
  FakeGame g(settings.get(), false);
  playSome(g);
  // Each of the two cards moved to the foundation brings 5 points, and the discarded one brings
  // none.
  EXPECT_EQ(g.getScore(), 10);
  const std::vector<int> dealt = order(g.deck()->startOrder());
  g.restartDeal();  // a replay never keeps points of the abandoned attempt
  EXPECT_EQ(g.getScore(), 0);
  EXPECT_EQ(order(g.deck()->startOrder()), dealt);
  g.move(FakeGame::kStock, FakeGame::kFoundation);
  // Continuing the run takes the 5 points over as the new start score and raises the level;
  // newGame(true) below clears both.
  g.newGame(false);  // the run goes on
  EXPECT_EQ(g.getScore(), 5);
  EXPECT_EQ(g.getStartScore(), 5);
  EXPECT_EQ(g.getLevel(), 2);
  g.newGame(true);
  EXPECT_EQ(g.getScore(), 0);
  EXPECT_EQ(g.getLevel(), 1);
}

TEST_F(SolitaireStateTest, DealsWithoutAFirstMoveAreDealtAgainUncounted) {
  FakeGame g(settings.get(), false);
  // Asks for three deals that have no first move. The counter has run down to 0 afterwards, so
  // newGame kept dealing until one could be played, and none of the dropped deals became a loss.
  g.deadDeals = 3;
  g.newGame(true);
  EXPECT_FALSE(g.isEnded());
  EXPECT_EQ(g.deadDeals, 0);
  EXPECT_EQ(g.getLosses(), 0);
}

// Plays the deal out: every card to the foundation (win) or one discarded (loss).
void playOut(FakeGame& g, bool win) {
  bool first = true;
  while (!g.isEnded()) {
    // Empties the stock before touching the column, so the deal ends after 52 moves with a card
    // from the column. A failed ASSERT in this helper leaves only the helper, not the test that
    // called it.
    const int from = g.pile(FakeGame::kStock).empty() ? FakeGame::kColumn : FakeGame::kStock;
    ASSERT_TRUE(g.move(from, win || !first ? FakeGame::kFoundation : FakeGame::kDiscard));
    first = false;
  }
}

TEST_F(SolitaireStateTest, WinAndLossCounting) {
  FakeGame g(settings.get(), false);
  g.newGame(true);
  playOut(g, true);
  EXPECT_TRUE(g.isWon());
  EXPECT_EQ(g.getWins(), 1);
  // All 52 cards at 5 points make 260, and winning adds 100, so the score is 360.
  EXPECT_EQ(g.getScore(), 52 * 5 + 100);
  g.newGame(false);  // score kept, bonus included
  EXPECT_EQ(g.getScore(), 52 * 5 + 100);
  EXPECT_EQ(g.getLevel(), 2);

  g.newGame(true);
  playOut(g, false);
  EXPECT_FALSE(g.isWon());
  EXPECT_EQ(g.getLosses(), 1);
  // Undoing the ending move takes the loss back; ending again counts it once.
  ASSERT_TRUE(g.undo());
  EXPECT_FALSE(g.isEnded());
  EXPECT_EQ(g.getLosses(), 0);
  // The move that was undone took the last column card to the foundation, so repeating it ends the
  // deal a second time.
  g.move(FakeGame::kColumn, FakeGame::kFoundation);
  EXPECT_EQ(g.getLosses(), 1);
}

// A deal adds one result in total. Undo takes a loss back so that it can be counted again, but
// going on after the end without undo leaves the deal marked as counted.
TEST_F(SolitaireStateTest, ADealIsCountedOnceAtItsFirstEnd) {
  FakeGame g(settings.get(), false);
  g.newGame(true);
  playOut(g, false);
  ASSERT_EQ(g.getLosses(), 1);
  // Playing on after the end (the settings allow it) and ending again counts nothing.
  g.settleDeal(true, false);
  g.settleDeal(false, false);
  EXPECT_EQ(g.getLosses(), 1);
  // Completing it after all turns the loss into a win.
  g.settleDeal(false, true);
  // The result moves from one counter to the other, so the sum of wins and losses is still 1.
  EXPECT_EQ(g.getLosses(), 0);
  EXPECT_EQ(g.getWins(), 1);
  EXPECT_TRUE(g.isWon());
}

TEST_F(SolitaireStateTest, Forfeit) {
  FakeGame g(settings.get(), false);
  g.newGame(true);
  g.forfeit();
  // The second call finds the deal already given up and must not add another loss.
  g.forfeit();
  EXPECT_EQ(g.getLosses(), 1);
  EXPECT_TRUE(g.isGivenUp());
  EXPECT_TRUE(g.isFinished());

  g.newGame(true);
  playOut(g, true);
  g.forfeit();  // after a win: won cleared, nothing counted
  EXPECT_FALSE(g.isWon());
  EXPECT_EQ(g.getWins(), 1);
  EXPECT_EQ(g.getLosses(), 1);
}

TEST_F(SolitaireStateTest, AutoGameOverDecidesWhetherALostDealIsFinished) {
  FakeGame g(settings.get(), false);
  g.newGame(true);
  playOut(g, false);
  EXPECT_TRUE(g.isFinished());
  // Changed while the game exists, so isFinished has to consult the setting when it is called and
  // cannot keep an answer from the time the deal ended.
  settings->setInt("AUTOGAMEOVER", 0);
  EXPECT_FALSE(g.isFinished());
  EXPECT_FALSE(g.canUndo());
}

TEST_F(SolitaireStateTest, StatsReachTheStoreOnSave) {
  {
    // The inner block destroys this game before the next one is constructed, so the loss can only
    // arrive through the settings.
    FakeGame g(settings.get(), false);
    g.newGame(true);
    playOut(g, false);
    g.save();
  }
  EXPECT_EQ(settings->getInt("FAKEL", 0), 1);
  FakeGame again(settings.get());
  EXPECT_EQ(again.getLosses(), 1);
}

TEST_F(SolitaireStateTest, RoundTripRestoresTheDealExactly) {
  FakeGame g(settings.get(), false);
  // Gives the image something that belongs to FakeGame itself, to show that its own data is
  // written and read along with the common part.
  g.padding = 3;
  playSome(g);
  g.save();
  FakeGame back(settings.get());
  ASSERT_FALSE(back.isEnded());
  EXPECT_EQ(back.padding, 3);
  EXPECT_EQ(back.getScore(), g.getScore());
  EXPECT_EQ(back.getStartScore(), g.getStartScore());
  EXPECT_EQ(back.getLevel(), g.getLevel());
  EXPECT_EQ(back.deck()->getNextIndex(), g.deck()->getNextIndex());
  EXPECT_EQ(order(back.deck()->currentOrder()), order(g.deck()->currentOrder()));
  EXPECT_EQ(order(back.deck()->startOrder()), order(g.deck()->startOrder()));
  for (int p = 0; p < g.pileCount(); ++p) EXPECT_TRUE(back.pile(p) == g.pile(p)) << "pile " << p;
  EXPECT_FALSE(back.pile(FakeGame::kStock).faceUp(0));  // 255 came back as face down
  // Replaying both games checks that the start order was restored as well, not just the position
  // reached.
  g.restartDeal();
  back.restartDeal();
  EXPECT_EQ(cardsOf(back), cardsOf(g));
}

TEST_F(SolitaireStateTest, FinishedDealIsTwoBytes) {
  FakeGame g(settings.get(), false);
  g.newGame(true);
  g.forfeit();
  g.save();
  lang::ByteArray stored;
  ASSERT_TRUE(settings->getBytes("FAKE", stored));
  // The first byte is the version and the second says whether a deal follows. A finished deal
  // leaves out everything else, so score, level and deck are gone after reading.
  EXPECT_EQ(bytes(stored), (std::vector<uint8_t>{1, 0}));
  FakeGame back(settings.get());
  expectNoDeal(back);
}

TEST_F(SolitaireStateTest, ImageSizeLimit) {
  const int base = static_cast<int>(validImage().size());
  // An image of exactly 1024 bytes is still accepted and one of 1025 is refused. The limit belongs
  // to the reader, as the writer produces the longer image too.
  EXPECT_TRUE(accepts(validImage(1024 - base)));
  EXPECT_FALSE(accepts(validImage(1025 - base)));
}

TEST_F(SolitaireStateTest, EveryTruncationIsRefusedUntouched) {
  const std::vector<uint8_t> image = validImage();
  // Tries every shorter length from 0 up. The end of the data may be missed at any field, so
  // readImage must have read everything before it changes the state.
  for (size_t n = 0; n < image.size(); ++n) {
    FakeGame g(settings.get(), false);
    EXPECT_FALSE(g.readImage(image.data(), static_cast<int>(n))) << n;
    expectNoDeal(g);
  }
  std::vector<uint8_t> longer = image;
  longer.push_back(0);
  EXPECT_FALSE(accepts(longer)) << "a byte the writer never writes";
}

TEST_F(SolitaireStateTest, MutatedImagesAreRefusedOrSound) {
  const std::vector<uint8_t> image = validImage();
  for (size_t i = 0; i < image.size(); ++i) {
    // Adding 0xFF wraps around and lowers the byte by one, so each byte is tried one higher, one
    // lower and far off: 10 becomes 11, 9 and 137.
    for (int delta : {1, 0x7F, 0xFF}) {
      std::vector<uint8_t> m = image;
      m[i] = static_cast<uint8_t>(m[i] + delta);
      FakeGame g(settings.get(), false);
      if (!g.readImage(m.data(), static_cast<int>(m.size()))) {
        expectNoDeal(g);
        continue;
      }
      // Accepted (a score byte, say): the position must still be a whole deck.
      std::vector<int> cards = cardsOf(g);
      std::sort(cards.begin(), cards.end());
      // After sorting, a whole pack has card c at position c, so a missing or doubled card shows
      // up as a mismatch.
      for (int c = 0; c < 52; ++c) ASSERT_EQ(cards[c], c) << "byte " << i;
      EXPECT_GE(g.getLevel(), 1);
    }
  }
}

TEST_F(SolitaireStateTest, CommonPartChecks) {
  const std::vector<uint8_t> image = validImage();
  const int n = 52;
  struct Case {
    const char* name;
    int offset;
    int value;
    bool accepted;
  };
  // With n = 52 the current order starts at 4, the start count is at 56 and the start order at 57.
  // The level takes the four bytes from 117, lowest first, so clearing that one byte turns level 1
  // into 0.
  const Case kCases[] = {
      {"another version", 0, 2, false},
      {"no game", 1, 0, false},
      {"present byte neither 0 nor 1", 1, 2, false},
      {"next index at the end", 2, n, true},
      {"next index past the end", 2, n + 1, false},
      {"a deck of two packs", 3, 104, false},
      {"a duplicate in the current order", 4, image[5], false},
      {"a card byte out of range", 4, 52, false},
      {"a duplicate in the start order", 5 + n, image[6 + n], false},
      {"a start order neither whole nor empty", 4 + n, 9, false},
      {"level 0", 13 + 2 * n, 0, false},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> m = image;
    m[c.offset] = static_cast<uint8_t>(c.value);
    EXPECT_EQ(accepts(m), c.accepted) << c.name;
  }
  // A start order of length 0 stands for a copy of the current order.
  std::vector<uint8_t> noStart(image.begin(), image.begin() + 4 + n);
  noStart.push_back(0);
  noStart.insert(noStart.end(), image.begin() + 5 + 2 * n, image.end());
  FakeGame g(settings.get(), false);
  ASSERT_TRUE(g.readImage(noStart.data(), static_cast<int>(noStart.size())));
  EXPECT_EQ(order(g.deck()->startOrder()), order(g.deck()->currentOrder()));
}

TEST_F(SolitaireStateTest, PileChecks) {
  // After the common part (4 + 2n + 13 bytes) and the padding count: the stock's count,
  // then its 49 pairs, then the column's count and pairs.
  const std::vector<uint8_t> image = validImage();
  // Comes to 125 for an image without padding. The column's position is worked out from the
  // stock's count in the image, as each card there takes two bytes.
  const int stock = 4 + 2 * 52 + 13 + 4;
  const int column = stock + 1 + 2 * image[stock];
  ASSERT_EQ(image[column], 1);  // one face-down card left; the top went to the foundation
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  // Each pair is the actual card followed by the visible byte, which is 255 for a face-down card
  // and otherwise equals the card. The stock must be face down throughout and the column's top
  // face up. The % 52 keeps the altered byte a possible card number, so only the mismatch can
  // cause the refusal.
  const Case kCases[] = {
      {"a face-up card in the stock", stock + 2, image[stock + 1]},
      {"a visible byte unlike its card", stock + 2, (image[stock + 1] + 1) % 52},
      {"a face-down top", column + 2, 255},
      {"a count beyond the pack", stock, 53},
      {"a card beyond the pack", stock + 1, 60},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> m = image;
    m[c.offset] = static_cast<uint8_t>(c.value);
    EXPECT_FALSE(accepts(m)) << c.name;
  }
}

TEST_F(SolitaireStateTest, AnEndedDealReadBackIsNotCountedAgain) {
  // With this setting at 0 a lost deal is ended but not finished, so save stores it in full
  // instead of as two bytes.
  settings->setInt("AUTOGAMEOVER", 0);
  {
    FakeGame g(settings.get(), false);
    g.newGame(true);
    playOut(g, false);
    g.save();
  }
  FakeGame back(settings.get());
  EXPECT_TRUE(back.isEnded());
  EXPECT_FALSE(back.isFinished());
  EXPECT_EQ(back.getLosses(), 1);
  // Giving up the restored deal must not count again, so the fact that its loss is already counted
  // has to survive saving and reading.
  back.forfeit();
  EXPECT_EQ(back.getLosses(), 1);
}

}  // namespace
