/*
 * Checks how the music folder is turned into a playlist and how a stored setting picks a track
 * from it. The fixture gives each test its own root folder, and scanFolder looks in the "music"
 * folder below that root and fills a list with full paths. The choice and file type tests need no
 * disk, as those functions work on numbers and names alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/MusicFolder.h"

namespace fs = std::filesystem;

namespace {

class MusicFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folders. What
    // an earlier run may have left under the same name is removed first.
    m_root = fs::temp_directory_path() / ("qb-music-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // The music folder is made only here, so a test that adds no file also covers the missing
  // folder. The content is a single letter, because files are listed by their names.
  void addFile(const std::string& name) {
    fs::create_directories(m_root / "music");
    std::ofstream(m_root / "music" / name) << "x";
  }

  std::vector<std::string> scan() {
    lang::Ref<lang::Vector> list = lang::make<lang::Vector>();
    music::scanFolder(m_root.string().c_str(), list.get());
    std::vector<std::string> names;
    for (int i = 0; i < list->size(); ++i) names.push_back(list->elementAs<lang::String>(i)->c_str());
    return names;
  }

  std::string path(const std::string& name) { return (m_root / "music" / name).string(); }

  fs::path m_root;
};

TEST_F(MusicFolderTest, ListsMusicFilesSortedWithoutRegardToCase) {
  for (const char* n : {"pear.ogg", "Cherry.mod", "apple.mp3", "tune.s3m", "Bell.wav"}) addFile(n);
  EXPECT_EQ(scan(), (std::vector<std::string>{path("apple.mp3"), path("Bell.wav"), path("Cherry.mod"),
                                              path("pear.ogg"), path("tune.s3m")}));
}

TEST_F(MusicFolderTest, SkipsOtherFilesFoldersAndHiddenOnes) {
  addFile("LOUD.MP3");  // the extension test is case-sensitive
  addFile("notes.txt");
  addFile("tune.xm");  // a module the player can open, but the folder scan does not list it
  addFile(".hidden.ogg");
  addFile("song.ogg");
  // A folder whose name ends like a music file must still be left out.
  fs::create_directories(m_root / "music" / "album.ogg");
  EXPECT_EQ(scan(), (std::vector<std::string>{path("song.ogg")}));
}

TEST_F(MusicFolderTest, AMissingOrEmptyFolderLeavesTheListEmpty) {
  lang::Ref<lang::Vector> list = lang::make<lang::Vector>();
  // The old entry shows that a scan empties the list first, even when there is no folder to read.
  list->addElement(lang::make<lang::String>("stale").get());
  music::scanFolder(m_root.string().c_str(), list.get());
  EXPECT_EQ(list->size(), 0);
  fs::create_directories(m_root / "music");
  EXPECT_TRUE(scan().empty());
}

TEST_F(MusicFolderTest, AFolderNameWithATrailingSeparatorGetsNoSecondOne) {
  addFile("a.ogg");
  lang::Ref<lang::Vector> list = lang::make<lang::Vector>();
  music::scanFolder((m_root.string() + "/").c_str(), list.get());
  ASSERT_EQ(list->size(), 1);
  EXPECT_STREQ(list->elementAs<lang::String>(0)->c_str(), path("a.ogg").c_str());
}

TEST(MusicChoice, TheSettingPicksATrack) {
  struct Case {
    const char* name;
    int choice, count;
    double random;
    int index;
  };
  // Choices from 1 up name a track, so choice 2 gives index 1. For -1 the random number is
  // multiplied by the count and cut down: 0.999 * 3 = 2.997 gives index 2, and 0.5 * 4 gives 2.
  // Index -1 means that nothing plays.
  const Case kCases[] = {
      {"the second track", 2, 3, 0.0, 1}, {"a choice past the list plays the first", 5, 3, 0.0, 0},
      {"music off", 0, 3, 0.5, -1},       {"no tracks", 1, 0, 0.5, -1},
      {"random, low", -1, 3, 0.0, 0},     {"random, high", -1, 3, 0.999, 2},
      {"random, middle", -1, 4, 0.5, 2},  {"an unknown negative choice plays the first", -7, 3, 0.5, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(music::chooseTrack(c.choice, c.count, c.random), c.index) << c.name;
}

TEST(MusicChoice, ModulesAndStreams) {
  EXPECT_TRUE(music::isModuleFile("a.s3m"));
  EXPECT_TRUE(music::isModuleFile("a.mod"));
  EXPECT_TRUE(music::isModuleFile("a.xm"));
  EXPECT_FALSE(music::isModuleFile("a.ogg"));
  EXPECT_FALSE(music::isModuleFile("a.MOD"));
  EXPECT_TRUE(music::isMusicFile("x/a.wav"));
  EXPECT_FALSE(music::isMusicFile("a.wav.txt"));
}

}  // namespace
