// The Blitz table on the headless window system, loaded from this build's tovrin.dll as the
// loader thread loads it. Presses are handed to the table as its input thread does; while a
// placement or a deal waits for stillness, the test's own thread ticks as the render thread
// would, and watches the flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "base/ByteArray.h"
#include "base/Event.h"
#include "base/ImageArray.h"
#include "base/ObjectArray.h"
#include "base/ResourceLibrary.h"
#include "engine/AssetNames.h"
#include "engine/SpriteArray.h"
#include "games/GameTestKit.h"
#include "games/TableTestKit.h"
#include "games/blitz/BlitzCanvas.h"
#include "games/blitz/BlitzTestKit.h"
#include "platform/Clock.h"
#include "platform/FakeBackend.h"
#include "shell/DialogMakers.h"
#include "shell/TableDialogs.h"

using blitzkit::orderPlacing;
using blitzkit::Placement;
using kit::c;
using lang::BlitzCanvas;
using lang::ButtonSprite;
using lang::CardSprite;
using lang::Event;
using lang::FlashSprite;
using lang::NumberSprite;

namespace {

class TestBlitz : public tablekit::Exposed<BlitzCanvas> {
 public:
  // missing: a picture of the layout's list left out, as when its file cannot be read.
  void load(lang::User* settings, int missing = -1) {
    tablekit::loadLikeTheLoader(this, settings, "+blitzdat", pictures, missing);
  }
  lang::Sprite* sprite(int index) { return spriteAs<lang::Sprite>(index); }
  template <class T>
  T* as(int index) {
    return spriteAs<T>(index);
  }
  void pend(int command) { m_nPendingCommand = command; }
  int shownTime() const { return m_nTimeShown; }

