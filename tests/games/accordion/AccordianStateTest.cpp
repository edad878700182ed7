/*
 * Checks the Accordion rules on the bare game state, with no table or sprites. Tests either deal
 * through newGame from an injected or seeded deck, or start a game and then replace its piles with
 * a crafted row, so that the next move is known to win, lose or be refused. Moves are followed
 * through their effects on piles, score, history and loss count, and then through undo or the
 * saved image. States built on the same settings object share it, which is how a second state
 * reads back what the first one saved.
 */
#include <gtest/gtest.h>

#include "games/GameTestKit.h"
#include "games/accordion/AccordianState.h"
#include "shell/SolitaireDeck.h"

namespace {

using kit::c;
using kit::range;
using Accordion = kit::Open<AccordianState>;

using AccordionTest = kit::StateTest;

// 52 cards in a row where no neighbour and no third neighbour shares suit or rank.
std::vector<int> deadRow() {
  std::vector<int> order;
  for (int i = 0; i < 52; ++i) {
    // Suits cycle with i, so cards one or three places apart always differ in suit. Ranks differ
    // too: neighbours are 2 apart within a group of four and 5 apart across groups (i = 3 gives
    // rank index 6, i = 4 gives 1), and third neighbours are 6 or 1 apart. Each suit meets i / 4 =
    // 0..12 once, so the 52 cards are distinct.
    const int suit = i % 4;
    order.push_back(suit * 13 + (i / 4 + 2 * suit) % 13);
  }
  return order;
}

// Piles from the left; every card of the pack must be used once.
void layRow(Accordion& s, const std::vector<std::vector<int>>& piles) {
  // Clearing first keeps cards of an earlier deal out of the row. An empty inner list leaves its
  // pile empty, which the damaged-image test uses to make a gap.
  s.clearAll();
  for (size_t p = 0; p < piles.size(); ++p) s.lay(static_cast<int>(p), piles[p]);
}

TEST_F(AccordionTest, DealsTheDeckLeftToRight) {
  std::vector<int> order = range(0, 51);
  AccordianState s(settings.get());
  s.injectDeckOrder(order);
  s.newGame(true);
  ASSERT_FALSE(s.isEnded());
  EXPECT_EQ(s.pilesInPlay(), 52);
  for (int p = 0; p < 52; ++p) {
    ASSERT_EQ(s.pile(p).count(), 1);
    EXPECT_EQ(s.topCard(p), order[p]);
  }
  EXPECT_EQ(s.getScore(), 0);
  EXPECT_EQ(s.getLevel(), 1);
}

TEST_F(AccordionTest, ASeededDealLaysTheDeckOut) {
  for (int seed : {1, 99, 12345}) {
    AccordianState s(settings.get());
    s.seedDeck(seed);
    s.newGame(true);
    // Taken after newGame, so the comparison is with the order the deck reports for the deal on
    // show, not with a fixed shuffle.
    const lang::IntArray& order = s.deck()->startOrder();
    for (int p = 0; p < 52; ++p) ASSERT_EQ(s.topCard(p), order.data[p]) << "seed " << seed;
  }
}

TEST_F(AccordionTest, ADeadRowIsNeverShown) {
  AccordianState s(settings.get());
  const std::vector<int> dead = deadRow();
  s.injectDeckOrder(dead);
  // dealCards lays the injected order as it is, which proves the row dead; newGame, given the same
  // order, has to end up with a playable deal, still of the whole pack and with no loss counted.
  s.dealCards();
  ASSERT_TRUE(s.isEnded()) << "the crafted row offers no move";
  s.injectDeckOrder(dead);
  s.newGame(true);
  EXPECT_FALSE(s.isEnded());
  EXPECT_TRUE(s.hasMove());
  EXPECT_EQ(s.getLosses(), 0);
  EXPECT_EQ(kit::sortedCards(s), range(0, 51));
}

TEST_F(AccordionTest, MoveRules) {
  Accordion s(settings.get());
  // Seven piles, 0 to 6, so 7 is the first empty one. Pile 6 (rank 4, suit 2) matches pile 5 by
  // suit and pile 3 by rank; piles 3 and 1 share suit 1 and piles 4 and 0 share suit 0, so those
  // two refusals can only come from the distance.
  layRow(s, {{c(1, 0)}, {c(1, 1)}, {c(7, 0)}, {c(4, 1)}, {c(3, 0)}, {c(3, 2)}, {c(4, 2)}});
  struct Case {
    const char* name;
    int from, to;
    bool legal;
  };
  const Case kCases[] = {
      {"neighbour of the same rank", 1, 0, true},
      {"neighbour of the same suit", 6, 5, true},
      {"third to the left, same rank", 6, 3, true},
      {"neighbour, no match", 4, 3, false},
      {"third to the left, no match", 5, 2, false},
      {"two places, same suit", 3, 1, false},
      {"four places, same suit", 4, 0, false},
      {"to the right", 0, 1, false},
      {"from pile 0", 0, -1, false},
      {"from the first empty pile", 7, 6, false},
      {"from an empty pile onto a third", 9, 6, false},
      {"past the row", 52, 51, false},
      {"onto itself", 3, 3, false},
  };
  for (const Case& k : kCases) EXPECT_EQ(s.canMove(k.from, k.to), k.legal) << k.name;
  EXPECT_FALSE(s.move(3, 1));
  EXPECT_EQ(s.pile(3).count(), 1) << "a refused move changes nothing";
  EXPECT_EQ(s.getScore(), 0);
  EXPECT_EQ(s.historySize(), 0);
  EXPECT_TRUE(AccordianState::matches(c(3, 1), c(3, 2)));
  EXPECT_FALSE(AccordianState::matches(-1, c(1, 0))) << "an empty pile matches nothing";
  EXPECT_FALSE(AccordianState::matches(-1, -1));
}

TEST_F(AccordionTest, MovesCloseTheGapAndUndoReopensIt) {
  Accordion s(settings.get());
  s.injectDeckOrder(range(0, 51));
  s.newGame(true);
  // Suit 0 runs 0..12 from the left, so 3 onto 0 is a three-place move.
  ASSERT_TRUE(s.move(3, 0));
  EXPECT_EQ(s.pilesInPlay(), 51);
  EXPECT_EQ(s.pile(0).count(), 2);
  EXPECT_EQ(s.topCard(0), 3);
  EXPECT_EQ(s.topCard(3), 4) << "the piles to the right moved one place on";
  EXPECT_EQ(s.topCard(50), 51);
  EXPECT_TRUE(s.pile(51).empty());
  EXPECT_EQ(s.getScore(), 5);
  // Pile 0 now holds 0 and 3, and card 1 still stands in pile 1, so this is a neighbour move
  // within suit 0.
  ASSERT_TRUE(s.move(1, 0));
  EXPECT_EQ(s.pile(0).count(), 3);
  EXPECT_EQ(s.getScore(), 10);
  const MoveRecord* r = s.lastRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->from, 1);
  EXPECT_EQ(r->to, 0);
  EXPECT_EQ(r->count, 1);
  EXPECT_EQ(r->value, 5);

