/*
 * Checks LuckyState, above all its move table, against a second, slower version of the rules.
 * moveEntry(from, to) gives the index of the lowest card that moves, with everything above it
 * going along, or -1 for no move; hasUsefulMove tells whether some move gains anything, which
 * decides when a deal is lost. bruteForce works both out card by card and expectTableMatches
 * compares them, in random positions, in play and after a reload. A test that lays cards by hand
 * must call computeMoves before it asks for moves, as laying does not refresh the table.
 */
#include <gtest/gtest.h>

#include <random>

#include "games/GameTestKit.h"
#include "games/lucky/LuckyState.h"
#include "shell/SolitaireDeck.h"

namespace {

using kit::c;
using kit::range;
using Lucky = kit::Open<LuckyState>;
// Piles 0 to 3 are the foundations, numbered by suit; the thirteen fans are 4 to 16.
enum { kFan = 4 };

using LuckyTest = kit::StateTest;

// Foundation s holding its suit from the Ace up to `height` cards.
std::vector<int> foundation(int s, int height) { return range(13 * s, 13 * s + height - 1); }

// Suits 0 and 2 share one colour, 1 and 3 the other.
int colourOf(int v) { return (v / 13) % 2; }
// Counts from 0 for an ace to 12 for a King, one less than the rank given to c().
int rankOf(int v) { return v % 13; }

// cards[i..top] lie in alternating colour, each one rank below the card under it.
bool isRun(const CardPile& p, int i) {
  // A single card has nothing above it to compare, so it is a run by itself.
  for (int j = i; j + 1 < p.count(); ++j) {
    const int lower = p.actual(j);
    const int upper = p.actual(j + 1);
    if (colourOf(lower) == colourOf(upper) || rankOf(lower) != rankOf(upper) + 1) return false;
  }
  return true;
}

bool freesForFoundation(const SolitaireState& s, int v) {
  // An ace needs no card beneath it. Returning here also keeps v - 1 below from reaching into the
  // suit before.
  if (rankOf(v) == 0) return true;
  const CardPile& f = s.pile(v / 13);
  return !f.empty() && f.actualTop() == v - 1;
}

// The rules written out card by card: which cards of fan `from` may go to pile
// `to`, and whether any such move gains something. -1 for no move.
struct Expected {
  // Indexed by from and to; each value is the index of the lowest card that moves.
  int entry[17][17];
  bool useful;
};

Expected bruteForce(const LuckyState& s, bool partialRuns) {
  Expected e{};
  for (auto& row : e.entry) {
    for (int& v : row) v = -1;
  }
  e.useful = false;
  for (int f = 4; f <= 16; ++f) {
    const CardPile& src = s.pile(f);
    const int n = src.count();
    if (n == 0) continue;
    // Walks down from the top while the cards still form a run; whole ends as the index of the
    // run's bottom card.
    int whole = n - 1;
    while (whole > 0 && isRun(src, whole - 1)) --whole;
    const int top = src.actualTop();
    if (freesForFoundation(s, top)) {
      // Only the top card may go up, and that is always a gain.
      e.entry[f][top / 13] = n - 1;
      e.useful = true;
    }
    for (int t = 4; t <= 16; ++t) {
      if (t == f) continue;
      const CardPile& dst = s.pile(t);
      // Tries the longest part of the run first. Ranks differ within a run, so at most one card
      // can fit a given top.
      for (int i = whole; i < n; ++i) {
        // Without partial runs, only the run's bottom card may lead a move.
        if (!partialRuns && i != whole) break;
        const int x = src.actual(i);
        bool fits;
        if (dst.empty()) {
          // An empty fan takes only a King, and only with its whole run.
          fits = rankOf(x) == 12 && i == whole;
        } else {
          const int y = dst.actualTop();
          fits = colourOf(x) != colourOf(y) && rankOf(y) == rankOf(x) + 1;
        }
        if (!fits) continue;
        e.entry[f][t] = i;
        // Moving to an empty fan gains something only if cards stay behind; otherwise the run has
        // just changed places. On another fan, a whole run always gains, while part of a run must
        // uncover a card that can go up at once. In that last case i is above whole, so i - 1 is a
        // valid index.
        if (dst.empty() ? i > 0 : (i == whole || freesForFoundation(s, src.actual(i - 1)))) e.useful = true;
        break;
      }
    }
  }
  return e;
}

void expectTableMatches(const LuckyState& s) {
  const Expected e = bruteForce(s, s.config().partialRuns);
  // Covers all 17 by 17 entries, so moves out of a foundation or onto the same pile must be -1
  // too.
  for (int from = 0; from < 17; ++from) {
    for (int to = 0; to < 17; ++to) {
      ASSERT_EQ(s.moveEntry(from, to), e.entry[from][to]) << from << " -> " << to;
    }
  }
  ASSERT_EQ(s.hasUsefulMove(), e.useful);
}

TEST_F(LuckyTest, DealShape) {
  LuckyState s(settings.get());
  s.injectDeckOrder(range(0, 51));
  s.newGame(true);
  for (int f = 0; f < 4; ++f) EXPECT_TRUE(s.pile(f).empty());
  for (int f = kFan; f <= 16; ++f) {
    ASSERT_EQ(s.pile(f).count(), 4);
    // Fan 4 gets 0, 13, 26 and 39, the four aces, with suit 3 on top.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(s.pile(f).actual(j), 13 * j + (f - kFan));
  }
  EXPECT_FALSE(s.isEnded()) << "the ace of suit 3 on fan 4 can go home";
  EXPECT_EQ(s.foundationMove(kFan), 3);
  // The ace is the fourth card of its fan, index 3.
  EXPECT_EQ(s.moveEntry(kFan, 3), 3);
}

TEST_F(LuckyTest, ASeededDealLaysTheDeckOut) {
  for (int seed : {4, 96, 777}) {
    LuckyState s(settings.get());
    s.seedDeck(seed);
    s.newGame(true);
    const lang::IntArray& order = s.deck()->startOrder();
    // Thirteen cards per round: card 30 lands on fan 4 + 4 = 8 at height 2.
    for (int i = 0; i < 52; ++i)
      ASSERT_EQ(s.pile(kFan + i % 13).actual(i / 13), order.data[i]) << "seed " << seed;
    ASSERT_TRUE(s.hasUsefulMove());
  }
}

TEST_F(LuckyTest, MovableRuns) {
  Lucky s(settings.get());
  struct Case {
    const char* name;
    std::vector<int> fan;
    int start;
  };
  // start is the index of the run's bottom card. In the fourth case the 7 and the 8 share a
  // colour, so only the 7 at index 2 moves. An empty fan gives 0 but has no card to name, hence -1
  // from runStartCard.
  const Case kCases[] = {
      {"an empty fan", {}, 0},
      {"one card", {c(5, 0)}, 0},
      {"the whole fan", {c(10, 1), c(9, 0), c(8, 3), c(7, 2)}, 0},
      {"two of one colour end it", {c(9, 1), c(8, 0), c(7, 0)}, 2},
      {"suits 0 and 2 are one colour", {c(9, 1), c(8, 0), c(7, 2)}, 2},
      {"ranks that do not follow", {c(9, 1), c(7, 0), c(6, 1)}, 1},
      {"a rank going up", {c(5, 1), c(6, 0)}, 1},
  };
  for (const Case& k : kCases) {
    s.lay(kFan, k.fan);
    EXPECT_EQ(s.runStart(kFan), k.start) << k.name;
    EXPECT_EQ(s.runStartCard(kFan), k.fan.empty() ? -1 : k.fan[k.start]) << k.name;
  }
  s.lay(1, {c(1, 1), c(2, 1)});
  EXPECT_EQ(s.runStartCard(1), c(2, 1)) << "a foundation gives its top";
  EXPECT_TRUE(s.canPlayOnFoundation(c(3, 1)));
  EXPECT_FALSE(s.canPlayOnFoundation(c(4, 1)));
  // Suit 0 has no foundation yet, so its two must wait, while the ace of suit 2 may start one.
  EXPECT_FALSE(s.canPlayOnFoundation(c(2, 0)));
  EXPECT_TRUE(s.canPlayOnFoundation(c(1, 2)));
  EXPECT_FALSE(s.canPlayOnFoundation(-1));
}

TEST_F(LuckyTest, EmptyFansTakeWholeKingRunsOnly) {
  Lucky s(settings.get());
  // The run starts at the King, index 1; moving it frees the three, which makes the move useful.
  s.lay(kFan, {c(3, 3), c(13, 0), c(12, 1), c(11, 2)});
  s.lay(kFan + 1, {c(5, 0), c(12, 3), c(11, 0)});
  s.computeMoves();
  EXPECT_EQ(s.moveEntry(kFan, kFan + 2), 1) << "the King's run goes whole";
  EXPECT_EQ(s.moveEntry(kFan + 1, kFan + 2), -1) << "a Queen's run never goes to an empty fan";
  EXPECT_TRUE(s.hasUsefulMove());
  ASSERT_TRUE(s.move(kFan, kFan + 2));
  EXPECT_EQ(s.pile(kFan + 2).count(), 3);
  EXPECT_EQ(s.pile(kFan).count(), 1);
  EXPECT_FALSE(s.move(kFan + 1, kFan + 3));
}

TEST_F(LuckyTest, AKingAtTheBottomMovingToAnEmptyFanGainsNothing) {
  Lucky s(settings.get());
  s.lay(kFan, {c(13, 0), c(12, 1)});
  s.computeMoves();
  // The move is legal, so the table lists it, but the King would only swap one empty fan for
  // another.
  EXPECT_EQ(s.moveEntry(kFan, kFan + 1), 0);
  EXPECT_FALSE(s.hasUsefulMove());
  // The Queen alone may go onto a King of the other colour, but that only
  // uncovers a King with no foundation to go to.
  s.lay(kFan + 1, {c(13, 2)});
  s.computeMoves();
  // Fan 4 now has two moves: the Queen alone from index 1, or King and Queen from index 0 to an
  // empty fan.
  EXPECT_EQ(s.moveEntry(kFan, kFan + 1), 1);
  EXPECT_EQ(s.moveEntry(kFan, kFan + 2), 0);
  EXPECT_FALSE(s.hasUsefulMove());
}

TEST_F(LuckyTest, PartOfARunMovesOnlyWithPartialRuns) {
  Lucky s(settings.get());
  s.lay(kFan, {c(9, 0), c(8, 1), c(7, 0), c(6, 1)});
  s.lay(kFan + 1, {c(8, 3)});
  s.computeMoves();
  // The run 9, 8, 7, 6 meets an eight of the other colour to the seven, so it splits at index 2.
  EXPECT_EQ(s.moveEntry(kFan, kFan + 1), 2) << "the seven and the six";
  EXPECT_FALSE(s.hasUsefulMove()) << "it uncovers the eight, which has no foundation to go to";
  // Suit 1 is built up to its seven, so the eight of suit 1 at index 1 is next.
  s.lay(1, foundation(1, 7));
  s.computeMoves();
  EXPECT_TRUE(s.hasUsefulMove()) << "now the eight it uncovers goes home";
  s.config().partialRuns = false;
  s.computeMoves();
  // The run may now move only as a whole, and its nine does not fit on an eight.
  EXPECT_EQ(s.moveEntry(kFan, kFan + 1), -1);
  EXPECT_FALSE(s.hasUsefulMove());
  s.config().partialRuns = true;
}

TEST_F(LuckyTest, TheMoveTableMatchesTheRulesInRandomPositions) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 300; ++round) {
    Lucky s(nullptr);
    // Every third round runs without partial runs, so both settings are compared.
    s.config().partialRuns = round % 3 != 0;
    s.clearAll();
    std::vector<int> rest;
    for (int suit = 0; suit < 4; ++suit) {
      // Heights run from 0 to 5; a height of 0 leaves the foundation empty, and the suit's other
      // cards go to the fans.
      const int height = static_cast<int>(rng() % 6);
      s.lay(suit, foundation(suit, height));
      for (int r = height; r < 13; ++r) rest.push_back(13 * suit + r);
    }
    std::shuffle(rest.begin(), rest.end(), rng);
    // Runs are rare when cards fall at random: grow some on purpose.
    for (int v : rest) {
      int best = -1;
      for (int f = kFan; f <= 16; ++f) {
        const int t = s.pile(f).actualTop();
        if (t >= 0 && colourOf(t) != colourOf(v) && rankOf(t) == rankOf(v) + 1) best = f;
      }
      // A card that fits a fan's top goes there two times out of three; otherwise a random fan
      // takes it.
      const int f = best >= 0 && rng() % 3 != 0 ? best : kFan + static_cast<int>(rng() % 13);
      s.at(f).addFaceUp(v);
    }
    for (int f = kFan; f <= 16; ++f) {
      // Empties about one fan in six, since moves to an empty fan would hardly come up by chance.
      if (rng() % 6 == 0) s.at(f).clear();
    }
    s.computeMoves();
    ASSERT_NO_FATAL_FAILURE(expectTableMatches(s)) << "round " << round;
    ActionList actions;
    s.legalActions(actions);
    // The table stores an index and an action stores a count: a run from index 1 in a fan of 4
    // moves 3 cards.
    for (const Action& a : actions) EXPECT_EQ(a.count, s.pile(a.from).count() - s.moveEntry(a.from, a.to));
  }
}

