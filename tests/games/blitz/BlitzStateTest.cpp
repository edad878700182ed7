/*
 * Plays the Blitz rules without a table: cards go from a draw pile into a four-by-four grid, a row
 * or column at 21 scores and is cleared, and one above 21 is cleared at the cost of a hand. A
 * placement only flags such a line; scoreLines then clears it and checkEnd decides whether the
 * deal is over, in that order. Tests that need a late position patch the bytes of a saved image
 * and read it back instead of playing up to it. Time is a counter that the tests move themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <thread>

#include "base/SyncLock.h"
#include "games/GameTestKit.h"
#include "games/blitz/BlitzState.h"
#include "games/blitz/BlitzTestKit.h"
#include "platform/Clock.h"

namespace {

using blitzkit::orderPlacing;
using blitzkit::Placement;
using kit::c;

// The clock and the settings belong to the fixture, so every state in a test shares them: what one
// state saves another can load, and time stands still until a test adds to now.
class BlitzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = 1000000;
    plat::setClockForTests([this] { return now.load(); });
  }
  // The clock function holds a pointer to this fixture, so it has to be replaced before the
  // fixture goes away.
  void TearDown() override { plat::setClockForTests({}); }

  // A new run whose first cards are those of `plays`.
  void deal(BlitzState& s, const std::vector<Placement>& plays) {
    std::vector<int> first;
    for (const Placement& p : plays) first.push_back(p.card);
    // The order must be in place before newGame, which deals from it.
    s.injectDeckOrder(orderPlacing(first));
    s.newGame(true);
  }

  // Places each card as the table does: then scores the lines while some wait,
  // then runs the end test.
  void play(BlitzState& s, const std::vector<Placement>& plays) {
    for (const Placement& p : plays) {
      // A mismatch means the list and the pile are out of step. A failed ASSERT leaves only this
      // helper, so the calling test runs on after it.
      ASSERT_EQ(s.nextCard(), p.card);
      ASSERT_TRUE(s.placeCard(p.column, p.row));
      settle(s);
    }
  }

  // The lines come first because checkEnd does not end a deal while a line waits to be scored.
  static void settle(BlitzState& s) {
    while (s.lineFlag()) s.scoreLines();
    s.checkEnd();
  }

  // Atomic because the threaded test advances the clock on one thread while others may read it.
  std::atomic<uint32_t> now{0};
  lang::Ref<lang::User> settings = lang::User::createInMemory();
};

TEST_F(BlitzTest, LineTotals) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    int total;
  };
  // One ace counts 11 as long as the line stays within 21, and further aces count 1. Ace, ace and
  // nine make 11 + 1 + 9 = 21; with a king instead of the nine that would be 22, so both aces drop
  // to 1 and the total is 12.
  const Case kCases[] = {
      {"ace and king", {c(1, 0), c(13, 1)}, 21},
      {"ace, ace and nine", {c(1, 0), c(1, 1), c(9, 2)}, 21},
      {"two aces and a king", {c(1, 0), c(1, 1), c(13, 2)}, 12},
      {"four aces", {c(1, 0), c(1, 1), c(1, 2), c(1, 3)}, 14},
      {"three sevens", {c(7, 0), c(7, 1), c(7, 2)}, 21},
      {"king, queen and two", {c(13, 0), c(12, 1), c(2, 2)}, 22},
      {"jack and queen", {c(11, 0), c(12, 1)}, 20},
      {"one ace", {c(1, 3)}, 11},
  };
  for (const Case& k : kCases) {
    for (bool inRow : {true, false}) {
      BlitzState s(settings.get());
      std::vector<Placement> plays;
      for (size_t i = 0; i < k.cards.size(); ++i) {
        const int n = static_cast<int>(i);
        // Each case is laid twice, along row 2 from column 0 and down column 1 from row 0, so both
        // kinds of total are tested.
        plays.push_back(inRow ? Placement{k.cards[i], n, 2} : Placement{k.cards[i], 1, n});
      }
      deal(s, plays);
      // Lines are left unscored here, since scoring would clear those at 21 or above before their
      // totals could be read. No case reaches 21 before its last card.
      for (const Placement& p : plays) ASSERT_TRUE(s.placeCard(p.column, p.row));
      EXPECT_EQ(inRow ? s.rowTotal(2) : s.columnTotal(1), k.total) << k.name;
      EXPECT_EQ(s.lineFlag(), k.total >= 21) << k.name;
    }
  }
}

TEST_F(BlitzTest, DealAndLevels) {
  BlitzState s(settings.get());
  const std::vector<int> order = orderPlacing({c(3, 1)});
  s.injectDeckOrder(order);
  s.newGame(true);
  EXPECT_EQ(s.cardsLeft(), 52);
  EXPECT_EQ(s.nextCard(), c(3, 1)) << "the last card dealt is on top";
  EXPECT_EQ(s.startTick(), now.load()) << "the deal starts its clock";
  EXPECT_EQ(s.secondsLeft(), 180);
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) EXPECT_EQ(s.cell(col, row), -1);
  }
  EXPECT_FALSE(s.isFinished());

  // The target and the seconds allowed for each level; level 10 repeats the values of level 9.
  const struct {
    int level, target, seconds;
  } kLevels[] = {{1, 5, 180},  {2, 10, 150}, {3, 12, 150}, {4, 12, 120}, {5, 14, 120},
                 {6, 15, 120}, {7, 16, 120}, {8, 17, 120}, {9, 18, 105}, {10, 18, 105}};
  for (const auto& k : kLevels) {
    ASSERT_EQ(s.getLevel(), k.level);
    EXPECT_EQ(s.target(), k.target) << "level " << k.level;
    EXPECT_EQ(s.timeLimit(), k.seconds) << "level " << k.level;
    // Passing false keeps the run and goes one level up, even though the deal in hand was not won.
    s.newGame(false);
  }
}

TEST_F(BlitzTest, ALineOf21ScoresAndIsCleared) {
  BlitzState s(settings.get());
  // The ace counts 11 and the king 10. They lie at the two ends of the row, so a line can reach 21
  // with empty cells between its cards.
  const std::vector<Placement> plays = {{c(1, 0), 0, 0}, {c(13, 1), 3, 0}};
  deal(s, plays);
  ASSERT_TRUE(s.placeCard(0, 0));
  ASSERT_TRUE(s.placeCard(3, 0));
  ASSERT_TRUE(s.lineFlag());
  EXPECT_FALSE(s.scoreLines());
  // One point for each card in the line and 10 for the line. Points come with the scoring, not
  // with the placing.
  EXPECT_EQ(s.getScore(), 2 + 10);
  EXPECT_EQ(s.handsMade(), 1);
  EXPECT_EQ(s.cell(0, 0), -1);
  EXPECT_EQ(s.cell(3, 0), -1);
  EXPECT_EQ(s.rowTotal(0), 0);
  EXPECT_FALSE(s.scoreLines()) << "nothing left to score";
  EXPECT_EQ(s.getScore(), 12);
}

TEST_F(BlitzTest, TwoLinesAtOnceCountTheCrossingCardOnce) {
  BlitzState s(settings.get());
  std::vector<Placement> plays;
  // Four hands first, one below the target of level 1.
  for (int suit = 0; suit < 4; ++suit) {
    // Ace and king make 21 in row 3, score 2 + 10 = 12 and are cleared, which frees the same two
    // cells for the next suit.
    plays.push_back({c(1, suit), 0, 3});
    plays.push_back({c(13, suit), 1, 3});
  }
  // Row 0 and column 0 both reach 21 with the queen on their crossing.
  const std::vector<Placement> cross = {
      {c(5, 0), 1, 0}, {c(6, 0), 2, 0}, {c(4, 0), 0, 1}, {c(7, 0), 0, 2}, {c(12, 0), 0, 0}};
  plays.insert(plays.end(), cross.begin(), cross.end());
  deal(s, plays);
  play(s, std::vector<Placement>(plays.begin(), plays.begin() + 8));
  ASSERT_EQ(s.handsMade(), 4);
  ASSERT_EQ(s.getScore(), 4 * 12);
  play(s, cross);
  // Each line is a hand and completing two at once adds one more: 4 + 2 + 1 = 7.
  EXPECT_EQ(s.handsMade(), 7);
  // Five cards and two lines, hands 6 and 7 above the target of 5, and the double.
  EXPECT_EQ(s.getScore(), 48 + (5 + 20) + (50 + 100) + (1000 + 10 * 5));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.cell(i, 0), -1);
    EXPECT_EQ(s.cell(0, i), -1);
  }
}

TEST_F(BlitzTest, ABustClearsTheLineAndCostsAHand) {
  BlitzState s(settings.get());
  // King, queen and five make 25 in column 2. The three is for afterwards, in row 0, where the
  // king had been.
  const std::vector<Placement> plays = {{c(13, 0), 2, 0}, {c(12, 1), 2, 1}, {c(5, 2), 2, 2}, {c(3, 3), 0, 0}};
  deal(s, plays);
  play(s, std::vector<Placement>(plays.begin(), plays.begin() + 3));
  EXPECT_EQ(s.handsMade(), -1) << "hands fall below 0";
  EXPECT_EQ(s.cell(2, 0), -1);
  EXPECT_EQ(s.cell(2, 2), -1);
  EXPECT_EQ(s.columnTotal(2), 0);
  EXPECT_EQ(s.getScore(), 0);
  play(s, {plays[3]});
  // The king cleared with column 2 must be gone from row 0's total as well, otherwise this would
  // be 13.
  EXPECT_EQ(s.rowTotal(0), 3);
}

// An image of the deal in `s` with hands made, cards left and elapsed time replaced.
std::vector<uint8_t> doctored(const BlitzState& s, int hands, int cardsLeft, int elapsedMs) {
  std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  // Writes a four-byte number with its lowest byte first: 140000 becomes E0 22 02 00.
  auto put = [&image](int offset, int v) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
  };
  // The deal's own fields start at byte 121, after the common part; hands come first, cards left
  // at 12 and elapsed time at 26 from there.
  put(121, hands);
  put(121 + 12, cardsLeft);
  put(121 + 26, elapsedMs);
  return image;
}

TEST_F(BlitzTest, BonusWhenTheDrawPileIsUsedUp) {
  BlitzState s(settings.get());
  s.seedDeck(5);
  s.newGame(true);
  // Five hands meet the target of level 1, one card is left, and 140 of the 180 seconds are used.
  const std::vector<uint8_t> image = doctored(s, 5, 1, 140000);
  BlitzState b(settings.get());
  ASSERT_TRUE(b.readImage(image.data(), static_cast<int>(image.size())));
  ASSERT_EQ(b.secondsLeft(), 40);
  ASSERT_TRUE(b.placeCard(1, 1));
  settle(b);
  EXPECT_TRUE(b.isEnded());
  EXPECT_TRUE(b.isWon());
  EXPECT_EQ(b.endReason(), BlitzState::kDrawPileUsed);
  EXPECT_EQ(b.bonus(), 1000 + 3 * 40 * 50);
  // The last card completes no line and so adds nothing to the bonus of 1000 + 3 * 40 * 50.
  EXPECT_EQ(b.getScore(), 7000);
  EXPECT_EQ(b.getWins(), 1);
  EXPECT_FALSE(b.placeCard(0, 0));
}

TEST_F(BlitzTest, TimeUp) {
  BlitzState s(settings.get());
  s.seedDeck(6);
  s.newGame(true);
  const std::vector<uint8_t> image = doctored(s, 6, 30, 0);
  BlitzState won(settings.get());
  ASSERT_TRUE(won.readImage(image.data(), static_cast<int>(image.size())));
  // Time is up only when a whole second beyond the limit has passed: 180999 ms is still play,
  // 181000 ms is the end.
  now += 180999;
  won.checkEnd();
  EXPECT_FALSE(won.isEnded()) << "the last second is still play";
  now += 1;
  won.checkEnd();
  ASSERT_TRUE(won.isEnded());
  EXPECT_TRUE(won.isWon());
  EXPECT_EQ(won.endReason(), BlitzState::kTimeUp);
  EXPECT_EQ(won.bonus(), 1000) << "no time bonus when the time ran out";
  won.checkEnd();
  EXPECT_EQ(won.getWins(), 1) << "the end is counted once";

  BlitzState lost(settings.get());
  lost.seedDeck(7);
  lost.newGame(true);
  now += 200000;
  lost.checkEnd();
  EXPECT_TRUE(lost.isEnded());
  EXPECT_FALSE(lost.isWon());
  EXPECT_EQ(lost.getLosses(), 1);
  EXPECT_EQ(lost.getScore(), 0);
  EXPECT_FALSE(lost.placeCard(0, 0)) << "a click after the end scores nothing";
  EXPECT_EQ(lost.cardsLeft(), 52);
}

TEST_F(BlitzTest, LinesWaitingToBeScoredHoldTheEndBack) {
  BlitzState s(settings.get());
  deal(s, {{c(1, 0), 0, 0}, {c(13, 0), 1, 0}});
  ASSERT_TRUE(s.placeCard(0, 0));
  ASSERT_TRUE(s.placeCard(1, 0));
  // The time limit is long past, but the 21 in row 0 has not been scored yet, so its hand must
  // still count before the deal ends.
  now += 500000;
  s.checkEnd();
  EXPECT_FALSE(s.isEnded());
  s.scoreLines();
  s.checkEnd();
  EXPECT_TRUE(s.isEnded());
  EXPECT_EQ(s.handsMade(), 1);
}

TEST_F(BlitzTest, AWonDealIsKeptALostOneIsNot) {
  {
    BlitzState s(settings.get());
    s.seedDeck(8);
    s.newGame(true);
    // Ten seconds used leave 170, so the bonus checked further down is 1000 + 3 * 170 * 50 =
    // 26500.
    const std::vector<uint8_t> image = doctored(s, 5, 1, 10000);
    ASSERT_TRUE(s.readImage(image.data(), static_cast<int>(image.size())));
    ASSERT_TRUE(s.placeCard(2, 2));
    settle(s);
    ASSERT_TRUE(s.isWon());
    s.save();
  }
  // The first state is gone by now, so whatever this one knows comes from the settings.
  BlitzState back(settings.get());
  EXPECT_TRUE(back.isEnded()) << "the constructor reads nothing";
  EXPECT_EQ(back.deck(), nullptr);
  ASSERT_TRUE(back.loadGame());
  EXPECT_TRUE(back.isEnded());
  EXPECT_TRUE(back.isWon());
  EXPECT_TRUE(back.isFinished());
  EXPECT_EQ(back.getWins(), 1) << "not counted again";
  EXPECT_EQ(back.bonus(), 1000 + 3 * 170 * 50);
  back.newGame(false);
  EXPECT_EQ(back.getLevel(), 2);
  EXPECT_EQ(back.getScore(), 1000 + 3 * 170 * 50);
  EXPECT_EQ(back.target(), 10);

  // Giving up the level 2 deal counts as a loss, and saving then replaces the won deal stored
  // earlier.
  back.forfeit();
  EXPECT_EQ(back.getLosses(), 1);
  back.save();
  lang::ByteArray stored;
  ASSERT_TRUE(settings->getBytes("BLITZ", stored));
  EXPECT_EQ(stored.length, 2) << "a lost deal is stored as no game";
  BlitzState none(settings.get());
  EXPECT_FALSE(none.loadGame());
}

TEST_F(BlitzTest, UndoGivesBackTheSecondsUsed) {
  BlitzState s(settings.get());
  // The two cards share no row or column, so no line is scored between the placements.
  deal(s, {{c(9, 0), 0, 0}, {c(8, 1), 1, 1}});
  now += 10000;
  ASSERT_TRUE(s.placeCard(0, 0));
  now += 20000;
  ASSERT_TRUE(s.placeCard(1, 1));
  now += 5000;
  ASSERT_EQ(s.secondsLeft(), 145);
  ASSERT_TRUE(s.canUndo());
  ASSERT_TRUE(s.undo());
  // Undo returns the clock to the moment of the placement: the second card was laid 30 seconds in,
  // so 180 - 30 = 150 are left and the 5 seconds since are given back. The next undo goes back to
  // 10 seconds in.
  EXPECT_EQ(s.secondsLeft(), 150);
  EXPECT_EQ(s.cell(1, 1), -1);
  EXPECT_EQ(s.cardsLeft(), 51);
  EXPECT_EQ(s.nextCard(), c(8, 1));
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.secondsLeft(), 170);
  EXPECT_EQ(s.cardsLeft(), 52);
  EXPECT_FALSE(s.undo());
  EXPECT_FALSE(s.canUndo());
}

TEST_F(BlitzTest, SaveAndRestoreMidGame) {
  BlitzState s(settings.get());
  s.seedDeck(9);
  s.newGame(true);
  for (int i = 0; i < 6; ++i) {
    // Fills row 0 and then two cells of row 1. The seeded cards may complete lines on the way, so
    // the restored state is compared with the saved one and not with fixed numbers.
    ASSERT_TRUE(s.placeCard(i % 4, i / 4));
    settle(s);
  }
  now += 12000;
  s.save();
  now += 30000;
  BlitzState back(settings.get());
  ASSERT_TRUE(back.loadGame());
  EXPECT_FALSE(back.isEnded());
  EXPECT_EQ(back.secondsLeft(), 180 - 12) << "the time away does not count";
  EXPECT_EQ(back.cardsLeft(), s.cardsLeft());
  EXPECT_EQ(back.handsMade(), s.handsMade());
  EXPECT_EQ(back.getScore(), s.getScore());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.cell(i / 4, i % 4), s.cell(i / 4, i % 4));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back.rowTotal(k), s.rowTotal(k));
  EXPECT_FALSE(back.canUndo());
  // Restarting both shows that the image also keeps the full order of the deal, not just the cards
  // still to come.
  s.restartDeal();
  back.restartDeal();
  EXPECT_EQ(back.nextCard(), s.nextCard());
  EXPECT_EQ(back.getScore(), 0);
}

TEST_F(BlitzTest, DamagedImagesAreRefused) {
  BlitzState s(settings.get());
  s.seedDeck(10);
  s.newGame(true);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(s.placeCard(i % 4, i / 4 + 1));
    settle(s);
  }
  ASSERT_FALSE(s.isEnded());
  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  // The common part, six four-byte numbers, two single bytes, the elapsed time, the 52 cards of
  // the pile, and six bytes for each column.
  ASSERT_EQ(image.size(), 121u + 6 * 4 + 2 + 4 + 52 + 24);
  kit::expectDamageHandled<BlitzState>(image, {});

  const int own = 121;
  const int draw = own + 30;
  const int lines = draw + 52;
  // Per column two total bytes, then its four cells: find a taken and a free one.
  int filled = -1;
  int free = -1;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // 255 marks an empty cell. Whichever taken and free cells come last are kept, as any of each
      // kind will do.
      const int at = lines + 6 * col + 2 + row;
      (image[at] == 255 ? free : filled) = at;
    }
  }
  ASSERT_GE(filled, 0);
  ASSERT_GE(free, 0);
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  // Each case spoils one field of an otherwise good image, so a refusal can only come from that
  // field. The value 0x80 goes into the highest byte of a number and makes it negative. The first
  // pile byte is the last card to be drawn, so with 47 cards left it cannot be in the grid yet.
  const Case kCases[] = {
      {"level 1001", own - 4, 1001 & 0xFF},
      {"cards left 53", own + 12, 53},
      {"cards left below 0", own + 15, 0x80},
      {"end reason 4", own + 16, 4},
      {"an end reason in play", own + 16, 1},
      {"a negative bonus", own + 23, 0x80},
      {"ended without a win", own + 24, 1},
      {"won while in play", own + 25, 1},
      {"a negative elapsed time", own + 29, 0x80},
      {"a target of another level", own + 4, 6},
      {"a draw-pile byte beyond the pack", draw, 52},
      {"a card not yet drawn in the grid", free, image[draw]},
      {"a card twice in the grid", free, image[filled]},
      {"a grid byte beyond the pack", free, 60},
  };
  for (const Case& k : kCases) {
    std::vector<uint8_t> m = image;
    m[k.offset] = static_cast<uint8_t>(k.value);
    // Level 1001 does not fit in one byte: the table sets the low byte to 233 and this sets the
    // next to 3, as 3 * 256 + 233 = 1001.
    if (k.offset == own - 4) m[own - 3] = 1001 >> 8;
    BlitzState bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << k.name;
    EXPECT_TRUE(kit::noDeal(bad)) << k.name;
  }
  // Target and time of level 2 in a level-1 deal.
  std::vector<uint8_t> level2 = image;
  level2[own + 4] = 10;
  level2[own + 8] = 150;
  BlitzState otherLevel(nullptr);
  EXPECT_FALSE(otherLevel.readImage(level2.data(), static_cast<int>(level2.size())));
  // With the level changed as well, the three fields agree and the same image is accepted, by the
  // same state that has just refused it.
  level2[own - 4] = 2;
  EXPECT_TRUE(otherLevel.readImage(level2.data(), static_cast<int>(level2.size())));
  // The stored totals are worked out again from the cells.
  std::vector<uint8_t> m = image;
  m[lines] = 21;
  BlitzState recomputed(nullptr);
  ASSERT_TRUE(recomputed.readImage(m.data(), static_cast<int>(m.size())));
  EXPECT_EQ(recomputed.rowTotal(0), s.rowTotal(0));
  EXPECT_FALSE(recomputed.lineFlag());
}

// One thread plays cards while the other runs the clock, and both call checkEnd, so either can be
// the one that ends the deal.
TEST_F(BlitzTest, TheEndIsCountedOnceWhenBothThreadsTestIt) {
  for (int round = 0; round < 40; ++round) {
    BlitzState s(settings.get());
    s.seedDeck(100 + round);
    s.newGame(true);
    // Only the difference is tested, so it does not matter what the counts start from.
    const int before = s.getWins() + s.getLosses();
    std::atomic<bool> stop{false};
    std::thread input([&] {
      std::mt19937 rng(round);
      while (!stop) {
        // The table holds the state across a placement and its scoring.
        lang::SyncLock lock(&s);
        if (s.isEnded()) break;
        const int i = static_cast<int>(rng() % 16);
        // The random cell may be taken already, so scoring follows only when a card was laid.
        if (s.placeCard(i / 4, i % 4)) settle(s);
      }
    });
    auto ended = [&s] {
      lang::SyncLock lock(&s);
      return s.isEnded();
    };
    std::thread render([&] {
      while (!stop) {
        // The step grows from 40 to 200 ms over five rounds, which varies how many cards are laid
        // before time runs out. The clock moving on also guarantees that the round ends.
        now += 40 * (1 + round % 5);
        s.checkEnd();
        if (ended()) break;
      }
    });
    while (!ended()) std::this_thread::yield();
    stop = true;
    input.join();
    render.join();
    EXPECT_EQ(s.getWins() + s.getLosses(), before + 1) << "round " << round;
    EXPECT_FALSE(s.placeCard(0, 0));
  }
}

TEST_F(BlitzTest, RandomPlay) {
  std::mt19937 rng(77);
  BlitzState s(settings.get());
  s.seedDeck(77);
  s.newGame(true);
  int counted = s.getWins() + s.getLosses();
  ActionList actions;
  for (int step = 0; step < 1500; ++step) {
    const int roll = static_cast<int>(rng() % 100);
    now += rng() % 4000;
    // Time has just moved, so the end is tested before asking for actions that a finished deal
    // would not offer.
    s.checkEnd();
    s.legalActions(actions);
    if (s.isEnded() || actions.empty()) {
      ASSERT_TRUE(s.isEnded() || s.lineFlag());
      if (s.isWon()) {
        s.newGame(false);
      } else {
        s.newGame(true);
      }
      // The counts are taken afresh for each deal, so the check below can allow one more at most.
      counted = s.getWins() + s.getLosses();
      continue;
    }
    if (roll < 10) {
      const bool had = s.snapshotCount() > 0;
      // Undo must succeed exactly when a snapshot is held.
      ASSERT_EQ(s.undo(), had);
    } else {
      const Action& a = actions[rng() % actions.size()];
      // An action packs its cell as four times the column plus the row: 6 is column 1, row 2.
      ASSERT_TRUE(s.placeCard(a.to / 4, a.to % 4));
      settle(s);
    }
    // The grid holds drawn cards only, once each, and no line waits to be scored.
    std::set<int> seen;
    for (int i = 0; i < 16; ++i) {
      const int v = s.cell(i / 4, i % 4);
      if (v < 0) continue;
      ASSERT_TRUE(card::isCard(v));
      ASSERT_TRUE(seen.insert(v).second);
    }
    // Cleared cards are drawn but no longer in the grid, so the grid may hold fewer cards than
    // were drawn, never more.
    ASSERT_LE(static_cast<int>(seen.size()), 52 - s.cardsLeft());
    ASSERT_FALSE(s.lineFlag());
    const int nowCounted = s.getWins() + s.getLosses();
    ASSERT_TRUE(nowCounted == counted || nowCounted == counted + 1);
    // Now and then the position is written out and read into a fresh state, so that images from
    // the middle of many different deals are tried.
    if (step % 25 == 0 && !s.isEnded()) {
      lang::Ref<lang::ByteArray> image = s.writeImage();
      BlitzState back(nullptr);
      ASSERT_TRUE(back.readImage(image->data, image->length)) << "step " << step;
      ASSERT_EQ(back.cardsLeft(), s.cardsLeft());
      ASSERT_EQ(back.handsMade(), s.handsMade());
    }
  }
}

}  // namespace