  ASSERT_TRUE(s.undo());
  ASSERT_TRUE(s.undo());
  // Two moves were made, so a third undo finds no history: the deal itself is not a step that can
  // be undone.
  EXPECT_FALSE(s.undo());
  EXPECT_EQ(s.getScore(), 0);
  for (int p = 0; p < 52; ++p) EXPECT_EQ(s.topCard(p), p);
}

TEST_F(AccordionTest, TheLastMoveWins) {
  Accordion s(settings.get());
  s.seedDeck(1);
  s.newGame(true);
  // Cards 50 and 51 share suit 3, so the one remaining move joins everything into a single pile.
  // It earns the usual 5 plus 100 for the win.
  layRow(s, {range(0, 50), {51}});
  ASSERT_TRUE(s.move(1, 0));
  EXPECT_TRUE(s.isEnded());
  EXPECT_TRUE(s.isWon());
  EXPECT_TRUE(s.isFinished());
  EXPECT_EQ(s.getScore(), 5 + 100);
  EXPECT_EQ(s.getWins(), 1);
  EXPECT_EQ(s.getLosses(), 0);
  EXPECT_FALSE(s.canUndo());
  s.save();
  EXPECT_EQ(settings->getInt("ACCORDIONW", 0), 1);
  lang::ByteArray stored;
  ASSERT_TRUE(settings->getBytes("ACCORDION", stored));
  EXPECT_EQ(stored.length, 2) << "a won deal is stored as no game";
}

// The queen of suit 3 with every card but two under it, the king of suit 3, and
// a two of suit 1 that matches neither.
void layLastMoves(Accordion& s) {
  std::vector<int> first = range(0, 49);
  // range starts at 0, so a card's number is also its index and can serve as the offset to erase.
  first.erase(first.begin() + c(2, 1));
  first.push_back(c(12, 3));
  layRow(s, {first, {c(13, 3)}, {c(2, 1)}});
}

TEST_F(AccordionTest, AMoveThatLeavesNoMoveLosesOnceAndUndoTakesItBack) {
  Accordion s(settings.get());
  s.seedDeck(2);
  s.newGame(true);
  layLastMoves(s);
  // The king covers the queen and leaves two piles, the king of suit 3 and the two of suit 1,
  // which share neither suit nor rank. The deal is therefore lost at once.
  ASSERT_TRUE(s.move(1, 0));
  EXPECT_TRUE(s.isEnded());
  EXPECT_FALSE(s.isWon());
  EXPECT_EQ(s.getLosses(), 1);
  EXPECT_FALSE(s.canUndo());
  EXPECT_TRUE(s.isFinished());
  // canUndo is false once the deal is over, yet undo still steps back, and the loss already
  // counted goes with it.
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.getLosses(), 0);
  EXPECT_FALSE(s.isEnded());
  EXPECT_EQ(s.getScore(), 0);
  EXPECT_EQ(s.topCard(1), c(13, 3));
}

