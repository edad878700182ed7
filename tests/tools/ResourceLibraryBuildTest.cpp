// The tovrin.dll of this build: what the manifest lists is in it, independent readers
// (binutils' objdump, icoutils' wrestool) see what our reader sees, and the texts fit
// the formats the screens fill in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "platform/ResourceLibrary.h"
#include "tools/manifest/Manifest.h"

namespace {

const std::string kDll = std::string(QB_BIN_DIR) + "/tovrin.dll";

// Returns what the command writes to its standard output. The exit status is dropped, so a command
// that fails silently and a pipe that can't be opened both give an empty string.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The shell's "command -v" prints something only for a command it can find, so empty output means
// the tool is absent.
bool onPath(const std::string& tool) { return !run("command -v " + tool + " 2>/dev/null").empty(); }

std::shared_ptr<const plat::ResourceLibrary> library() {
  // A failure is only recorded here, since gtest's ASSERT macros need a function returning void.
  // Callers therefore assert the pointer themselves before using it.
  auto lib = plat::ResourceLibrary::load(kDll);
  EXPECT_TRUE(lib) << kDll;
  return lib;
}

using Listing = std::set<std::tuple<std::string, std::string, size_t>>;

// objdump -p prints the directory as an indented tree: type, name and language
// entries, then a leaf with the data's address and size.
Listing objdumpListing(const std::string& objdump) {
  const std::string text = run(objdump + " -p '" + kDll + "'");
  const std::regex named(R"(^[0-9a-f]+( +)Entry: name: \[val: [0-9a-f]+ len \d+\]: (\S+), Value)");
  const std::regex id(R"(^[0-9a-f]+( +)Entry: ID: 0x([0-9a-f]+), Value)");
  const std::regex leaf(R"(Leaf: Addr: 0x[0-9a-f]+, Size: 0x([0-9a-f]+))");
  Listing listing;
  std::string type, name;
  // The parser keeps the type and name it is currently under, and the indent of that type, because
  // a leaf line carries only the size.
  size_t typeIndent = 0;
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    std::string label;
    size_t indent = 0;
    if (std::regex_search(line, m, named)) {
      indent = m[1].length(), label = m[2];
    } else if (std::regex_search(line, m, id)) {
      // Numeric ids are printed in hexadecimal and become "#" with the decimal value, so 0x3f is
      // listed as "#63". This has to match the form forEach hands out, or the two listings would
      // differ.
      indent = m[1].length(), label = "#" + std::to_string(std::stoul(m[2], nullptr, 16));
    } else if (std::regex_search(line, m, leaf)) {
      // Listing is a set, so two languages of one resource with equal sizes leave a single entry.
      listing.emplace(type, name, std::stoul(m[1], nullptr, 16));
      continue;
    } else {
      continue;
    }
    // The indent alone tells the levels apart. With a type at indent 3, an entry at 5 is a name,
    // and one at 7 is a language, since 7 is not below 3 + 4; it matches neither branch and the
    // name stays. An entry back at 3 starts a new type and clears the name.
    if (type.empty() || indent <= typeIndent) {
      type = label, typeIndent = indent, name.clear();
    } else if (name.empty() || indent < typeIndent + 4) {
      name = label;
    }
  }
  return listing;
}

TEST(ResourceLibraryBuild, IndependentReaderListsWhatOursReads) {
  // The cross tool is preferred, and the plain objdump serves as a fallback; the test is skipped
  // when neither is found.
  std::string objdump = onPath("i686-w64-mingw32-objdump") ? "i686-w64-mingw32-objdump" : "objdump";
  if (!onPath(objdump)) GTEST_SKIP() << "binutils-mingw-w64-i686 is not installed";
  auto lib = library();
  ASSERT_TRUE(lib);
  Listing ours;
  lib->forEach([&](const std::string& type, const std::string& name, size_t size) { ours.emplace(type, name, size); });
  const Listing theirs = objdumpListing(objdump);
  // Two empty listings would compare equal, so ours must hold something for the comparison to mean
  // anything.
  EXPECT_FALSE(ours.empty());
  EXPECT_EQ(ours, theirs);
}

TEST(ResourceLibraryBuild, WrestoolExtractsTheSameStringTable) {
  if (!onPath("wrestool")) GTEST_SKIP() << "icoutils is not installed";
  auto lib = library();
  ASSERT_TRUE(lib);
  // Strings 1001-1004 live in block 1001 / 16 + 1.
  const std::string block = run("wrestool -x --raw --type=6 --name=63 '" + kDll + "'");
  // Type 6 is the Windows string table, stored in blocks of 16 strings. 1001 / 16 is 62, and
  // blocks count from 1, so block 63 holds ids 992 to 1007.
  const auto ours = lib->find(plat::ResourceLibrary::Key::of(uint16_t{6}), plat::ResourceLibrary::Key::of(uint16_t{63}));
  EXPECT_EQ(block, std::string(ours.begin(), ours.end()));
}

TEST(ResourceLibraryBuild, HoldsEveryManifestEntry) {
  // The folder for $GEN is "gen" beside the bin folder. It must be the real one here, since
  // generated files are read back and compared byte for byte.
  const auto manifest = tools::Manifest::load(std::string(QB_ASSETS_DIR) + "/manifest.txt", QB_ASSETS_DIR,
                                              (std::filesystem::path(QB_BIN_DIR).parent_path() / "gen").string());
  auto lib = library();
  ASSERT_TRUE(lib);
  for (const auto& file : manifest.files) {
    const auto bytes = tools::readWholeFile(file.path);
    const auto found = lib->findFile(file.name);
    EXPECT_EQ(std::vector<unsigned char>(found.begin(), found.end()), bytes) << file.name;
  }
  for (const auto& entry : manifest.strings) {
    std::string text;
    // Only the presence of each string is checked here, not its text.
    EXPECT_TRUE(lib->loadString(entry.id, text)) << entry.id;
  }
}

