/*
 * Writes resource libraries as PE images in memory, reads them back, and then damages them in many
 * ways. The writer's output feeds both entry points: fromBytes, which parses bytes held by the
 * caller and does not insist on the checksum, and load, which reads a file, verifies it and shares
 * the library while it is in use. Helpers compute header and directory offsets from the image so
 * that single fields can be overwritten. The fixture gives the file tests a folder of their own,
 * removed afterwards.
 */
#include "platform/ResourceLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/ResourceLibraryWriter.h"

namespace {

using plat::ResourceLibrary;
using plat::ResourceLibraryWriter;

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::string textOf(std::span<const uint8_t> s) { return std::string(s.begin(), s.end()); }

// The common input of most tests here. It includes an empty file, so that an empty result occurs
// for a present resource as well as a missing one.
std::vector<uint8_t> sampleLibrary() {
  ResourceLibraryWriter w;
  w.addFile("menudat", bytesOf("2 +ibg +ilogo 0 0 0"));
  w.addFile("icards", bytesOf("GIF89a..."));
  w.addFile("empty", {});
  w.addString(1001, u"Clear the scores?");
  w.addString(1002, u"Quillbrook Solitaire");
  w.addString(1003, u"Won: %d Lost: %d");
  // String resources are stored in blocks of sixteen ids, so 15 ends the first block and 16 begins
  // the second; an error of one in the block arithmetic shows here.
  w.addString(15, u"last of block one");
  w.addString(16, u"first of block two");
  return w.build();
}

// Reads a little-endian value. Only the top byte needs the cast, because shifting it by 24 as an
// int could overflow.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Overwrites four bytes in place, lowest first; the caller must keep at + 4 within the vector.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// File offset of the resource section (the writer's single section).
size_t rsrcOffset(const std::vector<uint8_t>& b) {
  // The field at 0x3C holds the offset of the PE signature.
  const size_t pe = u32At(b, 0x3C);
  // The section table follows the 4-byte signature, the 20-byte file header and an optional header
  // whose 16-bit size is stored at pe + 20.
  const size_t sectionTable = pe + 4 + 20 + (b[pe + 20] | (b[pe + 21] << 8));
  // Offset 20 of a section header is where its data starts in the file.
  return u32At(b, sectionTable + 20);
}

// Exercises every reading path; under ASan any read outside the bytes fails the test.
void readEverything(std::span<const uint8_t> bytes) {
  auto lib = ResourceLibrary::fromBytes(bytes);
  // Refusing the bytes outright is a valid outcome; what matters is that no path reads beyond
  // them.
  if (!lib) return;
  std::string s;
  for (unsigned id : {0u, 15u, 16u, 1001u, 1002u, 1003u, 1004u, 70000u}) lib->loadString(id, s);
  for (const char* name : {"menudat", "ICARDS", "empty", "missing"}) lib->findFile(name);
  lib->forEach([](const std::string&, const std::string&, size_t) {});
}

TEST(ResourceLibrary, ReadsFilesAndStringsBack) {
  // The library keeps pointing into these bytes, so the vector has to outlive it and the spans it
  // returns.
  const std::vector<uint8_t> image = sampleLibrary();
  auto lib = ResourceLibrary::fromBytes(image);
  ASSERT_TRUE(lib);
  EXPECT_EQ(textOf(lib->findFile("menudat")), "2 +ibg +ilogo 0 0 0");
  EXPECT_EQ(textOf(lib->findFile("MenuDat")), "2 +ibg +ilogo 0 0 0") << "names compare without case";
  EXPECT_EQ(textOf(lib->findFile("icards")), "GIF89a...");
  EXPECT_TRUE(lib->findFile("empty").empty());
  EXPECT_TRUE(lib->findFile("missing").empty());
  // A name that is only the beginning of an existing one must not match.
  EXPECT_TRUE(lib->findFile("menuda").empty());
  // The data is read in place, not copied.
  const auto data = lib->findFile("icards");
  EXPECT_GE(data.data(), image.data());
  EXPECT_LE(data.data() + data.size(), image.data() + image.size());

  struct Case {
    unsigned id;
    const char* text;  // null: missing
  };
  const Case kStrings[] = {
      {1001, "Clear the scores?"},  {1002, "Quillbrook Solitaire"}, {1003, "Won: %d Lost: %d"},
      {15, "last of block one"},   {16, "first of block two"},    {1004, nullptr},
      {1000, nullptr},             {17, nullptr},                 {99999, nullptr},
  };
  for (const Case& c : kStrings) {
    // Prefilled so that a failed lookup has to clear the string, not just return false.
    std::string out = "stale";
    EXPECT_EQ(lib->loadString(c.id, out), c.text != nullptr) << c.id;
    EXPECT_EQ(out, c.text ? c.text : "") << c.id;
  }
}

// The same library with a PE32+ (64-bit) optional header: other field widths, the
// directories 16 bytes further on, the section table behind 240 bytes.
std::vector<uint8_t> asPe32Plus(const std::vector<uint8_t>& pe32) {
  std::vector<uint8_t> out = pe32;
  // The optional header starts after the 4-byte signature and the 20-byte file header.
  const size_t pe = u32At(pe32, 0x3C), optional = pe + 24;
  // Wipes the old optional header and section table up to 0x200. What is needed is copied back
  // from the untouched input, so the overlapping old and new positions do not matter.
  std::fill(out.begin() + static_cast<long>(optional), out.begin() + 0x200, 0);
  out[pe + 4] = 0x64;  // x86-64
  out[pe + 5] = 0x86;
  // The new optional header is 112 bytes of fields plus 16 directories of 8 bytes: 112 + 128 =
  // 240.
  out[pe + 20] = 240;
  out[pe + 21] = 0;
  // Bytes 0x0B, 0x02 form the magic 0x20B, which marks PE32+.
  out[optional] = 0x0B;
  out[optional + 1] = 0x02;
  // The directory count sits at 108 here, against 92 in PE32.
  put32(out, optional + 108, 16);
  const size_t directories32 = optional + 96;
  for (size_t i = 0; i < 16 * 8; ++i) out[optional + 112 + i] = pe32[directories32 + i];
  // Moves the one 40-byte section header from behind 96 + 128 = 224 bytes to behind 240.
  for (size_t i = 0; i < 40; ++i) out[optional + 240 + i] = pe32[optional + 224 + i];
  return out;
}

TEST(ResourceLibrary, ReadsPe32PlusToo) {
  const std::vector<uint8_t> image = asPe32Plus(sampleLibrary());
  // The wipe also cleared the checksum, and fromBytes must accept the image all the same.
  auto lib = ResourceLibrary::fromBytes(image);
  ASSERT_TRUE(lib);
  EXPECT_EQ(textOf(lib->findFile("menudat")), "2 +ibg +ilogo 0 0 0");
  std::string s;
  EXPECT_TRUE(lib->loadString(1002, s));
  EXPECT_EQ(s, "Quillbrook Solitaire");
  for (size_t n = 0; n < image.size(); n += 7) readEverything(std::vector<uint8_t>(image.begin(), image.begin() + static_cast<long>(n)));
}

TEST(ResourceLibrary, StringsBecomeWindows1252AndAreCut) {
  ResourceLibraryWriter w;
  // The accented letter, the euro sign and the dash exist in Windows-1252; the Chinese character
  // and the playing card do not. The card is two UTF-16 units but must give a single question
  // mark.
  w.addString(1, u"caf\u00e9 \u20ac5 \u2014 \u4e2d \U0001F0A1!");
  w.addString(2, std::u16string(3000, u'x'));
  const std::vector<uint8_t> image = w.build();
  auto lib = ResourceLibrary::fromBytes(image);
  ASSERT_TRUE(lib);
  std::string out;
  ASSERT_TRUE(lib->loadString(1, out));
  // The literal is split after \x80 because the following 5 would otherwise be read as part of the
  // hex escape.
  EXPECT_EQ(out, "caf\xe9 \x80" "5 \x97 ? ?!");
  ASSERT_TRUE(lib->loadString(2, out));
  // A string of 3000 characters is cut to 2047.
  EXPECT_EQ(out.size(), 2047u);
}

TEST(ResourceLibrary, WriterRefusesAmbiguousInput) {
  ResourceLibraryWriter w;
  w.addFile("icards", {});
  EXPECT_THROW(w.addFile("ICARDS", {}), ResourceLibraryWriter::Error);
  EXPECT_THROW(w.addFile("", {}), ResourceLibraryWriter::Error);
  // A name of digits only, or a # with digits, is how Windows writes a numeric id, so it could not
  // be told from one.
  EXPECT_THROW(w.addFile("123", {}), ResourceLibraryWriter::Error);
  EXPECT_THROW(w.addFile("#5", {}), ResourceLibraryWriter::Error);
  EXPECT_THROW(w.addFile("two words", {}), ResourceLibraryWriter::Error);
  w.addString(7, u"a");
  EXPECT_THROW(w.addString(7, u"b"), ResourceLibraryWriter::Error);
  // Ids have 16 bits; 65536 is the first that does not fit.
  EXPECT_THROW(w.addString(65536, u"c"), ResourceLibraryWriter::Error);
}

TEST(ResourceLibrary, WriterIsDeterministic) { EXPECT_EQ(sampleLibrary(), sampleLibrary()); }

TEST(ResourceLibrary, RefusesWhatIsNotAnImage) {
  const std::vector<uint8_t> image = sampleLibrary();
  std::vector<uint8_t> noMz = image;
  noMz[0] = 'X';
  std::vector<uint8_t> noPe = image;
  noPe[u32At(image, 0x3C)] = 'X';
  std::vector<uint8_t> badMagic = image;
  // Changes the low byte of the optional header's magic, so it names neither PE32 nor PE32+.
  badMagic[u32At(image, 0x3C) + 24] = 0x07;
  std::vector<uint8_t> farHeader = image;
  // An offset this close to the 32-bit limit would wrap round to a small one if the header's
  // offsets were added in 32 bits.
  put32(farHeader, 0x3C, 0xFFFFFFF0u);
  for (const auto* bad : {&noMz, &noPe, &badMagic, &farHeader}) EXPECT_FALSE(ResourceLibrary::fromBytes(*bad));
  EXPECT_FALSE(ResourceLibrary::fromBytes({}));
}

TEST(ResourceLibrary, SurvivesEveryTruncation) {
  const std::vector<uint8_t> image = sampleLibrary();
  for (size_t n = 0; n < image.size(); ++n) {
    // A new vector of exactly n bytes puts the end of the allocation at the cut, where ASan
    // notices a read past it.
    std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<long>(n));
    readEverything(cut);
  }
  // Cut inside the resource data: the headers still read, the lost resources are missing.
  std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<long>(rsrcOffset(image) + 40));
  // The 40 bytes kept hold the root's 16-byte header, its two 8-byte entries and 8 bytes more, so
  // the lookup runs out of data below the root.
  auto lib = ResourceLibrary::fromBytes(cut);
  ASSERT_TRUE(lib);
  EXPECT_TRUE(lib->findFile("menudat").empty());
}

