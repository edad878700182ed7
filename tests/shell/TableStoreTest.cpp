// What a table keeps in the settings store while it is played: the position after every
// handled event, the counts as increments, a refused image kept aside, the bounds of what is
// read, and the leave box of a session that can't save. Several of these run real copies of
// the program in child processes on a database on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <future>
#include <thread>

#include "../support/ChildProcess.h"
#include "../support/TempFolder.h"
#include "TableTestKit.h"
#include "engine/User.h"
#include "platform/Clock.h"
#include "platform/FakeBackend.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsDatabase.h"
#include "shell/SolitaireDeck.h"

using lang::Event;
using lang::make;
using lang::Ref;
using lang::User;
using tablekit::FakeTable;
using tablekit::mouse;

namespace {

using child::Pipe;
using child::waitFor;

std::vector<uint8_t> bytesOf(const lang::ByteArray& a) { return {a.data, a.data + a.length}; }

std::vector<uint8_t> stored(User* user, const char* key) {
  lang::ByteArray out;
  if (!user->getBytes(key, out)) return {};
  return bytesOf(out);
}

class TableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::FakeBackend::install();
    plat::setClockForTests([this] { return now.load(); });
  }
  void TearDown() override {
    plat::setClockForTests({});
    plat::shutdownWindowSystem();
  }

  // The deal flow waits on the render thread's tick; this stands in for it.
  static void dealOn(FakeTable* table) {
    table->game()->seedDeck(7);
    tablekit::tickWhile(table, [&] { table->deal(true, false); });
  }
  // A deal, then a press that moves a card home.
  void dealAndMoveOne(FakeTable* table) {
    dealOn(table);
    table->m_nPhase = table::kPlaying;
    table->pressMoves = true;
    press(table, 300, 200);
  }
  void press(FakeTable* table, int x, int y) {
    table->handle(mouse(table, Event::MOUSE_DOWN, x, y, now).get());
  }

  std::atomic<uint32_t> now{100000};
};

// A move, and giving up, are in the store as soon as the table has handled them, not only
// when the table closes.
TEST_F(TableStoreTest, EveryHandledEventWritesThePositionAndTheCounts) {
  Ref<User> user = User::createInMemory();
  Ref<FakeTable> table = make<FakeTable>(user.get());
  dealAndMoveOne(table.get());
  ASSERT_EQ(table->game()->pile(FakeGame::kFoundation).count(), 1);
  EXPECT_EQ(stored(user.get(), "FAKE"), bytesOf(*table->game()->writeImage())) << "the move is not stored";

  table->pressMoves = false;
  press(table.get(), 20, 460);   // deal button: give up?
  press(table.get(), 260, 260);  // yes
  ASSERT_EQ(table->game()->getLosses(), 1);
  EXPECT_EQ(user->getInt("FAKEL", 0), 1) << "the loss waits for the table to close";
  EXPECT_EQ(stored(user.get(), "FAKE"), bytesOf(*table->game()->writeImage()));

  table->dispose();
  EXPECT_EQ(user->getInt("FAKEL", 0), 1) << "closing the table counted the loss again";
}

// A copy killed right after a move: the next start finds that move.
TEST_F(TableStoreTest, AKillAfterAMoveLosesNothingOfIt) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  Pipe ready;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    Ref<User> user = make<User>();
    user->open("quillbrook");
    Ref<FakeTable> table = make<FakeTable>(user.get());
    dealAndMoveOne(table.get());
    ready.give();
    pause();
    _exit(3);
  }
  ready.closeWriter();
  ASSERT_TRUE(ready.take());
  kill(child, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(waitFor(child)));

  // The same deal and move, made here, is what the store must hold.
  Ref<User> expected = User::createInMemory();
  FakeGame made(expected.get(), false);
  made.seedDeck(7);
  made.newGame(true);
  ASSERT_TRUE(made.move(FakeGame::kColumn, FakeGame::kFoundation));

  Ref<User> user = make<User>();
  user->open("quillbrook");
  FakeGame back(user.get());
  ASSERT_FALSE(back.isEnded()) << "no game in progress was stored";
  EXPECT_EQ(bytesOf(*back.writeImage()), bytesOf(*made.writeImage()));
  EXPECT_EQ(back.pile(FakeGame::kFoundation).count(), 1);
  EXPECT_EQ(back.getScore(), 5);
}

