// The Monte table on the headless window system, loaded from this build's tovrin.dll as the
// loader thread loads it; presses are handed to the table as its input thread does, and a
// thread stands in for the render thread's tick while cards fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/Event.h"
#include "engine/SpriteArray.h"
#include "games/TableTestKit.h"
#include "games/monte/MonteCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::Event;
using lang::MonteCanvas;

namespace {

using OpenMonte = kit::Open<MonteState>;

using TestMonte = tablekit::OpenTable<MonteCanvas, MonteState>;

class MonteTable : public tablekit::LoadedTableTest<TestMonte> {
 protected:
  const char* dataName() const override { return "+montedat"; }

  void pressCell(int cell) { press(table->cardX(cell), table->cardY(cell, 0)); }
  void pressStock() {
    press(table->getPileX(MonteState::kStock) + 5, table->getPileY(MonteState::kStock) + 5);
  }
  std::string tip() { return table->statusText().c_str(); }
  // A grid where no two neighbours share a rank, with the given cells changed (a card, or
  // -1 for an empty cell), and a stock of `stock` cards; shown as a redisplay shows it.
  void position(const std::vector<std::pair<int, int>>& cells, int stock) {
    startDeal(1);
    OpenMonte* s = table->open();
    s->clearAll();
    for (int cell = 1; cell <= 20; ++cell) {
      const int row = MonteState::row(cell), col = MonteState::column(cell);
      s->lay(cell, {c((row * 2 + col * 5) % 13 + 1, (row + col) % 4)});
    }
    for (const auto& [cell, card] : cells)
      s->lay(cell, card < 0 ? std::vector<int>{} : std::vector<int>{card});
    std::vector<int> rest;
    for (int i = 0; i < stock; ++i) rest.push_back(c(i % 13 + 1, 3));
    s->lay(MonteState::kStock, rest, stock);
    table->showState();
  }
};

TEST_F(MonteTable, AFreshTableHasNoStockTip) {
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_EQ(tip(), "");
  lang::ButtonSprite* dealButton = table->button(MonteCanvas::kDealButtonSprite);
  ASSERT_NE(dealButton, nullptr);
  EXPECT_EQ(dealButton->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_FALSE(table->sprite(MonteCanvas::kMarkerSprite)->isVisible());
  EXPECT_NE(table->sprite(MonteCanvas::kToolTipSprite), nullptr);
}

TEST_F(MonteTable, TheDealFillsTheGridAndStacksTheStock) {
  table->monte()->seedDeck(8);
  lang::ButtonSprite* dealButton = table->button(MonteCanvas::kDealButtonSprite);
  press(dealButton->getX() + 5, dealButton->getY() + 5);
  settle();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  MonteState* s = table->monte();
  const int xs[5] = {171, 251, 331, 411, 491}, ys[4] = {75, 171, 267, 363};
  for (int cell = 1; cell <= 20; ++cell) {
    CardSprite* card = table->find(cell, 0);
    ASSERT_NE(card, nullptr) << cell;
    EXPECT_EQ(card->getX(), xs[MonteState::column(cell)]) << cell;
    EXPECT_EQ(card->getY(), ys[MonteState::row(cell)]) << cell;
    EXPECT_EQ(card->getColumn(), table::cardCell(s->pile(cell).visible(0), 0).column);
  }
  for (int i = 0; i < 32; ++i) {
    CardSprite* card = table->find(MonteState::kStock, i);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getX(), 50);
    EXPECT_EQ(card->getY(), 240 + 2 * (i / 2)) << "two cards a step of two pixels";
    EXPECT_EQ(card->getColumn(), 0);
  }
  // A full grid: the stock says so, and a click there changes nothing.
  EXPECT_EQ(tip(), "Remove adjacent pairs before dealing");
  pressStock();
  EXPECT_EQ(s->pile(MonteState::kStock).count(), 32);
  EXPECT_EQ(s->historySize(), 0);
}

TEST_F(MonteTable, ThePairClicks) {
  position({{1, c(5, 0)}, {3, c(5, 2)}, {2, c(5, 1)}}, 10);
  // Two of a rank that are no neighbours: the first stays chosen, its frame round it.
  pressCell(1);
  EXPECT_EQ(table->getSelectedCell(), 1);
  lang::Sprite* marker = table->sprite(MonteCanvas::kMarkerSprite);
  EXPECT_TRUE(marker->isVisible());
  EXPECT_EQ(marker->getX(), table->getPileX(1) - 2);
  EXPECT_EQ(marker->getY(), table->getPileY(1) - 2);
  pressCell(3);
  EXPECT_EQ(table->getSelectedCell(), 1);
  EXPECT_EQ(table->monte()->pile(3).count(), 1);
  // The chosen card again lets it go.
  pressCell(1);
  EXPECT_EQ(table->getSelectedCell(), -1);
  EXPECT_FALSE(marker->isVisible());
  // A stock card is never chosen: the press goes to the stock.
  press(table->cardX(MonteState::kStock), table->cardY(MonteState::kStock, 9) + 35);
  EXPECT_EQ(table->getSelectedCell(), -1);
  // Neighbours of a rank leave together for the gather point.
  CardSprite* first = table->find(1, 0);
  pressCell(1);
  pressCell(2);
  EXPECT_EQ(first->getPile(), -1);
  EXPECT_EQ(first->getTargetX(), 585);
  EXPECT_EQ(table->getShownScore(), 5);
  EXPECT_FALSE(marker->isVisible());
  EXPECT_EQ(tip(), "Click to compact and deal");
  EXPECT_NE(table->button(MonteCanvas::kUndoSprite)->getState(), lang::ButtonSprite::DISABLED);
}

TEST_F(MonteTable, CompactingSlidesOneCardAtATimeThenRefills) {
  position({{3, -1}, {7, -1}, {1, c(9, 0)}, {2, c(9, 1)}}, 5);  // a pair keeps the deal going
  MonteState* s = table->monte();
  std::atomic<bool> done{false};
  int mostFlying = 0;
  std::thread input([&] {
    table->handle(mouse(Event::MOUSE_DOWN, table->getPileX(0) + 5, table->getPileY(0) + 5).get());
    done = true;
  });
  for (int n = 0; n < 40000 && !done; ++n) {
    int flying = 0;
    for (int i = MonteCanvas::kFirstCardSprite; i <= MonteCanvas::kLastCardSprite; ++i)
      flying += table->card(i)->isBusy() ? 1 : 0;
    mostFlying = std::max(mostFlying, flying);
    table->tick();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  input.join();
  settle();
  EXPECT_EQ(mostFlying, 1);
  // The grid is full again, two cards fewer in the stock, every card where its cell says.
  EXPECT_EQ(s->pile(MonteState::kStock).count(), 3);
  for (int cell = 1; cell <= 20; ++cell) {
    CardSprite* card = table->find(cell, 0);
    ASSERT_NE(card, nullptr) << cell;
    EXPECT_EQ(card->getX(), table->cardX(cell)) << cell;
    EXPECT_EQ(card->getY(), table->cardY(cell, 0)) << cell;
    EXPECT_EQ(card->getColumn(), table::cardCell(s->pile(cell).visible(0), 0).column) << cell;
  }
  EXPECT_EQ(tip(), "Remove adjacent pairs before dealing");
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(MonteTable, AnEmptyStockOnlyCompacts) {
  position({{20, -1}, {19, -1}, {1, c(9, 0)}, {2, c(9, 1)}}, 0);
  EXPECT_EQ(tip(), "Click to compact");
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(MonteTable, UndoShowsTheRestoredGridAtOnce) {
  position({{1, c(5, 0)}, {2, c(5, 1)}}, 10);
  pressCell(1);
  pressCell(2);
  settle();
  lang::ButtonSprite* undo = table->button(MonteCanvas::kUndoSprite);
  withTicks([&] { table->handle(mouse(Event::MOUSE_DOWN, undo->getX() + 5, undo->getY() + 5).get()); });
  MonteState* s = table->monte();
  ASSERT_EQ(s->pile(1).count(), 1);
  for (int cell : {1, 2}) {
    CardSprite* card = table->find(cell, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getX(), table->cardX(cell));
    EXPECT_EQ(card->getY(), table->cardY(cell, 0));
  }
  // Whatever is out of play is hidden again.
  for (int i = MonteCanvas::kFirstCardSprite; i <= MonteCanvas::kLastCardSprite; ++i)
    if (table->card(i)->getPile() < 0) {
      EXPECT_FALSE(table->card(i)->isVisible()) << i;
    }
  EXPECT_EQ(tip(), "Remove adjacent pairs before dealing");
  EXPECT_EQ(table->getShownScore(), 0);
}

}  // namespace

TEST_F(MonteTable, TheStockTipAnswersOverAllOfTheStockAsDrawn) {
  position({{7, -1}}, 10);
  ASSERT_EQ(tip(), "Click to compact and deal");
  lang::Sprite* tipSprite = table->sprite(MonteCanvas::kToolTipSprite);
  ASSERT_NE(tipSprite, nullptr);
  CardSprite* bottom = table->find(MonteState::kStock, 0);
  CardSprite* top = table->find(MonteState::kStock, 9);
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(top, nullptr);
  const int w = table->getCardWidth(), h = table->getCardHeight();
  // The stack as drawn: from the first card's top-left corner to the last card's lower edge.
  const int left = bottom->getX() - w / 2, topEdge = bottom->getY() - h / 2;
  const int right = left + w - 1, lowEdge = top->getY() - h / 2 + h - 1;
  struct Case {
    const char* name;
    int x, y;
    bool shown;
  };
  const Case kCases[] = {
      {"top-left corner", left + 1, topEdge + 1, true},
      {"top-right corner", right - 1, topEdge + 1, true},
      {"middle", left + w / 2, topEdge + h / 2, true},
      {"the last card's lower edge", left + 2, lowEdge - 1, true},
      {"left of the stock", left - 3, topEdge + h / 2, false},
      {"well below the stock", left + w / 2, lowEdge + 12, false},
  };
  for (const Case& k : kCases) {
    table->handle(mouse(Event::MOUSE_MOVE, 600, 20).get());
    ASSERT_FALSE(tipSprite->isVisible());
    table->handle(mouse(Event::MOUSE_MOVE, k.x, k.y).get());
    EXPECT_EQ(tipSprite->isVisible(), k.shown) << k.name;
  }
}
