/*
 * Checks the rules, scoring, undo and saved images of a game played with 104 cards, by setting up
 * a known position and asking the state what it allows or reports. Where a test lays or shifts
 * cards by hand it uses Propeller, the kit's opened form of the state; elsewhere it drives
 * PropellerState directly. A deck is seeded or injected before newGame, which deals from it. Saved
 * positions are checked by writing an image, sometimes altering it, and reading it into a second
 * state.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/propeller/PropellerState.h"

namespace {

using kit::c;
using Propeller = kit::Open<PropellerState>;
// First index of each group of piles: the blades run from 3 to 6 and the cells from 7 to 14, so
// kBlade + 1 is the second blade and 15 is already out of range.
enum { kStock = 0, kWaste = 1, kCentre = 2, kBlade = 3, kCell = 7 };

using PropellerTest = kit::StateTest;

TEST_F(PropellerTest, DealShape) {
  PropellerState s(settings.get());
  s.seedDeck(12);
  s.newGame(true);
  // One Ace on the centre and one card in each of eight cells leave 104 - 1 - 8 = 95 for the
  // stock.
  EXPECT_EQ(s.pile(kStock).count(), 95);
  EXPECT_TRUE(s.pile(kWaste).empty());
  ASSERT_EQ(s.pile(kCentre).count(), 1);
  EXPECT_TRUE(card::isAce(s.topCard(kCentre)));
  for (int b = 3; b <= 6; ++b) EXPECT_TRUE(s.pile(b).empty());
  for (int cell = 7; cell <= 14; ++cell) EXPECT_EQ(s.pile(cell).count(), 1);
  EXPECT_EQ(kit::sortedCards(s).size(), 104u);
}

TEST_F(PropellerTest, NoEarlyAceLeavesTheCentreEmptyAndTheLastCardUndealt) {
  // Card numbers run by suit, thirteen to a suit, so multiples of 13 are the Aces. The first loop
  // keeps the 96 other cards of both decks in order, and the second puts all eight Aces behind
  // them.
  std::vector<int> order;
  for (int i = 0; i < 104; ++i) {
    if (i % 13 != 0) order.push_back(i % 52);
  }
  for (int i = 0; i < 8; ++i) order.push_back((i % 4) * 13);
  PropellerState s(settings.get());
  s.injectDeckOrder(order);
  s.newGame(true);
  EXPECT_TRUE(s.pile(kCentre).empty());
  EXPECT_EQ(s.pile(kStock).count(), 95);
  // 95 in the stock and 8 in the cells make 103: with no Ace for the centre, one card of the 104
  // is on no pile.
  EXPECT_EQ(kit::sortedCards(s).size(), 103u);
  EXPECT_FALSE(s.isEnded());
}

TEST_F(PropellerTest, MoveRules) {
  Propeller s(settings.get());
  // The suits change from card to card (r % 4), so the centre is built by rank alone. It ends on a
  // King, after which an Ace starts the next round.
  std::vector<int> centre;
  for (int r = 1; r <= 13; ++r) centre.push_back(c(r, r % 4));
  s.lay(kCentre, centre);
  s.lay(kStock, {c(5, 0), c(1, 2)});  // an Ace on top
  s.lay(kWaste, {c(13, 1)});
  s.lay(kBlade, {c(13, 0), c(12, 3)});
  s.lay(kBlade + 1, {c(13, 2)});
  s.lay(kCell, {c(11, 1)});
  // Cells 7 and 8 are now full and 9 to 14 empty, while blades 5 and 6 are empty. The cases below
  // rely on both kinds.
  s.lay(kCell + 1, {c(12, 2)});
  struct Case {
    const char* name;
    int from, to, count;
    bool legal;
  };
  // All cases read this one layout. The same card can be legal or not depending on where it comes
  // from: an empty cell takes the waste's King but refuses the Queen from a blade.
  const Case kCases[] = {
      {"an Ace onto the centre's King", kStock, kCentre, 1, true},
      {"two cards at once", kStock, kCentre, 2, false},
      {"a King onto an empty blade", kWaste, kBlade + 2, 1, true},
      {"a Jack onto a Queen of any suit", kCell, kBlade, 1, true},
      {"a Queen from a cell onto a King blade", kCell + 1, kBlade + 1, 1, true},
      {"a blade's card onto another blade", kBlade, kBlade + 1, 1, true},
      {"from the centre", kCentre, kBlade, 1, false},
      {"onto the stock", kWaste, kStock, 1, false},
      {"the stock onto the waste", kStock, kWaste, 1, true},
      {"a cell onto the waste", kCell, kWaste, 1, false},
      {"the stock into a full cell", kStock, kCell, 1, false},
      {"a blade's card into an empty cell", kBlade, kCell + 2, 1, false},
      {"the waste into an empty cell", kWaste, kCell + 2, 1, true},
      {"from an empty pile", kCell + 2, kBlade, 1, false},
      {"out of range", 15, kBlade, 1, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s.canMove(k.from, k.to, k.count), k.legal) << k.name;
}

TEST_F(PropellerTest, CentreNeverTakesAFiftyThirdCard) {
  Propeller s(settings.get());
  std::vector<int> centre;
  // Four rounds from Ace to King, 52 cards with a King on top. By rank an Ace would follow, so the
  // refusal can come only from the limit on the pile's size.
  for (int i = 0; i < 52; ++i) centre.push_back(c(1 + i % 13, i / 13));
  s.lay(kCentre, centre);
  s.lay(kWaste, {c(1, 0)});
  EXPECT_FALSE(s.fitsCentre(c(1, 0)));
  EXPECT_FALSE(s.canMove(kWaste, kCentre, 1));
}

TEST_F(PropellerTest, ScoringAndUndo) {
  Propeller s(settings.get());
  s.lay(kStock, {c(4, 0)});
  s.lay(kWaste, {c(11, 0)});
  s.lay(kBlade, {c(13, 0), c(12, 1)});
  s.lay(kBlade + 1, {c(13, 2), c(12, 3)});
  s.lay(kCentre, {c(1, 0)});
  // The Jack goes onto the Queen for 5 points. It then moves to the other Queen for nothing, so
  // the first undo must leave the score at 5 and the second must take it back to 0.
  ASSERT_TRUE(s.move(kWaste, kBlade, 1));
  EXPECT_EQ(s.getScore(), 5);
  ASSERT_TRUE(s.move(kBlade, kBlade + 1, 1));
  EXPECT_EQ(s.getScore(), 5) << "blade to blade scores nothing";
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getScore(), 5);
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getScore(), 0);
  EXPECT_EQ(s.topCard(kWaste), c(11, 0));
}

TEST_F(PropellerTest, GameIsNotOverWhileAKingOrAnAceCanStillPlay) {
  Propeller s(settings.get());
  s.lay(kWaste, {c(13, 1)});
  // Full cells and an empty stock leave the King's step to an empty blade as the move that has to
  // be found.
  for (int cell = 7; cell <= 14; ++cell) s.lay(cell, {c(5, 0)});
  EXPECT_TRUE(s.hasMove()) << "a King on the waste and an empty blade";
  s.clearAll();
  std::vector<int> centre;
  for (int r = 1; r <= 13; ++r) centre.push_back(c(r, 0));
  s.lay(kCentre, centre);
  s.lay(kCell, {c(1, 3)});
  EXPECT_TRUE(s.hasMove()) << "an Ace on a cell and a King on the centre";
  s.lay(kCell, {c(5, 3)});
  // Nothing fits now: this blade ends on a seven and wants a six, the empty blades want a King,
  // and the centre's King wants an Ace, but the card in the cell is a five.
  s.lay(kBlade, {c(13, 0), c(12, 0), c(11, 0), c(10, 0), c(9, 0), c(8, 0), c(7, 0)});
  EXPECT_FALSE(s.hasMove());
}

// Every card home but one King: the centre at 51 cards (up to a Queen), the blades full.
void layLastCard(Propeller& s) {
  // The caller has already dealt, so the old cards must go first. Afterwards 51 on the centre, 52
  // on the blades and 1 on the waste make 104, with each card present twice.
  s.clearAll();
  std::vector<int> centre;
  // The last index, 50, gives rank 1 + 50 % 13 = 12 in suit 3, so the King of suit 3 is the one
  // card still missing here.
  for (int i = 0; i < 51; ++i) centre.push_back(c(1 + i % 13, i / 13));
  s.lay(kCentre, centre);
  for (int b = 0; b < 4; ++b) {
    std::vector<int> blade;
    for (int r = 13; r >= 1; --r) blade.push_back(c(r, b));
    s.lay(kBlade + b, blade);
  }
  s.lay(kWaste, {c(13, 3)});
}

TEST_F(PropellerTest, TheLastCardWinsFromASavedPosition) {
  Propeller p(settings.get());
  p.seedDeck(3);
  p.newGame(true);
  layLastCard(p);
  lang::Ref<lang::ByteArray> image = p.writeImage();
  // The reading state has no settings and has dealt nothing, so the position and the win that
  // follows depend on the image alone.
  PropellerState s(nullptr);
  ASSERT_TRUE(s.readImage(image->data, image->length));
  ASSERT_FALSE(s.isEnded());
  ASSERT_TRUE(s.move(kWaste, kCentre, 1));
  EXPECT_TRUE(s.isWon());
  EXPECT_EQ(s.getWins(), 1);
  // 5 for the move to the centre and 100 for winning.
  EXPECT_EQ(s.getScore(), 5 + 100);
}

TEST_F(PropellerTest, Images) {
  PropellerState s(settings.get());
  // A fatal assertion inside a helper returns from that helper only. This wrapper also stops the
  // test, so the image checks don't run on a half-played game.
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<PropellerState>(s, 44, 25, kit::everyNth(5), kit::moveCards<PropellerState>));
  kit::expectSavedAndReopened<PropellerState>(settings.get(), s);

  std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  kit::expectDamageHandled<PropellerState>(image, kit::sortedCards(s));
  // Offset of the ended flag: the parts before it add up to 225. The won flag follows at 226, and
  // the cases reach back from here to the score at 216 and the level at 221.
  const int own = 2 + 1 + 1 + 104 + 1 + 104 + 12;
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  const Case kCases[] = {
      {"level 0", own - 4, 0},
      {"a negative score", own - 9, 0x80},
      {"a won flag", own + 1, 1},
      {"an ended flag of 2", own, 2},
  };
  for (const Case& k : kCases) {
    // Each case damages a new copy, so just one byte differs from the good image. A state that
    // refuses its image must also report itself as ended.
    std::vector<uint8_t> m = image;
    m[k.offset] = static_cast<uint8_t>(k.value);
    PropellerState bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << k.name;
    EXPECT_TRUE(bad.isEnded());
  }
  Propeller twoInCell(nullptr);
  twoInCell.seedDeck(44);
  twoInCell.newGame(true);
  // The move is made on the piles themselves, past canMove, onto a cell that already got its card
  // in the deal. The set of cards stays complete, so it is the cell's limit of one that the reader
  // has to enforce.
  twoInCell.at(0).moveTopTo(twoInCell.at(kCell), 1);
  lang::Ref<lang::ByteArray> bad = twoInCell.writeImage();
  PropellerState refused(nullptr);
  EXPECT_FALSE(refused.readImage(bad->data, bad->length)) << "two cards in a cell";
}

TEST_F(PropellerTest, UndoBackToTheDeal) {
  PropellerState s(settings.get());
  kit::expectUndoToDeal<PropellerState>(s, 77, 40, kit::moveCards<PropellerState>);
}

TEST_F(PropellerTest, RandomPlay) {
  for (unsigned seed : {4u, 5u}) {
    PropellerState s(settings.get());
    kit::randomPlay<PropellerState>(
        s, seed, 500,
        [](const PropellerState& st) {
          // The limits on cells and centre are checked on the states that random play hands to
          // this callback, not just on laid positions.
          for (int cell = 7; cell <= 14; ++cell) ASSERT_LE(st.pile(cell).count(), 1);
          ASSERT_LE(st.pile(kCentre).count(), 52);
        },
        kit::moveCards<PropellerState>);
  }
}

}  // namespace