TEST_F(LuckyTest, ScoringAndUndo) {
  Lucky s(settings.get());
  s.lay(kFan, {c(7, 0), c(1, 1)});
  s.lay(kFan + 1, {c(8, 3)});
  s.lay(kFan + 2, {c(2, 1)});
  s.computeMoves();
  ASSERT_TRUE(s.move(kFan, 1));
  EXPECT_EQ(s.getScore(), 5);
  ASSERT_TRUE(s.move(kFan, kFan + 1));
  // A card going up earns 5; undoing the move between fans must therefore leave the score alone as
  // well.
  EXPECT_EQ(s.getScore(), 5) << "fan to fan scores nothing";
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getScore(), 5);
  EXPECT_EQ(s.topCard(kFan), c(7, 0));
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getScore(), 0);
  EXPECT_EQ(s.topCard(kFan), c(1, 1));
  EXPECT_TRUE(s.pile(1).empty());
  // The move was made before the undo, so a stale table would show no entry here.
  EXPECT_EQ(s.moveEntry(kFan, 1), 1) << "the table is rebuilt after an undo";
  EXPECT_FALSE(s.undo());
  EXPECT_FALSE(s.move(kFan + 1, 2)) << "no entry, no move";
  EXPECT_FALSE(s.move(0, kFan)) << "cards never leave a foundation";
  EXPECT_FALSE(s.move(kFan, 17));
}