// Two copies open the same game, then each loses twice: the store counts four losses (each
// used to write back its own two).
TEST_F(TableStoreTest, TwoCopiesCountEveryLoss) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  {
    Ref<User> user = make<User>();
    user->open("quillbrook");
    user->setInt("FAKEL", 3);
    user->setInt("FAKEW", 1);
  }
  Pipe opened[2], go[2];
  pid_t pids[2];
  for (int copy = 0; copy < 2; ++copy) {
    pids[copy] = fork();
    ASSERT_GE(pids[copy], 0);
    if (pids[copy] == 0) {
      alarm(60);
      Ref<User> user = make<User>();
      user->open("quillbrook");
      {
        FakeGame game(user.get());
        opened[copy].give();
        go[copy].take();
        for (int deal = 0; deal < 2; ++deal) {
          game.newGame(true);
          game.forfeit();
          game.persist();
        }
        game.save();
      }
      _exit(user->canSave() ? 0 : 1);
    }
  }
  for (Pipe& p : opened) ASSERT_TRUE(p.take());
  for (Pipe& p : go) p.give();
  for (pid_t pid : pids) {
    const int status = waitFor(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Ref<User> user = make<User>();
  user->open("quillbrook");
  EXPECT_EQ(user->getInt("FAKEL", 0), 7);
  EXPECT_EQ(user->getInt("FAKEW", 0), 1);
}

// Another program holds the store's write lock for longer than a change waits for it (a
// backup, a sync tool): the loss counted meanwhile goes in with the next write, not lost.
TEST_F(TableStoreTest, ACountTheStoreWasTooBusyToTakeGoesInWithTheNextWrite) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  Ref<User> user = make<User>();
  user->open("quillbrook");
  FakeGame game(user.get());
  game.newGame(true);
  game.persist();
  plat::SettingsDatabase other;
  ASSERT_TRUE(other.openFile(home / "Kestavane/quillbrook/settings.sqlite"));
  std::promise<void> holding, release;
  std::thread holder([&] {
    other.transaction([&] {
      other.writeValue("", "HELD", plat::kValueString, std::vector<uint8_t>{'x', 0});
      holding.set_value();
      release.get_future().wait();
      return true;
    });
  });
  holding.get_future().wait();
  game.forfeit();
  game.persist();  // waits for the lock in vain
  release.set_value();
  holder.join();
  game.newGame(true);
  game.persist();
  Ref<User> later = make<User>();
  later->open("quillbrook");
  EXPECT_EQ(later->getInt("FAKEL", 0), 1) << "the loss counted while the store was busy";
  lang::ByteArray image;
  ASSERT_TRUE(later->getBytes("FAKE", image));
  EXPECT_EQ(bytesOf(image), bytesOf(*game.writeImage()));
  EXPECT_TRUE(user->canSave());
}

// A saved game the reader refuses is kept under a name of its own before the next write of
// the position replaces it.
TEST_F(TableStoreTest, ARefusedImageIsKeptAsideBeforeTheFreshOneIsWritten) {
  auto store = std::make_shared<plat::MemorySettingsStore>();
  Ref<User> user = make<User>(store);
  user->open("quillbrook");
  std::vector<uint8_t> damaged;
  {
    FakeGame game(user.get(), false);
    game.seedDeck(3);
    game.newGame(true);
    damaged = bytesOf(*game.writeImage());
  }
  damaged[0] ^= 0x40;  // the version byte
  lang::ByteArray image(static_cast<int>(damaged.size()));
  std::memcpy(image.data, damaged.data(), damaged.size());
  user->setBytes("FAKE", image);

  testing::internal::CaptureStderr();
  FakeGame game(user.get());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.isEnded());
  auto kept = store->values("REFUSED");
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ(kept->front().name.rfind("FAKE-", 0), 0u) << kept->front().name;
  EXPECT_EQ(kept->front().value.data, damaged);
  EXPECT_NE(err.find("REFUSED\\" + kept->front().name), std::string::npos) << err;

  game.newGame(true);
  game.persist();
  EXPECT_EQ(stored(user.get(), "FAKE"), bytesOf(*game.writeImage()));
  EXPECT_EQ(store->values("REFUSED")->front().value.data, damaged) << "the kept bytes changed";

  // "No game stored" is no damage: nothing more is kept.
  game.forfeit();
  game.persist();
  FakeGame again(user.get());
  EXPECT_EQ(store->values("REFUSED")->size(), 1u);
}

