// The writer as the build runs it: a manifest mistake stops the build with its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ResourceLibrary.h"
#include "tools/manifest/Manifest.h"

namespace {

// Gives each test its own folder with two small inputs. write() runs the tool there and leaves
// out.dll, out.d and messages_ for the test to inspect.
class DllWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("qb_dllwriter_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates dir_ along with gen; the streams below cannot create a missing folder.
    std::filesystem::create_directories(dir_ / "gen");
    std::ofstream(dir_ / "a.txt") << "alpha";
    std::ofstream(dir_ / "gen" / "b.txt") << "beta";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool on a manifest; returns its exit status and keeps its messages.
  int write(const std::string& manifest) {
    // The temporary stream closes at the end of the statement, so the manifest is on disk before
    // the tool starts.
    std::ofstream(dir_ / "manifest.txt") << manifest;
    const std::string command = std::string(QB_TOOL_BIN_DIR) + "/dllwriter '" + (dir_ / "manifest.txt").string() +
                                "' '" + dir_.string() + "' '" + (dir_ / "gen").string() + "' '" +
                                (dir_ / "out.dll").string() + "' '" + (dir_ / "out.d").string() + "' 2>'" +
                                (dir_ / "err.txt").string() + "'";
    // Compare this with 0 only: on Linux system() returns a wait status, so an exit code of 1
    // arrives as 256.
    const int status = std::system(command.c_str());
    std::ifstream err(dir_ / "err.txt");
    // assign replaces the text of the previous run, so a loop over manifests sees each run's own
    // messages.
    messages_.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return status;
  }

  std::filesystem::path dir_;
  std::string messages_;
};

TEST_F(DllWriter, WritesTheLibraryAndItsInputs) {
  ASSERT_EQ(write("file alpha a.txt\nfile beta $GEN/b.txt\nstring 1002 \"Title\"\n"), 0) << messages_;
  const auto bytes = tools::readWholeFile((dir_ / "out.dll").string());
  auto lib = plat::ResourceLibrary::fromBytes(bytes);
  ASSERT_TRUE(lib);
  // Finding "beta" here shows that $GEN was resolved to the gen folder.
  const auto beta = lib->findFile("beta");
  EXPECT_EQ(std::string(beta.begin(), beta.end()), "beta");
  const auto depfile = tools::readWholeFile((dir_ / "out.d").string());
  const std::string deps(depfile.begin(), depfile.end());
  EXPECT_NE(deps.find("a.txt"), std::string::npos) << deps;
  EXPECT_NE(deps.find("gen/b.txt"), std::string::npos) << deps;
}

TEST_F(DllWriter, MistakesStopTheBuildWithTheirLine) {
  struct Case {
    const char* manifest;
    const char* message;
  };
  // The second row shows that names clash regardless of case, the fourth that a comment line still
  // counts as a line.
  const Case kCases[] = {
      {"file alpha a.txt\nfile gamma missing.txt\n", "line 2"},
      {"file alpha a.txt\nfile ALPHA $GEN/b.txt\n", "line 2: resource name \"ALPHA\" is given twice"},
      {"string 5 \"x\"\nstring 5 \"y\"\n", "line 2: string id 5 is given twice"},
      {"# fine\nfile 42 a.txt\n", "line 2: resource name \"42\" would read as a number"},
      {"pictures here\n", "line 1"},
  };
  for (const Case& c : kCases) {
    EXPECT_NE(write(c.manifest), 0) << c.manifest;
    EXPECT_NE(messages_.find(c.message), std::string::npos) << c.manifest << "\n" << messages_;
    // The rows share one folder, so a library left by an earlier row would fail here too.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.dll")) << "no half-written library: " << c.manifest;
  }
}

}  // namespace
