// The program and its resource library on a real X server: a library that is missing, empty
// or damaged is told in the program's own box in its frame and the program ends with a
// failure status; a library changed on disk while the program runs does it no harm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramSession.h"

namespace {

namespace fs = std::filesystem;
using namespace screen;
using LibraryScreen = ProgramRunTest;

const fs::path kBin = kBinDir;

// A program folder of the test's own: the program linked in (so it finds its library beside
// itself, in this folder) and, unless told otherwise, a copy of the library.
void makeProgramFolder(const std::string& folder) {
  std::error_code linked;
  fs::create_hard_link(kBin / "quillbrook", fs::path(folder) / "quillbrook", linked);
  if (linked) fs::copy_file(kBin / "quillbrook", fs::path(folder) / "quillbrook");
}

std::vector<char> libraryBytes() {
  std::ifstream in(kBin / "tovrin.dll", std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(LibraryScreen, AMissingEmptyOrDamagedLibraryIsToldInTheFrameAndTheProgramFails) {
  struct Case {
    const char* what;
    int write;  // -1 no library, 0 empty, 1 one byte changed
  };
  for (const Case c : {Case{"missing", -1}, Case{"empty", 0}, Case{"a byte changed", 1}}) {
    TempFolder caseDir;
    const std::string folder = caseDir / "program";
    fs::create_directories(folder);
    makeProgramFolder(folder);
    std::vector<char> bytes = c.write > 0 ? libraryBytes() : std::vector<char>();
    if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x04;
    if (c.write >= 0) writeFile(folder + "/tovrin.dll", bytes);

    Program failing(caseDir.path(), server.display(), folder);
    ASSERT_TRUE(waitForWindow()) << c.what << ": the frame opens";
    std::string shot;
    ASSERT_TRUE(waitFor([&] { return boxShown(shot = shoot(caseDir, "box.png")); }, 20000))
        << c.what << ": the box is shown in the frame";
    EXPECT_TRUE(failing.running()) << c.what << ": it waits for the player";
    pointAt(320, 100, "key Return");
    EXPECT_EQ(failing.waitForExit(20000), 1) << c.what << ": the program ends, and says it failed";
  }
}

TEST_F(LibraryScreen, ALibraryCutShortAndRewrittenWhileTheProgramRunsDoesNoHarm) {
  const std::string folder = dir / "program";
  fs::create_directories(folder);
  makeProgramFolder(folder);
  const std::string library = folder + "/tovrin.dll";
  std::vector<char> bytes = libraryBytes();
  writeFile(library, bytes);

  start("", folder);
  ASSERT_TRUE(waitForMenu(dir, menu, 30000)) << "the main menu appears";

  // A rebuild rewrites the file in place: first cut short, then new bytes.
  ASSERT_EQ(truncate(library.c_str(), static_cast<off_t>(bytes.size() / 2)), 0);
  for (size_t i = 512; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  writeFile(library + ".half",
            std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
  fs::rename(library + ".half", library);

  // The next screen reads its pictures from the library the program holds.
  EXPECT_TRUE(openSpider()) << "Spider's table is shown";
  EXPECT_TRUE(program->running()) << "the program is still there";
}

}  // namespace
