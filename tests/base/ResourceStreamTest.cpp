// Resource streams and strings read from a resource library written for the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "base/String.h"
#include "platform/FakeBackend.h"
#include "platform/ResourceLibraryWriter.h"
#include "platform/Window.h"

namespace {

using lang::ByteArrayInputStream;
using lang::Ref;
using lang::String;

// Gives each test its own library file in a temporary folder, makes it the current resource
// library and gathers the reported error texts in reports_.
class ResourceStream : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs going on at the same time out of each other's
    // folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("qb_resstream_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    plat::ResourceLibraryWriter w;
    w.addFile("menudat", {'1', '6', ' ', '+', 'i', 'b', 'g'});
    w.addFile("empty", {});
    w.addString(1002, u"Quillbrook Solitaire");
    w.addString(1003, u"Won: %d Lost: %d");
    const std::vector<uint8_t> image = w.build();
    path_ = (dir_ / "tovrin.dll").string();
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    // Installed before the library name is set, so that reports from then on reach reports_. The
    // handler captures this fixture and therefore must be replaced before the fixture is
    // destroyed, which TearDown does.
    previous_ = lang::setLibraryErrorHandler([this](const char* text) { reports_.push_back(text); });
    lang::setResourceLibraryName(String(path_.c_str()));
  }
  void TearDown() override {
    // The name is changed before the folder is deleted, so the setting no longer points at a
    // removed file.
    lang::setResourceLibraryName(String());
    lang::setLibraryErrorHandler(previous_);
    std::filesystem::remove_all(dir_);
  }
  static std::string readAll(ByteArrayInputStream& in) {
    std::string out;
    // c is an int so that the end mark -1 stays distinct from a byte of 0xFF; the conversion to
    // char comes after the test.
    for (int c; (c = in.read()) != -1;) out += static_cast<char>(c);
    return out;
  }

  std::filesystem::path dir_;
  std::string path_;
  std::vector<std::string> reports_;
  // The handler in force before SetUp, kept so that TearDown can put it back.
  lang::LibraryErrorHandler previous_;
};

TEST_F(ResourceStream, AssetNameWithOrWithoutPlusOpensTheSameResource) {
  Ref<ByteArrayInputStream> plus = lang::make<ByteArrayInputStream>(String("+menudat"));
  Ref<ByteArrayInputStream> bare = lang::make<ByteArrayInputStream>(String("MENUDAT"));
  EXPECT_EQ(readAll(*plus), "16 +ibg");
  EXPECT_EQ(readAll(*bare), "16 +ibg");
  EXPECT_EQ(plus->read(), -1);
  plus->reset();
  unsigned char buffer[10] = {};
  // The stream holds seven bytes; skipping "16 " leaves the four of "+ibg" for the next read.
  EXPECT_EQ(plus->skip(3), 3);
  EXPECT_EQ(plus->read(buffer, 2, 10), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 2, 4), "+ibg");
  // At the end a read into a buffer returns 0, whereas the single-byte read returns -1.
  EXPECT_EQ(plus->read(buffer, 0, 10), 0);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ResourceStream, MissingResourcesReadEmpty) {
  for (const char* name : {"+missing", "+empty", "+", ""}) {
    // The braces matter: with parentheses this line would declare a function named in instead of a
    // stream.
    ByteArrayInputStream in{String(name)};
    EXPECT_EQ(in.length(), 0) << name;
    EXPECT_EQ(in.read(), -1) << name;
  }
  EXPECT_TRUE(reports_.empty()) << "a missing resource is not an error of the library";
}

TEST_F(ResourceStream, StreamKeepsTheLibraryMappedWhileOpen) {
  Ref<ByteArrayInputStream> in = lang::make<ByteArrayInputStream>(String("+menudat"));
  std::filesystem::remove(path_);  // the mapping stays; nothing else holds the library
  EXPECT_EQ(readAll(*in), "16 +ibg");
}

TEST_F(ResourceStream, StringsFromTheTable) {
  EXPECT_STREQ(String::loadString(1002).c_str(), "Quillbrook Solitaire");
  EXPECT_STREQ(String::loadString(1003).c_str(), "Won: %d Lost: %d");
  // No string was stored under 1004, and -1 is no stored id either; both give an empty text
  // instead of failing.
  EXPECT_STREQ(String::loadString(1004).c_str(), "");
  EXPECT_STREQ(String::loadString(-1).c_str(), "");
}

TEST_F(ResourceStream, LibraryThatCannotLoadIsReportedOncePerProcess) {
  lang::setResourceLibraryName(String((dir_ / "absent.dll").string().c_str()));
  // Three streams and the string load after them fail on the same library but leave a single
  // report, so the failure is remembered between calls and across both ways of reading.
  for (int i = 0; i < 3; ++i) {
    ByteArrayInputStream in{String("+menudat")};
    EXPECT_EQ(in.read(), -1);
  }
  EXPECT_STREQ(String::loadString(1002).c_str(), "");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("cannot be loaded"), std::string::npos) << reports_[0];
  EXPECT_NE(reports_[0].find("absent.dll"), std::string::npos) << reports_[0];
}

TEST_F(ResourceStream, PlayerSeesTheReportInAnErrorBox) {
  plat::FakeBackend& fake = plat::FakeBackend::install();
  fake.setNativeBoxAnswer(plat::IDOK);
  // Replaces the recording handler from SetUp, so the report goes to the box and not to reports_.
  // TearDown still restores the handler that was there before the test.
  lang::setLibraryErrorHandler(lang::showLibraryErrorBox);
  lang::setResourceLibraryName(String("absent-library.dll"));
  ByteArrayInputStream first{String("+menudat")};
  ByteArrayInputStream second{String("+menudat")};
  // Both streams fail to find the library, but the second one must not open another box.
  EXPECT_EQ(fake.nativeBoxes(), 1);
  EXPECT_EQ(fake.lastNativeBoxCaption(), "Error");
  EXPECT_NE(fake.lastNativeBoxText().find("library absent-library.dll cannot be loaded"), std::string::npos)
      << fake.lastNativeBoxText();
  plat::shutdownWindowSystem();
}

}  // namespace
