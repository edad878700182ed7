#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "engine/User.h"
#include "platform/SettingsDatabase.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

// Several copies of the program on one settings database, and copies that die mid-save.
namespace {

using lang::make;
using lang::Ref;
using lang::String;
using lang::User;

std::vector<int> scores(User& user, const String& mode) {
  std::vector<int> out;
  for (int i = 0; user.getScore(mode, i) != -1; ++i) out.push_back(user.getScore(mode, i));
  return out;
}

// The stored flat rows are whole: every row below the count has its five values, and
// nothing lies beyond it.
void expectWholeRows(int expectedRows) {
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.open("Software\\Kestavane\\quillbrook"));
  std::set<std::string> names;
  const auto stored = db.values("");
  ASSERT_TRUE(stored);
  for (const auto& v : *stored) {
    if (v.name.rfind("SCORE", 0) == 0 || v.name.rfind("LEVEL", 0) == 0) names.insert(v.name);
  }
  std::set<std::string> whole;
  for (int i = 0; i < expectedRows; ++i) {
    for (const char* word : {"SCORE", "SCORENAME", "SCOREMODE", "LEVEL", "SCORESETTING"}) {
      whole.insert(word + std::to_string(i));
    }
  }
  EXPECT_EQ(names, whole);
}

using child::Pipe;
using child::waitFor;

// Copy `copy` of two: five scores into the shared list, ten into a list of its own,
// optionally taking turns with the other copy so that each save meets a stale list.
[[noreturn]] void runCopy(int copy, Pipe* myTurn, Pipe* theirTurn) {
  alarm(60);  // a copy left waiting for a dead partner must not hang the test
  Ref<User> user = make<User>();
  user->open("quillbrook");
  bool ok = user->isOpen();
  const String own = String("P") + copy;
  for (int r = 0; r < 5; ++r) {
    if (myTurn) myTurn->take();
    ok = ok && user->addScore(String("c") + copy, "SHARED", 1, 100 - 2 * r - copy, 0) >= 0;
    ok = ok && user->addScore("me", own, 1, 2 * r, 0) >= 0 && user->addScore("me", own, 1, 2 * r + 1, 0) >= 0;
    if (theirTurn) theirTurn->give();
  }
  user = Ref<User>();
  _exit(ok ? 0 : 1);
}

TEST(UserProcesses, TwoCopiesLoseNoScoresAndLeaveNoGhosts) {
  for (bool takeTurns : {true, false}) {
    TempFolder home;
    ScopedConfigHome config(home.path());
    Pipe turn0, turn1;
    pid_t pids[2];
    for (int copy = 0; copy < 2; ++copy) {
      pids[copy] = fork();
      ASSERT_GE(pids[copy], 0);
      if (pids[copy] == 0) {
        if (takeTurns) runCopy(copy, copy == 0 ? &turn0 : &turn1, copy == 0 ? &turn1 : &turn0);
        runCopy(copy, nullptr, nullptr);
      }
    }
    if (takeTurns) turn0.give();
    for (pid_t pid : pids) {
      const int status = waitFor(pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "turns " << takeTurns;
    }
    Ref<User> user = make<User>();
    user->open("quillbrook");
    EXPECT_EQ(scores(*user, "SHARED"), (std::vector<int>{100, 99, 98, 97, 96, 95, 94, 93, 92, 91}))
        << "turns " << takeTurns;
    EXPECT_STREQ(user->getScoreName("SHARED", 1).c_str(), "c1");
    EXPECT_EQ(scores(*user, "P0"), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(scores(*user, "P1").size(), 10u);
    expectWholeRows(30);
  }
}

// Lists before the save: A holds 100 .. 10, B three rows.
void storeOldLists() {
  Ref<User> user = make<User>();
  user->open("quillbrook");
  for (int s = 10; s <= 100; s += 10) user->addScore("a", "A", 1, s, 0);
  for (int s = 1; s <= 3; ++s) user->addScore("b", "B", 1, s, 0);
}

TEST(UserProcesses, KillDuringScoreSaveLeavesTheOldLists) {
  // The save deletes 65 values and writes 65; the copy dies after the n-th change.
  for (int killAt : {1, 40, 65, 66, 100, 130}) {
    TempFolder home;
    ScopedConfigHome config(home.path());
    storeOldLists();
    Pipe ready;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto db = std::make_shared<plat::SettingsDatabase>();
      int changes = 0;
      db->setChangeHookForTests([&] {
        if (++changes == killAt) {
          ready.give();
          pause();
        }
      });
      Ref<User> user = make<User>(db);
      user->open("quillbrook");
      user->addScore("new", "A", 1, 1000, 0);
      _exit(3);  // not reached when the save is as long as expected
    }
    ready.closeWriter();
    ASSERT_TRUE(ready.take()) << killAt;
    kill(child, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(waitFor(child))) << killAt;

    Ref<User> user = make<User>();
    user->open("quillbrook");
    EXPECT_EQ(scores(*user, "A"), (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10})) << killAt;
    EXPECT_EQ(scores(*user, "B"), (std::vector<int>{3, 2, 1})) << killAt;
    expectWholeRows(13);
  }
}

// A copy adding 1, 2, 3, ... killed at arbitrary moments: the list is always the ten best
// of the first k scores for some k, never a mix.
TEST(UserProcesses, RandomKillsLeaveOneWholeListOrTheOther) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  int next = 1;
  for (int delayMs : {30, 11, 57, 23, 45}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Ref<User> user = make<User>();
      user->open("quillbrook");
      for (int k = next;; ++k) user->addScore("p", "M", 1, k, 0);
    }
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    kill(child, SIGKILL);
    waitFor(child);

    Ref<User> user = make<User>();
    user->open("quillbrook");
    const std::vector<int> got = scores(*user, "M");
    if (got.empty()) continue;  // killed before its first save
    const int k = got.front();
    std::vector<int> whole;
    for (int s = k; s >= 1 && s > k - 10; --s) whole.push_back(s);
    EXPECT_EQ(got, whole) << "after " << delayMs << " ms";
    expectWholeRows(static_cast<int>(whole.size()));
    next = k + 1;
  }
}

}  // namespace
