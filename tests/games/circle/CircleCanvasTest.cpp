// The Circle table on the headless window system, loaded from this build's tovrin.dll as the
// loader thread loads it; presses are handed to the table as its input thread does, and a
// thread stands in for the render thread's tick while cards fly.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/Event.h"
#include "engine/RotateCardSprite.h"
#include "engine/SpriteArray.h"
#include "games/TableTestKit.h"
#include "games/circle/CircleCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::CircleCanvas;
using lang::Event;

namespace {

using OpenCircle = kit::Open<CircleState>;

class TestCircle : public tablekit::OpenTable<CircleCanvas, CircleState> {
 public:
  using CircleCanvas::m_nPendingCommand;
};

class CircleTable : public tablekit::LoadedTableTest<TestCircle> {
 protected:
  const char* dataName() const override { return "+circledat"; }

  // A press on the pile's top card, at its centre.
  void pressPile(int pile) {
    const int n = table->circle()->pile(pile).count();
    const CircleCanvas::Place at = table->cardPlace(pile, n - 1);
    press(at.x, at.y);
  }
  // After a deal: exactly these piles (cards from the bottom, the stock face down), the
  // other piles empty, shown as a redisplay shows them.
  void position(const std::vector<std::pair<int, std::vector<int>>>& piles) {
    startDeal(1);
    OpenCircle* s = table->open();
    s->clearAll();
    for (const auto& [pile, cards] : piles)
      s->lay(pile, cards, pile == CircleState::kStock ? static_cast<int>(cards.size()) : 0);
    table->showState();
  }
};

TEST_F(CircleTable, AFreshTableWaitsForTheFirstDeal) {
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  lang::ButtonSprite* dealButton = table->button(CircleCanvas::kDealButtonSprite);
  ASSERT_NE(dealButton, nullptr);
  EXPECT_EQ(dealButton->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_EQ(dealButton->getX(), 14);
  EXPECT_EQ(table->button(CircleCanvas::kUndoSprite)->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_FALSE(table->card(CircleCanvas::kFirstCardSprite)->isVisible());
}

TEST_F(CircleTable, TheDealLaysTheClockAndTheStock) {
  table->circle()->seedDeck(11);
  lang::ButtonSprite* dealButton = table->button(CircleCanvas::kDealButtonSprite);
  press(dealButton->getX() + 5, dealButton->getY() + 5);
  settle();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  CircleState* s = table->circle();
  // Twelve o'clock fans straight down, three o'clock towards the left, both facing the centre.
  struct Case {
    int pile, index, x, y, angle;
  };
  const Case kPlaces[] = {
      {3, 0, 320, 47, 0},    {3, 1, 320, 62, 0},    {3, 2, 320, 77, 0},    {6, 0, 499, 222, 270},
      {6, 2, 469, 222, 270}, {9, 0, 320, 393, 180}, {9, 2, 320, 363, 180}, {4, 1, 402, 81, 330},
  };
  for (const Case& k : kPlaces) {
    CardSprite* card = table->find(k.pile, k.index);
    ASSERT_NE(card, nullptr) << k.pile << "/" << k.index;
    EXPECT_EQ(card->getX(), k.x) << k.pile << "/" << k.index;
    EXPECT_EQ(card->getY(), k.y) << k.pile << "/" << k.index;
    EXPECT_EQ(lang::cast<lang::RotateCardSprite>(card)->getAngle(), k.angle) << k.pile;
    EXPECT_EQ(card->getColumn(), table::cardCell(s->pile(k.pile).visible(k.index), 0).column);
  }
  // The sixteen stock cards lie face down, half a pixel apart.
  ASSERT_EQ(s->pile(CircleState::kStock).count(), 16);
  for (int i = 0; i < 16; ++i) {
    CardSprite* card = table->find(CircleState::kStock, i);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getX(), 257 + i / 2);
    EXPECT_EQ(card->getY(), 220);
    EXPECT_EQ(card->getColumn(), 0);
  }
}

TEST_F(CircleTable, AChosenPileStepsTowardsTheCentreUntilClickedAgain) {
  position({{3, {c(2, 0), c(3, 0), c(4, 0)}}, {CircleState::kFirstDiscard, {c(5, 1)}}, {5, {c(6, 2)}}});
  pressPile(3);
  EXPECT_EQ(table->getSelectedPile(), 3);
  settle();
  EXPECT_EQ(table->find(3, 2)->getY(), 92);
  EXPECT_EQ(table->find(3, 1)->getY(), 62);
  pressPile(3);
  EXPECT_EQ(table->getSelectedPile(), -1);
  settle();
  EXPECT_EQ(table->find(3, 2)->getY(), 77);
  // A stock or discard top rises by a few pixels instead.
  pressPile(CircleState::kFirstDiscard);
  settle();
  EXPECT_EQ(table->find(CircleState::kFirstDiscard, 0)->getY(), 215);
  // A second click that makes no pair lets the first pile go.
  pressPile(5);
  EXPECT_EQ(table->getSelectedPile(), -1);
  EXPECT_EQ(table->circle()->pile(5).count(), 1);
}

TEST_F(CircleTable, TheStockTurnsTwoCardsThenItsLastOne) {
  position({{CircleState::kStock, {c(1, 0), c(2, 0), c(3, 0)}}, {3, {c(5, 1)}}, {4, {c(13, 1)}}});
  pressPile(CircleState::kStock);
  settle();
  CircleState* s = table->circle();
  ASSERT_EQ(s->pile(CircleState::kFirstDiscard).count(), 1);
  ASSERT_EQ(s->pile(CircleState::kSecondDiscard).count(), 1);
  CardSprite* first = table->find(CircleState::kFirstDiscard, 0);
  CardSprite* second = table->find(CircleState::kSecondDiscard, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->getX(), 326);
  EXPECT_EQ(second->getX(), 388);
  EXPECT_EQ(first->getColumn(), table::cardCell(c(3, 0), 0).column);
  EXPECT_EQ(second->getColumn(), table::cardCell(c(2, 0), 0).column);
  pressPile(CircleState::kStock);
  settle();
  EXPECT_EQ(s->pile(CircleState::kStock).count(), 0);
  EXPECT_EQ(s->pile(CircleState::kFirstDiscard).count(), 2);
  EXPECT_EQ(s->pile(CircleState::kSecondDiscard).count(), 1);
  EXPECT_EQ(table->find(CircleState::kFirstDiscard, 1)->getColumn(), table::cardCell(c(1, 0), 0).column);
  EXPECT_EQ(table->find(CircleState::kSecondDiscard, -1), second);
  // One undo takes the whole turn back: the first card turned is the stock's top again.
  lang::ButtonSprite* undo = table->button(CircleCanvas::kUndoSprite);
  press(undo->getX() + 5, undo->getY() + 5);
  press(undo->getX() + 5, undo->getY() + 5);
  EXPECT_EQ(s->pile(CircleState::kStock).count(), 3);
  EXPECT_EQ(s->pile(CircleState::kStock).actual(2), c(3, 0));
  EXPECT_EQ(table->find(CircleState::kFirstDiscard, -1), nullptr);
}

TEST_F(CircleTable, AKingGoesOnItsFirstClickButOnlyLetsAChosenPileGo) {
  position({{3, {c(5, 0), c(13, 0)}}, {4, {c(2, 1)}}, {CircleState::kStock, {c(7, 2)}}});
  pressPile(4);
  pressPile(3);  // a two and a king make no pair
  EXPECT_EQ(table->getSelectedPile(), -1);
  EXPECT_EQ(table->circle()->pile(3).count(), 2);
  CardSprite* king = table->find(3, 1);
  pressPile(3);
  EXPECT_EQ(table->circle()->pile(3).count(), 1);
  EXPECT_EQ(king->getPile(), -1);
  EXPECT_EQ(king->getTargetX(), 62);
  EXPECT_EQ(king->getTargetY(), 378);
  EXPECT_EQ(table->getShownScore(), 5);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(CircleTable, APairLeavesTogetherAndUndoBringsItBack) {
  position({{3, {c(1, 0)}}, {7, {c(9, 3), c(12, 1)}}, {CircleState::kStock, {c(7, 2)}}});
  CardSprite* ace = table->find(3, 0);
  CardSprite* queen = table->find(7, 1);
  pressPile(3);
  pressPile(7);
  settle();
  EXPECT_EQ(ace->getPile(), -1);
  EXPECT_EQ(queen->getPile(), -1);
  EXPECT_EQ(ace->getX(), 62);
  EXPECT_TRUE(ace->isVisible());  // removed cards stay on the pile at the gather point
  // The card that was under the queen is the top of its pile, not raised.
  EXPECT_EQ(table->find(7, 0)->getX(), table->cardPlace(7, 0).x);
  lang::ButtonSprite* undo = table->button(CircleCanvas::kUndoSprite);
  press(undo->getX() + 5, undo->getY() + 5);
  CircleState* s = table->circle();
  EXPECT_EQ(s->pile(3).count(), 1);
  EXPECT_EQ(s->pile(7).count(), 2);
  EXPECT_EQ(table->getShownScore(), 0);
  CardSprite* back = table->find(7, 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getX(), table->cardPlace(7, 1).x);
  EXPECT_EQ(back->getY(), table->cardPlace(7, 1).y);
  // A redisplay hides what is out of play.
  int shown = 0;
  for (int i = CircleCanvas::kFirstCardSprite; i <= CircleCanvas::kLastCardSprite; ++i)
    shown += table->card(i)->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 4);
}

TEST_F(CircleTable, TheLastPairWinsAndTheNextDealFollows) {
  position({{3, {c(6, 0)}}, {9, {c(7, 2)}}});
  pressPile(3);
  pressPile(9);
  EXPECT_TRUE(table->getState()->isWon());
  EXPECT_EQ(table->getPhase(), table::kWon);
  EXPECT_GT(table->getCountdown(), 90);  // 100 when the win was shown, less by the ticks since
  EXPECT_EQ(table->getState()->getScore(), 105);
}

TEST_F(CircleTable, ReplayOfAnUnfinishedDealCountsALoss) {
  startDeal(21);
  const std::vector<int> first = [&] {
    std::vector<int> cards;
    for (int p = CircleState::kFirstClock; p <= CircleState::kLastClock; ++p)
      cards.push_back(table->circle()->topCard(p));
    return cards;
  }();
  table->m_nPendingCommand = table::kReplay;
  withTicks([&] { table->doCommand(); });
  settle();
  EXPECT_EQ(table->getState()->getLosses(), 1);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  for (int p = CircleState::kFirstClock; p <= CircleState::kLastClock; ++p)
    EXPECT_EQ(table->circle()->topCard(p), first[p - CircleState::kFirstClock]);
}

}  // namespace