TEST(ResourceLibraryBuild, BareNameIsFoundBesideTheProgram) {
  // Tests run in their own build folder; the library lies beside the executables.
  std::string error;
  auto lib = plat::ResourceLibrary::load("tovrin.dll", &error);
  ASSERT_TRUE(lib) << error;
  // lib is still held at this point, so loading by full path has to hand back the same object
  // rather than a second one.
  EXPECT_EQ(lib.get(), library().get()) << "the same file shares one mapping";
}

TEST(ResourceLibraryBuild, WritingAgainGivesTheSameBytes) {
  // The process id keeps test runs going on at the same time from writing to one file.
  const std::string again = ::testing::TempDir() + "/qb_tovrin_again_" + std::to_string(getpid()) + ".dll";
  const std::string gen = (std::filesystem::path(QB_BIN_DIR).parent_path() / "gen").string();
  const std::string command = std::string(QB_TOOL_BIN_DIR) + "/dllwriter '" + QB_ASSETS_DIR + "/manifest.txt' '" +
                              QB_ASSETS_DIR + "' '" + gen + "' '" + again + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Equal bytes mean the writer may put nothing into the library that changes between runs, such
  // as the time of writing.
  EXPECT_EQ(tools::readWholeFile(again), tools::readWholeFile(kDll));
  std::filesystem::remove(again);
}

// The printf conversions of a text, e.g. "dd" for "Won: %d Lost: %d"; "%%" is none.
std::string conversions(const std::string& format) {
  std::string kinds;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // Steps past the percent sign; the loop below then skips flags, width and precision, so
    // "%-5.2d" yields "d". For "%%" the index rests on the second sign, which the for loop passes
    // over, so it can't open a conversion of its own.
    ++i;
    while (i < format.size() && std::strchr("-+ #0123456789.", format[i])) ++i;
    if (i < format.size() && format[i] != '%') kinds += format[i];
  }
  return kinds;
}

TEST(ResourceLibraryBuild, TextsFitTheirUse) {
  auto lib = library();
  ASSERT_TRUE(lib);
  std::string question, title, record, difficulty;
  ASSERT_TRUE(lib->loadString(1001, question));
  ASSERT_TRUE(lib->loadString(1002, title));
  ASSERT_TRUE(lib->loadString(1003, record));
  ASSERT_TRUE(lib->loadString(1004, difficulty));
  EXPECT_EQ(title, "Quillbrook Solitaire");
  EXPECT_EQ(conversions(question), "");
  EXPECT_EQ(conversions(title), "");
  EXPECT_EQ(conversions(record), "dd") << "wins, then losses";
  EXPECT_EQ(conversions(difficulty), "s") << "the difficulty text";
  EXPECT_EQ(question.back(), '?');
}

TEST(Manifest, ReadsEntriesAndRefusesMistakes) {
  const auto m = tools::Manifest::parse(
      "# comment\r\n\nfile icards images/cards.gif\nfile ibg $GEN/bg.png\n"
      "string 1002 \"Quillbrook \\\"Solitaire\\\"\\n\"\r\nstring 7 \"caf\xc3\xa9 \xe2\x82\xac\"\n",
      "/a", "/g");
  ASSERT_EQ(m.files.size(), 2u);
  EXPECT_EQ(m.files[0].name, "icards");
  EXPECT_EQ(m.files[0].path, "/a/images/cards.gif");
  EXPECT_EQ(m.files[1].path, "/g/bg.png");
  ASSERT_EQ(m.strings.size(), 2u);
  EXPECT_EQ(m.strings[0].id, 1002u);
  EXPECT_EQ(m.strings[0].text, u"Quillbrook \"Solitaire\"\n");
  EXPECT_EQ(m.strings[1].text, u"caf\u00e9 \u20ac");
  EXPECT_EQ(m.strings[1].line, 6);

  // Among the refusals: a wrong number of words, paths that climb out of the folder or are
  // absolute, ids that don't fit 16 bits (70000 is above 65535), unquoted or unclosed texts,
  // unknown escapes, and bytes that are no valid UTF-8, including a sequence cut short.
  const char* const kBad[] = {
      "file icards",                  "file icards a b",         "file x ../secret",   "file x /etc/passwd",
      "string 1002 Quillbrook",       "string 1002 \"open",       "string -1 \"x\"",    "string 70000 \"x\"",
      "string 5 \"x\" trailing",      "string 5 \"bad \\q\"",     "string 5 \"\xff\"",  "picture x y",
      "string 5 \"\xc3\"",
  };
  for (const char* line : kBad) {
    EXPECT_THROW(tools::Manifest::parse(std::string("# ok\n") + line + "\n", "/a", "/g"), tools::Manifest::Error)
        << line;
    // EXPECT_THROW swallows the exception, so the line is parsed a second time to look at its
    // message. The "# ok" line before it makes 2 the right line number.
    try {
      tools::Manifest::parse(std::string("# ok\n") + line + "\n", "/a", "/g");
    } catch (const tools::Manifest::Error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
