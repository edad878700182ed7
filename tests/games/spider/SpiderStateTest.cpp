/*
 * Tests the Spider rules on the game state alone, without a table or sprites: dealing, legal
 * moves, score, undo and saving. position() deals a game and empties it, so a test lays just the
 * piles it needs, while other tests seed the deck and play from a real deal. Saved games pass
 * through writeImage() and readImage(), and a position that play cannot reach must be refused on
 * reading.
 */
#include <gtest/gtest.h>

#include <set>

#include "games/GameTestKit.h"
#include "games/spider/SpiderState.h"

namespace {

using kit::c;
using Spider = kit::Open<SpiderState>;

// A King-to-Ace run of one suit, King at the bottom.
std::vector<int> run(int suit, int from = 13, int to = 1) {
  std::vector<int> cards;
  for (int r = from; r >= to; --r) cards.push_back(c(r, suit));
  return cards;
}

class SpiderTest : public kit::StateTest {
 protected:
  // A dealt game whose piles the test then lays out itself.
  std::unique_ptr<Spider> position() {
    auto s = std::make_unique<Spider>(settings.get());
    // The order matters: newGame() puts cards into the piles, so clearAll() has to follow it.
    // Piles that a test does not lay stay empty and can serve as empty columns.
    s->seedDeck(5);
    s->newGame(true);
    s->clearAll();
    return s;
  }
};

TEST_F(SpiderTest, DealShapeAndSuitFolding) {
  const struct {
    int suits;
    std::set<int> dealt;
  } kCases[] = {{1, {0}}, {2, {0, 1}}, {3, {0, 1, 2, 3}}, {4, {0, 1, 2, 3}}};
  // The set gathers the suits really dealt over all the piles. A setting of 3 deals four suits,
  // just as 4 does.
  for (const auto& k : kCases) {
    settings->setInt("SPSUITS", k.suits);
    SpiderState s(settings.get());
    s.seedDeck(99);
    s.newGame(true);
    std::set<int> suits;
    for (int p = 0; p < SpiderState::kPiles; ++p) {
      for (int i = 0; i < s.pile(p).count(); ++i) suits.insert(card::suit(s.pile(p).actual(i)));
    }
    EXPECT_EQ(suits, k.dealt) << k.suits << " suits";
    for (int col = 1; col <= 10; ++col) {
      EXPECT_EQ(s.pile(col).count(), col <= 4 ? 6 : 5);
      EXPECT_EQ(s.pile(col).firstFaceUp(), s.pile(col).count() - 1) << "only the top face up";
    }
    EXPECT_EQ(s.pile(SpiderState::kStock).count(), 50);
    // firstFaceUp() equals the count when no card is face up, so 50 means the whole stock is face
    // down.
    EXPECT_EQ(s.pile(SpiderState::kStock).firstFaceUp(), 50);
    EXPECT_TRUE(s.pile(SpiderState::kSequence).empty());
    EXPECT_EQ(s.getScore(), 0);
    EXPECT_FALSE(s.isEnded());
  }
}

TEST_F(SpiderTest, PickUpAndMoveRules) {
  auto s = position();
  // Column 3 is left empty as a target. Column 1 has one face-up card over a face-down one, so
  // asking for two must fail. Column 5 holds a nine and an eight of different suits, which may lie
  // together but not move together.
  s->lay(1, {c(3, 2), c(8, 0)}, 1);
  s->lay(2, {c(7, 1)});
  s->lay(4, run(0));
  s->lay(5, {c(9, 0), c(8, 1)});
  s->lay(6, {c(8, 3), c(7, 3), c(6, 3)});
  s->lay(SpiderState::kStock, {c(1, 0)}, 1);
  struct Case {
    const char* name;
    int from, to, count;
    bool legal;
  };
  const Case kCases[] = {
      {"a seven onto an eight of another suit", 2, 1, 1, true},
      {"a seven onto an empty column", 2, 3, 1, true},
      {"a seven onto the sequence pile", 2, 11, 1, false},
      {"a run onto a nine", 6, 5, 3, false},
      {"a run onto an empty column", 6, 3, 3, true},
      {"part of a run", 6, 3, 2, true},
      {"a full run to the sequence pile", 4, 11, 13, true},
      {"twelve cards to the sequence pile", 4, 11, 12, false},
      {"a run of two suits", 5, 3, 2, false},
      {"no cards", 2, 3, 0, false},
      {"more cards than lie face up", 1, 3, 2, false},
      {"from the stock", 0, 3, 1, false},
      {"onto the stock", 2, 0, 1, false},
      {"onto itself", 2, 2, 1, false},
      {"from a pile that does not exist", 12, 3, 1, false},
      {"to a pile that does not exist", 2, -1, 1, false},
  };
  // canMove() is just a question and changes nothing, so the cases can share one position. The
  // move() below must refuse by the same rules and leave its pile as it was.
  for (const Case& k : kCases) EXPECT_EQ(s->canMove(k.from, k.to, k.count), k.legal) << k.name;
  EXPECT_FALSE(s->move(2, 11, 1));
  EXPECT_EQ(s->pile(2).count(), 1);
}

TEST_F(SpiderTest, ExposedCardTurnsBackOnUndo) {
  auto s = position();
  s->lay(1, {c(3, 2), c(8, 0)}, 1);
  s->lay(2, {c(9, 1)});
  s->lay(SpiderState::kStock, std::vector<int>(10, c(1, 0)), 10);
  // This takes the single face-up card of column 1 and exposes the three. Undo has to turn that
  // three face down again as well as bring back the eight; returning the card alone would leave
  // the three open.
  ASSERT_TRUE(s->move(1, 2, 1));
  EXPECT_EQ(s->topCard(1), c(3, 2));
  ASSERT_TRUE(s->undo());
  EXPECT_EQ(s->topCard(1), c(8, 0));
  EXPECT_FALSE(s->pile(1).faceUp(0));
  EXPECT_EQ(s->pile(2).count(), 1);
}

TEST_F(SpiderTest, ProgressScore) {
  struct Case {
    const char* name;
    std::vector<int> column;
    int sequenceRuns;
    int score;
  };
  // A run counts from its king, one point for each card of the same suit, and a king alone counts
  // nothing: king, queen and jack give 3. On the sequence pile a card is worth two points, so a
  // full run goes from 13 to 13 * 2 = 26.
  const Case kCases[] = {
      {"king queen jack of a suit", {c(13, 0), c(12, 0), c(11, 0)}, 0, 3},
      {"a lone king", {c(13, 0)}, 0, 0},
      {"a run without its king", {c(12, 0), c(11, 0)}, 0, 0},
      {"a king run of two suits", {c(13, 0), c(12, 1)}, 0, 0},
      {"a full run in a column", run(0), 0, 13},
      {"a full run on the sequence pile", {}, 1, 26},
  };
  for (const Case& k : kCases) {
    auto s = position();
    s->lay(1, k.column);
    for (int r = 0; r < k.sequenceRuns; ++r) {
      for (int v : run(r)) s->at(SpiderState::kSequence).addFaceUp(v);
    }
    EXPECT_EQ(s->progressScore(), k.score) << k.name;
  }
}

TEST_F(SpiderTest, DealtRowsAndTheirUndo) {
  auto s = position();
  std::vector<int> stock;
  // The 20 cards all differ, so a wrong order after the undo would show. The last one, i = 19, is
  // c(7, 1) and lies on top.
  for (int i = 0; i < 20; ++i) stock.push_back(c(1 + i % 13, i / 13));
  s->lay(SpiderState::kStock, stock, 20);
  s->lay(1, {c(13, 0), c(12, 0)});  // a King run: scores 2
  s->at(1).add(c(4, 3), true);      // broken by a four on top
  const int before = s->getScore();
  // The row's card for column 1 is the stock's top: the Jack... of suit 1 here.
  ASSERT_TRUE(s->dealRow());
  EXPECT_EQ(s->pile(SpiderState::kStock).count(), 10);
  for (int col = 2; col <= 10; ++col) EXPECT_EQ(s->pile(col).count(), 1) << "empty columns get a card too";
  EXPECT_EQ(s->topCard(1), stock[19]);
  ASSERT_TRUE(s->undo());
  EXPECT_EQ(s->getScore(), before);
  // The ten dealt cards must return in the reverse of the order they left in, each to its old
  // index and face down.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s->pile(SpiderState::kStock).actual(i), stock[i]);
  EXPECT_EQ(s->pile(SpiderState::kStock).firstFaceUp(), 20);
  EXPECT_TRUE(s->pile(5).empty());
}

TEST_F(SpiderTest, ARowContinuingARunAddsToTheScore) {
  auto s = position();
  std::vector<int> stock(10, c(1, 1));
  stock.back() = c(11, 0);  // the stock's top goes onto column 1
  s->lay(SpiderState::kStock, stock, 10);
  s->lay(1, {c(13, 0), c(12, 0)});
  const int before = s->getScore();
  ASSERT_TRUE(s->dealRow());
  // The jack continues the king and queen of its suit, so the run grows from 2 to 3. The nine aces
  // land on empty columns and add nothing, having no king below them.
  EXPECT_EQ(s->getScore() - before, 1);
}

// The whole double deck: seven runs on the sequence pile and the eighth in column 1.
void layLastRun(Spider& s) {
  s.clearAll();
  // r % 4 gives suits 0, 1 and 2 twice but suit 3 once; the run of suit 3 in column 1 completes
  // two of each, 104 cards in all.
  for (int r = 0; r < 7; ++r) {
    for (int v : run(r % 4)) s.at(SpiderState::kSequence).addFaceUp(v);
  }
  s.lay(1, run(3));
}

TEST_F(SpiderTest, TheLastRunWinsFromASavedPosition) {
  auto s = position();
  layLastRun(*s);
  lang::Ref<lang::ByteArray> image = s->writeImage();
  SpiderState back(settings.get());
  ASSERT_TRUE(back.readImage(image->data, image->length));
  // The image holds an unfinished game, so the win below has to come from the move and not from
  // the reading.
  ASSERT_FALSE(back.isEnded());
  const int score = back.getScore();
  ASSERT_TRUE(back.move(1, SpiderState::kSequence, 13));
  EXPECT_TRUE(back.isEnded());
  EXPECT_TRUE(back.isWon());
  EXPECT_EQ(back.getWins(), 1);
  EXPECT_EQ(back.getScore(), score + 13 + 100);  // the run's 13 in the column became 26, then the bonus
}

TEST_F(SpiderTest, SaveRestoreAndReplay) {
  SpiderState s(settings.get());
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<SpiderState>(s, 321, 30, kit::everyNth(7), [](SpiderState& st, const Action& a) {
        return a.kind == Action::Kind::Stock ? st.dealRow() : st.move(a.from, a.to, a.count);
      }));
  kit::expectSavedAndReopened<SpiderState>(settings.get(), s);
  // Undo all the way back to the deal.
  const std::vector<CardPile> dealt = kit::pilesOf(s);
  // Five rows of ten are what a full stock of 50 can give. undo() answers false once there is
  // nothing left to take back, and that ends the loop.
  for (int i = 0; i < 5; ++i) s.dealRow();
  while (s.undo()) {
  }
  EXPECT_EQ(kit::pilesOf(s), dealt);
  EXPECT_EQ(s.getScore(), 0);
}

