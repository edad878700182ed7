/*
 * Exercises the byte streams in memory and on disk, together with the path helpers, through the
 * values they return. A file test makes a TempDir, writes its input there and opens the resulting
 * path with a FileInputStream; the folder goes when the TempDir leaves scope. openError turns a
 * refused open into text that can be compared with the expected message. Both input streams follow
 * one contract: a single read gives 0 to 255, or -1 at the end, while a block read gives the
 * number of bytes copied, which is 0 at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "base/ByteArrayInputStream.h"
#include "base/ByteArrayOutputStream.h"
#include "base/Exception.h"
#include "base/FileInputStream.h"
#include "base/Files.h"
#include "base/Image.h"

using lang::byte;
using lang::ByteArrayInputStream;
using lang::ByteArrayOutputStream;
using lang::FileInputStream;
using lang::Ref;
using lang::String;

namespace {

// A folder of its own per test, so tests can run in parallel.
class TempDir {
 public:
  TempDir() {
    // Must be constructed inside a running test: current_test_info() is null outside one.
    m_path = std::filesystem::temp_directory_path() /
             ("qb-streams-" + std::to_string(std::random_device{}()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() { std::filesystem::remove_all(m_path); }
  std::string path() const { return m_path.string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = (m_path / name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the returned path can be opened at once. Binary mode and the counted std::string
    // let zero bytes through.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path m_path;
};

// Gives the text of the thrown exception, or an empty string when the open succeeds, so a
// comparison with a message also fails if nothing was thrown. The std::string result is built
// before the temporaries of the return statement die, so the characters are copied in time.
std::string openError(const String& path) {
  try {
    FileInputStream in(path);
  } catch (lang::Exception* e) {
    return lang::caught(e)->toString().c_str();
  }
  return "";
}

}  // namespace

TEST(ByteArrayInputStream, ReadsToTheEndAndStaysThere) {
  const byte kBytes[] = {1, 2, 0xFF, 4, 5, 6};
  ByteArrayInputStream in(kBytes, 6);
  EXPECT_EQ(in.read(), 1);
  EXPECT_EQ(in.read(), 2);
  // 0xFF has to come back as 255; widened as a signed value it would be -1 and look like the end.
  EXPECT_EQ(in.read(), 255);
  byte buffer[12] = {};
  // The 2 is an offset into the buffer, not the stream: bytes 4, 5 and 6 land in slots 2 to 4.
  EXPECT_EQ(in.read(buffer, 2, 10), 3);  // 3 left: copies 3
  EXPECT_EQ(buffer[2], 4);
  EXPECT_EQ(buffer[4], 6);
  EXPECT_EQ(in.read(buffer, 0, 10), 0);
  EXPECT_EQ(in.read(), -1);
  EXPECT_EQ(in.read(), -1);
  in.reset();
  EXPECT_EQ(in.skip(100), 6);
  in.reset();
  EXPECT_EQ(in.skip(2), 2);
  EXPECT_EQ(in.skip(100), 4);
  // A negative skip goes back, and the result is the distance really moved: from 6 to 3, then just
  // 3 more to the start. That is why the read after close() gives the first byte again.
  EXPECT_EQ(in.skip(-3), -3);
  EXPECT_EQ(in.skip(-100), -3);
  EXPECT_EQ(in.read(buffer, 0, -1), 0);
  in.close();
  EXPECT_EQ(in.read(), 1);  // closing a memory stream changes nothing
}

TEST(ByteArrayInputStream, EmptyAndKeptAlive) {
  // A null source makes the stream empty, whatever length is passed with it.
  ByteArrayInputStream none(nullptr, 10);
  EXPECT_EQ(none.length(), 0);
  EXPECT_EQ(none.read(), -1);
  auto owner = std::make_shared<std::string>("xyz");
  std::weak_ptr<std::string> watch = owner;
  {
    auto* data = reinterpret_cast<const byte*>(owner->data());
    Ref<ByteArrayInputStream> in = lang::make<ByteArrayInputStream>(data, 3, owner);
    // Drops the test's own share, so from here the string lives through the stream's share alone;
    // watch observes it without owning it.
    owner.reset();
    EXPECT_FALSE(watch.expired());  // the stream keeps its bytes alive
    EXPECT_EQ(in->read(), 'x');
    EXPECT_TRUE(in->instanceOf("InputStream"));
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ByteArrayOutputStream, GrowsToExactlyWhatIsWritten) {
  ByteArrayOutputStream out(0);
  EXPECT_EQ(out.buffer.length, 100);
  // 99 bytes fill slots 0 to 98 and the next one slot 99, so a buffer of 100 is full but has not
  // grown. The 101st byte grows it by exactly one.
  for (int i = 0; i < 99; ++i) out.write(i);
  EXPECT_EQ(out.buffer.length, 100);
  out.write(0x1FF);  // the low 8 bits
  EXPECT_EQ(out.buffer.length, 100);
  out.write(7);
  EXPECT_EQ(out.buffer.length, 101);
  EXPECT_EQ(out.count, 101);
  EXPECT_EQ(out.buffer[98], 98);
  EXPECT_EQ(out.buffer[99], 0xFF);
  const byte kMore[] = {9, 8, 7};
  out.write(kMore, 3);
  EXPECT_EQ(out.buffer.length, 104);
  lang::ByteArray tail(2);
  tail[1] = 42;
  out.write(tail);
  EXPECT_EQ(out.count, 106);
  EXPECT_EQ(out.buffer[105], 42);
  // A null source is ignored even with a length of 5.
  out.write(nullptr, 5);
  EXPECT_EQ(out.count, 106);
  EXPECT_EQ(ByteArrayOutputStream(16).buffer.length, 16);
  EXPECT_EQ(ByteArrayOutputStream(-1).buffer.length, 100);
}

TEST(FileInputStream, ReadsSkipsAndResets) {
  TempDir dir;
  // The literal is split after \xFF because a hex escape swallows all hex digits that follow, and
  // c, d, e and f are such digits. The explicit length of 8 keeps the zero byte from ending the
  // text.
  const std::string path = dir.write("menu.dat", std::string("ab\0\xFF"
                                                             "cdef",
                                                             8));
  FileInputStream in(path.c_str());
  EXPECT_EQ(in.read(), 'a');
  EXPECT_EQ(in.skip(1), 1);
  EXPECT_EQ(in.read(), 0);
  EXPECT_EQ(in.read(), 255);
  byte buffer[10] = {};
  EXPECT_EQ(in.read(buffer, 1, 10), 4);
  EXPECT_EQ(buffer[1], 'c');
  EXPECT_EQ(in.read(), -1);
  EXPECT_EQ(in.read(buffer, 0, 10), 0);
  in.reset();
  EXPECT_EQ(in.read(), 'a');
  in.close();
  // A second close must do no harm. Unlike the memory stream, a closed file stream then acts as if
  // at its end: -1, 0 and 0, and reset() is tolerated too.
  in.close();
  EXPECT_EQ(in.read(), -1);
  EXPECT_EQ(in.read(buffer, 0, 4), 0);
  EXPECT_EQ(in.skip(3), 0);
  in.reset();
}

TEST(FileInputStream, JoinsDirectoryAndNameWithOneSeparator) {
  TempDir dir;
  dir.write("accord.dat", "7");
  FileInputStream plain(String("accord.dat"), String(dir.path().c_str()));
  EXPECT_EQ(plain.read(), '7');
  // The folder already ends in a slash here, and the join must not depend on whether it does.
  FileInputStream trailing(String("accord.dat"), String((dir.path() + "/").c_str()));
  EXPECT_EQ(trailing.read(), '7');
  EXPECT_STREQ(lang::joinPath(String("a/"), String("b")).c_str(), "a/b");
  EXPECT_STREQ(lang::joinPath(String("a"), String("b")).c_str(), "a/b");
  EXPECT_STREQ(lang::getPathSeparator(), "/");
}

TEST(FileInputStream, MissingFileOrFolderNamesThePath) {
  TempDir dir;
  const std::string missing = dir.path() + "/nothing.dat";
  EXPECT_EQ(openError(String(missing.c_str())), "Error Opening " + missing);
  // A POSIX open for reading succeeds on a folder, so the refusal has to come from a check of what
  // was opened.
  EXPECT_EQ(openError(String(dir.path().c_str())), "Error Opening " + dir.path());
  try {
    FileInputStream in(String("nothing.dat"), String(dir.path().c_str()));
    ADD_FAILURE();
  } catch (lang::Exception* e) {
    EXPECT_EQ(std::string(lang::caught(e)->toString().c_str()), "Error Opening " + missing);
  }
}

// Names a setting or the program folder may give that are no regular file: each is refused
// at once, never waited on or read without end.
TEST(FileInputStream, PipesDevicesAndLinkLoopsAreRefusedAtOnce) {
  TempDir dir;
  const std::string fifo = dir.path() + "/felt.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = dir.path() + "/loop.png";
  // A link that points to itself, so resolving it fails with too many levels.
  std::filesystem::create_symlink(loop, loop);
  for (const std::string& path : {fifo, std::string("/dev/zero"), loop}) {
    // Runs on a thread of its own, with its own copy of the path, so that a blocking open shows up
    // as a timeout instead of hanging the test. Without a writer, a plain open of a pipe for
    // reading waits, and /dev/zero has no end to read to.
    auto opened = std::async(std::launch::async, [path] {
      const bool refused = openError(String(path.c_str())) == "Error Opening " + path;
      Ref<lang::Image> image = lang::make<lang::Image>(String(path.c_str()));
      return refused && !image->isLoaded();
    });
    const bool answered = opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(answered) << path << " blocks its reader";
    // Lets a reader stuck in the open of the pipe go (it then reads the end), so the test can end.
    while (!answered && opened.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      // A non-blocking open for writing fails until some reader has the pipe open, hence the
      // retries. The loop also covers a second blocked open, since the task opens the path once as
      // a stream and once as an image.
      const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
    }
    EXPECT_TRUE(opened.get()) << path;
  }
}

TEST(Files, ExistsForFilesAndFolders) {
  TempDir dir;
  const std::string file = dir.write("x.bin", "1");
  EXPECT_TRUE(lang::fileExists(file.c_str()));
  EXPECT_TRUE(lang::fileExists(dir.path().c_str()));
  EXPECT_FALSE(lang::fileExists((dir.path() + "/y.bin").c_str()));
  // Neither an empty nor a null path may reach a true result or a crash.
  EXPECT_FALSE(lang::fileExists(""));
  EXPECT_FALSE(lang::fileExists(nullptr));
}