 private:
  std::vector<lang::Ref<lang::Image>> pictures;
};

// A flash as the test saw it: sprite index, place and frame.
using Seen = std::tuple<int, int, int, int>;

class BlitzTable : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::FakeBackend::install();
    // The program's own dialogs, as a player meets them (the instructions take presses); the
    // other tables' tests in this process keep the makers they had.
    savedMakers = lang::TableDialogMakers::installed();
    installDialogMakers();
    plat::setClockForTests([this] { return now.load(); });
    lang::setResourceLibraryName(lang::String(QB_BIN_DIR "/tovrin.dll"));
    table = open();
  }
  void TearDown() override {
    close();
    lang::TableDialogMakers::installed() = savedMakers;
    lang::setResourceLibraryName(lang::String());
    plat::setClockForTests({});
    plat::shutdownWindowSystem();
  }

  lang::Ref<TestBlitz> open() {
    lang::Ref<TestBlitz> t = lang::make<TestBlitz>();
    t->load(settings.get());
    return t;
  }
  // Disposing saves the position, as leaving the table does.
  void close() {
    if (!table) return;
    table->dispose();
    table.reset();
  }
  void reopen() {
    close();
    table = open();
  }

  lang::Ref<Event> mouse(int x, int y) {
    lang::Ref<Event> e = lang::make<Event>(table.get(), Event::MOUSE_DOWN, table.get());
    e->x = x;
    e->y = y;
    e->when = now;
    return e;
  }
  // Runs f as the input thread would while this thread ticks as the render thread does;
  // watch, when given, looks at the table after every tick.
  void withTicks(const std::function<void()>& f, const std::function<void()>& watch = {}) {
    std::atomic<bool> done{false};
    std::thread input([&] {
      f();
      done = true;
    });
    while (!done) {
      table->tick();
      if (watch) watch();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    input.join();
  }
  void press(int x, int y, const std::function<void()>& watch = {}) {
    withTicks([&] { table->handle(mouse(x, y).get()); }, watch);
  }
  void pressCell(int column, int row, const std::function<void()>& watch = {}) {
    press(table->cellX(column) + 20, table->cellY(row) + 30, watch);
  }
  void pressSprite(int index) {
    lang::Sprite* s = table->sprite(index);
    ASSERT_NE(s, nullptr);
    press(s->getX() + 5, s->getY() + 5);
  }
  // The events the ticks posted, handled in order.
  void handleQueued() {
    lang::Vector* queue = table->getEventQueue();
    for (int n = 0; n < 50 && queue->size() > 0; ++n) {
      lang::Ref<Event> next(queue->elementAs<Event>(0));
      queue->removeElementAt(0);
      withTicks([&] { table->handle(next.get()); });
    }
  }
  int queuedPresses() {
    lang::Vector* queue = table->getEventQueue();
    int n = 0;
    for (int i = 0; i < queue->size(); ++i) {
      if (Event* e = queue->elementAs<Event>(i); e != nullptr && e->id == Event::MOUSE_DOWN) ++n;
    }
    return n;
  }
  void startDeal(const std::vector<Placement>& plays) {
    std::vector<int> first;
    for (const Placement& p : plays) first.push_back(p.card);
    table->blitz()->injectDeckOrder(orderPlacing(first));
    // By the deal button, as a player deals: it also puts the instructions away.
    pressSprite(BlitzCanvas::kDealButtonSprite);
    ASSERT_EQ(table->getPhase(), table::kPlaying);
  }
  void play(const std::vector<Placement>& plays, const std::function<void()>& watch = {}) {
    for (const Placement& p : plays) {
      ASSERT_EQ(table->blitz()->nextCard(), p.card);
      pressCell(p.column, p.row, watch);
    }
  }
  // Every flash sprite shown at some tick, with its place and frame.
  std::function<void()> flashWatcher(std::set<Seen>& seen) {
    return [this, &seen] {
      for (int i = BlitzCanvas::kFirstLineFlash; i < BlitzCanvas::kResultSprite; ++i) {
        FlashSprite* f = table->as<FlashSprite>(i);
        if (f != nullptr && f->isVisible()) seen.insert({i, f->getX(), f->getY(), f->getFrame()});
      }
    };
  }
  int number(int index) { return table->as<NumberSprite>(index)->getValue(); }
  bool shown(int index) { return table->sprite(index) != nullptr && table->sprite(index)->isVisible(); }
  int buttonState(int index) { return table->as<ButtonSprite>(index)->getState(); }

  // The position of a fresh level-1 deal with `cells` laid into the grid from the cards
  // already drawn, `cardsLeft` still on the pile and `hands` made, stored as the saved game.
  void storeDeal(const std::vector<int>& order, const std::vector<Placement>& cells, int cardsLeft, int hands,
                 int elapsedMs) {
    BlitzState s(settings.get());
    s.injectDeckOrder(order);
    ASSERT_TRUE(s.newGame(true));
    lang::Ref<lang::ByteArray> bytes = s.writeImage();
    std::vector<uint8_t> image = kit::bytesOf(*bytes);
    auto put = [&image](int offset, int v) {
      for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    };
    constexpr int kOwn = 121;  // the common part's length for one pack
    put(kOwn, hands);
    put(kOwn + 12, cardsLeft);
    put(kOwn + 26, elapsedMs);
    for (const Placement& p : cells) image[kOwn + 30 + 52 + 6 * p.column + 2 + p.row] = static_cast<uint8_t>(p.card);
    lang::ByteArray stored(static_cast<int>(image.size()));
    std::copy(image.begin(), image.end(), stored.data);
    settings->setBytes("BLITZ", stored);
  }
  // A deal whose last card, the nine of hearts, completes the top row at 21 in cell (2, 0):
  // four hands are made of a target of five.
  void storeLastCardDeal(int elapsedMs) {
    std::vector<int> order = orderPlacing({});
    std::swap(*std::find(order.begin(), order.end(), c(9, 0)), order[0]);
    storeDeal(order, {{c(2, 1), 0, 0}, {c(10, 1), 1, 0}}, 1, 4, elapsedMs);
  }

  std::atomic<uint32_t> now{50000};
  lang::Ref<lang::User> settings = lang::User::createInMemory();
  lang::Ref<TestBlitz> table;
  lang::TableDialogMakers savedMakers;
};

