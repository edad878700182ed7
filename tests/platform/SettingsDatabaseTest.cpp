/*
 * Runs the SQLite settings store against real files: where the database goes and with which modes,
 * and what becomes of it when it is damaged, locked, full, reached through a link or taken away
 * while open. Each test works in a temporary folder, and most write through one store and then
 * read through a second one opened on the same path, so that what is checked came from the file.
 * Where the store reports trouble on stderr, the output is captured around the open or the change
 * and looked at afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/ConfigFolder.h"
#include "platform/SettingsDatabase.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The length comes from the view, so zero bytes inside a std::string argument are kept.
std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string readText(plat::SettingsStore& store, std::string_view name) {
  auto v = store.readValue("", name);
  return v ? std::string(v->data.begin(), v->data.end()) : "<none>";
}

bool writeText(plat::SettingsStore& store, std::string_view name, std::string_view text) {
  return store.writeValue("", name, plat::kValueString, bytes(text));
}

// The mask leaves at most 0777, so the 0xFFFF given for a path that can't be examined equals no
// real mode and fails every comparison made with it.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0xFFFF;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the present contents, so a few bytes can be scribbled
// at an offset and the rest stays. That mode fails when there is no file; the second open, for
// writing alone, creates one.
void writeFile(const std::string& path, const std::string& data, std::streamoff at = 0) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// rfind with position 0 can only match at the start, which makes it a prefix test. Directory order
// is unspecified, so callers rely on the count, or on there being a single match.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

TEST(SettingsDatabase, LivesPrivatelyInTheUsersConfigFolder) {
  TempFolder home;
  ScopedConfigHome config(home / "cfg");
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.open("Software\\Kestavane\\quillbrook"));
  const std::string folder = home / "cfg/Kestavane/quillbrook";
  EXPECT_EQ(db.path(), folder + "/settings.sqlite");
  // The write makes sure there is a log to look at. The modes must be read while db is open,
  // because SQLite deletes the -wal file when the last connection closes cleanly.
  ASSERT_TRUE(writeText(db, "NAME", "Ann"));
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(folder + "/settings.sqlite"), 0600u);
  // Changes go through the write-ahead log, which is as private as the database.
  EXPECT_EQ(modeOf(folder + "/settings.sqlite-wal"), 0600u);
}

TEST(SettingsDatabase, ClosesAFolderThatIsOpenToOthers) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  const std::string folder = home / "Kestavane/quillbrook";
  fs::create_directories(folder);
  // Modes are set with chmod since those given at creation depend on the umask of whoever runs the
  // tests.
  chmod(folder.c_str(), 0755);
  // SQLite takes a zero-length file for an empty database, so the open has a file to tighten and
  // still succeeds.
  writeFile(folder + "/settings.sqlite", "");
  chmod((folder + "/settings.sqlite").c_str(), 0644);
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.open("Software\\Kestavane\\quillbrook"));
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(folder + "/settings.sqlite"), 0600u);
}

TEST(SettingsDatabase, FolderOfAKeyPath) {
  TempFolder home;
  ScopedConfigHome config(home.path());
  struct Case {
    const char* keyPath;
    std::string folder;  // empty: refused
  };
  // A leading Software part is dropped in either spelling and the other parts become nested
  // folders. A part that is "." or "..", one with a slash in it, and an empty one, such as a
  // doubled or trailing backslash leaves, refuse the whole path, as the folder could otherwise
  // land somewhere else.
  const Case cases[] = {
      {"Software\\Kestavane\\quillbrook", home / "Kestavane/quillbrook"},
      {"software\\Kestavane\\Deep\\Key", home / "Kestavane/Deep/Key"},
      {"Kestavane", home / "Kestavane"},
      {"Software\\Kestavane\\..", ""},
      {"Software\\Kestavane\\.", ""},
      {"Software\\Kestavane\\a/b", ""},
      {"Software\\\\quillbrook", ""},
      {"Software\\Kestavane\\", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::folderForKeyPath(c.keyPath), c.folder) << c.keyPath;
}

TEST(SettingsDatabase, ConfigHomeFollowsXdgRules) {
  TempFolder home;
  const char* oldHome = getenv("HOME");
  // Copied at once, because setenv may invalidate the pointer getenv returned. After this oldHome
  // is only tested for null.
  const std::string savedHome = oldHome ? oldHome : "";
  // HOME points at a known folder, so the fallback to .config below it has one right answer.
  setenv("HOME", home.path().c_str(), 1);
  {
    ScopedConfigHome relative("relative/path");  // not absolute: ignored
    EXPECT_EQ(plat::configHome(), home / ".config");
  }
  {
    ScopedConfigHome absolute("/some/where");
    EXPECT_EQ(plat::configHome(), "/some/where");
  }
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsDatabase, ValuesSurviveReopening) {
  TempFolder dir;
  {
    // Lives only in this block, so the reads below go through a new store and depend on what
    // reached the file.
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.openFile(dir / "s.sqlite"));
    ASSERT_TRUE(db.createKey("Games\\Spider"));
    // The literal needs its length of 4 spelled out: without it the string would end at the first
    // zero and hold just the byte 7.
    ASSERT_TRUE(
        db.writeValue("Games\\Spider", "W", plat::kValueInteger, bytes(std::string("\x07\0\0\0", 4))));
    ASSERT_TRUE(writeText(db, "NAME", "Ann"));
  }
  plat::SettingsDatabase again;
  ASSERT_TRUE(again.openFile(dir / "s.sqlite"));
  // Looked up in another case than it was written in, so the folding of names has to work on
  // stored data as well. The subkey list below still gives the first spelling, "Spider".
  EXPECT_EQ(readText(again, "name"), "Ann");
  EXPECT_EQ(again.readValue("games\\spider", "w")->data, bytes(std::string("\x07\0\0\0", 4)));
  EXPECT_EQ(*again.subkeys("Games"), std::vector<std::string>{"Spider"});
}

// Makes a real database with enough rows to span several pages, then closes it.
void makeDatabase(const std::string& path) {
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.openFile(path));
  // The values alone come to 200 * 100 = 20000 bytes, which carries the file past byte 12287, the
  // last one that the cases below overwrite.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(writeText(db, "KEY" + std::to_string(i), std::string(100, 'v')));
}

TEST(SettingsDatabase, DamagedFileIsMovedAsideAndAFreshOneStarted) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  // An SQLite file begins with a 16-byte magic string. The first two cases spoil it, so the file
  // isn't recognised at all. The third leaves the first 4096 bytes whole and overwrites bytes 4096
  // to 12287, so the open has to look further than the header to notice.
  const Case cases[] = {
      {"not a database", [](const std::string& p) { writeFile(p, "player=Ann\nvolume=3\n"); }},
      {"scribbled header",
       [](const std::string& p) {
         makeDatabase(p);
         writeFile(p, std::string(16, 'X'));
       }},
      {"scribbled pages",
       [](const std::string& p) {
         makeDatabase(p);
         writeFile(p, std::string(8192, '\xAA'), 4096);
       }},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string path = dir / "settings.sqlite";
    c.damage(path);
    // Taken before the open, to compare with the file that is moved aside.
    const std::string damaged = fileBytes(path);

    // Nothing is asserted until the capture has ended: a failed ASSERT returns from the test,
    // which would leave stderr captured for the tests that follow.
    testing::internal::CaptureStderr();
    plat::SettingsDatabase db;
    const bool opened = db.openFile(path);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(opened) << c.name;
    EXPECT_NE(err.find("damaged"), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find(path), std::string::npos) << c.name;
    const auto aside = filesStartingWith(dir.path(), "settings.sqlite.damaged-");
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(fileBytes(aside[0]), damaged) << c.name << ": kept as it was, for rescue";
    // Two of the cases had KEY1 in the damaged file, so this shows that the new store starts empty
    // and takes over nothing from it.
    EXPECT_EQ(readText(db, "KEY1"), "<none>") << c.name;
    EXPECT_TRUE(writeText(db, "NAME", "Ann")) << c.name;
    EXPECT_EQ(readText(db, "NAME"), "Ann") << c.name;
  }
}

// A byte scribbled anywhere in the file: the store opens (with the data, or fresh after
// moving the file aside) and reads and writes without failing hard.
TEST(SettingsDatabase, ScribbledByteAnywhereIsSurvived) {
  TempFolder dir;
  const std::string original = dir / "original.sqlite";
  makeDatabase(original);
  const std::string pristine = fileBytes(original);
  ASSERT_GT(pristine.size(), 8192u);
  // SQLite page sizes are powers of two and 2999 is odd, so the hits wander through the pages.
  // With pages of 4096 bytes they fall at page offsets 0, 2999, 1902, 805 and so on, touching
  // headers, row data and free space alike.
  for (size_t at = 0; at < pristine.size(); at += 2999) {
    TempFolder run;
    const std::string path = run / "settings.sqlite";
    std::string damaged = pristine;
    // XOR with a nonzero value changes the byte whatever it held before.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    writeFile(path, damaged);
    testing::internal::CaptureStderr();
    plat::SettingsDatabase db;
    const bool opened = db.openFile(path);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << "byte " << at;
    // The results of these reads are ignored, since the scribbled byte may have cost some data;
    // the calls only have to return.
    db.values("");
    readText(db, "KEY7");
    // A refused write is accepted only if a damaged file has been moved aside.
    EXPECT_TRUE(writeText(db, "NEW", "value") || !filesStartingWith(run.path(), "settings.sqlite.damaged").empty())
        << "byte " << at;
  }
}

TEST(SettingsDatabase, SecondDamageGetsItsOwnName) {
  TempFolder dir;
  const std::string path = dir / "settings.sqlite";
  for (int i = 0; i < 2; ++i) {
    // On the second pass this overwrites the start of the fresh database that the first pass left.
    // The text is 39 bytes long and so covers the whole 16-byte magic string again. The two passes
    // follow each other closely, so a name made from the time in seconds alone could repeat and
    // the second rescue file would replace the first.
    writeFile(path, "garbage garbage garbage garbage garbage");
    testing::internal::CaptureStderr();
    plat::SettingsDatabase db;
    EXPECT_TRUE(db.openFile(path));
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(filesStartingWith(dir.path(), "settings.sqlite.damaged-").size(), 2u);
}

TEST(SettingsDatabase, StoreThatCannotBeOpenedMovesNothing) {
  TempFolder home;
  // A regular file stands where the configuration folder belongs, so no folder can be made below
  // it.
  writeFile(home / "cfg", "a file where the folder should be");
  {
    ScopedConfigHome config(home / "cfg");
    plat::SettingsDatabase db;
    EXPECT_FALSE(db.open("Software\\Kestavane\\quillbrook"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(writeText(db, "NAME", "Ann"));
  }
  // Here the database's own path is a folder. That is a failure to open and not damage, so nothing
  // may be renamed.
  fs::create_directories(home / "dir/settings.sqlite");
  plat::SettingsDatabase db;
  EXPECT_FALSE(db.openFile(home / "dir/settings.sqlite"));
  EXPECT_TRUE(filesStartingWith(home / "dir", "settings.sqlite.damaged").empty());
}

TEST(SettingsDatabase, ChangeWaitsForAnotherConnectionsTransaction) {
  TempFolder dir;
  plat::SettingsDatabase a, b;
  ASSERT_TRUE(a.openFile(dir / "s.sqlite"));
  ASSERT_TRUE(b.openFile(dir / "s.sqlite"));
  // Holds b back until the writer thread has been assigned and a's body is ready to watch it.
  std::atomic<bool> inside{false};
  std::atomic<bool> bDone{false};
  std::thread writer;
  const bool committed = a.transaction([&] {
    writeText(a, "X", "from a");
    // Started after a's first write, when a's transaction already holds SQLite's single write
    // lock.
    writer = std::thread([&] {
      while (!inside) std::this_thread::yield();
      EXPECT_TRUE(writeText(b, "X", "from b"));
      bDone = true;
    });
    inside = true;
    // Gives b time to try. On a slow machine b may not have got as far as its write, but then
    // bDone is false as well, so the check can't fail by mistake.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(bDone) << "b wrote into a's transaction";
    return true;
  });
  // The join has to come after the transaction. Inside the body it would wait for b while b waits
  // for a to commit.
  writer.join();
  EXPECT_TRUE(committed);
  // b's write could only go in after a's commit, so it is the later one and wins.
  EXPECT_EQ(readText(a, "X"), "from b");
}

TEST(SettingsDatabase, ACopyHoldingTheOpenLockDoesNotKeepAnotherFromStarting) {
  TempFolder dir;
  const std::string path = dir / "s.sqlite";
  {
    plat::SettingsDatabase first;
    ASSERT_TRUE(first.openFile(path));
    ASSERT_TRUE(writeText(first, "X", "kept"));
  }
  // Another copy stopped in the middle of its open holds the lock and never lets it go.
  const int held = ::open((path + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  // The lock file is opened without O_CREAT, so this also shows that the first store left it in
  // place when it closed.
  ASSERT_GE(held, 0);
  // A flock belongs to the open file description, not to the process, so this descriptor shuts out
  // the store's own one just as another process would.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  testing::internal::CaptureStderr();
  plat::SettingsDatabase db;
  // Run on another thread so that an open that never returns ends in a failed check and not in a
  // hung test.
  auto opened = std::async(std::launch::async, [&] { return db.openFile(path); });
  // The 30 seconds are the test's patience; the store must give up on the lock sooner than that.
  const bool answered = opened.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  ::close(held);  // lets an open that waits for ever go, so the test can end
  EXPECT_TRUE(answered) << "the open waits for the lock without end";
  // get() waits for the open to finish, which has to happen before the captured output is
  // collected and db is read.
  EXPECT_TRUE(opened.get());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(path + ".lock is held by another copy"), std::string::npos) << err;
  EXPECT_EQ(readText(db, "X"), "kept");
}

TEST(SettingsDatabase, FullDiskLosesTheWriteAndKeepsTheRest) {
  TempFolder dir;
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.openFile(dir / "s.sqlite"));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(writeText(db, "N" + std::to_string(i), "old"));
  // Leaves room for two more pages, counted from the size the database has now.
  ASSERT_TRUE(db.setPageLimitForTests(db.pageCountForTests() + 2));
  // Ten of these make 30000 bytes. Two more pages of 4096 bytes add only 8192, so the limit is
  // reached partway through the loop.
  const std::string big(3000, 'x');
  int written = 0;
  const bool committed = db.transaction([&] {
    for (int i = 0; i < 10; ++i) {
      writeText(db, "N" + std::to_string(i), "new");
      if (writeText(db, "BIG" + std::to_string(i), big)) ++written;
    }
    // Says success whatever the writes returned. The false from transaction() therefore comes from
    // the store, which must remember that a write inside failed and undo the whole.
    return true;
  });
  EXPECT_FALSE(committed);
  EXPECT_LT(written, 10) << "the limit was never reached";
  // The first writes went in before the space ran out; they have to be undone together with those
  // that failed.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(readText(db, "N" + std::to_string(i)), "old") << i;
    EXPECT_EQ(readText(db, "BIG" + std::to_string(i)), "<none>") << i;
  }
  EXPECT_FALSE(writeText(db, "BIG", std::string(20000, 'y'))) << "a single write is lost too";
  // Replaces a short value by another short one, which fits in the pages already there.
  EXPECT_TRUE(writeText(db, "N0", "small")) << "what fits still goes";
  // With the limit raised the same connection writes the big value, so the earlier failures left
  // no lasting state behind.
  ASSERT_TRUE(db.setPageLimitForTests(1 << 20));
  EXPECT_TRUE(writeText(db, "BIG", big));
}

// A process killed in the middle of a transaction leaves the database as it was before.
TEST(SettingsDatabase, KilledTransactionLeavesTheOldValues) {
  TempFolder dir;
  const std::string path = dir / "s.sqlite";
  {
    // Closed at the end of the block, ahead of the fork: an SQLite connection must not be carried
    // into a child process.
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.openFile(path));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(writeText(db, "N" + std::to_string(i), "old"));
  }
  // Carries one byte from the child to the parent, to say that the transaction is half done.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::SettingsDatabase db;
    // _exit leaves without running the exit handlers or flushing the buffers the child inherited
    // from the test program. Codes 2 and 3 both mean that the child wasn't killed, and the
    // WIFSIGNALED check below catches them.
    if (!db.openFile(path)) _exit(2);
    int changes = 0;
    // On its 25th call the hook reports to the parent and sleeps, so the kill arrives with the
    // transaction of 50 writes still open.
    db.setChangeHookForTests([&] {
      if (++changes == 25) {
        (void)!write(ready[1], "k", 1);
        pause();
      }
    });
    db.transaction([&] {
      for (int i = 0; i < 50; ++i) writeText(db, "N" + std::to_string(i), "new");
      return true;
    });
    _exit(3);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // SIGKILL can't be caught, so the child gets no chance to roll back or close; recovery is left
  // to the next open.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status));

  plat::SettingsDatabase db;
  ASSERT_TRUE(db.openFile(path));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(readText(db, "N" + std::to_string(i)), "old") << i;
  // A transaction cut short is ordinary recovery for SQLite and must not be taken for damage.
  EXPECT_TRUE(filesStartingWith(dir.path(), "s.sqlite.damaged").empty());
}

// Managed dot files link settings.sqlite to a file elsewhere: the link is followed to a
// regular file, which is made private; a link to anything else is refused.
TEST(SettingsDatabase, ASymlinkedStoreIsFollowedToARegularFile) {
  TempFolder home;
  ScopedConfigHome config(home / "cfg");
  const std::string folder = home / "cfg/Kestavane/quillbrook";
  fs::create_directories(folder);
  fs::create_directories(home / "dotfiles");
  const std::string target = home / "dotfiles/settings.sqlite";
  {
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.openFile(target));
    ASSERT_TRUE(writeText(db, "NAME", "Ann"));
  }
  // Loosened after the store has closed, so the mode of 0600 checked below must come from the open
  // through the link.
  chmod(target.c_str(), 0644);
  fs::create_symlink(target, folder + "/settings.sqlite");
  {
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.open("Software\\Kestavane\\quillbrook")) << db.saveProblem();
    EXPECT_EQ(readText(db, "NAME"), "Ann");
    EXPECT_TRUE(writeText(db, "NAME", "Bo"));
  }
  EXPECT_TRUE(fs::is_symlink(folder + "/settings.sqlite")) << "the link was replaced";
  EXPECT_EQ(modeOf(target), 0600u);
  {
    // Opened by its real path, to show that "Bo" went into the linked file and not into a new one
    // beside the link.
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.openFile(target));
    EXPECT_EQ(readText(db, "NAME"), "Bo");
  }

  struct Case {
    const char* name;
    std::string to;
  };
  fs::create_directories(home / "dotfiles/folder");
  // The second link dangles. An open that creates missing files would make its target, so the loop
  // also checks that dotfiles/missing hasn't appeared.
  const Case refused[] = {{"a folder", home / "dotfiles/folder"}, {"nothing", home / "dotfiles/missing"}};
  for (const Case& c : refused) {
    // fs::remove takes away the link itself and leaves what it points to.
    fs::remove(folder + "/settings.sqlite");
    fs::create_symlink(c.to, folder + "/settings.sqlite");
    testing::internal::CaptureStderr();
    plat::SettingsDatabase db;
    EXPECT_FALSE(db.open("Software\\Kestavane\\quillbrook")) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_NE(db.saveProblem().find(folder + "/settings.sqlite: a link to"), std::string::npos)
        << c.name << ": " << db.saveProblem();
    EXPECT_FALSE(fs::exists(home / "dotfiles/missing")) << c.name;
  }
}

// What a store that can't be written to still holds is read into memory.
TEST(SettingsDatabase, AStoreThatCantBeOpenedIsReadIntoMemory) {
  TempFolder dir;
  const std::string path = dir / "s.sqlite";
  {
    plat::SettingsDatabase db;
    ASSERT_TRUE(db.openFile(path));
    ASSERT_TRUE(writeText(db, "NAME", "Ann"));
    ASSERT_TRUE(db.createKey("A\\B"));
    ASSERT_TRUE(db.writeValue("A\\B", "V", plat::kValueInteger, std::vector<uint8_t>{7, 0, 0, 0}));
  }
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.openFile(path));
  auto copy = db.copyToMemory();
  ASSERT_TRUE(copy);
  EXPECT_EQ(readText(*copy, "NAME"), "Ann");
  // A value in a nested key is checked too, so copying the root's values alone would not be
  // enough.
  auto v = copy->readValue("A\\B", "V");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->data, (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_TRUE(writeText(*copy, "NAME", "Bo"));
  EXPECT_EQ(readText(db, "NAME"), "Ann") << "the copy is the database's own";
}

// The file taken from under a running game (deleted with its folder or alone, renamed away,
// replaced): the next change finds the file at its path again, made anew with everything the
// store held when nothing else is there, so neither what was stored before nor the session's
// changes end in a file no one can reach.
TEST(SettingsDatabase, AFileTakenAwayWhileOpenIsMadeAgainWithWhatItHeld) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder, const std::string& file)> act;
    const char* keptOld;  // what the reopened file then holds for OLD
    bool movedAside;      // the replacement was damaged and moved aside
  };
  // Each case acts on the path while the store has the old file open. On a POSIX system an open
  // file outlives its name, so the old contents can still be read through the connection. Four
  // cases leave nothing at the path, one leaves garbage and one leaves a whole store, whose
  // contents then take precedence over the old ones.
  const Case cases[] = {
      {"the file deleted", [](const std::string&, const std::string& f) { fs::remove(f); }, "old", false},
      {"the file and its journals deleted",
       [](const std::string&, const std::string& f) {
         // The empty suffix stands for the database itself. fs::remove merely returns false for a
         // name that isn't there, so a missing journal is no error.
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(f + suffix);
       },
       "old", false},
      {"the folder removed", [](const std::string& d, const std::string&) { fs::remove_all(d); }, "old",
       false},
      {"the file renamed",
       [](const std::string& d, const std::string& f) { fs::rename(f, d + "/old.sqlite"); }, "old", false},
      {"garbage put in its place",
       [](const std::string& d, const std::string& f) {
         // Written beside the database and renamed over it, which puts a different file at the
         // path. Writing to the path directly would damage the very file the store has open.
         writeFile(d + "/garbage", std::string(5000, 'g'));
         fs::rename(d + "/garbage", f);
       },
       "old", true},
      {"another store put in its place",
       [](const std::string& d, const std::string& f) {
         {
           // Closed at the end of the block, so that its log is folded into the main file. The
           // rename below moves the main file only.
           plat::SettingsDatabase other;
           ASSERT_TRUE(other.openFile(d + "/other.sqlite"));
           ASSERT_TRUE(writeText(other, "OLD", "other"));
         }
         fs::rename(d + "/other.sqlite", f);
       },
       "other", false},
  };
  for (const Case& c : cases) {
    TempFolder home;
    const std::string folder = home / "cfg";
    ASSERT_TRUE(plat::makePrivateFolder(folder));
    const std::string file = folder + "/settings.sqlite";
    {
      plat::SettingsDatabase db;
      ASSERT_TRUE(db.openFile(file)) << c.name;
      ASSERT_TRUE(writeText(db, "OLD", "old")) << c.name;
      for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(writeText(db, "K" + std::to_string(i), std::string(100, 'v')));
      c.act(folder, file);
      testing::internal::CaptureStderr();
      // This first change has to notice the loss and put it right; the transaction after it must
      // then work on the file now at the path.
      EXPECT_TRUE(writeText(db, "NEW", "new")) << c.name;
      EXPECT_TRUE(db.transaction([&] { return writeText(db, "NEWER", "newer"); })) << c.name;
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(db.saveProblem(), "") << c.name;
      EXPECT_EQ(readText(db, "OLD"), c.keptOld) << c.name;
    }
    // The store has been closed by now, so what follows sees only what it left on disk.
    ASSERT_TRUE(fs::is_regular_file(file)) << c.name << ": the file is back at its path";
    testing::internal::CaptureStderr();
    plat::SettingsDatabase again;
    ASSERT_TRUE(again.openFile(file)) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    // Silence on reopening means that the file needed no rescue: a remade file paired with a
    // leftover journal could be found damaged here.
    EXPECT_EQ(err, "") << c.name << ": the file made again is whole";
    EXPECT_EQ(filesStartingWith(folder, "settings.sqlite.damaged-").size(), c.movedAside ? 1u : 0u) << c.name;
    EXPECT_EQ(readText(again, "OLD"), c.keptOld) << c.name;
    EXPECT_EQ(readText(again, "NEW"), "new") << c.name;
    EXPECT_EQ(readText(again, "NEWER"), "newer") << c.name;
    // The last of the 100 filler values tells whether everything was carried over. With another
    // store in place none of them may appear, since the two are not merged.
    EXPECT_EQ(readText(again, "K99"), std::string(c.keptOld) == "old" ? std::string(100, 'v') : "<none>")
        << c.name;
  }
}

// Two copies of the game have the file open when it is deleted: the first to change makes it
// again, the other goes on in that file, and the journal the new file has is not the old one's.
TEST(SettingsDatabase, AFileTakenAwayFromTwoCopiesIsMadeAgainOnce) {
  TempFolder dir;
  const std::string file = dir / "settings.sqlite";
  plat::SettingsDatabase first, second;
  ASSERT_TRUE(first.openFile(file));
  ASSERT_TRUE(second.openFile(file));
  ASSERT_TRUE(writeText(first, "OLD", "old"));
  // Both connections still hold the nameless file, so neither would fail by itself if it went on
  // writing there.
  fs::remove(file);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(writeText(first, "A", "first"));
  // The second store must find the file that the first has just made and join it. Making one of
  // its own would drop "A".
  EXPECT_TRUE(writeText(second, "B", "second"));
  // Back to the first store, which must not take the second one's write for another replacement.
  EXPECT_TRUE(writeText(first, "A2", "first again"));
  testing::internal::GetCapturedStderr();
  for (plat::SettingsDatabase* db : {&first, &second}) {
    EXPECT_EQ(readText(*db, "OLD"), "old");
    EXPECT_EQ(readText(*db, "A"), "first");
    EXPECT_EQ(readText(*db, "B"), "second");
    EXPECT_EQ(readText(*db, "A2"), "first again");
  }
  // Both are closed before the file is opened again, so its journal has been folded in and the
  // open has nothing to complain about.
  first.close();
  second.close();
  testing::internal::CaptureStderr();
  plat::SettingsDatabase again;
  ASSERT_TRUE(again.openFile(file));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(readText(again, "B"), "second");
  EXPECT_EQ(readText(again, "A2"), "first again");
}

// The folder can't be made again (a file stands where it was): the change fails with the
// reason, and what the store held can still be read into memory for the session.
TEST(SettingsDatabase, AFileTakenAwayThatCantBeMadeAgainIsReadIntoMemory) {
  TempFolder home;
  const std::string folder = home / "cfg";
  ASSERT_TRUE(plat::makePrivateFolder(folder));
  const std::string file = folder + "/settings.sqlite";
  plat::SettingsDatabase db;
  ASSERT_TRUE(db.openFile(file));
  ASSERT_TRUE(writeText(db, "OLD", "old"));
  fs::remove_all(folder);
  // writeFile creates a regular file under the folder's name, so the folder can't be made again.
  writeFile(folder, "a file where the folder was");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(writeText(db, "NEW", "new"));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(db.saveProblem().find(folder), std::string::npos) << db.saveProblem();
  // The deleted database is still open in db, which is where the copy gets its contents.
  auto copy = db.copyToMemory();
  ASSERT_TRUE(copy);
  EXPECT_EQ(readText(*copy, "OLD"), "old");
  EXPECT_EQ(fileBytes(folder), "a file where the folder was") << "nothing written over what stands there";
}

}  // namespace