TEST_F(AccordionTest, ALostDealKeptOnTheTableIsReadBackOverAndNotCountedAgain) {
  // With this setting at 0 a lost deal is ended but not finished, so save keeps its position
  // instead of dropping it.
  settings->setInt("AUTOGAMEOVER", 0);
  Accordion s(settings.get());
  s.seedDeck(3);
  s.newGame(true);
  layLastMoves(s);
  ASSERT_TRUE(s.move(1, 0));
  ASSERT_FALSE(s.isFinished()) << "the player may look at the lost deal";
  s.save();
  AccordianState back(settings.get());
  EXPECT_TRUE(back.isEnded());
  EXPECT_FALSE(back.isWon());
  EXPECT_FALSE(back.hasMove());
  // The loss was counted when the move was made; reading the ended position back must leave the
  // count at 1.
  EXPECT_EQ(back.getLosses(), 1);
  EXPECT_EQ(back.outcome(), SolitaireState::Outcome::Lost);
  EXPECT_EQ(back.getScore(), 5);
}

TEST_F(AccordionTest, SaveAndRestoreMidGameThenReplay) {
  AccordianState s(settings.get());
  // A fatal assertion inside a helper only returns from that helper; this wrapper makes the test
  // stop there too.
  ASSERT_NO_FATAL_FAILURE(
      kit::playFromDeal<AccordianState>(s, 77, 6, kit::firstOffered, kit::moveOnto<AccordianState>));
  kit::expectSavedAndReopened<AccordianState>(
      settings.get(), s,
      [](AccordianState& back) { EXPECT_FALSE(back.canUndo()) << "the history is not part of the image"; },
      [](AccordianState& back) {
        EXPECT_EQ(back.pilesInPlay(), 52);
        EXPECT_EQ(back.getScore(), 0);
      });
}

TEST_F(AccordionTest, DamagedImagesAreRefused) {
  Accordion s(settings.get());
  s.seedDeck(9);
  s.newGame(true);
  ActionList actions;
  s.legalActions(actions);
  ASSERT_FALSE(actions.empty());
  // One move is made first, so the image holds a pile of two and a closed gap, not just a fresh
  // deal.
  ASSERT_TRUE(s.move(actions[0].from, actions[0].to));
  std::vector<uint8_t> image = kit::bytesOf(*s.writeImage());
  ASSERT_EQ(image.size(), 121u + 52u + 52u);
  kit::expectDamageHandled<AccordianState>(image, range(0, 51));

  struct Case {
    const char* name;
    std::vector<std::vector<int>> row;
  };
  std::vector<int> most = range(0, 50);
  const Case kCases[] = {
      {"a gap in the row", {most, {}, {51}}},
      {"a card missing", {most}},
      {"a card twice", {most, {50}}},
      {"a card beyond the pack", {most, {52}}},
      {"one pile of every card, a won deal", {range(0, 51)}},
  };
  for (const Case& k : kCases) {
    layRow(s, k.row);
    // writeImage stores even these impossible rows, so the refusal is left to readImage. The last
    // case uses every card once and still has to fail, since a won deal is never stored as a
    // position.
    lang::Ref<lang::ByteArray> bad = s.writeImage();
    AccordianState refused(nullptr);
    EXPECT_FALSE(refused.readImage(bad->data, bad->length)) << k.name;
    EXPECT_TRUE(kit::noDeal(refused)) << k.name;
  }
  // Version 1 is another game's layout.
  std::vector<uint8_t> old = image;
  // Only the first byte of the copy changes, so the version alone causes the refusal.
  old[0] = 1;
  AccordianState refused(nullptr);
  EXPECT_FALSE(refused.readImage(old.data(), static_cast<int>(old.size())));
}

TEST_F(AccordionTest, RandomPlay) {
  for (unsigned seed : {1u, 2u, 3u}) {
    AccordianState s(settings.get());
    kit::randomPlay<AccordianState>(
        s, seed, 600,
        [](const AccordianState& st) {
          const int k = st.pilesInPlay();
          for (int p = k; p < 52; ++p) ASSERT_TRUE(st.pile(p).empty()) << "gap before " << p;
          // Each move removes one pile and earns 5, so the score follows from the pile count: 49
          // piles mean 3 moves and 15 points, and a win at one pile means 255 + 100 = 355.
          // Subtracting the start score leaves what this deal earned.
          ASSERT_EQ(st.getScore() - st.getStartScore(), 5 * (52 - k) + (st.isWon() ? 100 : 0));
        },
        kit::moveOnto<AccordianState>);
  }
}

}  // namespace