TEST_F(BlitzTable, AFreshTableOffersADealUnderItsInstructions) {
  EXPECT_EQ(table->getPhase(), table::kStarted);
  EXPECT_FALSE(table->isGameInProgress());
  EXPECT_EQ(buttonState(BlitzCanvas::kDealButtonSprite), ButtonSprite::NORMAL);
  EXPECT_EQ(table->as<ButtonSprite>(BlitzCanvas::kDealButtonSprite)->getFrame(), 0) << "the deal look";
  EXPECT_TRUE(shown(BlitzCanvas::kInstructionsSprite));
  EXPECT_FALSE(shown(BlitzCanvas::kResultSprite));
  EXPECT_FALSE(shown(BlitzCanvas::kContinueSprite));
  EXPECT_FALSE(shown(BlitzCanvas::kUndoSprite));
  for (int i = BlitzCanvas::kFirstCardSprite; i <= BlitzCanvas::kLastCardSprite; ++i) EXPECT_FALSE(shown(i));
}

TEST_F(BlitzTable, AMissingUndoPictureLeavesEveryLaterPlaceWhereTheLayoutPutsIt) {
  for (int missing : {11, 12}) {
    close();
    table = lang::make<TestBlitz>();
    table->load(settings.get(), missing);
    const int undo = missing == 11 ? BlitzCanvas::kUndoSprite : BlitzCanvas::kContinueSprite;
    EXPECT_EQ(table->sprite(undo), nullptr) << missing;
    const int other = missing == 11 ? BlitzCanvas::kContinueSprite : BlitzCanvas::kUndoSprite;
    ASSERT_NE(table->sprite(other), nullptr) << missing;
    EXPECT_EQ(table->sprite(other)->getX(), missing == 11 ? table->layoutInt(52) : table->layoutInt(50));
    lang::Sprite* box = table->sprite(BlitzCanvas::kConfirmSprite);
    EXPECT_EQ(box->getX(), table->layoutInt(54)) << missing;
    EXPECT_EQ(box->getY(), table->layoutInt(55)) << missing;
    EXPECT_EQ(table->sprite(BlitzCanvas::kConfirmSprite + 2)->getX(), table->layoutInt(54) + table->layoutInt(58));
  }
  // A table without Undo still plays.
  startDeal({{c(3, 0), 0, 0}});
  play({{c(3, 0), 0, 0}});
  EXPECT_EQ(table->blitz()->cardsLeft(), 51);
}

TEST_F(BlitzTable, TheDealFansThePileAndStartsTheClock) {
  pressSprite(BlitzCanvas::kDealButtonSprite);
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  BlitzState* s = table->blitz();
  EXPECT_EQ(s->cardsLeft(), 52);
  for (int i = 0; i < 52; ++i) {
    CardSprite* card = table->card(BlitzCanvas::kFirstCardSprite + i);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getX(), table->pileX(i)) << i;
    EXPECT_EQ(card->getY(), table->pileY());
    EXPECT_EQ(card->getColumn() == 0, i < 51) << "backs under the top card's face";
  }
  EXPECT_EQ(number(BlitzCanvas::kCardsLeftSprite), 52);
  EXPECT_EQ(number(BlitzCanvas::kLevelSprite), 1);
  EXPECT_EQ(number(BlitzCanvas::kTargetSprite), 5);
  EXPECT_EQ(table->shownTime(), 180);
  EXPECT_EQ(table->as<ButtonSprite>(BlitzCanvas::kDealButtonSprite)->getFrame(), 2) << "the give-up look";
  EXPECT_FALSE(shown(BlitzCanvas::kInstructionsSprite));
  // The clock runs on the injected tick count; below ten seconds every second is told.
  now += 100000;
  table->tick();
  EXPECT_EQ(table->shownTime(), 80);
}

TEST_F(BlitzTable, TheCardFliesToItsCellInColumnPlusFiveSteps) {
  const std::vector<Placement> plays = {{c(2, 0), 3, 0}, {c(3, 0), 0, 1}};
  startDeal(plays);
  for (const Placement& p : plays) {
    CardSprite* moving = table->card(BlitzCanvas::kFirstCardSprite + table->blitz()->cardsLeft() - 1);
    const int x = table->cellX(p.column) + 29, y = table->cellY(p.row) + 40;
    std::atomic<bool> done{false};
    std::thread input([&] {
      table->handle(mouse(table->cellX(p.column) + 20, table->cellY(p.row) + 30).get());
      done = true;
    });
    // No tick runs until the flight is set, so the steps are counted from its start.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((moving->getTargetX() != x || moving->getTargetY() != y) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int steps = 0;
    while ((moving->getX() != x || moving->getY() != y) && steps < 100) {
      table->tick();
      ++steps;
    }
    while (!done) {
      table->tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    input.join();
    EXPECT_EQ(steps, p.column + 5) << p.column;
    EXPECT_EQ(table->cellSprite(p.column, p.row), moving);
  }
  EXPECT_EQ(number(BlitzCanvas::kCardsLeftSprite), 50);
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 3), 2) << "column 3's total";
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 4 + 1), 3) << "row 1's total";
}

