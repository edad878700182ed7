// Every table under a flood of input, as a player hammering the mouse makes it: presses,
// double-clicks, drags and releases at random places and times, Undo and the deal button among
// them, space for automatic play, while the render thread ticks cards along their flights.
// Whatever comes, no card is lost or doubled, and the table shows what its state holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TableTestKit.h"
#include "base/Rectangle.h"
#include "base/SyncLock.h"
#include "base/Vector.h"
#include "games/accordion/AccordianCanvas.h"
#include "games/blitz/BlitzCanvas.h"
#include "games/canfield/CanfieldCanvas.h"
#include "games/circle/CircleCanvas.h"
#include "games/cross/CrossCanvas.h"
#include "games/lucky/LuckyCanvas.h"
#include "games/monte/MonteCanvas.h"
#include "games/propeller/PropellerCanvas.h"
#include "games/russian/RussianCanvas.h"
#include "games/spider/SpiderCanvas.h"
#include "shell/Card.h"
#include "shell/TableRules.h"

namespace {

using lang::Event;

template <class Canvas>
class FloodedTable : public tablekit::LoadedTable<Canvas> {
 public:
  // Runs what the table queued for itself (automatic play, the high-score step) as its input
  // thread would.
  void drain() {
    lang::Vector* queue = this->getEventQueue();
    for (int n = 0; n < 1000; ++n) {
      lang::Ref<Event> taken;
      {
        lang::SyncLock lock(queue);
        if (queue->size() == 0) return;
        taken.reset(queue->template elementAs<Event>(0));
        queue->removeElementAt(0);
      }
      this->handle(taken.get());
    }
  }
  // Where the menu button lies: its popup leads off the table (main menu, exit).
  lang::Rectangle menuArea() {
    lang::ButtonSprite* menu = this->getMenuButton();
    return menu ? menu->getBounds() : lang::Rectangle();
  }
  // What is wrong between the state's piles and the card sprites: a pile's card shown by no
  // sprite or by two, a sprite for a card no pile holds, a face that is neither the card's nor
  // its back.
  std::string mismatches() {
    lang::SyncLock lock(this, true);
    const SolitaireState& s = *this->getState();
    std::map<std::pair<int, int>, int> shownBy;
    std::string out;
    for (int i = this->m_nFirstCard; this->hasCardRange() && i <= this->m_nLastCard; ++i) {
      lang::CardSprite* c = this->cardAt(i);
      if (c == nullptr || c->getPile() < 0) continue;
      const int pile = c->getPile(), place = c->getPosition();
      const std::string where = "pile " + std::to_string(pile) + " #" + std::to_string(place);
      ++shownBy[{pile, place}];
      if (pile >= s.pileCount() || place < 0 || place >= s.pile(pile).count()) {
        out += where + ": shown, but no pile holds it\n";
        continue;
      }
      const table::Cell face = table::cardCell(s.pile(pile).actual(place), this->m_nScheme);
      const table::Cell back = table::cardCell(card::kNone, this->m_nScheme);
      const bool isFace = c->getRow() == face.row && c->getColumn() == face.column;
      const bool isBack = c->getRow() == back.row && c->getColumn() == back.column;
      if (!isFace && !isBack) out += where + ": shows another card\n";
    }
    for (int p = 0; p < s.pileCount(); ++p) {
      for (int i = 0; i < s.pile(p).count(); ++i) {
        const int n = shownBy[{p, i}];
        if (n != 1)
          out += "pile " + std::to_string(p) + " #" + std::to_string(i) + ": shown " + std::to_string(n) +
                 " times\n";
      }
    }
    return out;
  }
  // The middle of the Undo button.
  std::pair<int, int> undoSpot() {
    lang::Sprite* undo = this->sprite(Canvas::kUndoSprite);
    if (undo == nullptr) return {-1, -1};
    const lang::Rectangle r = undo->getBounds();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  int heldCount() const { return this->m_draggedCards->size(); }
};

template <class Canvas, const char* kData, bool kKeeps = true>
struct Game {
  static constexpr bool kKeepsEveryCard = kKeeps;
  using Table = FloodedTable<Canvas>;
  static const char* data() { return kData; }
};

constexpr char kSpider[] = "+spiderdat", kPropeller[] = "+propellerdat", kCanfield[] = "+canfielddat",
               kCross[] = "+crossdat", kRussian[] = "+russiandat", kLucky[] = "+luckydat",
               kMonte[] = "+montedat", kBlitz[] = "+blitzdat", kAccordion[] = "+accorddat",
               kCircle[] = "+circledat";

template <class G>
class TableFlood : public tablekit::LoadedTableTest<typename G::Table> {
 protected:
  const char* dataName() const override { return G::data(); }