// Each damage is applied to a fresh copy; the reader must neither crash nor return
// bytes outside the image, and the damaged lookups come back empty.
TEST(ResourceLibrary, SurvivesOutOfRangeAndLoopingDirectories) {
  const std::vector<uint8_t> image = sampleLibrary();
  const size_t rsrc = rsrcOffset(image);
  // Root: 16 + 2 entries. Entry 0 is "FILE" (named first), entry 1 the string type.
  const size_t rootEntry0 = rsrc + 16;
  // The high bit of an entry's offset marks a subdirectory; the remaining 31 bits count from the
  // start of the section.
  const size_t fileNameDir = rsrc + (u32At(image, rootEntry0 + 4) & 0x7FFFFFFF);
  const size_t firstName = fileNameDir + 16;  // "EMPTY", "ICARDS", "MENUDAT" in sorted order
  // firstName + 8 is the second entry, "ICARDS", so the damage below aims at that resource. Its +
  // 4 is the offset field.
  const size_t langDir = rsrc + (u32At(image, firstName + 8 + 4) & 0x7FFFFFFF);
  // The offset is used unmasked because a language entry leads to data, with the high bit clear.
  // The data entry starts with address and size, four bytes each.
  const size_t dataEntry = rsrc + u32At(image, langDir + 16 + 4);

  struct Damage {
    const char* name;
    size_t at;
    uint32_t value;
    int width = 4;
  };
  // The header cases rely on the writer's layout: PE header at 0x80, a 224-byte optional header
  // and the section at 0x200. The value 0x80000000 means a subdirectory at offset 0, the root
  // itself, and so makes a loop.
  const Damage kDamages[] = {
      {"type points to itself", rootEntry0 + 4, 0x80000000u},
      {"name level points back to the root", firstName + 8 + 4, 0x80000000u},
      {"language level points to its parent", langDir + 16 + 4, 0x80000000u | static_cast<uint32_t>(fileNameDir - rsrc)},
      {"type directory beyond the section", rootEntry0 + 4, 0x80FFFFF0u},
      {"name string beyond the section", rootEntry0, 0xFFFFFFF0u},
      {"huge entry count", fileNameDir + 12, 0xFFFFFFFFu},
      {"data entry beyond the section", langDir + 16 + 4, 0x7FFFFFF0u},
      {"data address far away", dataEntry, 0xFFFFFF00u},
      {"data size beyond the section", dataEntry + 4, 0x7FFFFFFFu},
      {"data address and size wrap", dataEntry + 4, 0xFFFFFFFFu},
      {"section raw size huge", rsrc - 0x200 + 0x80 + 4 + 20 + 224 + 16, 0xFFFFFFFFu},
      {"section raw offset beyond the file", rsrc - 0x200 + 0x80 + 4 + 20 + 224 + 20, 0x7FFFFFFFu},
      {"resource directory address unknown", 0x80 + 4 + 20 + 96 + 16, 0x00500000u},
      {"directory count huge", 0x80 + 4 + 20 + 92, 0xFFFFFFFFu},
      {"optional header size huge", 0x80 + 4 + 16, 0xFFFFu, 2},
  };
  for (const Damage& d : kDamages) {
    std::vector<uint8_t> bad = image;
    // Writes only the field's own width, so the two-byte header size does not spill into its
    // neighbour.
    for (int i = 0; i < d.width; ++i) bad[d.at + i] = static_cast<uint8_t>(d.value >> (8 * i));
    readEverything(bad);
    auto lib = ResourceLibrary::fromBytes(bad);
    // Damaged headers may make the whole library unreadable, which is accepted.
    if (!lib) continue;
    const auto icards = lib->findFile("icards");
    // An empty result is fine; one with data must lie wholly inside the damaged copy.
    if (!icards.empty()) {
      EXPECT_GE(icards.data(), bad.data()) << d.name;
      EXPECT_LE(icards.data() + icards.size(), bad.data() + bad.size()) << d.name;
    }
  }
  // A loop at the name level leaves that resource missing but the others readable.
  std::vector<uint8_t> loop = image;
  // Sends the "ICARDS" entry back to the root, where a reader that follows it without a depth
  // limit would go round for ever.
  put32(loop, firstName + 8 + 4, 0x80000000u);
  auto lib = ResourceLibrary::fromBytes(loop);
  ASSERT_TRUE(lib);
  EXPECT_TRUE(lib->findFile("icards").empty());
  EXPECT_EQ(textOf(lib->findFile("menudat")), "2 +ibg +ilogo 0 0 0");
  std::string s;
  EXPECT_TRUE(lib->loadString(1002, s));
}

class ResourceLibraryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs in parallel, and tests within one run, out of each
    // other's files.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("qb_reslib_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of the statement, so the bytes are written before
    // the path is handed out. An existing file is overwritten.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::filesystem::path dir_;
};

TEST(ResourceLibrary, WriterRecordsTheStandardChecksum) {
  const std::vector<uint8_t> image = sampleLibrary();
  EXPECT_TRUE(ResourceLibrary::checksumMatches(image));
  // The standard sum by hand: 16-bit words with their carries folded, the field left out,
  // plus the length.
  const size_t at = u32At(image, 0x3C) + 24 + ResourceLibrary::kChecksumOffset;
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < image.size(); i += 2) {
    // The field takes two 16-bit words, and both are skipped because the sum cannot include
    // itself.
    if (i == at || i == at + 2) continue;
    sum += image[i] | (image[i + 1] << 8);
    // Folds the carry back in at once: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  // The length is added after the last fold and is not folded itself.
  EXPECT_EQ(u32At(image, at), sum + image.size());
}

// The program keeps its library open for the whole run while a rebuild replaces the file,
// cuts it short or rewrites it: what was read stays readable, and the file's fate does not
// reach the program until it loads the library afresh.
TEST_F(ResourceLibraryFile, AFileChangedWhileHeldIsHarmless) {
  const std::string path = write("tovrin.dll", sampleLibrary());
  auto held = ResourceLibrary::load(path);
  ASSERT_TRUE(held);
  const std::span<const uint8_t> menu = held->findFile("menudat");
  // Cuts the file while the library is held. Data still tied to the file would now be lost, so
  // both the old span and a new lookup are tried.
  ASSERT_EQ(truncate(path.c_str(), 512), 0);
  EXPECT_EQ(textOf(menu), "2 +ibg +ilogo 0 0 0") << "a span read before the cut";
  EXPECT_EQ(textOf(held->findFile("icards")), "GIF89a...");
  std::vector<uint8_t> flipped = sampleLibrary();
  // Starts behind the 512 bytes of headers, so it is the resource data that gets garbled on disk.
  for (size_t i = 600; i < flipped.size(); i += 3) flipped[i] ^= 0xFF;
  write("tovrin.dll", flipped);
  // Must return the held object without judging the file, which would now fail its checksum.
  auto again = ResourceLibrary::load(path);
  EXPECT_EQ(again.get(), held.get()) << "the library in use is shared, not read again";
  std::string s;
  EXPECT_TRUE(again->loadString(1002, s));
  EXPECT_EQ(s, "Quillbrook Solitaire");
  std::filesystem::remove(path);
  EXPECT_TRUE(ResourceLibrary::load(path)) << "even when the file is gone";
}