TEST_F(BlitzTable, ARowAndAColumnOf21FlashBothTotalsAndTheCrossingCellThenClear) {
  // A ten beside and a ten above cell (1, 1); the ace there makes 21 both ways.
  startDeal({{c(13, 2), 0, 1}, {c(12, 2), 1, 0}, {c(1, 3), 1, 1}});
  play({{c(13, 2), 0, 1}, {c(12, 2), 1, 0}});
  std::set<Seen> seen;
  play({{c(1, 3), 1, 1}}, flashWatcher(seen));
  lang::Sprite* rowTotal = table->sprite(BlitzCanvas::kFirstTotalSprite + 4 + 1);
  lang::Sprite* columnTotal = table->sprite(BlitzCanvas::kFirstTotalSprite + 1);
  std::set<std::tuple<int, int, int>> places;
  for (const Seen& s : seen) places.insert({std::get<1>(s), std::get<2>(s), std::get<3>(s)});
  EXPECT_EQ(places.size(), 3u) << "two totals and the crossing cell, nothing else";
  EXPECT_TRUE(places.count({rowTotal->getX() - 34, rowTotal->getY() - 31, 0}));
  EXPECT_TRUE(places.count({columnTotal->getX() - 34, columnTotal->getY() - 31, 0}));
  EXPECT_TRUE(places.count({table->cellX(1) - 5, table->cellY(1), 1}));
  for (const Seen& s : seen) EXPECT_LT(std::get<0>(s), BlitzCanvas::kFirstBustFlash) << "no bust";
  // Both lines are cleared, their cards gone from the table.
  BlitzState* s = table->blitz();
  for (auto [col, row] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
    EXPECT_EQ(s->cell(col, row), -1);
    EXPECT_EQ(table->cellSprite(col, row), nullptr);
  }
  int visibleCards = 0;
  for (int i = BlitzCanvas::kFirstCardSprite; i <= BlitzCanvas::kLastCardSprite; ++i) visibleCards += shown(i);
  EXPECT_EQ(visibleCards, 49) << "only the draw pile";
  EXPECT_EQ(s->handsMade(), 3);
  EXPECT_EQ(s->getScore(), 3 + 20 + 1000 + 30);
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 4 + 1), 0);
  for (int i = BlitzCanvas::kFirstLineFlash; i < BlitzCanvas::kResultSprite; ++i) EXPECT_FALSE(shown(i));
  // The counters roll up to the state's on the ticks that follow.
  for (int n = 0; n < 200; ++n) table->tick();
  EXPECT_EQ(number(BlitzCanvas::kHandsSprite), 3);
  EXPECT_EQ(table->getShownScore(), 1053);
  EXPECT_EQ(number(lang::SolitaireCanvas::kScoreSprite), 1053);
}