  // One random event; the clock moves on by a random step first (a double-click when small).
  void randomEvent(std::mt19937& rng, const lang::Rectangle& menu) {
    auto& t = this->table;
    this->now += static_cast<uint32_t>(rng() % 4 == 0 ? rng() % 600 : rng() % 40);
    int x = 0, y = 0;
    do {
      x = static_cast<int>(rng() % 640);
      y = static_cast<int>(rng() % 480);
    } while (menu.width > 0 && x >= menu.x - 4 && x < menu.x + menu.width + 4 && y >= menu.y - 4 &&
             y < menu.y + menu.height + 4);
    const int roll = static_cast<int>(rng() % 100);
    const auto [undoX, undoY] = t->undoSpot();
    if (roll < 5 && undoX >= 0) {
      // Undo pressed again and again while the last moves still fly.
      for (int n = 1 + static_cast<int>(rng() % 10); n > 0; --n) {
        this->now += 5;
        t->handle(this->mouse(Event::MOUSE_DOWN, undoX, undoY).get());
        t->handle(this->mouse(Event::MOUSE_UP, undoX, undoY).get());
      }
    } else if (roll < 40) {
      t->handle(this->mouse(Event::MOUSE_DOWN, x, y, 1 + static_cast<int>(rng() % 2)).get());
    } else if (roll < 60) {
      t->handle(this->mouse(Event::MOUSE_UP, x, y).get());
    } else if (roll < 85) {
      t->handle(this->mouse(Event::MOUSE_DRAG, x, y).get());
    } else if (roll < 97) {
      t->handle(this->mouse(Event::MOUSE_MOVE, x, y).get());
    } else {
      t->handle(tablekit::action(t.get(), "AUTOPLAY").get());
    }
    t->drain();
  }

  // Puts down whatever is held, far from every pile, takes the pointer off every pile it may
  // have opened, and lets every card land.
  void calmDown() {
    auto& t = this->table;
    for (int n = 0; n < 3 && t->heldCount() > 0; ++n) {
      this->now += 1000;
      t->handle(this->mouse(Event::MOUSE_UP, 2, 2).get());
      t->handle(this->mouse(Event::MOUSE_DOWN, 2, 2).get());
      t->drain();
    }
    this->settle();
    t->handle(this->mouse(Event::MOUSE_MOVE, 2, 2).get());
    this->settle();
  }

  void flood(unsigned seed, int events) {
    auto& t = this->table;
    this->startDeal(static_cast<int>(seed));
    const std::vector<int> deck = kit::sortedCards(*t->getState());
    const lang::Rectangle menu = t->menuArea();
    std::mt19937 rng(seed);
    for (int step = 0; step < events; ++step) {
      // The render thread ticks along (a deal waits for it); the events come far faster.
      this->withTicks([&] {
        for (int k = 0; k < 20; ++k) randomEvent(rng, menu);
      });
      step += 19;
      const std::vector<int> cards = kit::sortedCards(*t->getState());
      if (G::kKeepsEveryCard) {
        ASSERT_EQ(cards, deck) << "seed " << seed << ", event " << step;
      } else {
        // Cards taken off the table leave the piles, none comes back twice.
        ASSERT_TRUE(std::includes(deck.begin(), deck.end(), cards.begin(), cards.end()))
            << "seed " << seed << ", event " << step;
      }
      if (step % 200 == 199) {
        calmDown();
        if (t->getState()->pileCount() == 0) continue;  // Blitz keeps its cards in a grid of its own
        ASSERT_EQ(t->mismatches(), "") << "seed " << seed << ", event " << step;
      }
    }
  }
};

using Games =
    ::testing::Types<Game<lang::SpiderCanvas, kSpider>, Game<lang::PropellerCanvas, kPropeller>,
                     Game<lang::CanfieldCanvas, kCanfield>, Game<lang::CrossCanvas, kCross>,
                     Game<lang::RussianCanvas, kRussian>, Game<lang::LuckyCanvas, kLucky>,
                     Game<lang::MonteCanvas, kMonte, false>, Game<lang::BlitzCanvas, kBlitz>,
                     Game<lang::AccordianCanvas, kAccordion>, Game<lang::CircleCanvas, kCircle, false>>;
TYPED_TEST_SUITE(TableFlood, Games);

TYPED_TEST(TableFlood, NoCardIsLostOrDoubledAndTheTableShowsItsState) {
  for (unsigned seed : {1u, 2u}) this->flood(seed, 1200);
}

}  // namespace