TEST_F(ResourceLibraryFile, LoadsOnceWhileHeld) {
  const std::string path = write("tovrin.dll", sampleLibrary());
  auto first = ResourceLibrary::load(path);
  ASSERT_TRUE(first);
  // The same file spelled with an extra "." must still be recognised as the one already loaded.
  auto second = ResourceLibrary::load((dir_ / "." / "tovrin.dll").string());
  EXPECT_EQ(first.get(), second.get()) << "one mapping per file";
  EXPECT_EQ(textOf(second->findFile("menudat")), "2 +ibg +ilogo 0 0 0");
  // Both references have to go, or the next load would merely share the held library.
  first.reset();
  second.reset();
  auto again = ResourceLibrary::load(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(textOf(again->findFile("icards")), "GIF89a...");
}

TEST_F(ResourceLibraryFile, ReportsWhyItCannotLoad) {
  std::string error;
  const std::string absent = (dir_ / "absent.dll").string();
  EXPECT_FALSE(ResourceLibrary::load(absent, &error));
  EXPECT_EQ(error, "The resource library " + absent + " cannot be loaded: the file is missing. Looked for it at " +
                       absent + ".");

  // A bare name is looked for beside the program, then in the current folder: both are named.
  EXPECT_FALSE(ResourceLibrary::load("absent-library.dll", &error));
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // The message must give both places in search order, the current folder last.
  EXPECT_NE(error.find("/absent-library.dll and at " + std::string(cwd) + "/absent-library.dll."), std::string::npos)
      << error;

  struct Case {
    const char* what;
    std::string path;
    const char* reason;
  };
  std::vector<uint8_t> halved = sampleLibrary();
  halved.resize(halved.size() / 2);
  std::vector<uint8_t> flipped = sampleLibrary();
  // Flips a single bit inside the resource section; the headers stay intact, so only the checksum
  // can reveal it.
  flipped[rsrcOffset(flipped) + 40] ^= 0x10;
  std::vector<uint8_t> unsummed = sampleLibrary();
  // A checksum of zero is treated as a mismatch, not as one that was left unset.
  put32(unsummed, u32At(unsummed, 0x3C) + 24 + ResourceLibrary::kChecksumOffset, 0);
  // The files are written while this list is built, so each is in place before the loop loads it.
  const Case kCases[] = {
      {"text", write("text.dll", bytesOf("not a library")), "the file is not a valid resource library."},
      {"empty", write("empty.dll", {}), "the file is empty."},
      {"a folder", dir_.string(), "it is not a file."},
      {"unreadable: its folder is a file", (dir_ / "text.dll" / "tovrin.dll").string(), "not a directory."},
      {"cut to half its size", write("halved.dll", halved), "the file is damaged (its checksum does not match)."},
      {"a bit flipped", write("flipped.dll", flipped), "the file is damaged (its checksum does not match)."},
      {"no checksum", write("unsummed.dll", unsummed), "the file is damaged (its checksum does not match)."},
  };
  for (const Case& c : kCases) {
    // Cleared so that a message left by the previous case cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(ResourceLibrary::load(c.path, &error)) << c.what;
    EXPECT_EQ(error, "The resource library " + c.path + " cannot be loaded: " + c.reason + " Looked for it at " +
                         c.path + ".")
        << c.what;
  }
  EXPECT_FALSE(ResourceLibrary::load("", &error));
}

}  // namespace
