// The Lucky table on the headless window system, loaded from this build's tovrin.dll as the
// loader thread loads it; presses and releases are handed to the table as its input thread
// does, on an injected clock, and a thread stands in for the render thread's tick.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/Event.h"
#include "engine/RotateCardSprite.h"
#include "engine/SpriteArray.h"
#include "games/TableTestKit.h"
#include "games/lucky/LuckyCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::Event;
using lang::LuckyCanvas;

namespace {

using OpenLucky = kit::Open<LuckyState>;

using TestLucky = tablekit::OpenTable<LuckyCanvas, LuckyState>;

class LuckyTable : public tablekit::LoadedTableTest<TestLucky> {
 protected:
  const char* dataName() const override { return "+luckydat"; }

  // A point where the card shows: the topmost visible card there is this one.
  std::pair<int, int> pointOn(int pile, int index) {
    const LuckyCanvas::Place at = table->cardPlace(pile, index);
    CardSprite* wanted = table->find(pile, index);
    for (int dy = 0; dy <= 40; dy += 2) {
      for (int dx = -30; dx <= 30; dx += 2) {
        for (int sign : {1, -1}) {
          const int x = at.x + dx, y = at.y + sign * dy;
          CardSprite* top = nullptr;
          for (int i = LuckyCanvas::kLastCardSprite; i >= LuckyCanvas::kFirstCardSprite && top == nullptr;
               --i) {
            CardSprite* card = table->card(i);
            if (card->isVisible() && card->contains(x, y)) top = card;
          }
          if (top == wanted) return {x, y};
        }
      }
    }
    ADD_FAILURE() << "card " << pile << "/" << index << " is covered";
    return {at.x, at.y};
  }
  void pressCard(int pile, int index, int clicks = 1) {
    const auto [x, y] = pointOn(pile, index);
    send(Event::MOUSE_DOWN, x, y, clicks);
  }
  // A drag ends late enough to count as a drop, at (x, y).
  void releaseAt(int x, int y) {
    now += 400;
    send(Event::MOUSE_UP, x, y);
  }
  // After a deal: exactly these piles, bottom card first, the move table made anew.
  void position(const std::vector<std::pair<int, std::vector<int>>>& piles) {
    startDeal(1);
    OpenLucky* s = table->open();
    s->clearAll();
    for (const auto& [pile, cards] : piles) s->lay(pile, cards);
    s->computeMoves();
    table->showState();
    settle();  // the cards turned and laid out, so that hit tests see where they lie
  }
};

TEST_F(LuckyTable, AFreshTableWaitsForTheFirstDeal) {
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  lang::ButtonSprite* dealButton = table->button(LuckyCanvas::kDealButtonSprite);
  ASSERT_NE(dealButton, nullptr);
  EXPECT_EQ(dealButton->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_FALSE(table->card(LuckyCanvas::kFirstCardSprite)->isVisible());
}

TEST_F(LuckyTable, FanShapes) {
  struct Case {
    int n, step, base, shift;
  };
  const Case kFans[] = {{1, 0, 0, 0},   {2, 30, 15, 2}, {4, 20, 30, 4},
                        {7, 15, 45, 4}, {8, 12, 45, 4}, {13, 7, 45, 4}};
  for (const Case& k : kFans) {
    const LuckyCanvas::Fan f = LuckyCanvas::fanShape(k.n);
    EXPECT_EQ(f.step, k.step) << k.n;
    EXPECT_EQ(f.base, k.base) << k.n;
    EXPECT_EQ(f.shift, k.shift) << k.n;
  }
}

TEST_F(LuckyTable, TheDealFansFourCardsOnEveryFan) {
  table->lucky()->seedDeck(4);
  lang::ButtonSprite* dealButton = table->button(LuckyCanvas::kDealButtonSprite);
  send(Event::MOUSE_DOWN, dealButton->getX() + 5, dealButton->getY() + 5);
  settle();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  const int offsets[4] = {-8, -4, 0, 4}, angles[4] = {30, 10, -10, -30};
  for (int f = LuckyState::kFirstFan; f <= LuckyState::kLastFan; ++f) {
    for (int i = 0; i < 4; ++i) {
      CardSprite* card = table->find(f, i);
      ASSERT_NE(card, nullptr) << f << "/" << i;
      EXPECT_EQ(card->getX(), table->getPileX(f) + 29 + offsets[i]) << f << "/" << i;
      EXPECT_EQ(card->getY(), table->getPileY(f) + 40 + offsets[i]) << f << "/" << i;
      EXPECT_EQ(lang::cast<lang::RotateCardSprite>(card)->getAngle(), angles[i]);
    }
  }
  EXPECT_EQ(table->getPileX(4), 40);
  EXPECT_EQ(table->getPileY(12), 334);
  EXPECT_EQ(table->getPileX(16), 390);
  EXPECT_EQ(table->getPileY(16), 265);
}

TEST_F(LuckyTable, ADropWithThePointerOnAPileTargetsIt) {
  // The three waiting on fan 6 keeps the deal going after the two goes up.
  position({{0, {c(1, 0)}}, {4, {c(5, 1), c(2, 0)}}, {5, {c(9, 2)}}, {6, {c(10, 1), c(3, 0)}}});
  pressCard(4, 1);
  EXPECT_EQ(table->getPhase(), table::kDragging);
  EXPECT_EQ(table->getDraggedCards()->size(), 1);
  CardSprite* two = table->find(4, 1);
  releaseAt(150, 60);  // inside the first foundation's place
  settle();
  LuckyState* s = table->lucky();
  EXPECT_EQ(s->pile(0).count(), 2);
  EXPECT_EQ(two->getPile(), 0);
  EXPECT_EQ(two->getX(), 121 + 29);
  EXPECT_EQ(lang::cast<lang::RotateCardSprite>(two)->getAngle(), 0);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  // The source fan closed up into a fan of one, upright.
  EXPECT_EQ(lang::cast<lang::RotateCardSprite>(table->find(4, 0))->getAngle(), 0);
}

TEST_F(LuckyTable, AMoveTheTableRefusesFliesBack) {
  position({{0, {c(1, 0)}}, {4, {c(5, 1), c(3, 0)}}, {5, {c(9, 2)}}});
  pressCard(4, 1);
  releaseAt(150, 60);  // a three of spades on the ace
  settle();
  EXPECT_EQ(table->lucky()->pile(0).count(), 1);
  CardSprite* three = table->find(4, 1);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->getX(), table->cardPlace(4, 1).x);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(table->getDraggedCards()->size(), 0);
}

TEST_F(LuckyTable, TwoCardsAreNeverLaidOnAFoundation) {
  // A red three and a black two: a run, whose top card alone would fit the ace.
  position({{0, {c(1, 0)}}, {4, {c(9, 2), c(3, 1), c(2, 0)}}, {5, {c(9, 3)}}});
  pressCard(4, 1);
  ASSERT_EQ(table->getDraggedCards()->size(), 2);
  releaseAt(150, 60);
  settle();
  EXPECT_EQ(table->lucky()->pile(0).count(), 1);
  EXPECT_EQ(table->lucky()->pile(4).count(), 3);
}

TEST_F(LuckyTable, ADoubleClickSendsACardUp) {
  // The three waiting on fan 6 keeps the deal going after the two goes up.
  position({{0, {c(1, 0)}}, {4, {c(5, 1), c(2, 0)}}, {5, {c(9, 2)}}, {6, {c(10, 1), c(3, 0)}}});
  pressCard(4, 1, 2);
  settle();
  EXPECT_EQ(table->lucky()->pile(0).count(), 2);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(LuckyTable, HoveringAFanOpensItAboveTheCard) {
  startDeal(6);
  const int before2 = table->find(7, 2)->getX(), before1 = table->find(7, 1)->getX();
  // The second card shows at its left edge, under the cards above it.
  const auto [x, y] = pointOn(7, 1);
  table->handle(mouse(Event::MOUSE_MOVE, x, y).get());
  settle();
  ASSERT_NE(table->getHoveredCard(), nullptr);
  EXPECT_EQ(table->getHoveredCard()->getPosition(), 1);
  EXPECT_EQ(table->find(7, 1)->getX(), before1);
  EXPECT_EQ(table->find(7, 2)->getX(), before2 + LuckyCanvas::kHoverOpening);
  EXPECT_EQ(table->find(7, 3)->getX(), table->cardPlace(7, 3).x);
  table->handle(mouse(Event::MOUSE_MOVE, 600, 30).get());
  settle();
  EXPECT_EQ(table->getHoveredCard(), nullptr);
  EXPECT_EQ(table->find(7, 2)->getX(), before2);
}

TEST_F(LuckyTable, AutomaticPlayMovesEveryCardThatCanGoUp) {
  position({{4, {c(9, 2), c(1, 0)}}, {5, {c(9, 3), c(2, 0)}}, {6, {c(3, 0)}}, {7, {c(10, 1)}}});
  lang::Ref<Event> space =
      lang::make<Event>(table.get(), Event::ACTION, lang::make<lang::String>("AUTOPLAY").get());
  withTicks([&] { table->handle(space.get()); });
  // Each move posts the next; run the chain as the input thread would.
  for (int n = 0; n < 10 && table->getEventQueue()->size() > 0; ++n) {
    lang::Ref<Event> next(table->getEventQueue()->elementAs<Event>(0));
    table->getEventQueue()->removeElementAt(0);
    withTicks([&] { table->handle(next.get()); });
  }
  settle();
  EXPECT_EQ(table->lucky()->pile(0).count() + table->lucky()->pile(1).count() +
                table->lucky()->pile(2).count() + table->lucky()->pile(3).count(),
            3);
  EXPECT_EQ(table->lucky()->pile(6).count(), 0);
}

}  // namespace