TEST_F(BlitzTable, ABustOverARowWithAnEmptyCellFlashesItsCardsAndClearsThem) {
  // King, queen and five go over 21 with the row's last cell still empty.
  startDeal({{c(13, 0), 0, 2}, {c(12, 1), 1, 2}, {c(5, 2), 3, 2}});
  std::set<Seen> seen;
  play({{c(13, 0), 0, 2}, {c(12, 1), 1, 2}, {c(5, 2), 3, 2}}, flashWatcher(seen));
  std::set<std::pair<int, int>> bursts;
  for (const Seen& s : seen) {
    EXPECT_GE(std::get<0>(s), BlitzCanvas::kFirstBustFlash) << "no line of 21";
    EXPECT_EQ(std::get<3>(s), 0);
    bursts.insert({std::get<1>(s), std::get<2>(s)});
  }
  const int y = table->cellY(2);
  EXPECT_EQ(bursts, (std::set<std::pair<int, int>>{
                        {table->cellX(0) - 5, y}, {table->cellX(1) - 5, y}, {table->cellX(3) - 5, y}}))
      << "a burst over each card of the row, none over the empty cell";
  BlitzState* s = table->blitz();
  EXPECT_EQ(s->handsMade(), -1);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(table->cellSprite(col, 2), nullptr);
  for (int i = BlitzCanvas::kFirstCardSprite + 49; i <= BlitzCanvas::kLastCardSprite; ++i) EXPECT_FALSE(shown(i));
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 4 + 2), 0);
  for (int n = 0; n < 5; ++n) table->tick();
  EXPECT_EQ(number(BlitzCanvas::kHandsSprite), -1);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(BlitzTable, PressesMadeWhileTheCardFliesOrTheDealRunsAreDropped) {
  std::vector<Placement> plays = {{c(13, 0), 0, 0}, {c(12, 1), 1, 0}, {c(5, 2), 2, 0}};
  std::vector<int> first;
  for (const Placement& p : plays) first.push_back(p.card);
  table->blitz()->injectDeckOrder(orderPlacing(first));
  // A press arrives while the pile is being laid out.
  bool posted = false;
  lang::Sprite* dealButton = table->sprite(BlitzCanvas::kDealButtonSprite);
  press(dealButton->getX() + 5, dealButton->getY() + 5,
            [&] {
              if (!posted) table->postEvent(mouse(table->cellX(3) + 5, table->cellY(3) + 5).get());
              posted = true;
            });
  EXPECT_EQ(queuedPresses(), 0) << "a press made during the deal";
  // Presses while a card flies and while a bust flashes.
  for (const Placement& p : plays) {
    bool sent = false;
    pressCell(p.column, p.row, [&] {
      if (sent) return;
      table->postEvent(mouse(table->cellX(3) + 5, table->cellY(3) + 5).get());
      sent = true;
    });
    EXPECT_EQ(queuedPresses(), 0) << p.column;
  }
  EXPECT_EQ(table->blitz()->cell(3, 3), -1);
  EXPECT_EQ(table->blitz()->cardsLeft(), 49);
}

TEST_F(BlitzTable, TheLastCardCompletingALineEndsTheDealWithItsResultAtOnce) {
  close();
  storeLastCardDeal(60000);
  table = open();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(table->shownTime(), 120);
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 4), 12) << "the top row before the last card";
  std::set<Seen> seen;
  pressCell(2, 0, flashWatcher(seen));
  EXPECT_FALSE(seen.empty()) << "the line flashed before the end";
  BlitzState* s = table->blitz();
  ASSERT_TRUE(s->isEnded());
  EXPECT_TRUE(s->isWon());
  EXPECT_EQ(s->endReason(), BlitzState::kDrawPileUsed);
  EXPECT_EQ(table->getPhase(), table::kWon);
  EXPECT_TRUE(shown(BlitzCanvas::kResultSprite));
  EXPECT_EQ(table->as<lang::AnimateSprite>(BlitzCanvas::kResultSprite)->getFrame(), 1);
  EXPECT_TRUE(shown(BlitzCanvas::kBonusSprite));
  EXPECT_EQ(number(BlitzCanvas::kBonusSprite), 1000 + 3 * 120 * 50);
  EXPECT_EQ(buttonState(BlitzCanvas::kContinueSprite), ButtonSprite::NORMAL);
  EXPECT_FALSE(shown(BlitzCanvas::kUndoSprite));
  EXPECT_TRUE(table->getEventQueue()->size() == 0) << "no new deal comes by itself";
}

TEST_F(BlitzTable, ContinueStartsTheNextLevelWithTheScoreKept) {
  close();
  storeLastCardDeal(60000);
  table = open();
  pressCell(2, 0);
  ASSERT_EQ(table->getPhase(), table::kWon);
  const int score = table->blitz()->getScore();
  EXPECT_EQ(score, 3 + 10 + 50 * 0 + 19000);
  pressSprite(BlitzCanvas::kContinueSprite);
  handleQueued();
  BlitzState* s = table->blitz();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(s->getLevel(), 2);
  EXPECT_EQ(s->getScore(), score);
  EXPECT_EQ(s->cardsLeft(), 52);
  EXPECT_EQ(number(BlitzCanvas::kLevelSprite), 2);
  EXPECT_EQ(number(BlitzCanvas::kTargetSprite), 10);
  EXPECT_EQ(table->shownTime(), 150);
  EXPECT_FALSE(shown(BlitzCanvas::kResultSprite));
  EXPECT_FALSE(shown(BlitzCanvas::kBonusSprite));
  EXPECT_FALSE(shown(BlitzCanvas::kContinueSprite));
}