// Numbers the store holds that play can't reach: counts near the top of an int, negative
// counts, a score that the win bonus would carry past the top, a level at the top.
TEST_F(TableStoreTest, ValuesBeyondTheirMeaningAreHeldToSaneBounds) {
  constexpr int kCount = SolitaireState::kMaxCount;
  struct Case {
    const char* name;
    int storedWins, storedLosses;
    bool lose;  // else win
    int wins, losses;
  };
  const Case cases[] = {
      {"top of an int, then a loss", INT_MAX, INT_MAX, true, kCount, kCount},
      {"top of an int, then a win", INT_MAX, 5, false, kCount, 5},
      {"negative counts", -7, INT_MIN, true, 0, 1},
      {"at the bound, then a win", kCount, kCount, false, kCount, kCount},
  };
  for (const Case& c : cases) {
    Ref<User> user = User::createInMemory();
    user->setInt("FAKEW", c.storedWins);
    user->setInt("FAKEL", c.storedLosses);
    FakeGame game(user.get());
    EXPECT_GE(game.getWins(), 0) << c.name;
    EXPECT_LE(game.getWins(), kCount) << c.name;
    EXPECT_GE(game.getLosses(), 0) << c.name;
    game.seedDeck(1);
    game.newGame(true);
    if (c.lose) {
      game.forfeit();
    } else {
      game.settleDeal(false, true);
    }
    game.persist();
    EXPECT_EQ(game.getWins(), c.wins) << c.name;
    EXPECT_EQ(game.getLosses(), c.losses) << c.name;
    if (c.lose) {
      EXPECT_EQ(user->getInt("FAKEL", 0), c.losses) << c.name;
    } else {
      EXPECT_EQ(user->getInt("FAKEW", 0), c.wins) << c.name;
    }
  }

  // A stored score near the top of an int, and the top level.
  Ref<User> user = User::createInMemory();
  {
    FakeGame game(user.get(), false);
    game.seedDeck(2);
    game.newGame(true);
    Ref<lang::ByteArray> image = game.writeImage();
    // Score, start score and level follow the deck part (2 + 52 + 1 + 52 bytes after the header).
    const int at = 2 + 2 + 52 + 1 + 52;
    for (int k = 0; k < 4; ++k) {
      image->data[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(INT_MAX - 50) >> (8 * k));
      image->data[at + 4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(INT_MAX - 50) >> (8 * k));
      image->data[at + 8 + k] = static_cast<uint8_t>(static_cast<uint32_t>(INT_MAX) >> (8 * k));
    }
    user->setBytes("FAKE", *image);
  }
  FakeGame game(user.get());
  ASSERT_FALSE(game.isEnded());
  EXPECT_EQ(game.getScore(), SolitaireState::kMaxScore);
  EXPECT_EQ(game.getLevel(), SolitaireState::kMaxLevel);
  game.settleDeal(false, true);  // a win and its bonus
  EXPECT_EQ(game.getScore(), SolitaireState::kMaxScore);
  game.newGame(false);
  EXPECT_EQ(game.getLevel(), SolitaireState::kMaxLevel);
  EXPECT_EQ(game.getScore(), SolitaireState::kMaxScore);

  // The high-score rows.
  struct Row {
    int score, level;
    int shownScore, shownLevel;
  };
  const Row rows[] = {{INT_MAX, INT_MAX, User::kMaxScore, User::kMaxLevel},
                      {INT_MIN, -3, -User::kMaxScore, 0},
                      {120, 4, 120, 4}};
  for (const Row& r : rows) {
    Ref<User> scores = User::createInMemory();
    scores->setInt("SCORE0", r.score);
    scores->setInt("LEVEL0", r.level);
    scores->setString("SCOREMODE0", "M");
    scores->open("quillbrook");
    EXPECT_EQ(scores->getScore("M", 0), r.shownScore) << r.score;
    EXPECT_EQ(scores->getScoreLevel("M", 0), r.shownLevel) << r.level;
  }
}

// A session that can't save: the leave box does not promise that the game is kept.
TEST_F(TableStoreTest, TheLeaveBoxPromisesNothingThatCantBeKept) {
  struct Case {
    const char* name;
    bool broken;
    int command;
    int frame;
  };
  const Case cases[] = {
      {"leave, saving", false, table::kMainMenu, 1}, {"exit, saving", false, table::kExit, 1},
      {"leave, unsaved", true, table::kMainMenu, 3}, {"exit, unsaved", true, table::kExit, 3},
      {"replay, unsaved", true, table::kReplay, 0},  {"give up, unsaved", true, table::kGiveUp, 2},
  };
  for (const Case& c : cases) {
    TempFolder home;
    const std::string blocked = home / "file";
    FILE* f = fopen(blocked.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    ScopedConfigHome config(c.broken ? blocked : home.path());
    testing::internal::CaptureStderr();
    Ref<User> user = make<User>();
    user->open("quillbrook");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(user->canSave(), !c.broken) << c.name;
    Ref<FakeTable> table = make<FakeTable>(user.get());
    dealOn(table.get());
    table->m_nPhase = table::kPlaying;
    table->popup()->setVisible(true);
    table->popup()->selection = c.command;
    press(table.get(), 520, 300);
    ASSERT_EQ(table->getPhase(), table::kConfirm) << c.name;
    auto* box = table->spriteAs<lang::AnimateSprite>(tablekit::kBox);
    EXPECT_EQ(box->getFrame(), c.frame) << c.name;
    table->dispose();
  }
}

}  // namespace
