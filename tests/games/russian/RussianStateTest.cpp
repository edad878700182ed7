/*
 * Checks the rules of a game with four foundations and seven columns, using 52 cards, from laid
 * positions, seeded deals and random play. Moves name a source pile, a target pile and how many
 * cards to take from the top, so the deepest card taken is the one that must fit. Hand-laid tests
 * use Russian, the kit's opened form of the state, and the number after a list of cards tells how
 * many of them lie face down. Image tests alter a written position and expect a second state to
 * refuse it.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/russian/RussianState.h"

namespace {

using kit::c;
using Russian = kit::Open<RussianState>;
// Foundations are piles 0 to 3, each tied to the suit of the same number, and columns are piles 4
// to 10.
enum { kFound = 0, kCol = 4 };

using RussianTest = kit::StateTest;

TEST_F(RussianTest, DealShape) {
  RussianState s(settings.get());
  s.seedDeck(21);
  s.newGame(true);
  for (int col = kCol; col <= 10; ++col) {
    // The first column gets one card and the others 6, 7, 8, 9, 10 and 11, which makes 52. Column
    // 10 has six face down, so like columns 5 to 9 it shows five.
    EXPECT_EQ(s.pile(col).count(), col == 4 ? 1 : col - 3 + 4) << col;
    EXPECT_EQ(s.pile(col).firstFaceUp(), col - 4) << col;
    EXPECT_NE(s.topCard(col), card::kNone);
  }
  for (int f = 0; f < 4; ++f) EXPECT_TRUE(s.pile(f).empty());
  EXPECT_EQ(kit::sortedCards(s).size(), 52u);
}

TEST_F(RussianTest, MoveRules) {
  Russian s(settings.get());
  s.lay(kCol, {c(9, 2), c(13, 1), c(3, 0)}, 1);
  s.lay(kCol + 1, {c(12, 3)});
  s.lay(kCol + 3, {c(1, 1), c(6, 2)});
  s.lay(kCol + 4, {c(2, 0), c(5, 2), c(10, 3)});
  s.lay(kCol + 5, {c(1, 3)});
  s.lay(kCol + 6, {c(6, 1)});
  struct Case {
    const char* name;
    int from, to, count;
    bool legal;
  };
  // What lies on the moved card doesn't matter: the five goes onto the six with a ten of another
  // suit on top. The Ace under a six is refused although it would fit alone, because a foundation
  // takes one card at a time.
  const Case kCases[] = {
      {"a Queen onto an empty column", kCol + 1, kCol + 2, 1, false},
      {"a King with the cards on it onto an empty column", kCol, kCol + 2, 2, true},
      {"a five onto the six of its suit, whatever lies on the five", kCol + 4, kCol + 3, 2, true},
      {"a five onto a six of another suit", kCol + 4, kCol + 6, 2, false},
      {"a face-down card", kCol, kCol + 2, 3, false},
      {"an Ace to the foundation of its suit", kCol + 5, kFound + 3, 1, true},
      {"an Ace to another foundation", kCol + 5, kFound + 1, 1, false},
      {"two cards to a foundation", kCol + 3, kFound + 1, 2, false},
      {"no cards", kCol, kCol + 2, 0, false},
      {"out of range", kCol, 11, 1, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s.canMove(k.from, k.to, k.count), k.legal) << k.name;
}

TEST_F(RussianTest, ExposedCardAndUndo) {
  Russian s(settings.get());
  s.lay(kCol, {c(9, 2), c(5, 0), c(4, 1)}, 1);
  s.lay(kCol + 1, {c(6, 0)});
  // This ten gives the exposed nine of its suit a place to go, so the game is still running when
  // the move is undone.
  s.lay(kCol + 2, {c(10, 2)});
  ASSERT_TRUE(s.move(kCol, kCol + 1, 2));
  EXPECT_EQ(s.topCard(kCol), c(9, 2));
  ASSERT_TRUE(s.undo());
  // The nine was face down before the move, so undo must turn it back as well as return the two
  // cards.
  EXPECT_FALSE(s.pile(kCol).faceUp(0));
  EXPECT_EQ(s.pile(kCol).count(), 3);
  EXPECT_EQ(s.pile(kCol + 1).count(), 1);
}

TEST_F(RussianTest, UndoFromAFoundationKeepsItFaceUp) {
  Russian s(settings.get());
  s.lay(kFound, {c(1, 0), c(2, 0), c(3, 0)});
  s.lay(kCol, {c(4, 0)});
  s.lay(kCol + 1, {c(9, 1), c(8, 1)});
  ASSERT_TRUE(s.move(kFound, kCol, 1));
  ASSERT_TRUE(s.undo());
  // Undoing a move out of a column can turn a card face down. A foundation has no face-down cards,
  // so returning the three must not hide the two beneath it.
  EXPECT_TRUE(saved::hasShape(s.pile(kFound), saved::Shape::FaceUp));
}

TEST_F(RussianTest, TheLastCardWins) {
  Russian s(settings.get());
  for (int f = 0; f < 4; ++f) {
    std::vector<int> found;
    // Suit 2 stops at the Queen, leaving its King in a column as the one card to play.
    for (int r = 1; r <= (f == 2 ? 12 : 13); ++r) found.push_back(c(r, f));
    s.lay(f, found);
  }
  s.lay(kCol + 3, {c(13, 2)});
  ASSERT_TRUE(s.move(kCol + 3, kFound + 2, 1));
  EXPECT_TRUE(s.isWon());
  EXPECT_EQ(s.getWins(), 1);
  EXPECT_EQ(s.getScore(), 5 + 100);
}

TEST_F(RussianTest, AKingHeadingItsColumnIsNoMove) {
  Russian s(settings.get());
  s.lay(kCol, {c(13, 0), c(5, 1)});
  s.lay(kCol + 1, {c(9, 2)});
  s.lay(kCol + 2, {c(13, 3), c(10, 2)});
  s.lay(kCol + 3, {c(3, 3)});
  EXPECT_TRUE(s.hasMove()) << "the nine goes onto the ten of its suit";
  ASSERT_TRUE(s.move(kCol + 1, kCol + 2, 1));
  // Columns are empty, but moving a King that already lies at the bottom of its column would gain
  // nothing, so hasMove leaves it out. No other card fits anywhere: the five, the three and the
  // ten lack the next higher card of their suit, and there is no Ace. The game therefore counts as
  // lost.
  EXPECT_TRUE(s.isEnded()) << "only Kings heading their columns could move";
  EXPECT_EQ(s.getLosses(), 1);
}

TEST_F(RussianTest, Images) {
  RussianState s(settings.get());
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<RussianState>(s, 22, 6, kit::everyNth(1), kit::moveCards<RussianState>));
  kit::expectSavedAndReopened<RussianState>(settings.get(), s);

  const std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  kit::expectDamageHandled<RussianState>(image, kit::sortedCards(s));
  // The counts of the piles adding up to 53: one card too many on the last column.
  std::vector<uint8_t> more = image;
  size_t last = 2 + 1 + 1 + 52 + 1 + 52 + 12;
  // Each pile is stored as a count byte and two bytes per card, so a pile of three takes seven
  // bytes. Ten such steps lead from the first pile's count to that of the last column.
  for (int p = 0; p < 10; ++p) last += 1 + 2 * more[last];
  more[last] = static_cast<uint8_t>(more[last] + 1);
  // Copies the last card's two bytes in order: the first push lengthens the vector, so the same
  // expression then reads the second byte. An ending of x, y becomes x, y, x, y.
  more.push_back(more[more.size() - 2]);
  more.push_back(more[more.size() - 2]);
  RussianState bad(nullptr);
  EXPECT_FALSE(bad.readImage(more.data(), static_cast<int>(more.size())));
  EXPECT_TRUE(bad.isEnded());
}

TEST_F(RussianTest, UndoBackToTheDeal) {
  RussianState s(settings.get());
  kit::expectUndoToDeal<RussianState>(s, 77, 40, kit::moveCards<RussianState>);
}

TEST_F(RussianTest, RandomPlay) {
  for (unsigned seed : {10u, 11u}) {
    RussianState s(settings.get());
    kit::randomPlay<RussianState>(
        s, seed, 500,
        [](const RussianState& st) {
          // Random play must keep foundations wholly face up and columns in their proper shape,
          // including after cards have been exposed.
          for (int f = 0; f < 4; ++f) ASSERT_TRUE(saved::hasShape(st.pile(f), saved::Shape::FaceUp));
          for (int col = kCol; col <= 10; ++col)
            ASSERT_TRUE(saved::hasShape(st.pile(col), saved::Shape::Column));
        },
        kit::moveCards<RussianState>);
  }
}

}  // namespace