TEST_F(SpiderTest, DamagedImages) {
  SpiderState s(settings.get());
  s.seedDeck(8);
  s.newGame(true);
  s.dealRow();
  lang::Ref<lang::ByteArray> image = s.writeImage();
  kit::expectDamageHandled<SpiderState>(kit::bytesOf(*image), kit::sortedCards(s));

  // Positions no play can reach.
  struct Case {
    const char* name;
    std::function<void(Spider&)> spoil;
  };
  // Each case starts from a deal and one dealt row, which leaves 40 cards in the stock. Taking one
  // leaves 39, no whole number of rows. The sequence pile takes complete runs of 13, so a single
  // card there is just as impossible.
  const Case kCases[] = {
      {"a stock of nine", [](Spider& p) { p.at(0).dealTopTo(p.at(1), 1, CardPile::Face::Up); }},
      {"a face-down top", [](Spider& p) { p.at(2).hideTop(); }},
      {"a face-up card in the stock", [](Spider& p) { p.at(0).revealTop(); }},
      {"a face-down card above a face-up one",
       [](Spider& p) {
         p.at(1).dealTopTo(p.at(2), 1, CardPile::Face::Down);
         p.at(3).dealTopTo(p.at(2), 1, CardPile::Face::Up);
       }},
      {"more face-down cards than the column was dealt",
       [](Spider& p) {
         p.at(1).dealTopTo(p.at(3), 1, CardPile::Face::Up);
         p.at(2).dealTopTo(p.at(1), 1, CardPile::Face::Down);
         p.at(2).revealTop();
         p.at(3).dealTopTo(p.at(1), 1, CardPile::Face::Up);
       }},
      {"a lone card on the sequence pile",
       [](Spider& p) { p.at(1).dealTopTo(p.at(11), 1, CardPile::Face::Up); }},
  };
  for (const Case& k : kCases) {
    // The same seed deals the same cards for each case, so what k.spoil changes is the one
    // difference from a position that could be read.
    auto p = position();
    p->seedDeck(8);
    p->newGame(true);
    p->dealRow();
    k.spoil(*p);
    lang::Ref<lang::ByteArray> bad = p->writeImage();
    SpiderState back(nullptr);
    EXPECT_FALSE(back.readImage(bad->data, bad->length)) << k.name;
  }
}

TEST_F(SpiderTest, RandomPlay) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SpiderState s(settings.get());
    kit::randomPlay<SpiderState>(
        s, seed, 400,
        [](const SpiderState& st) {
          for (int col = 1; col <= 10; ++col) {
            ASSERT_TRUE(saved::hasShape(st.pile(col), saved::Shape::Column)) << "column " << col;
          }
          // Rows leave the stock ten cards at a time from 50, so any other remainder would mean a
          // row was dealt or undone in part.
          ASSERT_EQ(st.pile(0).count() % 10, 0);
          ASSERT_TRUE(saved::hasShape(st.pile(0), saved::Shape::FaceDown));
        },
        [](SpiderState& st, const Action& a) {
          return a.kind == Action::Kind::Stock ? st.dealRow() : st.move(a.from, a.to, a.count);
        });
  }
}

}  // namespace