TEST_F(LuckyTest, TheLastCardWins) {
  Lucky s(settings.get());
  s.seedDeck(3);
  s.newGame(true);
  s.clearAll();
  for (int f = 0; f < 3; ++f) s.lay(f, foundation(f, 13));
  s.lay(3, foundation(3, 12));
  s.lay(kFan + 5, {c(13, 3)});
  s.computeMoves();
  ASSERT_TRUE(s.move(kFan + 5, 3));
  EXPECT_TRUE(s.isWon());
  EXPECT_TRUE(s.isEnded());
  // 5 for the last card and 100 for the win.
  EXPECT_EQ(s.getScore(), 105);
  EXPECT_EQ(s.getWins(), 1);
  EXPECT_EQ(s.getLosses(), 0);
}

TEST_F(LuckyTest, ADealLostAndPlayedOnIsCountedOnce) {
  // With this setting off, a lost deal stays on the table: isEnded turns true while isFinished
  // stays false and moves are still taken.
  settings->setInt("AUTOGAMEOVER", 0);
  Lucky s(settings.get());
  s.seedDeck(4);
  s.newGame(true);
  s.clearAll();
  s.lay(1, {c(1, 1)});
  s.lay(kFan, {c(13, 0)});
  s.lay(kFan + 2, {c(2, 1)});
  s.computeMoves();
  ASSERT_TRUE(s.move(kFan + 2, 1));
  // The King is the bottom card of its fan and every other fan is empty, so moving it gains
  // nothing.
  EXPECT_TRUE(s.isEnded()) << "only the King's pointless move is left";
  EXPECT_EQ(s.getLosses(), 1);
  EXPECT_FALSE(s.isFinished());
  ASSERT_TRUE(s.move(kFan, kFan + 1));
  ASSERT_TRUE(s.move(kFan + 1, kFan + 7));
  EXPECT_EQ(s.getLosses(), 1) << "later ends of the same deal count nothing more";
  EXPECT_FALSE(s.isWon());
}

