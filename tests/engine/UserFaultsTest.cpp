// The store on a disk that won't take the changes: read-only, or full in the middle of a
// session. Where the machine allows it (root), on a small file system of the test's own;
// otherwise with the folder's permissions, or a cap on the database's size.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/User.h"
#include "platform/SettingsDatabase.h"
#include "support/TempFolder.h"

using lang::make;
using lang::Ref;
using lang::String;
using lang::User;

namespace {

namespace fs = std::filesystem;

// A tmpfs at a folder of the test, unmounted at the end.
class SmallMount {
 public:
  SmallMount(std::string at, std::string options) : at_(std::move(at)), options_(std::move(options)) {
    fs::create_directories(at_);
    mounted_ = geteuid() == 0 && mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
  }
  ~SmallMount() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;

  bool mounted() const { return mounted_; }
  bool remountReadOnly() {
    return mounted_ && mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
  }

 private:
  std::string at_, options_;
  bool mounted_ = false;
};

// Fills the file system the folder is on, so that the next write finds no room.
void fillDisk(const std::string& folder) {
  std::ofstream filler(folder + "/filler", std::ios::binary);
  const std::vector<char> block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
}

struct Told {
  std::atomic<int> times{0};
  std::string text;
  void listen(User& user) {
    user.onSaveProblem([this](const String& t) {
      text = t.c_str();
      ++times;
    });
  }
};

void storeSomething() {
  Ref<User> user = make<User>();
  user->open("quillbrook");
  ASSERT_TRUE(user->canSave());
  user->setInt("SPIDERW", 4);
  user->setString("NAME", "Ann");
  user->addScore("Ann", "SP", 2, 120, 0);
}

// Everything that was stored can still be read, the session's changes are kept in memory,
// and the player hears of it once, with the file and the reason.
void expectSessionInMemory(User& user, Told& told, const std::string& file) {
  EXPECT_FALSE(user.canSave());
  EXPECT_EQ(user.getInt("SPIDERW", 0), 4);
  EXPECT_STREQ(user.getString("NAME", "").c_str(), "Ann");
  EXPECT_EQ(user.getScore("SP", 0), 120);
  user.setInt("SPIDERW", 5);
  EXPECT_EQ(user.getInt("SPIDERW", 0), 5);
  lang::ByteArray image(600);
  user.setBytes("SPIDER", image);
  lang::ByteArray back;
  EXPECT_TRUE(user.getBytes("SPIDER", back));
  EXPECT_EQ(back.length, 600);
  EXPECT_EQ(user.addScore("Bo", "SP", 1, 200, 0), 0);
  EXPECT_EQ(user.getScore("SP", 1), 120);
  EXPECT_EQ(told.times.load(), 1);
  EXPECT_NE(told.text.find("can't be saved"), std::string::npos) << told.text;
  EXPECT_NE(told.text.find(file), std::string::npos) << told.text;
}

TEST(UserFaults, AReadOnlyStoreIsReadAndTheSessionKeptInMemory) {
  TempFolder home;
  const std::string cfg = home / "cfg";
  SmallMount disk(cfg, "size=4m,mode=0700");
  ScopedConfigHome config(cfg);
  storeSomething();
  const std::string folder = cfg + "/Kestavane/quillbrook";
  if (disk.mounted()) {
    ASSERT_TRUE(disk.remountReadOnly());
  } else if (geteuid() != 0) {
    chmod((folder + "/settings.sqlite").c_str(), 0400);
    chmod(folder.c_str(), 0500);
  } else {
    GTEST_SKIP() << "root without mounts: permissions would not stop the writes";
  }
  testing::internal::CaptureStderr();
  Ref<User> user = make<User>();
  user->open("quillbrook");
  Told told;
  told.listen(*user);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(folder + "/settings.sqlite"), std::string::npos) << err;
  expectSessionInMemory(*user, told, folder + "/settings.sqlite");
  if (!disk.mounted()) chmod(folder.c_str(), 0700);
}

TEST(UserFaults, AFullDiskInTheMiddleOfASessionIsToldOnceAndLosesNothingOfIt) {
  TempFolder home;
  const std::string cfg = home / "cfg";
  SmallMount disk(cfg, "size=256k,mode=0700");
  ScopedConfigHome config(cfg);
  storeSomething();
  const std::string folder = cfg + "/Kestavane/quillbrook";
  const std::string file = folder + "/settings.sqlite";

  auto db = std::make_shared<plat::SettingsDatabase>();
  Ref<User> user = make<User>(db);
  user->open("quillbrook");
  ASSERT_TRUE(user->canSave());
  Told told;
  told.listen(*user);
  EXPECT_EQ(told.times.load(), 0);
  if (disk.mounted()) {
    fillDisk(folder);
  } else {
    ASSERT_TRUE(db->setPageLimitForTests(db->pageCountForTests()));
  }
  // A game thread meets the full disk; it is not kept waiting for the player.
  testing::internal::CaptureStderr();
  std::thread game([&] {
    for (int i = 0; i < 40 && user->canSave(); ++i) {
      lang::ByteArray image(900);
      image.data[0] = static_cast<uint8_t>(i);
      user->setBytes(String("IMAGE") + i, image);
    }
  });
  game.join();
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(user->canSave()) << "the disk never filled";
  EXPECT_NE(told.text.find("full"), std::string::npos) << told.text;
  lang::ByteArray back;
  ASSERT_TRUE(user->getBytes("IMAGE0", back));
  EXPECT_EQ(back.length, 900);
  expectSessionInMemory(*user, told, file);
}

