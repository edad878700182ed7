#pragma once
// A game table as the program builds it: the layout data and pictures out of this build's
// tovrin.dll, a state whose piles the test lays out, and a clock of the test's own. Events
// run through the table as its input thread runs them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "GameTestKit.h"
#include "base/Component.h"
#include "base/Event.h"
#include "base/Image.h"
#include "base/ImageArray.h"
#include "base/ObjectArray.h"
#include "base/ResourceLibrary.h"
#include "base/String.h"
#include "engine/AssetNames.h"
#include "engine/ButtonSprite.h"
#include "engine/CardSprite.h"
#include "engine/SpriteArray.h"
#include "platform/Clock.h"
#include "platform/FakeBackend.h"
#include "shell/SolitaireCanvas.h"
#include "shell/TableEvents.h"
#include "shell/TestSettings.h"

namespace tablekit {

template <class Canvas>
class Exposed : public Canvas {
 public:
  // Runs one event through the table as the input thread does.
  void handle(lang::Event* e) {
    this->setCurrentEvent(e);
    this->handleAction();
    this->setCurrentEvent(nullptr);
  }
  template <class S>
  void useState(lang::Ref<S> s) {
    this->m_state = std::move(s);
  }
  void noPauses() {
    this->m_nShufflePauseMs = 0;
    this->m_nDealPauseFrames = 0;
  }
  // The deal's pauses between cards as the program has them (the shuffle pause stays off).
  // Slow frames make every pause long.
  void dealPauses() {
    this->m_nDealPauseFrames = 3;
    this->m_nFramePeriod = 2000;
  }
  lang::CardSprite* card(int index) { return this->cardAt(index); }
  int held() const { return this->m_draggedCards->size(); }
  using Canvas::m_bRunning;
  using Canvas::spriteAs;
};

// Init, state, images and set-up, as the loader thread runs them; the pictures are kept in
// `pictures`, and the one at `missing` is left out as when its file cannot be read.
template <class Canvas>
void loadLikeTheLoader(Exposed<Canvas>* t, lang::User* settings, const lang::String& dataName,
                       std::vector<lang::Ref<lang::Image>>& pictures, int missing = -1) {
  t->setBackground(lang::make<lang::Image>(lang::String("+ibg")).get());
  t->init("", settings, dataName, 0);
  ASSERT_TRUE(t->createState());
  lang::StringArray& names = t->getImageNames();
  ASSERT_GT(names.length, 10) << "the layout data was read";
  lang::ImageArray images(names.length);
  for (int i = 0; i < names.length; ++i) {
    pictures.push_back(lang::assets::loadImage(settings, "", *names.at(i)));
    images.set(i, i == missing ? nullptr : pictures.back().get());
  }
  t->setup(&images, nullptr);
  for (int i = 0; i < images.length; ++i) images.set(i, nullptr);  // borrowed
  t->noPauses();
  t->m_bRunning = true;  // posted events land in the queue; no threads run
}

// Where a card stands (its centre), or a point to press.
struct Spot {
  int x, y;
};

template <class Canvas, class State>
class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::FakeBackend::install();
    plat::setClockForTests([this] { return now.load(); });
    lang::setResourceLibraryName(lang::String(QB_BIN_DIR "/tovrin.dll"));
    table = lang::make<Exposed<Canvas>>();
    build(table.get());
  }
  void TearDown() override {
    table->dispose();
    table.reset();
    plat::setClockForTests({});
    plat::shutdownWindowSystem();
  }

  // Init, state, images and set-up, as the loader thread runs them.
  void build(Exposed<Canvas>* t) { loadLikeTheLoader(t, settings.get(), dataName(), pictures); }

  // A dealt game, then the piles the test lays out; the table shows it.
  using Laid = kit::Open<State>;
  Laid* lay(const std::function<void(Laid&)>& layout) {
    lang::Ref<Laid> s = lang::make<Laid>(settings.get());
    s->seedDeck(3);
    s->newGame(true);
    s->clearAll();
    layout(*s);
    Laid* raw = s.get();
    table->useState(s);
    table->showState();
    return raw;
  }

  void press(int x, int y) { table->handle(mouse(table.get(), lang::Event::MOUSE_DOWN, x, y, now).get()); }
  void move(int x, int y) { table->handle(mouse(table.get(), lang::Event::MOUSE_MOVE, x, y, now).get()); }
  void release(int x, int y) { table->handle(mouse(table.get(), lang::Event::MOUSE_UP, x, y, now).get()); }
  // A press with its click count, and its release at once.
  void click(int x, int y, int clicks) {
    lang::Ref<lang::Event> e = mouse(table.get(), lang::Event::MOUSE_DOWN, x, y, now);
    e->clickCount = clicks;
    table->handle(e.get());
    release(x, y);
  }
  // The card is on its way to (or at) the spot.
  void expectAt(lang::CardSprite* card, Spot s, const std::string& what) {
    ASSERT_NE(card, nullptr) << what;
    EXPECT_EQ(card->getTargetX(), s.x) << what;
    EXPECT_EQ(card->getTargetY(), s.y) << what;
  }
  // Press, drag for half a second, release.
  void drag(int x0, int y0, int x1, int y1) {
    press(x0, y0);
    now += 500;
    table->handle(mouse(table.get(), lang::Event::MOUSE_DRAG, x1, y1, now).get());
    release(x1, y1);
  }

  // Lets every card finish its flight, as the render thread would.
  void settle() {
    for (int i = 0; i < 60; ++i) table->tick();
  }

  // The sprite showing a pile's card; null when none does.
  lang::CardSprite* sprite(int pile, int index) { return table->findCardSprite(pile, index); }

  // Stands in for the render thread while a deal waits on it.
  template <class F>
  void withTicks(F&& f) {
    tickWhile(table.get(), f);
  }

  // A deal started with its pauses (on the test's clock, which stands still, a pause ends
  // only by the stop) ends as soon as the screen stops.
  void expectAStopEndsTheDeal() {
    table->dealPauses();
    std::promise<void> finished;
    std::future<void> ended = finished.get_future();
    withTicks([&] {
      std::thread dealer([&] {
        table->deal(true, false);
        finished.set_value();
      });
      while (table->getPhase() != table::kDealing &&
             ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        std::this_thread::yield();
      EXPECT_EQ(table->getPhase(), table::kDealing);
      table->stop();
      // Far more than a stopped deal needs, far less than its pauses, however loaded the machine.
      EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready)
          << "the deal went on pausing after the stop";
      dealer.join();
    });
  }

  virtual const char* dataName() const = 0;

  std::atomic<uint32_t> now{500000};
  TestSettings settings;
  std::vector<lang::Ref<lang::Image>> pictures;
  lang::Ref<Exposed<Canvas>> table;
};