// Every card in play: two foundations full, and in the fans only cards of one
// colour, so nothing moves between fans; the ace of suit 1 is the one card that
// can go home, and what it uncovers cannot follow it.
void layLastUsefulMove(Lucky& s) {
  s.clearAll();
  s.lay(0, foundation(0, 13));
  s.lay(2, foundation(2, 13));
  s.lay(kFan, {c(13, 1), c(1, 1)});
  s.lay(kFan + 1, {c(1, 3), c(13, 3)});
  // The two is buried under a Queen, so it cannot follow the ace of its suit.
  s.lay(kFan + 2, {c(2, 1), c(12, 3)});
  std::vector<int> rest;
  // Ten cards of suit 1 and ten of suit 3 fill the last ten fans by twos. With 26 on the
  // foundations and 6 laid above, that makes 52.
  for (int r = 3; r <= 12; ++r) rest.push_back(c(r, 1));
  for (int r = 2; r <= 11; ++r) rest.push_back(c(r, 3));
  for (int f = kFan + 3; f <= 16; ++f) {
    // Fan 7 takes entries 0 and 1, fan 16 entries 18 and 19.
    const size_t i = static_cast<size_t>(f - kFan - 3) * 2;
    s.lay(f, {rest[i], rest[i + 1]});
  }
  s.computeMoves();
}

