/*
 * Checks how an asset name turns into a picture: first by plain string rules, then through a
 * user's override setting, and last through the loader with a program folder. The fixture writes a
 * library and loose files to a temporary folder and gives each good picture its own width, so a
 * width tells which source was used. A name with @ takes the user's setting if that gives a
 * picture, and otherwise the library entry. The library name is shared by the whole process, so it
 * is set before each test and reset after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/ResourceLibrary.h"
#include "engine/AssetNames.h"
#include "engine/User.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"

using lang::Image;
using lang::Ref;
using lang::String;
using lang::User;
namespace assets = lang::assets;

namespace {

std::vector<uint8_t> gif(int width) {
  fixtures::GifWriter w(width, 1, {0x000000, 0x00FF00});
  w.descriptor(0, 0, width, 1);
  w.image(std::vector<uint8_t>(static_cast<size_t>(width), 1), 2);
  return w.finish();
}

// A program folder with a resource library ("icardbacks" 4 pixels wide, "icards" 6) and
// loose pictures (7 and 9 pixels wide).
class AssetNames : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResourceLibraryWriter writer;
    // Stored in capitals while the tests ask in small letters, so the lookups also depend on case
    // being ignored.
    writer.addFile("ICARDBACKS", gif(4));
    writer.addFile("ICARDS", gif(6));
    fixtures::writeFile(dir.file("tovrin.dll"), writer.build());
    fixtures::writeFile(dir.file("mybacks.gif"), gif(7));
    fixtures::writeFile(dir.file("loose.gif"), gif(9));
    // Just the six signature bytes: the file exists but cannot be decoded, which a check for
    // existence would miss.
    fixtures::writeFile(dir.file("broken.gif"), {'G', 'I', 'F', '8', '9', 'a'});
    lang::setResourceLibraryName(String(dir.file("tovrin.dll").c_str()));
  }
  void TearDown() override { lang::setResourceLibraryName(String()); }

  int width(const Ref<Image>& image) { return image->isLoaded() ? image->getWidth() : 0; }

  // Must stay above folder: members are initialised in declaration order, and folder reads dir.
  fixtures::TempDir dir{"assets"};
  String folder{dir.file("").c_str()};
  Ref<User> user = User::createInMemory();
};

}  // namespace

TEST(AssetNameRules, PrefixesAndSuffixes) {
  struct Case {
    const char* name;
    const char* stripped;
    bool pack;
    bool module;
  };
  // One leading star goes and no more, so **x keeps its second. Suffixes match in either case and
  // need their dot: bin alone is no pack.
  const Case kCases[] = {
      {"+icards", "+icards", false, false},
      {"*+smusic", "+smusic", false, false},
      {"**x", "*x", false, false},
      {"cards.bin", "cards.bin", true, false},
      {"*CARDS.BIN", "CARDS.BIN", true, false},
      {"tune.s3m", "tune.s3m", false, true},
      {"*tune.mod", "tune.mod", false, true},
      {"song.XM", "song.XM", false, true},
      {"bin", "bin", false, false},
      {"", "", false, false},
  };
  for (const Case& c : kCases) {
    const String stripped = assets::stripStar(String(c.name));
    EXPECT_STREQ(stripped.c_str(), c.stripped) << c.name;
    EXPECT_EQ(assets::isImagePack(stripped), c.pack) << c.name;
    EXPECT_EQ(assets::isModule(stripped), c.module) << c.name;
  }
  EXPECT_STREQ(assets::resourceName(String("@icardbacks")).c_str(), "+icardbacks");
  EXPECT_STREQ(assets::overrideKey(String("@icardbacks")).c_str(), "icardbacks");
  // A + name is no path and stays as it is. A file name is joined with a single slash, whether or
  // not the folder ends in one.
  EXPECT_STREQ(assets::locate(String("/opt/qb"), String("+icards")).c_str(), "+icards");
  EXPECT_STREQ(assets::locate(String("/opt/qb"), String("a.gif")).c_str(), "/opt/qb/a.gif");
  EXPECT_STREQ(assets::locate(String("/opt/qb/"), String("a.gif")).c_str(), "/opt/qb/a.gif");
}

TEST_F(AssetNames, TheGameCodeResolvesOverridesToFilesThatExist) {
  const std::string mine = dir.file("mybacks.gif");
  struct Case {
    const char* name;
    const char* setting;  // under "icardbacks"; null: unset
    std::string expected;
  };
  const Case kCases[] = {
      {"@icardbacks", nullptr, "+icardbacks"},
      {"@icardbacks", mine.c_str(), mine},
      {"@icardbacks", "/nonexistent/backs.gif", "+icardbacks"},
      {"@icardbacks", "", "+icardbacks"},
      {"+icards", mine.c_str(), "+icards"},
      {"loose.gif", nullptr, "loose.gif"},
  };
  for (const Case& c : kCases) {
    // Clears the previous row's setting, since one user serves the whole table.
    user->remove(String("icardbacks"));
    if (c.setting != nullptr) user->setString(String("icardbacks"), String(c.setting));
    EXPECT_STREQ(lang::resolveAssetName(user.get(), String(c.name)).c_str(), c.expected.c_str())
        << c.name << " with " << (c.setting ? c.setting : "no setting");
  }
  // Without a user there is no override to look up. The library has no ilogo entry, so a resolved
  // name does not prove that its picture exists.
  EXPECT_STREQ(lang::resolveAssetName(nullptr, String("@ilogo")).c_str(), "+ilogo");

  user->setString(String("icardbacks"), String(mine.c_str()));
  auto handle = lang::make<lang::ImageHandle>(user.get(), String("@icardbacks"));
  EXPECT_EQ(handle->get()->getWidth(), 7);
  EXPECT_EQ(lang::make<lang::ImageHandle>(nullptr, String("@icardbacks"))->get()->getWidth(), 4);
}

TEST_F(AssetNames, AnOverrideThatIsNoPictureGivesWayToTheGamesOwn) {
  // The three paths exist but none is a picture. Opening a pipe for reading normally blocks until
  // a writer comes, so a loader that simply opened it would hang here.
  const std::string fifo = dir.file("pipe.gif");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir.file("broken.gif"), dir.file(""), fifo}) {
    user->setString(String("icardbacks"), String(path.c_str()));
    auto handle = lang::make<lang::ImageHandle>(user.get(), String("@icardbacks"));
    EXPECT_EQ(width(Ref<Image>(handle->get())), 4) << path;
    EXPECT_STREQ(handle->getResolvedName().c_str(), "+icardbacks") << path;
  }
}

TEST_F(AssetNames, TheLoaderFindsOverridesInTheProgramFolder) {
  struct Case {
    const char* name;
    const char* setting;  // under "icardbacks"; null: unset
    int width;            // 0: no pixels
  };
  // Overrides here are relative to folder, and one may itself name a library entry: +icards set
  // for @icardbacks gives width 6.
  const Case kCases[] = {
      {"@icardbacks", nullptr, 4},      {"@icardbacks", "mybacks.gif", 7}, {"@icardbacks", "missing.gif", 4},
      {"@icardbacks", "broken.gif", 4}, {"@icardbacks", "+icards", 6},     {"+icards", nullptr, 6},
      {"loose.gif", nullptr, 9},        {"missing.gif", nullptr, 0},       {"+imissing", nullptr, 0},
      {"@imissing", nullptr, 0},
  };
  for (const Case& c : kCases) {
    user->remove(String("icardbacks"));
    if (c.setting != nullptr) user->setString(String("icardbacks"), String(c.setting));
    Ref<Image> image = assets::loadImage(user.get(), folder, String(c.name));
    // A failed load still returns an image object without pixels, and width() relies on that.
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(width(image), c.width) << c.name << " with " << (c.setting ? c.setting : "no setting");
  }
}