// A table loaded by its own set-up with the pictures of this build's library, as the loader
// thread loads it; events are handed to it as its input thread hands them.
template <class Canvas>
class LoadedTable : public Canvas {
 public:
  void loadLikeTheLoader(lang::User* settings, const char* dataName) {
    this->init("", settings, dataName, 0);
    this->setBackground(lang::assets::loadImage(settings, "", "+ibg").get());
    ASSERT_TRUE(this->createState());
    lang::StringArray& names = this->getImageNames();
    std::vector<lang::Ref<lang::Image>> loaded;
    lang::ImageArray images(names.length);
    for (int i = 0; i < names.length; ++i) {
      loaded.push_back(lang::assets::loadImage(settings, "", *names.at(i)));
      images.set(i, loaded.back().get());
    }
    lang::ObjectArray sounds(0);
    this->m_nShufflePauseMs = 0;
    this->m_nDealPauseFrames = 0;
    this->setup(&images, &sounds);
    this->m_bRunning = true;  // queued events land in the queue; no threads run
  }
  void handle(lang::Event* e) {
    this->setCurrentEvent(e);
    this->handleAction();
    this->setCurrentEvent(nullptr);
  }
  lang::CardSprite* card(int index) { return this->cardAt(index); }
  lang::Sprite* sprite(int index) { return this->template spriteAs<lang::Sprite>(index); }
  lang::ButtonSprite* button(int index) { return this->template spriteAs<lang::ButtonSprite>(index); }
  // The sprite of a pile's card, wherever the array holds it.
  lang::CardSprite* find(int pile, int index) { return this->findCardSprite(pile, index); }
};

// The same, with a state whose piles the test may lay out.
template <class Canvas, class State>
class OpenTable : public LoadedTable<Canvas> {
 public:
  using Open = kit::Open<State>;
  bool createState() override {
    this->m_bGameInProgress = false;
    this->m_state = lang::make<Open>(this->getSettings());
    this->m_nShownScore = this->m_state->getScore();
    return lang::SolitaireCanvas::createState();
  }
  Open* open() { return static_cast<Open*>(this->m_state.get()); }
};

// A table test on the headless window system: the table loaded from `dataName`, a clock of
// the test's own, and a thread standing in for the render thread's tick while cards fly.
template <class Table>
class LoadedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::FakeBackend::install();
    plat::setClockForTests([this] { return now.load(); });
    lang::setResourceLibraryName(lang::String(QB_BIN_DIR "/tovrin.dll"));
    table = lang::make<Table>();
    table->loadLikeTheLoader(settings.get(), dataName());
  }
  void TearDown() override {
    table->dispose();
    table.reset();
    lang::setResourceLibraryName(lang::String());
    plat::setClockForTests({});
    plat::shutdownWindowSystem();
  }
  virtual const char* dataName() const = 0;

  lang::Ref<lang::Event> mouse(int id, int x, int y, int clicks = 1) {
    lang::Ref<lang::Event> e = lang::make<lang::Event>(table.get(), id, table.get());
    e->x = x;
    e->y = y;
    e->when = now;
    e->clickCount = clicks;
    return e;
  }
  // The table's flights end only on the render thread's tick; this stands in for it.
  template <class F>
  void withTicks(F&& f) {
    tickWhile(table.get(), f);
  }
  // Ticks until every card has landed.
  void settle() {
    for (int n = 0; n < 400; ++n) table->tick();
  }
  // A mouse event handed to the table while the render thread ticks.
  void send(int id, int x, int y, int clicks = 1) {
    withTicks([&] { table->handle(mouse(id, x, y, clicks).get()); });
  }
  void press(int x, int y) { send(lang::Event::MOUSE_DOWN, x, y); }
  // A deal from a seeded deck, every card landed.
  void startDeal(int seed) {
    table->getState()->seedDeck(seed);
    withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
    settle();
  }

  std::atomic<uint32_t> now{50000};
  lang::Ref<lang::User> settings = lang::User::createInMemory();
  lang::Ref<Table> table;
};

}  // namespace tablekit