TEST_F(BlitzTable, TimeUpOnTheClockShowsTheLoss) {
  startDeal({{c(2, 0), 0, 0}});
  play({{c(2, 0), 0, 0}});
  now += 171000;
  table->tick();
  EXPECT_EQ(table->shownTime(), 9);
  now += 9000;
  table->tick();
  EXPECT_EQ(table->shownTime(), 0);
  EXPECT_EQ(table->getEventQueue()->size(), 0) << "the last second is still play";
  now += 1000;
  table->tick();
  table->tick();
  ASSERT_EQ(table->getEventQueue()->size(), 1) << "one notice, however many ticks";
  handleQueued();
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_TRUE(shown(BlitzCanvas::kResultSprite));
  EXPECT_EQ(table->as<lang::AnimateSprite>(BlitzCanvas::kResultSprite)->getFrame(), 4);
  EXPECT_EQ(table->blitz()->getLosses(), 1);
  EXPECT_EQ(table->shownTime(), 0) << "no time below zero";
  // The loss leads to the high scores after its countdown.
  for (int n = 0; n < BlitzCanvas::kLossCountdown; ++n) table->tick();
  ASSERT_EQ(table->getEventQueue()->size(), 1);
  lang::String* arg = lang::cast<lang::String>(table->getEventQueue()->elementAs<Event>(0)->getArg());
  ASSERT_NE(arg, nullptr);
  EXPECT_TRUE(arg->equals(lang::String("HIGHSCORES")));
}

TEST_F(BlitzTable, ADealInPlayComesBackWithTheTimeItHadLeft) {
  startDeal({{c(4, 0), 2, 1}, {c(6, 1), 3, 3}});
  play({{c(4, 0), 2, 1}, {c(6, 1), 3, 3}});
  now += 30000;
  table->tick();
  ASSERT_EQ(table->shownTime(), 150);
  close();
  now += 500000;  // away from the table, the clock stands
  table = open();
  table->tick();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(table->shownTime(), 150);
  BlitzState* s = table->blitz();
  EXPECT_EQ(s->cardsLeft(), 50);
  EXPECT_EQ(s->cell(2, 1), c(4, 0));
  ASSERT_NE(table->cellSprite(2, 1), nullptr);
  EXPECT_EQ(table->cellSprite(2, 1)->getX(), table->cellX(2) + 29);
  EXPECT_EQ(table->cellSprite(3, 3)->getY(), table->cellY(3) + 40);
  EXPECT_EQ(number(BlitzCanvas::kCardsLeftSprite), 50);
  EXPECT_EQ(number(BlitzCanvas::kFirstTotalSprite + 3), 6);
  EXPECT_EQ(table->as<ButtonSprite>(BlitzCanvas::kDealButtonSprite)->getFrame(), 2) << "the give-up look";
  EXPECT_EQ(buttonState(BlitzCanvas::kUndoSprite), ButtonSprite::DISABLED) << "the undo history is not kept";
  EXPECT_FALSE(shown(BlitzCanvas::kInstructionsSprite));
  // Play goes on where it stopped, and the next placement can be taken back.
  pressCell(0, 0);
  EXPECT_EQ(s->cardsLeft(), 49);
  EXPECT_EQ(buttonState(BlitzCanvas::kUndoSprite), ButtonSprite::NORMAL);
  pressSprite(BlitzCanvas::kUndoSprite);
  EXPECT_EQ(s->cardsLeft(), 50);
  EXPECT_EQ(s->cell(0, 0), -1);
  EXPECT_EQ(table->cellSprite(0, 0), nullptr);
  EXPECT_EQ(table->cellSprite(3, 3)->getY(), table->cellY(3) + 40);
}

