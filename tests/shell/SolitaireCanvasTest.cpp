/*
 * Drives a card table through its event handler, direct calls and ticks, against a fake backend
 * and a clock that stands still unless a test advances it. A test usually writes m_nPhase to put
 * the table where it wants it, sends made-up mouse, key or action events, then reads phase,
 * sprites, the event queue and the logs the fakes keep. Deals wait for ticks, so whatever may
 * start one runs inside withTicks. Settings are shared between the fixture's table and further
 * tables a test makes, so a value is written before the table or call that reads it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "../support/ImageFixtures.h"
#include "../support/SoundFixtures.h"
#include "../support/TempFolder.h"
#include "TableTestKit.h"
#include "base/Rectangle.h"
#include "base/ResourceLibrary.h"
#include "engine/ToolTipSprite.h"
#include "platform/Clock.h"
#include "platform/FakeBackend.h"
#include "shell/CanvasFactory.h"
#include "shell/SolitaireCanvas.h"
#include "shell/WinAnimation.h"

using lang::Event;
using tablekit::FakeTable;
using tablekit::mouse;

namespace {

class TableTest : public ::testing::Test {
 protected:
  // Backend and clock go in before the table is made, so anything its constructor asks of them
  // already gets the fakes.
  void SetUp() override {
    plat::FakeBackend::install();
    plat::setClockForTests([this] { return now.load(); });
    table = lang::make<FakeTable>(settings.get());
  }
  void TearDown() override {
    table->dispose();  // also lets go of queued events, which hold the table
    table.reset();
    // The clock function captured this fixture's address, so it is taken out before the fixture
    // goes away.
    plat::setClockForTests({});
    plat::shutdownWindowSystem();
  }

  // Goes straight to handle on the test's thread and never enters the event queue, so its effects
  // can be checked as soon as it returns.
  void press(int x, int y) { table->handle(mouse(table.get(), Event::MOUSE_DOWN, x, y, now).get()); }
  void move(int x, int y) { table->handle(mouse(table.get(), Event::MOUSE_MOVE, x, y, now).get()); }
  // Sets the answer the fake popup will give, then presses at a point the popup answers for.
  // Selection 0 stands for no entry; other values are table commands. A command that deals blocks
  // until the deal ends, so such a call needs withTicks around it.
  void choose(int command) {
    table->popup()->setVisible(true);
    table->popup()->selection = command;
    press(520, 300);
  }
  // Counts without removing, so it can be asked repeatedly. With arg null every event of that id
  // counts; otherwise only those whose argument is a String equal to arg, and an event without
  // such an argument is passed over.
  int queued(int id, const char* arg = nullptr) {
    int n = 0;
    lang::Vector* q = table->getEventQueue();
    for (int i = 0; i < q->size(); ++i) {
      Event* e = q->elementAs<Event>(i);
      if (e->id != id) continue;
      lang::String* s = lang::cast<lang::String>(e->getArg());
      if (arg == nullptr || (s != nullptr && s->equals(lang::String(arg)))) ++n;
    }
    return n;
  }
  // The deal flow waits on the render thread's tick; this stands in for it.
  template <class F>
  void withTicks(F&& f) {
    tablekit::tickWhile(table.get(), f);
  }
  // Typed as the fakes, so a test can script the answers of the very objects the table holds.
  struct Dialogs {
    lang::Ref<tablekit::FakeInstructions> help;
    lang::Ref<tablekit::FakeHighScores> scores;
    lang::Ref<tablekit::FakeOptions> options;
  };
  // The three dialogs, each hidden, in the table's hands.
  Dialogs hiddenDialogs() {
    Dialogs d{lang::make<tablekit::FakeInstructions>(), lang::make<tablekit::FakeHighScores>(),
              lang::make<tablekit::FakeOptions>()};
    // A visible dialog takes the presses meant for the table, so all three start hidden and a test
    // shows the one it wants.
    d.help->setVisible(false);
    d.scores->setVisible(false);
    d.options->setVisible(false);
    table->m_instructions = d.help;
    table->m_highScores = d.scores;
    table->m_options = d.options;
    return d;
  }
  // The fixed seed makes each run deal the same cards. The ASSERT sits in a lambda and so leaves
  // only the lambda: after a refused deal the failure is recorded and the calling test goes on.
  void startGame() {
    table->game()->seedDeck(7);
    withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  }

  // Milliseconds. Atomic because the clock can be read by a thread other than the test's, for
  // instance while a deal runs on its own thread.
  std::atomic<uint32_t> now{100000};
  // Declared before the table and so destroyed after it: disposing the table still writes the
  // saved game here.
  TestSettings settings;
  lang::Ref<FakeTable> table;
};

// A release counts as a click, which leaves the cards held, only when it is both soon after the
// press and close to it. The cases put the time limit between 200 and 300 ms; the last one is
// quick enough at 100 ms and drops for its distance alone.
TEST_F(TableTest, AReleaseDropsHeldCardsOnlyWhenItIsNoClick) {
  struct Case {
    const char* name;
    int ms, dx, dy;
    bool drops;
  };
  const Case kCases[] = {
      {"200 ms and 10 pixels: still held", 200, 10, 0, false},
      {"300 ms: dropped", 300, 0, 0, true},
      {"100 ms but 12 right and 7 down: dropped", 100, 12, 7, true},
  };
  for (const Case& c : kCases) {
    table->m_nPhase = table::kPlaying;
    // The first case ends with its card still held, so the list is emptied before each new
    // pick-up.
    table->getDraggedCards()->removeAllElements();
    table->pickUp(mouse(table.get(), Event::MOUSE_DOWN, 300, 200, now).get());
    // The drop counter runs on through the cases, hence the difference rather than the bare value.
    const int before = table->drops;
    table->handle(mouse(table.get(), Event::MOUSE_UP, 300 + c.dx, 200 + c.dy, now + c.ms).get());
    EXPECT_EQ(table->drops - before, c.drops ? 1 : 0) << c.name;
    EXPECT_EQ(table->getDraggedCards()->size(), c.drops ? 0 : 1) << c.name;
  }
}

// mouseUp is the side that decides what enters the queue, so it is called directly here. It
// answers true even when it queues nothing.
TEST_F(TableTest, ReleasesReachTheInputThreadOnlyWhileCardsAreHeld) {
  lang::Ref<Event> up = mouse(table.get(), Event::MOUSE_UP, 10, 10);
  EXPECT_TRUE(table->mouseUp(up.get(), 10, 10));
  EXPECT_EQ(queued(Event::MOUSE_UP), 0);
  // With one card held the same release now goes into the queue.
  table->pickUp(up.get());
  table->mouseUp(up.get(), 10, 10);
  EXPECT_EQ(queued(Event::MOUSE_UP), 1);
  // A visible options dialog hears every release first (it ends slider drags).
  lang::Ref<tablekit::FakeOptions> options = lang::make<tablekit::FakeOptions>();
  table->m_options = options;
  table->mouseUp(up.get(), 10, 10);
  EXPECT_EQ(options->mouseUps, 1);
}

// The first held card takes the pointer's x, and its y is the pointer's plus half a card height
// less 10. Each further card hangs 16 lower. With a height of 100, a pointer at y 150 would put
// the two cards at 190 and 206.
TEST_F(TableTest, HeldCardsFollowThePointer) {
  table->m_nPhase = table::kPlaying;
  table->pickUp(mouse(table.get(), Event::MOUSE_DOWN, 100, 100, now).get());
  // pickUp took card 8; card 9 is added by hand to make a stack of two.
  table->getDraggedCards()->addElement(table->card(9));
  move(200, 150);
  const int h = table->getCardHeight();
  EXPECT_EQ(table->card(8)->getX(), 200);
  EXPECT_EQ(table->card(8)->getY(), 150 + h / 2 - 10);
  EXPECT_EQ(table->card(9)->getY(), 150 + h / 2 - 10 + 16);
}

TEST_F(TableTest, TheDealButtonDealsGivesUpOrWaits) {
  // Cards held: the press is left to the game, no question is asked.
  table->m_nPhase = table::kDragging;
  table->pickUp(mouse(table.get(), Event::MOUSE_DOWN, 20, 460, now).get());
  press(20, 460);
  EXPECT_EQ(table->getPhase(), table::kDragging);
  EXPECT_EQ(table->gamePresses, 1);
  // Were the card still in the list, the next press would go to the game again and ask nothing.
  table->getDraggedCards()->removeAllElements();

  // During play: the give-up question, frame 2 of the box.
  table->m_nPhase = table::kPlaying;
  press(20, 460);
  EXPECT_EQ(table->getPhase(), table::kConfirm);
  EXPECT_EQ(table->getPendingCommand(), table::kGiveUp);
  EXPECT_TRUE(table->spriteAs<lang::Sprite>(tablekit::kBox)->isVisible());
  EXPECT_EQ(table->spriteAs<lang::AnimateSprite>(tablekit::kBox)->getFrame(), 2);
  // Exactly one letter: the click sounded once for the press that opened the question.
  EXPECT_EQ(table->clip(lang::SolitaireCanvas::kClickClip)->log, "P");
  // While the box is shown the deal button is not offered the press.
  press(20, 460);
  EXPECT_EQ(table->getPhase(), table::kConfirm);
}

// Runs the whole path: the deal button opens the box, yes runs the pending command, and the
// command forfeits the game and starts the game-over countdown. It begins with a real deal because
// the loss is counted by the game state.
TEST_F(TableTest, GivingUpCountsALossAndShowsTheGameOverPicture) {
  startGame();
  table->m_nPhase = table::kPlaying;
  press(20, 460);   // deal button: give up?
  press(260, 260);  // yes
  EXPECT_EQ(table->commands, std::vector<int>{table::kGiveUp});
  EXPECT_EQ(table->game()->getLosses(), 1);
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  // In ticks: tickFlow counts it down and the high-score step is queued when it runs out.
  EXPECT_EQ(table->getCountdown(), 124);
  EXPECT_TRUE(table->spriteAs<lang::Sprite>(tablekit::kGameOver)->isVisible());
  EXPECT_FALSE(table->spriteAs<lang::Sprite>(tablekit::kBox)->isVisible());
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::DISABLED);
  // The cards are highlighted once the game is lost; the first card stands for the rest.
  EXPECT_TRUE(table->card(8)->isHighlighted());
}

TEST_F(TableTest, ADealFromTheDealButtonStartsANewRun) {
  lang::Ref<tablekit::FakeInstructions> help = lang::make<tablekit::FakeInstructions>();
  help->setVisible(true);
  table->m_instructions = help;
  table->m_nPhase = table::kGameOver;
  table->game()->seedDeck(3);
  // A press queued while the cards fly is dropped when the deal ends.
  table->postEvent(mouse(table.get(), Event::MOUSE_DOWN, 1, 1).get());
  // The press returns only when the deal has finished, so the ticks have to run beside it.
  withTicks([&] { press(20, 460); });
  EXPECT_EQ(table->deals, std::vector<std::string>{"fresh"});
  EXPECT_FALSE(help->isVisible());
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_EQ(queued(Event::MOUSE_DOWN), 0);
  EXPECT_EQ(table->game()->getLevel(), 1);
  // The two cards of the column were dealt to their places, showing what the state shows.
  lang::CardSprite* top = table->findCardSprite(FakeGame::kColumn, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getX(), 40 + 80 * FakeGame::kColumn);
  EXPECT_EQ(top->getY(), 110);
  // Built from the visible value, not the actual one, since the sprite must not show more than the
  // state gives away.
  const table::Cell cell = table::cardCell(table->game()->pile(FakeGame::kColumn).visible(1), 0);
  EXPECT_EQ(top->getColumn(), cell.column);
  EXPECT_EQ(table->findCardSprite(FakeGame::kColumn, -1), top);
  EXPECT_EQ(table->findCardSprite(FakeGame::kDiscard, -1), nullptr);
  // The deck is back below the table's edge, the button offers giving up, the music plays.
  EXPECT_EQ(table->m_deck->getTargetY(), 480);
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::NORMAL);
  // Looks for the letter anywhere in the log, as the deal may have logged other calls to the clip
  // as well.
  EXPECT_NE(table->music()->log.find('L'), std::string::npos);
}

// Refuses each new game, which is the way to reach the branch of deal that has to clean up and
// answer false.
class RefusingGame : public FakeGame {
 public:
  using FakeGame::FakeGame;
  bool newGame(bool) override { return false; }
};

TEST_F(TableTest, ARefusedDealLeavesNoGameInProgress) {
  table->m_state = lang::make<RefusingGame>(settings.get(), false);
  table->m_nPhase = table::kGameOver;
  withTicks([&] { EXPECT_FALSE(table->deal(true, false)); });
  EXPECT_FALSE(table->m_bGameInProgress);
  // The deck is sent back below the edge on this path too; otherwise it would stay lying over the
  // table.
  EXPECT_EQ(table->m_deck->getTargetY(), 480);
}

// A command that would end a running game waits behind the question box; the same command without
// a game runs at once. Either way the popup closes.
TEST_F(TableTest, PopupCommandsAskFirstDuringAGame) {
  struct Case {
    const char* name;
    int phase, command;
    int boxFrame;  // -1: no question, the command runs at once
  };
  // The box has one picture for each question: frame 0 for replay, frame 1 for exit and main menu
  // alike. Frame 2, giving up, is covered by the deal button's test.
  const Case kCases[] = {
      {"exit without a game quits at once", table::kGameOver, table::kExit, -1},
      {"exit during a game asks", table::kPlaying, table::kExit, 1},
      {"main menu during a game asks", table::kPlaying, table::kMainMenu, 1},
      {"replay during a game asks", table::kPlaying, table::kReplay, 0},
  };
  for (const Case& c : kCases) {
    table->commands.clear();
    table->m_nPhase = c.phase;
    choose(c.command);
    EXPECT_FALSE(table->popup()->isVisible()) << c.name;
    if (c.boxFrame < 0) {
      EXPECT_EQ(table->commands, std::vector<int>{c.command}) << c.name;
    } else {
      EXPECT_TRUE(table->commands.empty()) << c.name;
      EXPECT_EQ(table->getPhase(), table::kConfirm) << c.name;
      EXPECT_EQ(table->spriteAs<lang::AnimateSprite>(tablekit::kBox)->getFrame(), c.boxFrame) << c.name;
      // A shown box takes the presses, so it is hidden before the next case opens the popup.
      table->hideConfirmBox();
    }
  }
}

TEST_F(TableTest, AnsweringNoReturnsToPlayWithTheMusic) {
  // A choice other than 0 means there is music to resume.
  table->m_nMusicChoice = 1;
  table->m_nPhase = table::kPlaying;
  choose(table::kReplay);
  // Opening the question may have logged something; from here on the log holds only what the
  // answer causes.
  table->music()->log.clear();
  press(340, 260);  // no
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_TRUE(table->commands.empty());
  EXPECT_EQ(table->music()->log, "L");
  EXPECT_FALSE(table->spriteAs<lang::Sprite>(tablekit::kBox)->isVisible());
  // The sprite after the box is one of its buttons. It is disabled along with hiding the box, so
  // it cannot be pressed unseen.
  EXPECT_EQ(table->buttonAt(tablekit::kBox + 1)->getState(), lang::ButtonSprite::DISABLED);
}

TEST_F(TableTest, ReplayAfterYesDealsTheSameCards) {
  startGame();
  // Keeps the actual value, since the visible one may not tell which card lies there.
  const int first = table->game()->pile(FakeGame::kColumn).actual(1);
  table->m_nPhase = table::kPlaying;
  choose(table::kReplay);
  // The deck is not seeded again before this, so the same card can only come from the state
  // repeating its last deal.
  withTicks([&] { press(260, 260); });
  EXPECT_EQ(table->deals.back(), "fresh-same");
  EXPECT_EQ(table->game()->pile(FakeGame::kColumn).actual(1), first);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

// The stored value runs opposite to its key: MUTE is 0 with the sound off and 1 with it on. The
// second argument of each getInt is the value not expected, so a setting that was never written
// cannot pass.
TEST_F(TableTest, TheSoundSwitchStopsAndResumesTheMusic) {
  table->m_nMusicChoice = 1;
  table->m_nPhase = table::kPlaying;
  choose(table::kSoundSwitch);
  EXPECT_FALSE(table->isSoundOn());
  EXPECT_EQ(settings->getInt("MUTE", 1), 0);
  EXPECT_TRUE(table->popup()->check);
  // In the clip's log S appears when the music is stopped, L when it is started or resumed and Z
  // when it is paused for a dialog or at the end of a preview.
  EXPECT_EQ(table->music()->log, "S");
  choose(table::kSoundSwitch);
  EXPECT_TRUE(table->isSoundOn());
  EXPECT_EQ(settings->getInt("MUTE", 0), 1);
  EXPECT_FALSE(table->popup()->check);
  EXPECT_EQ(table->music()->log, "SL");
  // Without a game in progress the music stays off.
  table->m_nPhase = table::kGameOver;
  choose(table::kSoundSwitch);
  choose(table::kSoundSwitch);
  // Of the last two switches only the one turning the sound off leaves a letter; turning it on
  // again starts nothing because no game is running.
  EXPECT_EQ(table->music()->log, "SLS");
}

// The popup keeps the press although no entry was hit: it stays open, no click sounds, and the
// game underneath never gets the press.
TEST_F(TableTest, APressOnThePopupBetweenEntriesChoosesNothing) {
  table->popup()->setVisible(true);
  table->popup()->selection = 0;
  press(520, 300);
  EXPECT_TRUE(table->popup()->isVisible());
  EXPECT_EQ(table->clip(lang::SolitaireCanvas::kClickClip)->log, "");
  EXPECT_EQ(table->gamePresses, 0);
}

TEST_F(TableTest, DialogCommandsShowOneDialogAndPauseTheMusic) {
  const auto [help, scores, options] = hiddenDialogs();
  table->m_nMusicChoice = 1;
  table->m_nPhase = table::kPlaying;
  choose(table::kInstructions);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->pages, "0c ");
  EXPECT_EQ(table->music()->log, "Z");
  // A press on the instructions is theirs, and the close answer resumes the music.
  help->result = 2;
  press(250, 150);
  EXPECT_EQ(table->music()->log, "ZL");
  EXPECT_EQ(table->gamePresses, 0);
}

// The action is acted on only in the game-over phase. In the four phases of the loop it is
// ignored, so one left in the queue cannot open the name entry in the middle of a game.
TEST_F(TableTest, HighScoresStepOnlyAfterALoss) {
  lang::Ref<tablekit::FakeHighScores> scores = lang::make<tablekit::FakeHighScores>();
  scores->setVisible(false);
  table->m_highScores = scores;
  table->game()->seedDeck(1);
  // A fresh game plus 5 points is what the dialog later reports as "1:5".
  table->game()->newGame(true);
  table->game()->addScore(5);
  for (int phase : {table::kStarted, table::kPlaying, table::kWon, table::kConfirm}) {
    table->m_nPhase = phase;
    table->handle(tablekit::action(table.get(), "HIGHSCORES").get());
    EXPECT_EQ(scores->shown, "") << phase;
  }
  table->m_nPhase = table::kGameOver;
  table->spriteAs<lang::Sprite>(tablekit::kGameOver)->setVisible(true);
  table->handle(tablekit::action(table.get(), "HIGHSCORES").get());
  EXPECT_EQ(scores->shown, "1:5");
  EXPECT_TRUE(scores->isVisible());
  EXPECT_FALSE(table->spriteAs<lang::Sprite>(tablekit::kGameOver)->isVisible());
  // A score the table does not take: the deal button offers a new deal.
  scores->shown.clear();
  scores->setVisible(false);
  // The game's 5 points fall short of 100, so the dialog is passed over and the deal button is
  // enabled in its place. It is disabled first to make that change visible.
  scores->qualifyingScore = 100;
  table->buttonAt(tablekit::kDealButton)->setEnabled(false);
  table->handle(tablekit::action(table.get(), "HIGHSCORES").get());
  EXPECT_EQ(scores->shown, "");
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::NORMAL);
}

// The result of keyDown tells whether the table took the key; false leaves it to the frame. An
// open name entry comes first, and only then does the space ask for an automatic move.
TEST_F(TableTest, KeysGoToTheNameEntryOrAskForAnAutomaticMove) {
  lang::Ref<Event> key = lang::make<Event>(table.get(), Event::KEY_PRESS, nullptr);
  key->key = ' ';
  EXPECT_FALSE(table->keyDown(key.get(), ' '));  // no high-score dialog: keys go to the frame
  lang::Ref<tablekit::FakeHighScores> scores = lang::make<tablekit::FakeHighScores>();
  table->m_highScores = scores;
  table->m_nPhase = table::kPlaying;
  // The name entry is open: the space is a blank of the name.
  scores->setVisible(true);
  EXPECT_TRUE(table->keyDown(key.get(), ' '));
  EXPECT_EQ(scores->keys, " ");
  EXPECT_EQ(queued(Event::ACTION, "AUTOPLAY"), 0);
  scores->setVisible(false);
  EXPECT_TRUE(table->keyDown(key.get(), ' '));
  EXPECT_EQ(queued(Event::ACTION, "AUTOPLAY"), 1);
  table->handle(tablekit::action(table.get(), "AUTOPLAY").get());
  EXPECT_EQ(table->autoPlays, 1);
  key->key = 27;
  EXPECT_FALSE(table->keyDown(key.get(), 27));  // Escape leaves full screen in the frame
  table->m_nPhase = table::kGameOver;
  key->key = ' ';
  EXPECT_FALSE(table->keyDown(key.get(), ' '));
  // The phase is checked again when the action is handled, because the game may have ended between
  // the key press and this moment. The count stays at 1.
  table->handle(tablekit::action(table.get(), "AUTOPLAY").get());
  EXPECT_EQ(table->autoPlays, 1);
}

// Replay needs a deal to repeat. The table notes during a tick that a game is being played and
// keeps the note after the game ends, which is why each change of phase is followed by a tick
// here.
TEST_F(TableTest, ReplayIsOfferedFromTheFirstGameOn) {
  table->m_nPhase = table::kGameOver;
  table->tick();
  move(610, 455);  // over the menu button: the popup opens
  EXPECT_FALSE(table->popup()->replayOffered);
  EXPECT_TRUE(table->popup()->isVisible());
  table->m_nPhase = table::kPlaying;
  table->tick();
  table->m_nPhase = table::kGameOver;
  table->tick();
  move(610, 455);
  EXPECT_TRUE(table->popup()->replayOffered);
  EXPECT_EQ(table->buttonAt(tablekit::kMenuButton)->getState(), lang::ButtonSprite::HOVER);
}

TEST_F(TableTest, TheTickEndsTheWaitForFlightsAndEndsAMusicPreview) {
  table->m_bAnimating = true;
  table->card(8)->setVisible(true);
  // A flight of 3 steps: after one tick it is still on its way, and the four further ticks are
  // more than enough for it to land and end the wait.
  table->card(8)->moveTo(300, 300, 3);
  table->tick();
  EXPECT_TRUE(table->m_bAnimating);
  for (int i = 0; i < 4; ++i) table->tick();
  EXPECT_FALSE(table->m_bAnimating);

  // Counts down by one per tick: 2 becomes 1 in silence, and reaching 0 ends the preview.
  table->m_nMusicPreview = 2;
  table->tick();
  EXPECT_EQ(table->music()->log, "");
  table->tick();
  EXPECT_EQ(table->music()->log, "Z");
}

TEST_F(TableTest, OptionsResults) {
  lang::Ref<tablekit::FakeOptions> options = lang::make<tablekit::FakeOptions>();
  table->m_options = options;
  table->m_nMusicChoice = 1;
  // Shows the dialog anew for each answer, since an earlier answer may have closed it, then lets
  // the press return the scripted result.
  auto click = [&](int result) {
    options->setVisible(true);
    options->result = result;
    press(250, 150);
  };
  // Closed during a game: the music resumes.
  table->m_nPhase = table::kPlaying;
  click(kOptionsClosed);
  EXPECT_EQ(table->music()->log, "L");
  // Closed without a game: the deal button offers a deal.
  table->m_nPhase = table::kGameOver;
  table->buttonAt(tablekit::kDealButton)->setEnabled(false);
  click(kOptionsClosed);
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::NORMAL);
  // A new music choice plays for 100 ticks.
  table->m_nPhase = table::kPlaying;
  // The answer says only that the music changed; which track it is the table reads from the
  // settings, so they are written first.
  settings->setInt("MUSIC", 2);
  click(kOptionsMusic);
  EXPECT_EQ(table->m_nMusicChoice, 2);
  EXPECT_EQ(table->m_nMusicPreview, 100);
  // Statistics cleared.
  table->game()->seedDeck(4);
  table->game()->newGame(true);
  // Forfeiting gives the statistics a loss, so that the reset has something to clear.
  table->game()->forfeit();
  ASSERT_EQ(table->game()->getLosses(), 1);
  click(kOptionsResetStats);
  EXPECT_EQ(table->game()->getLosses(), 0);
  // A game that is over once automatic game over is back on is given up.
  settings->setInt("AUTOGAMEOVER", 0);
  table->game()->seedDeck(5);
  table->game()->newGame(true);
  table->game()->settleDeal(false, false);  // the deal ended, but play may go on
  ASSERT_FALSE(table->isGameOver());
  settings->setInt("AUTOGAMEOVER", 1);
  click(kOptionsAutoGameOver);
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_TRUE(table->spriteAs<lang::Sprite>(tablekit::kGameOver)->isVisible());
  // Every press lands on the open dialog, even one outside it.
  EXPECT_EQ(table->gamePresses, 0);
}

// A countdown of 100 queues the action on tick 100 exactly: 99 ticks leave the queue without it.
// The tick only queues it; the deal itself starts when the action is handled.
TEST_F(TableTest, AWinDealsAgainAfterItsCountdown) {
  table->m_nPhase = table::kWon;
  table->m_nCountdown = 100;
  for (int i = 0; i < 99; ++i) table->tickFlow();
  EXPECT_EQ(queued(Event::ACTION, "NEWDEAL"), 0);
  table->tickFlow();
  EXPECT_EQ(queued(Event::ACTION, "NEWDEAL"), 1);
  // The next deal continues the run: same score, next level.
  table->game()->seedDeck(2);
  table->game()->newGame(true);
  table->game()->addScore(40);
  withTicks([&] { table->handle(tablekit::action(table.get(), "NEWDEAL").get()); });
  EXPECT_EQ(table->deals, std::vector<std::string>{"more"});
  EXPECT_EQ(table->game()->getScore(), 40);
  EXPECT_EQ(table->game()->getLevel(), 2);
  // "NEWDEAL" in any other phase deals nothing.
  table->handle(tablekit::action(table.get(), "NEWDEAL").get());
  EXPECT_EQ(table->deals.size(), 1u);
}

// Alpha 128 is the picture at full strength. It holds for 61 of the 124 ticks, and on the other 63
// the alpha differs.
TEST_F(TableTest, ALossFadesTheGameOverPictureThenAsksForTheScore) {
  startGame();
  table->m_nPhase = table::kPlaying;
  table->game()->forfeit();
  table->gameEnded();
  ASSERT_EQ(table->getCountdown(), 124);
  lang::Sprite* over = table->spriteAs<lang::Sprite>(tablekit::kGameOver);
  int opaqueTicks = 0;
  for (int t = 1; t <= 124; ++t) {
    table->tickFlow();
    if (over->getAlpha() == 128) ++opaqueTicks;
    // Nothing takes events out here, so the count also proves that the action was not queued early
    // or twice.
    EXPECT_EQ(queued(Event::ACTION, "HIGHSCORES"), t == 124 ? 1 : 0) << t;
  }
  EXPECT_EQ(opaqueTicks, 61);
}

// The size of a shadow follows the distance still to fly: from (0, 0) to (300, 400) that is the
// square root of 90000 + 160000, or 500 pixels. The shadow widens the sprite, from 8 pixels to 28
// here.
TEST_F(TableTest, CardsInFlightCastShadowsWhileDealing) {
  table->m_nPhase = table::kDealing;
  lang::CardSprite* card = table->card(8);
  card->setVisible(true);
  card->setLocation(0, 0);
  card->moveTo(300, 400, 10);
  lang::CardSprite* still = table->card(9);
  // Gives the resting card a shadow first; its plain width afterwards shows that the tick takes
  // shadows off cards that are not flying.
  still->setShadow(5, 5, 0, 0);
  table->tickFlow();
  EXPECT_EQ(card->getWidth(), 14 * 8 / 14 + 20);  // 500 pixels away: the largest shadow
  EXPECT_EQ(still->getWidth(), 14 * 8 / 14);
}

// The column is value % 13 + 1 and the row depends on value / 13, though not in order: group 0
// lies in row 2, group 1 in row 0 and group 3 in row 1. So 51 gives column 12 + 1 = 13 in row 1. A
// value of -1 is the back, in column 0 of the row numbered like the scheme.
TEST_F(TableTest, CardFaces) {
  struct Case {
    int value, row, column;
  };
  const Case kCases[] = {{0, 2, 1}, {13, 0, 1}, {51, 1, 13}, {-1, 3, 0}};
  settings->setInt("SCHEME", 3);
  // Made after the setting is written, because a table takes its scheme from the settings when it
  // is constructed.
  lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
  for (const Case& c : kCases) {
    t->setCardSpriteFace(8, c.value);
    EXPECT_EQ(t->card(8)->getRow(), c.row) << c.value;
    EXPECT_EQ(t->card(8)->getColumn(), c.column) << c.value;
    EXPECT_TRUE(t->card(8)->isVisible());
  }
  // A scheme outside 0..4 in the settings falls back to the first.
  settings->setInt("SCHEME", 9);
  EXPECT_EQ(lang::make<FakeTable>(settings.get())->getScheme(), 0);
}

// The sprite moves to the end of the card range and those above it each slip down one place: 11
// goes to 10 and the former last card to the place before the end. Drawing order among the other
// cards is thus kept.
TEST_F(TableTest, BringingACardToFrontKeepsTheOthersInOrder) {
  lang::SpriteArray* sprites = table->getSprites();
  lang::Sprite* a = sprites->at(10);
  lang::Sprite* b = sprites->at(11);
  lang::Sprite* last = sprites->at(tablekit::kLastCard);
  table->bringToFront(table->card(10));
  EXPECT_EQ(sprites->at(tablekit::kLastCard), a);
  EXPECT_EQ(sprites->at(10), b);
  EXPECT_EQ(sprites->at(tablekit::kLastCard - 1), last);
  EXPECT_EQ(sprites->at(tablekit::kDeck), table->m_deck.get());  // outside the range: untouched
}

// An 8x8 felt of one grey, written as a GIF into dir and read back.
lang::Ref<lang::Image> greyFelt(const TempFolder& dir) {
  fixtures::GifWriter gif(8, 8, {0x646464, 0x646464});
  gif.descriptor(0, 0, 8, 8);
  gif.image(std::vector<uint8_t>(64, 0), 2);
  const std::vector<uint8_t> bytes = gif.finish();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the image reads it.
  std::ofstream(dir / "bg.gif", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return lang::make<lang::Image>(lang::String((dir / "bg.gif").c_str()));
}

// Each scheme has to start from the untinted felt. Grey 0x64, which is 100, turns into 44 red, 55
// green and 110 blue under scheme 4, and the second pass must give the same numbers; tinting the
// tinted pixels would shift them again. Index 4 * 8 + 4 is a pixel in the middle of the 8 by 8
// image.
TEST_F(TableTest, SchemesTintTheTableAndTheBacksWithoutCompounding) {
  TempFolder dir;
  lang::Ref<lang::Image> bg = greyFelt(dir);
  ASSERT_TRUE(bg->isLoaded());
  table->setBackground(bg.get());
  table->setCardFace(table->card(8), -1);
  table->setCardFace(table->card(9), 20);
  for (int pass = 0; pass < 2; ++pass) {
    table->setScheme(4);
    EXPECT_EQ(bg->getPixels()[4 * 8 + 4] & 0xFFFFFFu, 0x2C376Eu) << pass;
  }
  // A back lies in the row of its scheme, while a face keeps its own row whatever the scheme.
  EXPECT_EQ(table->card(8)->getRow(), 4);
  EXPECT_EQ(table->card(9)->getRow(), table::cardCell(20, 0).row);
  table->setScheme(1);
  EXPECT_EQ(bg->getPixels()[4 * 8 + 4] & 0xFFFFu, 0u);  // no green or blue left
  EXPECT_EQ(static_cast<lang::DeckSprite*>(table->m_deck.get())->getVariant(), 1);
  table->setScheme(7);  // unknown: nothing changes
  EXPECT_EQ(table->getScheme(), 1);
}

TEST_F(TableTest, TheFeltIsLetGoWithTheTableEvenByALateSetUp) {
  TempFolder dir;
  lang::Ref<lang::Image> bg = greyFelt(dir);
  table->setBackground(bg.get());
  table->setScheme(4);
  ASSERT_TRUE(bg->isLoaded()) << "the table shows its tinted felt";
  // TearDown disposes this table again, so dispose must bear a second call.
  table->dispose();
  EXPECT_FALSE(bg->isLoaded()) << "back at the menu nothing shows the felt";
  table->setScheme(2);  // a loader let go at the switch, still in the table's set-up
  EXPECT_FALSE(bg->isLoaded());
}

TEST_F(TableTest, TheTableMarksAreDrawnIntoTheFeltAndDecodedAgainForAnotherScheme) {
  TempFolder dir;
  auto gifFile = [&](const char* name, uint32_t colour) {
    fixtures::GifWriter gif(8, 8, {colour, colour});
    gif.descriptor(0, 0, 8, 8);
    gif.image(std::vector<uint8_t>(64, 0), 2);
    const std::vector<uint8_t> bytes = gif.finish();
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return lang::make<lang::Image>(lang::String((dir / name).c_str()));
  };
  lang::Ref<lang::Image> bg = gifFile("bg.gif", 0x646464);
  lang::Ref<lang::Image> marks = gifFile("marks.gif", 0xC08040);
  table->setBackground(bg.get());
  table->m_overlay = marks;
  // The marks are unloaded after scheme 4 and yet appear under scheme 2, so they have been decoded
  // from their file once more. The temporary folder therefore has to outlive these calls. The same
  // colour under both schemes shows that the marks go on after the tint and are not tinted
  // themselves.
  for (int scheme : {4, 2}) {
    table->setScheme(scheme);
    ASSERT_TRUE(bg->isLoaded());
    EXPECT_EQ(bg->getPixels()[4 * 8 + 4] & 0xFFFFFFu, 0xC08040u) << "the marks over the felt, scheme " << scheme;
    EXPECT_FALSE(marks->isLoaded()) << "nothing else shows them";
  }
}

TEST_F(TableTest, ButtonsShowTheirHoverLookWhileThePointerIsOnThem) {
  table->m_nPhase = table::kPlaying;
  table->buttonAt(tablekit::kUndo)->setEnabled(true);
  move(110, 455);  // the Undo button
  EXPECT_EQ(table->buttonAt(tablekit::kUndo)->getState(), lang::ButtonSprite::HOVER);
  // The cursors are shared objects, so comparing addresses tells which one is set.
  EXPECT_EQ(table->getCursor(), &lang::Cursor::handCursor);
  move(400, 20);
  EXPECT_EQ(table->buttonAt(tablekit::kUndo)->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_EQ(table->getCursor(), &lang::Cursor::arrowCursor);
  table->buttonAt(tablekit::kUndo)->setEnabled(false);
  move(110, 455);
  // A disabled button does not react to the pointer, otherwise hovering would make it look usable.
  EXPECT_EQ(table->buttonAt(tablekit::kUndo)->getState(), lang::ButtonSprite::DISABLED);
}

TEST_F(TableTest, ToolTipsShowOverTheirAreas) {
  lang::Ref<lang::ToolTipSprite> tip = lang::make<lang::ToolTipSprite>("", nullptr);
  tip->setVisible(false);
  table->m_toolTip = tip;
  table->setToolTip(lang::Rectangle(100, 100, 50, 20), "Stock");
  table->m_nPhase = table::kPlaying;
  // The area runs from x 100 up to but not including 150, so 120 lies inside. The tip takes over
  // the pointer's x.
  move(120, 110);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->getX(), 120);
  EXPECT_EQ(tip->getY(), 100);
  EXPECT_STREQ(tip->getText().c_str(), "Stock");
  move(150, 110);  // the right edge is outside
  EXPECT_FALSE(tip->isVisible());
  table->setToolTip(lang::Rectangle(100, 100, 50, 20), "");
  move(120, 110);
  EXPECT_FALSE(tip->isVisible());
}

// Adds a folder of its own to the fixture. Its tests leave the inherited table alone and make
// further ones that are initialised on that folder.
class MusicTableTest : public TableTest {
 protected:
  void addTracks(int n) {
    std::filesystem::create_directories(dir / "music");
    // The tests count on the table listing these files in name order, track0 first.
    for (int i = 0; i < n; ++i) std::ofstream(dir / ("music/track" + std::to_string(i) + ".ogg")) << "x";
  }
  lang::Ref<FakeTable> tableIn() {
    lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
    t->init(lang::String(dir.path().c_str()), settings.get(), "", 0);
    return t;
  }
  TempFolder dir;
};

// The setting counts from 1, with 0 for no music: 2 picks track1.ogg, and 5 with only three files
// falls back to track0.ogg. createState reads it anew each time, so one table serves all the
// cases.
TEST_F(MusicTableTest, TheSettingChoosesTheTrack) {
  addTracks(3);
  settings->setInt("MUSIC", 5);  // past the list: the first track
  lang::Ref<FakeTable> t = tableIn();
  t->createState();
  EXPECT_EQ(t->getPhase(), table::kStarted);
  ASSERT_EQ(t->tracks.size(), 1u);
  EXPECT_EQ(t->tracks[0], dir / "music/track0.ogg");
  settings->setInt("MUSIC", 2);
  t->createState();
  EXPECT_EQ(t->tracks.back(), dir / "music/track1.ogg");
  // Music off: the clip is stopped and unloaded, no track is loaded.
  settings->setInt("MUSIC", 0);
  t->music()->log.clear();
  t->createState();
  // Still the two loads from before: switching the music off asks for no file.
  EXPECT_EQ(t->tracks.size(), 2u);
  EXPECT_EQ(t->music()->log, "S");
}

// What a careless player leaves in the music folder: each is refused before the sound system
// sees it (a WAV of 0 channels once killed the program, a FIFO hung it) and the next track of
// the list plays instead.
TEST_F(MusicTableTest, FilesThatAreNotTracksGiveWayToTheNextTrack) {
  ASSERT_TRUE(lang::AudioClip::initSound(0, -1, false)) << "the dummy audio driver is expected";
  const std::filesystem::path music = dir / "music";
  std::filesystem::create_directories(music);
  fixtures::WavFields none;
  none.channels = 0;
  fixtures::writeFile((music / "a-silent.wav").string(), fixtures::wavWith(none));
  // Opening a FIFO for reading blocks until a writer comes, and here none ever does.
  ASSERT_EQ(mkfifo((music / "b-stuck.ogg").c_str(), 0600), 0);
  fixtures::writeFile((music / "c-huge.s3m").string(), fixtures::trackerModule());
  // 1 << 30 bytes is 1 GiB, so the file starts like a module and can be refused only for its size.
  std::filesystem::resize_file(music / "c-huge.s3m", 1ull << 30);  // sparse: nothing is written
  fixtures::writeFile((music / "d-tone.wav").string(), fixtures::wavTone(200));
  settings->setInt("MUSIC", 1);
  lang::Ref<FakeTable> t = tableIn();
  t->createState();
  // All four names are in the list; the refusing happens when a track is to be loaded, not when
  // the folder is read.
  ASSERT_EQ(t->getMusicFiles()->size(), 4);
  ASSERT_EQ(t->tracks.size(), 4u) << "each refused file gives way to the next";
  EXPECT_EQ(t->tracks.back(), (music / "d-tone.wav").string());
  EXPECT_TRUE(t->music()->isLoaded());

  // From the last track the list goes round to the first: the one track that plays is found.
  settings->setInt("MUSIC", 3);
  t->tracks.clear();
  t->createState();
  // Entry 3 is c-huge.s3m, which is refused, and d-tone.wav after it plays: two tries in all.
  EXPECT_EQ(t->tracks.size(), 2u);
  EXPECT_TRUE(t->music()->isLoaded());
  // The table and its clips are let go before the sound system they play through is closed.
  t.reset();
  lang::AudioClip::closeSound();
}

TEST_F(MusicTableTest, AnEmptyFolderPlaysNothing) {
  std::filesystem::create_directories(dir / "music");
  lang::Ref<FakeTable> t = tableIn();
  t->createState();
  EXPECT_TRUE(t->tracks.empty());
  EXPECT_EQ(t->getMusicFiles()->size(), 0);
}

TEST_F(TableTest, DisposingSavesTheGame) {
  startGame();
  table->dispose();
  // The game state stores itself under its own key while the table is disposed, so the next table
  // can find it in the settings.
  lang::ByteArray image;
  EXPECT_TRUE(settings->getBytes("FAKE", image));
}

}  // namespace

namespace {

TEST_F(TableTest, TheWinAnimationSendsEveryCardIntoOneFigure) {
  // Gives the cards faces, so that showing backs afterwards is a real change.
  for (int i = tablekit::kFirstCard; i <= tablekit::kLastCard; ++i)
    table->setCardFace(table->card(i), i % 52);
  // One card starts hidden to prove that the animation brings in cards that were out of sight.
  table->card(8)->setVisible(false);
  table->playWinAnimation();
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::DISABLED);
  // The test is not told which figure was picked, so it looks for the one whose first flight
  // matches card 8. The other cards must then follow that same figure, each by its distance from
  // the first card.
  int pattern = -1;
  for (int p = 0; p < winanim::kPatterns; ++p) {
    const winanim::Flight f = winanim::flightOf(p, 0);
    if (table->card(8)->getTargetX() == f.x && table->card(8)->getTargetY() == f.y) pattern = p;
  }
  ASSERT_NE(pattern, -1);
  for (int k = 0; k <= tablekit::kLastCard - tablekit::kFirstCard; ++k) {
    lang::CardSprite* card = table->card(tablekit::kFirstCard + k);
    const winanim::Flight f = winanim::flightOf(pattern, k);
    EXPECT_EQ(card->getTargetX(), f.x) << k;
    EXPECT_EQ(card->getTargetY(), f.y) << k;
    EXPECT_EQ(card->getColumn(), 0) << k;  // every card shows its back
    EXPECT_TRUE(card->isVisible()) << k;
  }
}

// The table does not build its dialogs itself but asks the installed makers, handing over its own
// clips and list of files. Each maker notes its call in asked, which also fixes the order: options
// first, then high scores.
TEST_F(TableTest, DialogsComeFromTheInstalledMakers) {
  lang::TableDialogMakers& makers = lang::TableDialogMakers::installed();
  std::string asked;
  makers.options = [&](lang::User* s, lang::AudioClip* music, lang::AudioClip* bell, lang::Component*,
                       lang::Vector* files, const lang::String& version, int game) {
    asked = std::string(version.c_str()) + " game " + std::to_string(game);
    EXPECT_EQ(s, settings.get());
    EXPECT_EQ(music, table->getMusicClip());
    EXPECT_EQ(bell, table->clip(lang::SolitaireCanvas::kBellClip));
    EXPECT_EQ(files, table->getMusicFiles());
    lang::Ref<lang::TableOptions> made = lang::make<tablekit::FakeOptions>();
    return made;
  };
  makers.highScores = [&](lang::User*, const lang::String& key, lang::Component*, int) {
    asked += std::string(" ") + key.c_str();
    lang::Ref<lang::TableHighScores> made = lang::make<tablekit::FakeHighScores>();
    return made;
  };
  lang::TableOptions* options = table->createOptionsSprite();
  lang::TableHighScores* scores = table->createHighScoreSprite("SP");
  EXPECT_EQ(table->createInstructDialog(nullptr, nullptr, nullptr, nullptr), nullptr);  // no maker
  // The makers are shared by the whole program and capture locals of this test, so they are
  // cleared before an ASSERT below could leave the function early.
  makers = lang::TableDialogMakers();
  EXPECT_EQ(asked, "1.10 game 0 SP");
  ASSERT_NE(options, nullptr);
  ASSERT_NE(scores, nullptr);
  // The fakes were not hidden by their makers; it is the table that hides a new dialog.
  EXPECT_FALSE(options->isVisible());
  EXPECT_FALSE(scores->isVisible());
}

TEST_F(TableTest, CardSpritesFromTheResourceLibrary) {
  lang::setResourceLibraryName(QB_BIN_DIR "/tovrin.dll");
  lang::Ref<lang::CardSprite> large = table->createCardSprite(false);
  // Creating a card sprite sets the table's card size, so the large size is read before the small
  // card replaces it.
  const int width = table->getCardWidth(), height = table->getCardHeight();
  lang::Ref<lang::CardSprite> small = table->createCardSprite(true);
  // The library name is global; it is cleared again for the tests that follow.
  lang::setResourceLibraryName(lang::String());
  EXPECT_TRUE(large->instanceOf("RotateCardSprite"));
  EXPECT_FALSE(large->isVisible());
  EXPECT_GT(width, 40);
  EXPECT_GT(height, width);
  EXPECT_LT(table->getCardWidth(), width);
  lang::Ref<lang::Rectangle> clip = large->getClipRect();
  ASSERT_TRUE(clip);
  // Left, top, width and height: flying cards are drawn only from (4, 4) up to (636, 441), which
  // keeps them off the table's frame.
  EXPECT_TRUE(clip->equals(lang::make<lang::Rectangle>(4, 4, 632, 437).get()));
}

}  // namespace

namespace {

// The card range tells the number of decks: 8 to 111 is 104 cards, two decks, while 8 to 59, 16 to
// 67 and 22 to 73 are 52 each. The countdown after a loss is 124 ticks except for game 3 with 100
// and game 4 with 120.
TEST_F(TableTest, EachGameStartsItsTableWithItsOwnValues) {
  struct Case {
    int game;
    const char* looseFile;
    int sprites, first, last, loss;
  };
  const Case kCases[] = {
      {0, "spider.dat", 126, 8, 111, 124},    {1, "lucky.dat", 74, 8, 59, 124},
      {2, "circle.dat", 74, 8, 59, 124},      {3, "blitz.dat", 102, 22, 73, 100},
      {4, "propeller.dat", 126, 8, 111, 120}, {5, "monte.dat", 76, 8, 59, 124},
      {6, "accord.dat", 74, 8, 59, 124},      {7, "Canfield.dat", 82, 16, 67, 124},
      {8, "russian.dat", 74, 8, 59, 124},     {9, "cross.dat", 82, 16, 67, 124},
  };
  TempFolder dir;
  for (const Case& c : kCases) {
    // The third number says how many layout values follow. Here it is one, game + 1, so each file
    // differs and reading another game's file would show.
    std::ofstream(dir / c.looseFile) << "0 0 1 " << c.game + 1 << " 0";
    lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
    ASSERT_TRUE(t->initTable(c.game, lang::String(dir.path().c_str()), settings.get(), "")) << c.game;
    EXPECT_STREQ(t->getDataName().c_str(), c.looseFile);
    EXPECT_EQ(t->layoutInt(0), c.game + 1) << c.game;  // the game's own loose file was read
    EXPECT_EQ(t->getSprites()->length, c.sprites) << c.game;
    EXPECT_EQ(t->m_nFirstCard, c.first) << c.game;
    EXPECT_EQ(t->m_nLastCard, c.last) << c.game;
    EXPECT_EQ(t->getGameIndex(), c.game) << c.game;
    t->m_nPhase = table::kPlaying;
    t->game()->seedDeck(1);
    t->game()->newGame(true);
    t->game()->forfeit();
    t->gameEnded();
    EXPECT_EQ(t->getCountdown(), c.loss) << c.game;
  }
  lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
  // Games run from 0 to 9; an index past the end is refused with false.
  EXPECT_FALSE(t->initTable(10, "", settings.get(), ""));
}

TEST_F(TableTest, AGivenDataNameComesFromTheResourceLibrary) {
  lang::setResourceLibraryName(QB_BIN_DIR "/tovrin.dll");
  lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
  ASSERT_TRUE(t->initTable(0, "", settings.get(), lang::CanvasFactory::dataName(0)));
  lang::setResourceLibraryName(lang::String());
  EXPECT_STREQ(t->getDataName().c_str(), "+spiderdat");
  EXPECT_GT(t->getImageNames().length, 8);
}

TEST_F(TableTest, ATableWithoutADataNameReadsItsLooseFile) {
  TempFolder dir;
  // Two layout values this time, 17 and 4, which layoutInt then finds at 0 and 1.
  std::ofstream(dir / "accord.dat") << "0 0 2 17 4 0";
  lang::Ref<FakeTable> t = lang::make<FakeTable>(settings.get());
  ASSERT_TRUE(t->initTable(6, lang::String(dir.path().c_str()), settings.get(), ""));
  EXPECT_STREQ(t->getDataName().c_str(), "accord.dat");
  EXPECT_EQ(t->layoutInt(0), 17);
  EXPECT_EQ(t->layoutInt(1), 4);
}

}  // namespace

namespace {

TEST_F(TableTest, StoppingTheTableCutsTheDealsPausesShort) {
  // The test clock stands still, so the pause before the deck comes up ends only by the stop.
  table->m_nShufflePauseMs = 60000;
  table->m_nPhase = table::kGameOver;
  table->game()->seedDeck(9);
  withTicks([&] {
    // deal blocks its caller, so it gets a thread of its own while the test's thread waits to stop
    // it.
    std::thread dealer([&] { table->deal(true, false); });
    // Waits until the deal has begun. Playing is accepted too, so that a deal which got through
    // before being seen in the reset phase does not leave this loop spinning.
    while (table->getPhase() != table::kReset && table->getPhase() != table::kPlaying)
      std::this_thread::yield();
    table->stop();
    // Joined while the ticks still run: stop shortens the pauses, but the rest of the deal goes on
    // and needs them.
    dealer.join();
  });
  EXPECT_EQ(table->deals.size(), 1u);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

}  // namespace

// After a loss the deal button stays disabled until the high-score step has run; a new deal before
// it would replace the game whose score is still to be entered. The count of deals stays at the
// one from startGame throughout.
TEST_F(TableTest, ClosingADialogAfterALossLeavesTheDealToTheHighScoreStep) {
  const auto [help, scores, options] = hiddenDialogs();
  startGame();
  table->game()->addScore(5);
  table->game()->forfeit();
  table->gameEnded();
  ASSERT_EQ(table->getPhase(), table::kGameOver);
  // Each dialog opened and closed while "Game Over" counts down.
  struct Case {
    int command;
    lang::FancyContainer* dialog;
    std::function<void()> close;
  };
  // The plain pointers stay good because the references returned by hiddenDialogs live to the end
  // of the test.
  const Case cases[] = {
      {table::kOptions, options.get(), [o = options.get()] { o->result = kOptionsClosed; }},
      {table::kHighScores, scores.get(), [h = scores.get()] { h->result = 1; }},
      {table::kInstructions, help.get(), [i = help.get()] { i->result = 2; }},
  };
  for (const Case& c : cases) {
    choose(c.command);
    ASSERT_TRUE(c.dialog->isVisible()) << c.command;
    c.close();
    press(250, 150);
    lang::Rectangle dirty;
    // Plays out the closing fade, at most 40 frames so that a fade that never ends cannot hang the
    // test.
    for (int frame = 0; frame < 40 && c.dialog->isFading(); ++frame) c.dialog->update(frame, &dirty, nullptr);
    c.dialog->setVisible(false);
    // Puts the answers back to neutral; a leftover closing answer would also reply to the next
    // press.
    options->result = kOptionsInside;
    scores->result = 0;
    help->result = 0;
    EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::DISABLED) << c.command;
    withTicks([&] { press(20, 460); });  // a deal, were it started, runs to its end
    EXPECT_EQ(table->deals.size(), 1u) << "no deal before the high-score step, " << c.command;
  }
  // Replay from the popup waits for the step as the deal button does.
  withTicks([&] { choose(table::kReplay); });
  EXPECT_EQ(table->deals.size(), 1u) << "no replay before the high-score step";
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  // Handled by hand instead of ticking through the whole countdown.
  table->handle(tablekit::action(table.get(), "HIGHSCORES").get());
  EXPECT_EQ(scores->shown, "1:5") << "the name entry opens";
  // Once the entry is done the deal button offers the next deal.
  scores->result = 1;
  press(250, 150);
  EXPECT_EQ(table->buttonAt(tablekit::kDealButton)->getState(), lang::ButtonSprite::NORMAL);
}

// Only one dialog may be up at a time: opening the name entry starts the fade of whichever other
// one was open, and the entry itself is visible at once.
TEST_F(TableTest, TheNameEntryOpensAlone) {
  const auto [help, scores, options] = hiddenDialogs();
  table->game()->seedDeck(1);
  table->game()->newGame(true);
  table->game()->addScore(5);
  for (lang::FancyContainer* open : {static_cast<lang::FancyContainer*>(help.get()),
                                     static_cast<lang::FancyContainer*>(options.get())}) {
    help->setVisible(open == help.get());
    options->setVisible(open == options.get());
    scores->setVisible(false);
    table->m_nPhase = table::kGameOver;
    table->handle(tablekit::action(table.get(), "HIGHSCORES").get());
    EXPECT_TRUE(scores->isVisible());
    EXPECT_TRUE(open->isFading()) << "the other dialog fades out";
    lang::Rectangle dirty;
    // Runs until the old dialog is gone and the entry has finished its own fade, so that the
    // second round starts from settled dialogs.
    for (int frame = 0; frame < 40 && (open->isVisible() || scores->isFading()); ++frame) {
      open->update(frame, &dirty, nullptr);
      scores->update(frame, &dirty, nullptr);
    }
    EXPECT_FALSE(open->isVisible());
  }
}

TEST_F(TableTest, AWonDealOffersNoUndo) {
  startGame();
  lang::ButtonSprite* undo = table->buttonAt(tablekit::kUndo);
  // Plays the game to its end: move answers false once the pile has no more to give, which ends
  // each loop.
  while (table->game()->move(FakeGame::kStock, FakeGame::kFoundation)) {
  }
  while (table->game()->move(FakeGame::kColumn, FakeGame::kFoundation)) {
  }
  ASSERT_TRUE(table->game()->isWon());
  // The Undo button as the move before the last one left it.
  table->m_nPhase = table::kPlaying;
  undo->setEnabled(true);
  table->gameEnded();
  ASSERT_EQ(table->getPhase(), table::kWon);
  EXPECT_EQ(undo->getState(), lang::ButtonSprite::DISABLED) << "hidden while the cards fly";
  // The state may still have moves to take back, so following it blindly would show the button
  // again over a won game.
  table->followUndo();  // what a game's move path does after its move
  EXPECT_EQ(undo->getState(), lang::ButtonSprite::DISABLED);
  move(110, 455);
  press(110, 455);
  EXPECT_EQ(undo->getState(), lang::ButtonSprite::DISABLED);
}

TEST_F(TableTest, TheCursorLeavesAButtonThatHides) {
  table->game()->seedDeck(3);
  table->game()->newGame(true);
  // One move, so that there is something to undo; followUndo then enables the button.
  table->game()->move(FakeGame::kStock, FakeGame::kFoundation);
  table->m_nPhase = table::kPlaying;
  table->followUndo();
  move(110, 455);  // the Undo button
  ASSERT_EQ(table->getCursor(), &lang::Cursor::handCursor);
  // The last move undone: the button hides under the pointer.
  ASSERT_TRUE(table->game()->undo());
  table->followUndo();
  EXPECT_EQ(table->buttonAt(tablekit::kUndo)->getState(), lang::ButtonSprite::DISABLED);
  // followUndo looks at the cursor as well as the button, so no mouse move is needed to bring the
  // arrow back.
  EXPECT_EQ(table->getCursor(), &lang::Cursor::arrowCursor) << "before the pointer moves";
  move(111, 456);
  EXPECT_EQ(table->getCursor(), &lang::Cursor::arrowCursor) << "nor when it moves on the hidden button";
  // A button hidden by a press's handler: the cursor follows when the press is done.
  table->buttonAt(tablekit::kUndo)->setEnabled(true);
  move(112, 455);
  ASSERT_EQ(table->getCursor(), &lang::Cursor::handCursor);
  // setEnabled alone leaves the cursor as it is; the check comes at the end of the press.
  table->buttonAt(tablekit::kUndo)->setEnabled(false);
  press(112, 455);
  EXPECT_EQ(table->getCursor(), &lang::Cursor::arrowCursor);
  move(113, 455);
  EXPECT_EQ(table->getCursor(), &lang::Cursor::arrowCursor);
}

// The queue keeps a release if cards are held or if a press is still waiting, because that press
// may be about to pick cards up. Dropping it would leave the cards stuck to the pointer after a
// quick flick.
TEST_F(TableTest, AReleaseIsQueuedWhileItsPressIsOnItsWay) {
  lang::Vector* q = table->getEventQueue();
  lang::Ref<Event> down = mouse(table.get(), Event::MOUSE_DOWN, 40, 100, now);
  lang::Ref<Event> up = mouse(table.get(), Event::MOUSE_UP, 90, 100, now + 3);
  // A flick: the release comes while the press still waits in the queue.
  ASSERT_TRUE(table->mouseDown(down.get(), 40, 100));
  table->mouseUp(up.get(), 90, 100);
  EXPECT_EQ(queued(Event::MOUSE_UP), 1) << "the release waits behind its press";
  // The input thread takes the press and, as a game's does, picks a card up; the release follows.
  lang::Ref<Event> taken(q->elementAs<Event>(0));
  q->removeElementAt(0);
  table->m_nPhase = table::kPlaying;
  table->handle(taken.get());
  table->pickUp(down.get());
  lang::Ref<Event> release(q->elementAs<Event>(0));
  q->removeElementAt(0);
  now += 5;
  table->handle(release.get());
  // At 3 ms the release is quick enough for a click, but it lies 50 pixels from the press, and so
  // the card drops.
  EXPECT_EQ(table->drops, 1) << "the flick drops the card";
  EXPECT_EQ(table->getDraggedCards()->size(), 0);
  // Once every press is handled (or dropped unhandled), releases without cards stay out.
  table->mouseUp(up.get(), 90, 100);
  EXPECT_EQ(queued(Event::MOUSE_UP), 0);
  // Two presses are dropped at once; if either were still counted as waiting, the release after
  // them would be queued.
  ASSERT_TRUE(table->mouseDown(down.get(), 40, 100));
  ASSERT_TRUE(table->mouseDown(down.get(), 40, 100));
  table->dropQueuedPresses();
  EXPECT_EQ(q->size(), 0);
  table->mouseUp(up.get(), 90, 100);
  EXPECT_EQ(queued(Event::MOUSE_UP), 0);
}

TEST_F(TableTest, AStackInFlightCastsOneShadow) {
  table->m_nPhase = table::kDealing;
  // The width without a shadow; anything wider below is casting one.
  const int plain = table->card(8)->getWidth();
  // Twenty cards fly from the deal origin as one stack, in two groups whose targets lie 4
  // pixels apart; another card flies alone elsewhere.
  for (int i = 8; i < 28; ++i) {
    lang::CardSprite* card = table->card(i);
    card->setVisible(true);
    card->setLocation(320, 480);
    // (i - 8) / 10 is 0 for cards 8 to 17 and 1 for 18 to 27, so the targets are x 40 and 44,
    // close enough to count as one stack.
    card->moveTo(40 + 4 * ((i - 8) / 10), 100, 12);
  }
  lang::CardSprite* alone = table->card(30);
  alone->setVisible(true);
  alone->setLocation(600, 100);
  alone->moveTo(100, 300, 12);
  // One frame fewer than the 12 steps of the flights, so every card is still in the air at each
  // check.
  for (int frame = 0; frame < 11; ++frame) {
    table->tickFlow();
    int shadows = 0;
    for (int i = 8; i < 28; ++i) shadows += table->card(i)->getWidth() > plain ? 1 : 0;
    EXPECT_EQ(shadows, 1) << "frame " << frame;
    EXPECT_EQ(table->card(27)->getWidth() > plain, true) << "the top card casts it, frame " << frame;
    EXPECT_GT(alone->getWidth(), plain) << "frame " << frame;
    lang::Rectangle dirty;
    // Moves the cards one step after the checks, so the next tickFlow works out the shadows from
    // new positions.
    for (int i = 8; i <= 30; ++i) table->card(i)->update(frame, &dirty, nullptr);
  }
}
