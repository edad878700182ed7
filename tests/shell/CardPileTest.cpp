#include <gtest/gtest.h>

#include "shell/Card.h"
#include "shell/CardPile.h"

namespace {

TEST(CardTest, NoCardIsNeverACard) {
  // -1 / 13 is 0 in C++: without the test an empty pile's top would be a card of suit 0.
  for (int v : {-1, 52, 255}) {
    EXPECT_FALSE(card::isCard(v)) << v;
    EXPECT_EQ(card::suit(v), -1) << v;
    EXPECT_EQ(card::rank(v), -1) << v;
    EXPECT_EQ(card::colour(v), -1) << v;
    EXPECT_FALSE(card::isAce(v)) << v;
    EXPECT_FALSE(card::oneAbove(v, 0)) << v;
    EXPECT_FALSE(card::oneAbove(1, v)) << v;
    EXPECT_FALSE(card::oneAboveWrapping(0, v)) << v;
  }
  EXPECT_TRUE(card::oneAboveWrapping(13, 25)) << "an Ace above a King";
  EXPECT_FALSE(card::oneAbove(13, 25));
  EXPECT_EQ(card::colour(0), card::colour(26));
  EXPECT_NE(card::colour(0), card::colour(13));
}

TEST(CardPileTest, FacesAndBounds) {
  CardPile p;
  EXPECT_EQ(p.top(), -1);
  EXPECT_EQ(p.firstFaceUp(), 0);
  p.addFaceDown(5);
  p.addFaceDown(6);
  p.add(-1, true);  // not a card: ignored
  EXPECT_EQ(p.count(), 2);
  EXPECT_EQ(p.top(), -1) << "a face-down top shows no card";
  EXPECT_EQ(p.actualTop(), 6);
  p.revealTop();
  EXPECT_EQ(p.top(), 6);
  EXPECT_EQ(p.firstFaceUp(), 1);
  EXPECT_EQ(p.visible(0), -1);
  EXPECT_EQ(p.actual(-1), -1);
  EXPECT_EQ(p.actual(2), -1);
  p.cut(5);
  EXPECT_EQ(p.count(), 2);
  p.cut(-3);
  EXPECT_TRUE(p.empty());
}

TEST(CardPileTest, BlockMovesKeepOrderDealsTurnItRound) {
  CardPile from, to;
  for (int v : {1, 2, 3, 4}) from.addFaceDown(v);
  from.moveTopTo(to, 2, CardPile::Face::Up);
  EXPECT_EQ(to.actual(0), 3);
  EXPECT_EQ(to.actual(1), 4);
  EXPECT_TRUE(to.faceUp(0));
  from.dealTopTo(to, 2, CardPile::Face::Keep);
  EXPECT_EQ(to.actual(2), 2);
  EXPECT_EQ(to.actual(3), 1);
  EXPECT_FALSE(to.faceUp(3));
  // Dealing back the same number restores the order exactly.
  to.dealTopTo(from, 2, CardPile::Face::Down);
  EXPECT_EQ(from.actual(0), 1);
  EXPECT_EQ(from.actual(1), 2);
  to.moveTopTo(to, 1);     // onto itself: nothing
  to.moveTopTo(from, 10);  // more than there are: all of them
  EXPECT_TRUE(to.empty());
  EXPECT_EQ(from.count(), 4);
}

}  // namespace