TEST_F(LuckyTest, ALostDealKeptOnTheTableIsReadBackOverAndNotCountedAgain) {
  settings->setInt("AUTOGAMEOVER", 0);
  Lucky s(settings.get());
  s.seedDeck(5);
  s.newGame(true);
  layLastUsefulMove(s);
  ASSERT_TRUE(s.hasUsefulMove());
  ASSERT_EQ(kit::sortedCards(s), range(0, 51));
  ASSERT_TRUE(s.move(kFan, 1));
  ASSERT_TRUE(s.isEnded());
  EXPECT_EQ(s.getLosses(), 1);
  ASSERT_FALSE(s.isFinished());
  s.save();
  // The constructor picks up the game just saved in the same settings. It must find the deal over
  // without counting a second loss.
  LuckyState back(settings.get());
  EXPECT_TRUE(back.isEnded()) << "the move table says the deal is over";
  EXPECT_FALSE(back.isWon());
  EXPECT_EQ(back.getLosses(), 1);
  EXPECT_EQ(back.getScore(), 5);
  EXPECT_EQ(back.outcome(), SolitaireState::Outcome::Lost);
}

TEST_F(LuckyTest, SaveAndRestoreMidGameThenReplay) {
  LuckyState s(settings.get());
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<LuckyState>(s, 61, 4, kit::firstOffered, kit::moveOnto<LuckyState>));
  // The reopened game must have a move table that agrees with its cards, not an empty one.
  kit::expectSavedAndReopened<LuckyState>(
      settings.get(), s, [](LuckyState& back) { ASSERT_NO_FATAL_FAILURE(expectTableMatches(back)); });
}

TEST_F(LuckyTest, DamagedImagesAreRefused) {
  Lucky s(settings.get());
  s.seedDeck(15);
  s.newGame(true);
  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  // A head of 121 bytes, one count for each of the 17 piles, and two bytes for each card.
  ASSERT_EQ(image.size(), 121u + 17u + 2u * 52u);
  kit::expectDamageHandled<LuckyState>(image, range(0, 51));

  // Fan 4's first card: its actual byte, then its visible byte.
  const int firstCard = 121 + 4 + 1;
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  // The fake aces are 104 and 247, both multiples of 13, so a check that looked at the rank alone
  // would let them pass.
  const Case kCases[] = {
      {"a face-down mark", firstCard + 1, 255},
      {"a visible card that is not the card", firstCard + 1, (image[firstCard] + 1) % 52},
      {"a fake ace beyond the pack", firstCard, 52 + 13 * 4},
      {"a fake ace far beyond the pack", firstCard, 247},
      {"a pile count of 53", 121 + 4, 53},
  };
  for (const Case& k : kCases) {
    std::vector<uint8_t> m = image;
    m[k.offset] = static_cast<uint8_t>(k.value);
    // Both bytes get the false card, so the refusal cannot come from the two merely disagreeing.
    if (k.offset == firstCard) m[firstCard + 1] = static_cast<uint8_t>(k.value);
    LuckyState bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << k.name;
    EXPECT_TRUE(kit::noDeal(bad)) << k.name;
  }

  struct Layout {
    const char* name;
    int pile;
    std::vector<int> cards;
  };
  const Layout kLayouts[] = {
      {"a foundation out of order", 0, {c(2, 0)}},
      {"a foundation of another suit", 1, {c(1, 0)}},
      {"a card twice", kFan, {c(1, 0)}},
  };
  for (const Layout& k : kLayouts) {
    Lucky d(nullptr);
    d.seedDeck(15);
    d.newGame(true);
    for (int v : k.cards) d.at(k.pile).addFaceUp(v);
    lang::Ref<lang::ByteArray> bad = d.writeImage();
    LuckyState refused(nullptr);
    EXPECT_FALSE(refused.readImage(bad->data, bad->length)) << k.name;
  }
  Lucky full(nullptr);
  full.seedDeck(15);
  full.newGame(true);
  full.clearAll();
  // The pack is complete and in order here, so only the rule about finished deals can refuse it.
  for (int f = 0; f < 4; ++f) full.lay(f, foundation(f, 13));
  lang::Ref<lang::ByteArray> won = full.writeImage();
  LuckyState refused(nullptr);
  EXPECT_FALSE(refused.readImage(won->data, won->length)) << "a won deal is never stored as a game";
}

TEST_F(LuckyTest, RandomPlay) {
  for (unsigned seed : {10u, 11u, 12u}) {
    LuckyState s(settings.get());
    // Checks the table against the written-out rules in positions reached by real moves, where it
    // has been updated from one move to the next.
    kit::randomPlay<LuckyState>(
        s, seed, 600, [](const LuckyState& st) { ASSERT_NO_FATAL_FAILURE(expectTableMatches(st)); },
        kit::moveOnto<LuckyState>);
  }
}

}  // namespace