// Whatever stands in the way, the session keeps its changes and the reason names the place.
TEST(UserFaults, StoresThatCantBeOpenedSayWhere) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> make;  // given the product's folder
    const char* where;                                    // below the config home
    const char* reason;
  };
  const Case cases[] = {
      {"a file where a folder should be",
       [](const std::string& folder) {
         fs::create_directories(fs::path(folder).parent_path());
         std::ofstream(folder) << "x";
       },
       "/Kestavane/quillbrook", "Not a directory"},
      {"a folder where the file should be",
       [](const std::string& folder) { fs::create_directories(folder + "/settings.sqlite"); },
       "/Kestavane/quillbrook/settings.sqlite", "Is a directory"},
      {"a named pipe where the file should be",
       [](const std::string& folder) {
         fs::create_directories(folder);
         mkfifo((folder + "/settings.sqlite").c_str(), 0600);
       },
       "/Kestavane/quillbrook/settings.sqlite", "not a regular file"},
  };
  for (const Case& c : cases) {
    TempFolder home;
    ScopedConfigHome config(home.path());
    c.make(home / "Kestavane/quillbrook");
    testing::internal::CaptureStderr();
    Ref<User> user = make<User>();
    user->open("quillbrook");
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(user->canSave()) << c.name;
    const std::string problem = user->saveProblem().c_str();
    EXPECT_NE(problem.find(home.path() + c.where + ": "), std::string::npos) << c.name << ": " << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    user->setInt("SPIDERW", 2);
    EXPECT_EQ(user->getInt("SPIDERW", 0), 2) << c.name;
  }
}

// The product's folder taken away in the middle of a session: made again with everything,
// nothing told; where something else stands in its way, the session goes on in memory with
// everything stored before and the player hears of it once.
TEST(UserFaults, AStoreTakenAwayInTheMiddleOfASessionLosesNothing) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> block;  // after the folder is removed
    const char* where;                                     // below the config home, when told
  };
  const Case cases[] = {
      {"nothing in the way", [](const std::string&) {}, nullptr},
      {"a file where the folder was", [](const std::string& folder) { std::ofstream(folder) << "x"; },
       "/Kestavane/quillbrook"},
      {"a folder where the file was",
       [](const std::string& folder) { fs::create_directories(folder + "/settings.sqlite"); },
       "/Kestavane/quillbrook/settings.sqlite"},
      {"a named pipe where the file was",
       [](const std::string& folder) {
         fs::create_directories(folder);
         mkfifo((folder + "/settings.sqlite").c_str(), 0600);
       },
       "/Kestavane/quillbrook/settings.sqlite"},
  };
  for (const Case& c : cases) {
    TempFolder home;
    ScopedConfigHome config(home.path());
    storeSomething();
    Ref<User> user = make<User>();
    user->open("quillbrook");
    Told told;
    told.listen(*user);
    const std::string folder = home / "Kestavane/quillbrook";
    fs::remove_all(folder);
    c.block(folder);
    testing::internal::CaptureStderr();
    user->addToInt("SPIDERW", 1, 0, 100);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(user->getInt("SPIDERW", 0), 5) << c.name;
    EXPECT_STREQ(user->getString("NAME", "").c_str(), "Ann") << c.name;
    EXPECT_EQ(user->getScore("SP", 0), 120) << c.name;
    if (c.where == nullptr) {
      EXPECT_TRUE(user->canSave()) << c.name;
      EXPECT_EQ(told.times.load(), 0) << c.name;
      Ref<User> later = make<User>();
      later->open("quillbrook");
      EXPECT_EQ(later->getInt("SPIDERW", 0), 5) << c.name << ": the file made again holds it all";
      EXPECT_EQ(later->getScore("SP", 0), 120) << c.name;
    } else {
      EXPECT_FALSE(user->canSave()) << c.name;
      EXPECT_EQ(told.times.load(), 1) << c.name;
      EXPECT_NE(told.text.find(home.path() + c.where), std::string::npos) << c.name << ": " << told.text;
    }
  }
}

}  // namespace
