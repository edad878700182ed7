/*
 * Checks settings, credits and score lists from a game's point of view, against a store shared in
 * memory and against a database file. The fixture gives each test an empty store, User objects
 * that act as separate copies of the program, and a raw view of the same key, so that a test can
 * plant a layout beneath User or see what User really wrote. Scores are checked both as lists per
 * mode and as the flat numbered rows they are stored in. The tests after the parameterized ones
 * pick a store of their own: one that can't be opened, is damaged, was never opened, or fails in
 * the middle of a save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/User.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsDatabase.h"
#include "support/TempFolder.h"

namespace {

using lang::make;
using lang::Ref;
using lang::String;
using lang::User;

// The key raw() opens. It must be the one that open("quillbrook") leads to, or values planted by a
// test would not be seen by User.
constexpr const char* kProductKey = "Software\\Kestavane\\quillbrook";

// The same store seen by several Users (copies of the program) and read directly by the
// test: shared in memory, or one database file in a private configuration folder.
struct Backend {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ between backends.
  const char* name;
  bool onDisk;
};
const Backend kBackends[] = {{"memory", false}, {"sqlite", true}};
// GoogleTest finds this by argument-dependent lookup; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

class UserTest : public testing::TestWithParam<Backend> {
 protected:
  UserTest() : config(home.path()) {}

  // In memory, all Users get the same store object; on disk, each opens the database for itself
  // and they meet only in the file. Either way a second call stands for a second running copy.
  Ref<User> newUser() {
    Ref<User> user = GetParam().onDisk ? make<User>() : make<User>(memory);
    user->open("quillbrook");
    return user;
  }

  // The store as it is, for setting up and checking the flat layout.
  plat::SettingsStore& raw() {
    // Memory is opened on each call, because a test may plant values before any User has opened
    // the store. The database connection is made at the first call and then kept.
    if (!GetParam().onDisk) {
      memory->open(kProductKey);
      return *memory;
    }
    if (!disk) {
      disk = std::make_unique<plat::SettingsDatabase>();
      disk->open(kProductKey);
    }
    return *disk;
  }

  // Stores the four bytes lowest first, as User reads them: 500000 is 0x0007A120 and becomes 20 A1
  // 07 00. Going through uint32_t keeps negative numbers in two's complement, so -1 becomes four
  // FF bytes.
  void putInt(const std::string& name, int v) {
    const auto u = static_cast<uint32_t>(v);
    const std::vector<uint8_t> b{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    raw().writeValue("", name, plat::kValueInteger, b);
  }
  void putString(const std::string& name, const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    // The terminating zero is part of the stored value, as it is when User stores a string.
    b.push_back(0);
    raw().writeValue("", name, plat::kValueString, b);
  }
  // The five values that make up one row. The number counts rows over the whole store, not within
  // a mode, so rows of different lists share one numbering and the mode is known only from
  // SCOREMODE.
  void putRow(int i, const std::string& name, const std::string& mode, int score, int level = 1) {
    putString("SCORENAME" + std::to_string(i), name);
    putString("SCOREMODE" + std::to_string(i), mode);
    putInt("SCORE" + std::to_string(i), score);
    putInt("LEVEL" + std::to_string(i), level);
    putInt("SCORESETTING" + std::to_string(i), 0);
  }

  // Names of the stored flat score values.
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    const auto stored = raw().values("");
    for (const auto& v : *stored) {
      // The prefix SCORE also takes in SCORENAME, SCOREMODE and SCORESETTING, so a whole row adds
      // five names. A plain value named SCORE is counted too.
      if (v.name.rfind("SCORE", 0) == 0 || v.name.rfind("LEVEL", 0) == 0) names.push_back(v.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Reads until getScore gives -1, its answer for a place past the end. A list that really held a
  // score of -1 would be cut short here.
  static std::vector<int> scores(User& user, const String& mode) {
    std::vector<int> out;
    for (int i = 0; user.getScore(mode, i) != -1; ++i) out.push_back(user.getScore(mode, i));
    return out;
  }

  // The order of these members matters: home must exist before config takes its path, and
  // destruction runs backwards, so the database goes before the folder it lies in.
  TempFolder home;
  ScopedConfigHome config;
  std::shared_ptr<plat::MemorySettingsStore> memory = std::make_shared<plat::MemorySettingsStore>();
  std::unique_ptr<plat::SettingsDatabase> disk;
};

TEST_P(UserTest, FirstStartHasNoScoresAndAnUnsetBalance) {
  {
    // Both Users end with this block, before the raw look at CREDITS, so a balance written on
    // destruction would be caught as well. getCreditsValue only reports 0 for an unset balance; it
    // is getCredits that hands out the 500000.
    Ref<User> user = newUser();
    EXPECT_TRUE(user->isOpen());
    EXPECT_EQ(user->getScore("SPIDER", 0), -1);
    EXPECT_EQ(user->getCreditsValue(), 0);
    Ref<User> untouched = newUser();  // never asks for credits: writes none
  }
  EXPECT_FALSE(raw().readValue("", "CREDITS"));
  {
    Ref<User> user = newUser();
    EXPECT_EQ(user->getCredits(), 500000);
  }
  Ref<User> again = newUser();
  EXPECT_EQ(again->getCreditsValue(), 500000) << "the balance is written at the end";
  EXPECT_EQ(again->addCredits(25), 500025);
  EXPECT_EQ(again->subtractCredits(100), 499925);
  again->resetCredits();
  EXPECT_EQ(again->getCreditsValue(), 500000);
  EXPECT_EQ(again->getReserved(3), 0);
}

TEST_P(UserTest, CreditsAreStoredAtOnceAsIncrementsThatSaturate) {
  Ref<User> first = newUser();
  Ref<User> second = newUser();
  EXPECT_EQ(first->getCredits(), 500000);
  EXPECT_TRUE(raw().readValue("", "CREDITS")) << "an unset balance is stored when it is given";
  // Two copies changing the balance: each change adds to what the other stored.
  EXPECT_EQ(second->addCredits(25), 500025);
  // 500025 - 100 = 499925. Working from the 500000 it saw itself, the first copy would give 499900
  // and lose the other's 25.
  EXPECT_EQ(first->subtractCredits(100), 499925);
  EXPECT_EQ(second->getCreditsValue(), 499925);
  first.reset();  // the first copy ends: it writes nothing over the second's balance
  EXPECT_EQ(second->addCredits(5), 499930);
  {
    Ref<User> third = newUser();
    EXPECT_EQ(third->getCreditsValue(), 499930) << "stored without waiting for the end";
  }
  struct Case {
    int start;
    bool add;
    int n;
    int balance;
  };
  // Results are held at the ends of the int range: 2147483000 + 1000 would be 2147484000 and stays
  // at 2147483647. Taking away the lowest int from 5 must go up to the maximum, which rules out
  // negating n in 32 bits, since the lowest int has no positive counterpart. That number is
  // written as -2147483647 - 1 because 2147483648 doesn't fit an int literal.
  const Case cases[] = {
      {2147483000, true, 1000, 2147483647},
      {2147483647, true, 2147483647, 2147483647},
      {-2147483000, false, 1000, -2147483647 - 1},
      {5, false, -2147483647 - 1, 2147483647},
      {-5, true, -2147483647 - 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // Planted beneath a User that already knows another balance, so the result is right only if
    // the change starts from the stored value.
    putInt("CREDITS", c.start);
    EXPECT_EQ(c.add ? second->addCredits(c.n) : second->subtractCredits(c.n), c.balance) << c.start << " " << c.n;
    EXPECT_EQ(second->getCreditsValue(), c.balance);
  }
}

TEST_P(UserTest, PlainValuesKeepTheirTypes) {
  Ref<User> user = newUser();
  user->setInt("VOLUMEFX", -200);
  user->setString("MRUHSNAME", "Ann");
  lang::ByteArray image(3);
  image[0] = 1, image[1] = 0, image[2] = 255;
  user->setBytes("SPIDER", image);

  EXPECT_EQ(user->getInt("volumefx", 7), -200) << "names ignore case";
  EXPECT_EQ(user->getInt("MRUHSNAME", 7), 7) << "a string is no integer";
  EXPECT_EQ(user->getInt("SPIDER", 7), 7);
  EXPECT_EQ(user->getInt("MISSING", 7), 7);
  EXPECT_STREQ(user->getString("MRUHSNAME", "x").c_str(), "Ann");
  EXPECT_STREQ(user->getString("MISSING", "x").c_str(), "x");
  EXPECT_STREQ(user->getString("SPIDER", "x").c_str(), "\x01")
      << "the type is ignored: text to the first zero";

  lang::ByteArray out;
  ASSERT_TRUE(user->getBytes("SPIDER", out));
  ASSERT_EQ(out.length, 3);
  EXPECT_EQ(out[2], 255);
  ASSERT_TRUE(user->getBytes("MRUHSNAME", out)) << "any type reads as bytes";
  // Three letters and the terminating zero.
  EXPECT_EQ(out.length, 4);
  lang::ByteArray untouched(2);
  // A failed read leaves the caller's array alone: still two bytes long.
  EXPECT_FALSE(user->getBytes("MISSING", untouched));
  EXPECT_EQ(untouched.length, 2);

  // An empty value is not a missing one: the read succeeds and shrinks the array from five bytes
  // to none. The blank string below likewise wins over the default.
  user->setBytes("EMPTY", lang::ByteArray());
  lang::ByteArray empty(5);
  ASSERT_TRUE(user->getBytes("EMPTY", empty));
  EXPECT_EQ(empty.length, 0);
  user->setString("BLANK", "");
  EXPECT_STREQ(user->getString("BLANK", "x").c_str(), "");
}

TEST_P(UserTest, StringsNeedAThousandByteBuffer) {
  Ref<User> user = newUser();
  struct Case {
    int length;
    bool fits;
  };
  // With the terminating zero, 1022 letters take 1023 bytes and still fit; 1023 letters take 1024
  // and the read falls back to the default, whose length is the 7 below.
  for (Case c : {Case{1022, true}, Case{1023, false}, Case{5000, false}}) {
    const std::string text(static_cast<size_t>(c.length), 'a');
    user->setString("LONG", text.c_str());
    EXPECT_EQ(user->getString("LONG", "default").length(), c.fits ? c.length : 7) << c.length;
  }
}

TEST_P(UserTest, BackslashesNameSubkeys) {
  Ref<User> user = newUser();
  user->setInt("Games\\Spider\\WINS", 3);
  EXPECT_EQ(user->getInt("GAMES\\SPIDER\\wins", 0), 3);
  // The same value name in the product key itself is a different value.
  EXPECT_EQ(user->getInt("WINS", 0), 0);
  EXPECT_TRUE(raw().keyExists("Games\\Spider"));
  EXPECT_EQ(raw().readValue("Games\\Spider", "WINS")->data.size(), 4u);
  // A read makes its subkey too, as opening a registry key for all access does.
  EXPECT_EQ(user->getInt("Other\\X", 5), 5);
  EXPECT_TRUE(raw().keyExists("Other"));
  // "\X" is X in the product key itself; an empty part names no key.
  user->setInt("\\TOP", 9);
  EXPECT_EQ(user->getInt("TOP", 0), 9);
  user->setInt("A\\\\B\\X", 1);
  // The write was dropped because of the empty part between the two backslashes, so the read gives
  // its default.
  EXPECT_EQ(user->getInt("A\\\\B\\X", -1), -1);
}

TEST_P(UserTest, ListKeysNamesTheProductsSubkeys) {
  Ref<User> user = newUser();
  user->setInt("Spider\\Deep\\X", 1);
  user->setInt("Lucky\\X", 1);
  user->setInt("PLAIN", 1);
  lang::StringArray names;
  user->listKeys(names);
  // Spider and Lucky. Deep lies one level further down and PLAIN is a value, so neither is listed.
  ASSERT_EQ(names.length, 2);
  std::vector<std::string> got;
  for (int i = 0; i < names.length; ++i) {
    got.push_back(names.at(i)->c_str());
    names[i]->release();  // handed over to the caller
  }
  // Sorted so that the check doesn't depend on the order in which the store lists its keys.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Lucky", "Spider"}));
}

TEST_P(UserTest, RemoveDeletesAValueElseASubkey) {
  Ref<User> user = newUser();
  user->setInt("Games\\Spider\\WINS", 3);
  user->setInt("Games\\Lucky", 4);
  user->remove("Games\\Lucky");  // the value
  EXPECT_EQ(user->getInt("Games\\Lucky", -1), -1);
  user->remove("Games");  // no such value, and a subkey with subkeys stays
  EXPECT_EQ(user->getInt("Games\\Spider\\WINS", -1), 3);
  user->remove("Games\\Spider");  // the subkey, with its values
  // Has to come before the read below: reading Games\Spider\WINS makes the subkey again.
  EXPECT_FALSE(raw().keyExists("Games\\Spider"));
  EXPECT_EQ(user->getInt("Games\\Spider\\WINS", -1), -1);
}

TEST_P(UserTest, PlaceRules) {
  Ref<User> user = newUser();
  // addScore returns the row the score took, counted from 0, or -1 when it didn't get into the
  // list.
  EXPECT_EQ(user->addScore("a", "M", 1, 50, 0), 0);
  EXPECT_EQ(user->addScore("b", "M", 1, 40, 0), 1);
  EXPECT_EQ(user->addScore("c", "M", 1, 40, 0), 2);
  EXPECT_EQ(user->addScore("new", "M", 2, 40, 6), 3) << "below both equal scores";
  EXPECT_STREQ(user->getScoreName("M", 3).c_str(), "new");
  EXPECT_EQ(user->getScoreLevel("M", 3), 2);
  EXPECT_EQ(user->getScoreSetting("M", 3), 6);
  EXPECT_EQ(user->addScore("neg", "M", 1, -5, 0), 4) << "a short list takes any score at its end";

  // The mode-less forms are the "" list.
  EXPECT_EQ(user->addScore("z", 1, 10, 0), 0);
  EXPECT_EQ(user->getScore(0), 10);
  EXPECT_EQ(user->getScore("", 0), 10);
  EXPECT_STREQ(user->getScoreName(0).c_str(), "z");
  EXPECT_EQ(user->getScoreLevel(0), 1);

  struct Missing {
    const char* mode;
    int index;
  };
  // M holds five rows by now, 0 to 4, so 5 is the first place past the end. An unknown mode, a
  // place past the end and a negative one all give the same answers.
  for (Missing m : {Missing{"NEVER", 0}, Missing{"M", 10}, Missing{"M", 5}, Missing{"M", -1}}) {
    EXPECT_EQ(user->getScore(m.mode, m.index), -1) << m.mode << m.index;
    EXPECT_STREQ(user->getScoreName(m.mode, m.index).c_str(), "") << m.mode << m.index;
    EXPECT_EQ(user->getScoreLevel(m.mode, m.index), 0);
    EXPECT_EQ(user->getScoreSetting(m.mode, m.index), 0);
  }
}

TEST_P(UserTest, FullListKeepsTenRows) {
  Ref<User> user = newUser();
  for (int s = 100; s > 0; s -= 10) user->addScore("p", "M", 1, s, 0);  // 100 .. 10
  const auto before = rowNames();
  // Ten rows of five values.
  ASSERT_EQ(before.size(), 50u);
  auto storedLowest = raw().readValue("", "SCORE9");

  EXPECT_EQ(user->addScore("low", "M", 1, 5, 0), -1);
  // An equal score goes below the one already there, which here would be an eleventh row.
  EXPECT_EQ(user->addScore("equal", "M", 1, 10, 0), -1);
  EXPECT_EQ(rowNames(), before) << "nothing is written";
  EXPECT_EQ(raw().readValue("", "SCORE9")->data, storedLowest->data);

  // Five scores, 100 to 60, are higher, so 55 takes row 5 and the 10 at the end drops out.
  EXPECT_EQ(user->addScore("high", "M", 1, 55, 0), 5);
  EXPECT_EQ(scores(*user, "M"), (std::vector<int>{100, 90, 80, 70, 60, 55, 50, 40, 30, 20}));
  EXPECT_EQ(rowNames().size(), 50u) << "ten rows stored, the old tenth gone";
  EXPECT_EQ(scores(*newUser(), "M"), scores(*user, "M"));
}

TEST_P(UserTest, LoadingStopsAtAMissingOrNegativeScore) {
  putRow(0, "a", "M", 30);
  putRow(1, "b", "M", 20);
  // Only the score of row 2 is planted, and its -1 ends the loading. Rows 3 and 4 are whole, yet
  // they must not be seen, not even as the list of another mode.
  putInt("SCORE2", -1);
  putRow(3, "ghost", "M", 99);
  putRow(4, "ghost", "N", 98);
  Ref<User> user = newUser();
  EXPECT_EQ(scores(*user, "M"), (std::vector<int>{30, 20}));
  EXPECT_EQ(user->getScore("N", 0), -1);

  // Saving drops the rows behind the end, so they can never come back as ghosts.
  user->addScore("c", "M", 1, 10, 0);
  // Three rows of five: the new score has taken number 2, and the values of rows 3 and 4 are
  // deleted.
  EXPECT_EQ(rowNames().size(), 15u);
  Ref<User> later = newUser();
  EXPECT_EQ(scores(*later, "M"), (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(later->getScore("N", 0), -1);
}

TEST_P(UserTest, StoredRowsKeepTheirOrderAndAreCappedWhenSaved) {
  // A hand-made store: out of order and longer than ten.
  for (int i = 0; i < 12; ++i) putRow(i, "p" + std::to_string(i), "M", i + 1);
  Ref<User> user = newUser();
  EXPECT_EQ(user->getScore("M", 0), 1);
  EXPECT_EQ(user->getScore("M", 11), 12) << "loading neither sorts nor caps";
  // Row 0 holds 1, which is already lower than 5, so the new score goes on top although higher
  // ones follow. That makes thirteen rows, and the save keeps the first ten.
  EXPECT_EQ(user->addScore("x", "M", 1, 5, 0), 0);
  EXPECT_EQ(scores(*user, "M").size(), 10u);
  EXPECT_EQ(rowNames().size(), 50u);
}

TEST_P(UserTest, RemoveAndClearScores) {
  Ref<User> user = newUser();
  user->addScore("a", "A", 1, 10, 0);
  user->addScore("b", "B", 1, 20, 0);
  user->addScore("b2", "B", 1, 15, 0);
  // It has no row number, so removing or clearing scores must leave it, though rowNames() counts
  // it.
  user->setInt("SCORE", 5);  // not a score row
  user->removeScores("A");
  EXPECT_EQ(user->getScore("A", 0), -1);
  EXPECT_EQ(scores(*user, "B"), (std::vector<int>{20, 15}));
  EXPECT_EQ(rowNames().size(), 11u) << "two rows of B and the plain SCORE value";
  user->removeScores("NEVER");
  EXPECT_EQ(rowNames().size(), 11u);
  EXPECT_EQ(scores(*newUser(), "B"), (std::vector<int>{20, 15}));

  user->clearStoredScores();
  EXPECT_EQ(user->getScore("B", 0), -1);
  EXPECT_EQ(rowNames(), std::vector<std::string>{"SCORE"});
  EXPECT_EQ(user->getInt("SCORE", 0), 5);
  EXPECT_EQ(newUser()->getScore("B", 0), -1);
}

TEST_P(UserTest, OpeningTwiceDoesNotDuplicateLists) {
  Ref<User> user = newUser();
  user->addScore("a", "M", 1, 10, 0);
  // Opening again loads the lists afresh; if the rows were added to those in memory, M would read
  // 10, 10.
  user->open("quillbrook");
  user->open("quillbrook");
  EXPECT_EQ(scores(*user, "M"), std::vector<int>{10});
}

// Two running copies: each one's scores survive the other's saves.
TEST_P(UserTest, SecondCopysScoresAreMergedNotOverwritten) {
  Ref<User> first = newUser();
  Ref<User> second = newUser();  // loaded before first adds anything
  EXPECT_EQ(first->addScore("one", "M", 1, 100, 0), 0);
  EXPECT_EQ(second->addScore("two", "M", 1, 90, 0), 1) << "placed below the other copy's 100";
  // Goes between the 100 and the 90, so the first copy has taken in the second's score before
  // choosing the place.
  EXPECT_EQ(first->addScore("three", "M", 1, 95, 0), 1);
  first->addScore("solo", "S", 1, 1, 0);
  second->removeScores("S");  // second never saw S, but the stored list goes
  EXPECT_EQ(scores(*newUser(), "M"), (std::vector<int>{100, 95, 90}));
  EXPECT_EQ(newUser()->getScore("S", 0), -1);
  // The 95 was added after the second copy's own addScore, so it can only have come in with
  // removeScores, which reads the stored lists again even though it removes another mode.
  EXPECT_EQ(scores(*second, "M"), (std::vector<int>{100, 95, 90})) << "refreshed by its own saves";
}

TEST_P(UserTest, ConcurrentThreadsLoseNothing) {
  Ref<User> user = newUser();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // All threads share one User, but each has a list and a value of its own, so the expected
    // result doesn't depend on how they interleave. The lists still share one row numbering, so a
    // save that worked from a stale state would lose another thread's rows.
    threads.emplace_back([&, t] {
      const String mode = String("T") + t;
      for (int i = 0; i < 10; ++i) {
        user->addScore("p", mode, 1, 100 - i, 0);
        user->getScoreName(mode, 0);
        user->setInt(String("K") + t, i);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(scores(*user, String("T") + t).size(), 10u);
    EXPECT_EQ(user->getInt(String("K") + t, -1), 9);
  }
  // Four lists of ten rows with five values each.
  EXPECT_EQ(rowNames().size(), 200u);
}

// Runs every TEST_P once per backend; the lambda puts the backend's name at the end of the test's
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Both, UserTest, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

// Nothing on disk can be opened: the session keeps its changes in memory and says why.
TEST(User, StoreThatCannotBeOpenedKeepsTheSessionsChangesInMemory) {
  TempFolder home;
  const std::string blocked = home / "file";
  FILE* f = fopen(blocked.c_str(), "w");
  ASSERT_TRUE(f);
  fclose(f);
  ScopedConfigHome config(blocked);  // a file where the folder should be
  // Capturing starts before open, because that is when the message is printed.
  testing::internal::CaptureStderr();
  Ref<User> user = make<User>();
  user->open("quillbrook");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(blocked + "/Kestavane/quillbrook"), std::string::npos) << err;
  EXPECT_FALSE(user->canSave());
  const std::string problem = user->saveProblem().c_str();
  EXPECT_NE(problem.find(blocked + "/Kestavane/quillbrook: Not a directory"), std::string::npos) << problem;
  user->setInt("X", 3);
  EXPECT_EQ(user->getInt("X", 7), 3);
  lang::ByteArray out;
  // Y was never set, so it is missing in memory as well; keeping changes doesn't make unknown
  // names readable.
  EXPECT_FALSE(user->getBytes("Y", out));
  EXPECT_EQ(user->addScore("a", "M", 1, 10, 0), 0);
  // 20 goes above the 10 already there, which moves down to row 1, so the place rules hold without
  // a disk too.
  EXPECT_EQ(user->addScore("b", "M", 1, 20, 0), 0);
  EXPECT_EQ(user->getScore("M", 1), 10);
  EXPECT_EQ(user->getCredits(), 500000);
}

TEST(User, DamagedStoreIsReplacedAndSettingsKeepWorking) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  const std::string folder = home / "Kestavane/quillbrook";
  std::filesystem::create_directories(folder);
  FILE* f = fopen((folder + "/settings.sqlite").c_str(), "w");
  ASSERT_TRUE(f);
  // Plain text that is no SQLite database, which open has to notice and replace.
  fputs("VOLUMEFX=3\nSCORE0=100\n", f);
  fclose(f);
  testing::internal::CaptureStderr();
  Ref<User> user = make<User>();
  user->open("quillbrook");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
  ASSERT_TRUE(user->isOpen());
  user->setInt("VOLUMEFX", 3);
  EXPECT_EQ(user->getInt("VOLUMEFX", 0), 3);
  EXPECT_EQ(user->addScore("a", "M", 1, 10, 0), 0);
  // Opened while the first User still lives, so the score must already be in the new file and not
  // just in that User's memory.
  Ref<User> later = make<User>();
  later->open("quillbrook");
  EXPECT_EQ(later->getScore("M", 0), 10);
}

// Without open a change is dropped, unlike after an open that failed, where the session keeps it
// in memory.
TEST(User, UnopenedUserGivesDefaults) {
  Ref<User> user = make<User>(std::make_shared<plat::MemorySettingsStore>());
  user->setInt("X", 3);
  EXPECT_EQ(user->getInt("X", 7), 7);
  EXPECT_STREQ(user->getString("X", "d").c_str(), "d");
}

TEST(User, InMemoryUserIsReadyForGameTests) {
  Ref<User> user = User::createInMemory();
  EXPECT_TRUE(user->isOpen());
  EXPECT_TRUE(user->instanceOf("user"));
  EXPECT_TRUE(user->instanceOf("Object"));
  user->setInt("SPIDERW", 2);
  EXPECT_EQ(user->getInt("SPIDERW", 0), 2);
  // Each call makes a store of its own, so tests that use it can't see each other's values.
  EXPECT_EQ(User::createInMemory()->getInt("SPIDERW", 0), 0) << "each one is fresh";
}

// A store that fails its n-th write, as a full disk does.
class FailingStore final : public plat::SettingsStore {
 public:
  bool open(std::string_view p) override { return inner.open(p); }
  void close() override { inner.close(); }
  bool isOpen() const override { return inner.isOpen(); }
  bool createKey(std::string_view p) override { return inner.createKey(p); }
  bool keyExists(std::string_view p) override { return inner.keyExists(p); }
  bool deleteKey(std::string_view p) override { return inner.deleteKey(p); }
  std::optional<std::vector<std::string>> subkeys(std::string_view p) override { return inner.subkeys(p); }
  std::optional<plat::StoredValue> readValue(std::string_view p, std::string_view n) override {
    return inner.readValue(p, n);
  }
  bool writeValue(std::string_view p, std::string_view n, uint32_t t, std::span<const uint8_t> d) override {
    // Counts attempts, not successes. Once the count is below zero the inner store is no longer
    // reached, so every later write fails too, as on a disk that stays full. Deletions are passed
    // on and not counted.
    return --writesLeft >= 0 && inner.writeValue(p, n, t, d);
  }
  bool deleteValue(std::string_view p, std::string_view n) override { return inner.deleteValue(p, n); }
  std::optional<std::vector<plat::NamedValue>> values(std::string_view p) override { return inner.values(p); }
  // Undoing a failed body is left to the inner store; this class only makes the body fail.
  bool transaction(const std::function<bool()>& body) override { return inner.transaction(body); }

  plat::MemorySettingsStore inner;
  // Practically without limit until a test sets it lower.
  int writesLeft = 1 << 30;
};

TEST(User, FailedScoreSaveLeavesTheOldLists) {
  auto store = std::make_shared<FailingStore>();
  Ref<User> user = make<User>(store);
  user->open("quillbrook");
  for (int s = 10; s <= 50; s += 10) user->addScore("p", "M", 1, s, 0);
  const auto before = *store->inner.values("");
  // Two rows of five values and two values of the next go through, and the 13th write fails. By
  // then part of the new lists is written, so the old ones survive only if the transaction is
  // undone as a whole.
  store->writesLeft = 12;  // the save fails in its third row
  EXPECT_EQ(user->addScore("new", "M", 1, 99, 0), 0) << "the game goes on with it in memory";
  // Memory and store differ from here on: the session shows 99 on top while the store still has 50
  // there.
  EXPECT_EQ(user->getScore("M", 0), 99);
  // Read from the inner store directly, so that the check sees what is stored and not what User
  // remembers.
  const auto after = *store->inner.values("");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].value.data, before[i].value.data) << after[i].name;
  }
}

}  // namespace