TEST_F(BlitzTable, AWonDealComesBackWaitingForTheContinueButton) {
  close();
  storeLastCardDeal(60000);
  table = open();
  pressCell(2, 0);
  ASSERT_EQ(table->getPhase(), table::kWon);
  reopen();
  EXPECT_EQ(table->getPhase(), table::kWon);
  EXPECT_TRUE(table->isGameInProgress());
  EXPECT_TRUE(shown(BlitzCanvas::kResultSprite));
  EXPECT_EQ(table->as<lang::AnimateSprite>(BlitzCanvas::kResultSprite)->getFrame(), 1);
  EXPECT_EQ(number(BlitzCanvas::kBonusSprite), 1000 + 3 * 120 * 50);
  EXPECT_TRUE(shown(BlitzCanvas::kBonusSprite));
  EXPECT_EQ(buttonState(BlitzCanvas::kContinueSprite), ButtonSprite::NORMAL);
  EXPECT_FALSE(shown(BlitzCanvas::kInstructionsSprite));
  EXPECT_EQ(table->blitz()->getWins(), 1) << "not counted again";
  pressSprite(BlitzCanvas::kContinueSprite);
  handleQueued();
  EXPECT_EQ(table->blitz()->getLevel(), 2);
}

// The question box stops the clock: the time it stands open is not played, whether the
// answer is no (play goes on) or yes to leaving (the deal comes back with the time it had).
TEST_F(BlitzTable, TheClockStandsWhileTheQuestionIsAsked) {
  startDeal({{c(4, 0), 2, 1}});
  play({{c(4, 0), 2, 1}});
  now += 30000;
  table->tick();
  ASSERT_EQ(table->shownTime(), 150);
  pressSprite(BlitzCanvas::kDealButtonSprite);
  ASSERT_EQ(table->getPhase(), table::kConfirm);
  now += 200000;  // longer than the deal has left
  table->tick();
  pressSprite(BlitzCanvas::kConfirmSprite + 2);
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  table->tick();
  EXPECT_EQ(table->shownTime(), 150);
  EXPECT_EQ(table->getEventQueue()->size(), 0) << "no time up for the time asked";
  now += 10000;
  table->tick();
  EXPECT_EQ(table->shownTime(), 140) << "the clock runs again";

  table->pend(table::kMainMenu);
  table->askConfirm();
  now += 45000;
  pressSprite(BlitzCanvas::kConfirmSprite + 1);
  close();
  table = open();
  table->tick();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(table->shownTime(), 140);
}

TEST_F(BlitzTable, TheConfirmationBoxAnsweredNoReturnsToThePhaseItInterrupted) {
  close();
  storeLastCardDeal(60000);
  table = open();
  pressCell(2, 0);
  ASSERT_EQ(table->getPhase(), table::kWon);
  table->pend(table::kReplay);
  table->askConfirm();
  ASSERT_EQ(table->getPhase(), table::kConfirm);
  EXPECT_TRUE(shown(BlitzCanvas::kConfirmSprite));
  EXPECT_EQ(table->as<lang::AnimateSprite>(BlitzCanvas::kConfirmSprite)->getFrame(), 0);
  pressSprite(BlitzCanvas::kConfirmSprite + 2);
  EXPECT_EQ(table->getPhase(), table::kWon);
  EXPECT_FALSE(shown(BlitzCanvas::kConfirmSprite));
  EXPECT_EQ(buttonState(BlitzCanvas::kContinueSprite), ButtonSprite::NORMAL);

  // From play, giving up by the deal button asks, and yes ends the deal.
  pressSprite(BlitzCanvas::kContinueSprite);
  handleQueued();
  ASSERT_EQ(table->getPhase(), table::kPlaying);
  pressSprite(BlitzCanvas::kDealButtonSprite);
  ASSERT_EQ(table->getPhase(), table::kConfirm);
  EXPECT_EQ(table->as<lang::AnimateSprite>(BlitzCanvas::kConfirmSprite)->getFrame(), 2);
  pressSprite(BlitzCanvas::kConfirmSprite + 2);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  pressSprite(BlitzCanvas::kDealButtonSprite);
  pressSprite(BlitzCanvas::kConfirmSprite + 1);
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_EQ(table->blitz()->getLosses(), 1);
  EXPECT_TRUE(shown(BlitzCanvas::kGameOverSprite));
}

}  // namespace
