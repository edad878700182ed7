#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CanvasTestKit.h"
#include "base/ByteArrayInputStream.h"
#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"
#include "engine/LayoutData.h"
#include "engine/LoaderFrame.h"
#include "platform/FakeBackend.h"
#include "platform/ImagePack.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

using lang::AudioClip;
using lang::GameCanvas;
using lang::Image;
using lang::LoaderFrame;
using lang::make;
using lang::Ref;
using lang::String;
using lang::User;

namespace {

std::vector<uint8_t> gif(int width) {
  fixtures::GifWriter w(width, 1, {0x000000, 0x0000FF});
  w.descriptor(0, 0, width, 1);
  w.image(std::vector<uint8_t>(static_cast<size_t>(width), 1), 2);
  return w.finish();
}

// One shared trace of what the loader did, in order.
struct Trace {
  void add(const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!text.empty()) text += ",";
    text += step;
  }
  std::string get() {
    std::lock_guard<std::mutex> lock(mutex);
    return text;
  }
  std::mutex mutex;
  std::string text;
};

class LoadedCanvas : public canvaskit::TestCanvas {
 public:
  explicit LoadedCanvas(Trace* trace) : m_trace(trace) {}
  bool createState() override {
    m_trace->add("state");
    if (blockState) blockState();
    return stateAnswer;
  }
  void setup(lang::ImageArray* images, lang::ObjectArray* sounds) override {
    std::string widths;
    for (int i = 0; i < images->length; ++i) {
      Image* img = images->at(i);
      widths += (i ? " " : "") + std::to_string(img == nullptr ? -1 : img->isLoaded() ? img->getWidth() : 0);
    }
    m_trace->add("setup[" + widths + "]/" + std::to_string(sounds->length));
    GameCanvas::setup(images, sounds);
  }
  void start() override {
    m_trace->add("start");
    GameCanvas::start();
  }
  void setNames(const std::vector<std::string>& images, const std::vector<std::string>& sounds) {
    lang::LayoutData::resetStrings(&m_imageNames, static_cast<int>(images.size()));
    for (size_t i = 0; i < images.size(); ++i)
      m_imageNames.set(static_cast<int>(i), new String(images[i].c_str()));
    lang::LayoutData::resetStrings(&m_soundNames, static_cast<int>(sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i)
      m_soundNames.set(static_cast<int>(i), new String(sounds[i].c_str()));
  }
  void onMinimized() override { ++minimized; }
  bool stateAnswer = true;
  int minimized = 0;
  std::function<void()> blockState;

 private:
  Trace* m_trace;
};

// The loader as the program has it, with a trace of what it shows.
class RealSoundFrame : public LoaderFrame {
 public:
  explicit RealSoundFrame(Trace* trace, const String& folder) : m_trace(trace) {
    useProgramFolder(folder);
    useSettings(User::createInMemory().get());
  }
  void onLoaded() override { m_trace->add("shown"); }
  // Waits for the current loader thread to end.
  void finishLoading() {
    Ref<lang::Thread> thread;
    {
      lang::SyncLock lock(&m_loadLock, true);
      thread = m_loaderThread;
    }
    if (thread) thread->join(0);
  }
  using LoaderFrame::m_loaderThread;
  using LoaderFrame::m_loadLock;
  using LoaderFrame::run;

 protected:
  Trace* m_trace;
};

class TestFrame : public RealSoundFrame {
 public:
  using RealSoundFrame::RealSoundFrame;
  Ref<AudioClip> loadSound(const String& name, bool inMemory) override {
    m_trace->add(std::string("sound ") + name.c_str() + (inMemory ? " sample" : " stream"));
    return make<AudioClip>();
  }
  bool initSound() override { return true; }  // the mixer is not what these tests look at
};

// A machine without an audio device: the mixer's set-up fails for real; its tries are watched.
class NoAudioDevice {
 public:
  NoAudioDevice() {
    AudioClip::closeSound();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioClip::watchSetUp([this](int, bool winMM) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_tries += winMM ? 'W' : 'a';
      m_times.push_back(std::chrono::steady_clock::now());
    });
  }
  ~NoAudioDevice() {
    AudioClip::watchSetUp(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::string tries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tries;
  }
  // Milliseconds between two tries.
  long long between(size_t first, size_t second) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (second >= m_times.size()) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_times[second] - m_times[first]).count();
  }

 private:
  std::mutex m_mutex;
  std::string m_tries;
  std::vector<std::chrono::steady_clock::time_point> m_times;
};

// A program folder with a resource library, loose pictures and a pack of three.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &plat::FakeBackend::install();
    plat::ResourceLibraryWriter writer;
    writer.addFile("IA", gif(2));
    writer.addFile("IB", gif(3));
    fixtures::writeFile(dir.file("tovrin.dll"), writer.build());
    lang::setResourceLibraryName(String(dir.file("tovrin.dll").c_str()));
    fixtures::writeFile(dir.file("loose.gif"), gif(9));
    fixtures::writeFile(dir.file("cards.bin"), plat::buildImagePack({gif(5), gif(6), gif(7)}));
  }
  void TearDown() override {
    frame->setCanvas(nullptr);
    frame.reset();
    lang::setResourceLibraryName(String());
    plat::shutdownWindowSystem();
  }
  Ref<LoadedCanvas> canvasWith(const std::vector<std::string>& images,
                               const std::vector<std::string>& sounds) {
    Ref<LoadedCanvas> c = make<LoadedCanvas>(&trace);
    c->setNames(images, sounds);
    return c;
  }
  void load(GameCanvas* canvas) {
    frame->setCanvas(canvas);
    frame->startLoading();
    frame->finishLoading();
  }

  fixtures::TempDir dir{"loader"};
  plat::FakeBackend* fake = nullptr;
  Trace trace;
  Ref<TestFrame> frame = make<TestFrame>(&trace, String(dir.file("").c_str()));
};

}  // namespace

TEST_F(Loader, ImagesThenModelThenSoundsThenSetUpThenStart) {
  Ref<LoadedCanvas> canvas = canvasWith({"+ia", "cards.bin", "*loose.gif", "", "missing.gif", "@ib"},
                                        {"+sa", "*music.ogg", "", "tune.s3m"});
  load(canvas.get());
  EXPECT_EQ(trace.get(),
            "state,sound +sa sample,sound music.ogg stream,sound tune.s3m sample,"
            "setup[2 5 6 7 9 -1 0 3]/4,start,shown")
      << "a pack adds one picture per entry, so the plain picture after it is the fifth";
  EXPECT_TRUE(canvas->isLoaded());
  EXPECT_TRUE(canvas->isRunning());
  EXPECT_EQ(canvas->getImageNames().length, 0);
}

// The model is built from pictures already read: once the model exists, the picture files
// could be gone and the set-up still receives every picture.
TEST_F(Loader, EveryPictureIsReadBeforeTheModelIsBuilt) {
  Ref<LoadedCanvas> canvas = canvasWith({"cards.bin", "loose.gif", "+ia"}, {"+sa"});
  canvas->blockState = [&] {
    std::filesystem::remove(dir.file("cards.bin"));
    std::filesystem::remove(dir.file("loose.gif"));
    std::filesystem::remove(dir.file("tovrin.dll"));
    trace.add("files gone");
  };
  load(canvas.get());
  EXPECT_EQ(trace.get(), "state,files gone,sound +sa sample,setup[5 6 7 9 2]/1,start,shown");
}

TEST_F(Loader, AScreenWhoseModelFailsIsNotStarted) {
  Ref<LoadedCanvas> canvas = canvasWith({"+ia"}, {"+sa"});
  canvas->stateAnswer = false;
  load(canvas.get());
  EXPECT_EQ(trace.get(), "state") << "no sounds, no set-up, no start";
  // (The close message went to the frame's window; closing ends the program.)
}

TEST_F(Loader, ALoadedScreenIsOnlyStarted) {
  Ref<LoadedCanvas> canvas = canvasWith({}, {});
  canvas->GameCanvas::setup(nullptr, nullptr);
  load(canvas.get());
  EXPECT_EQ(trace.get(), "start,shown");
}

TEST_F(Loader, NothingRunsWithoutAScreenOrOnceQuitting) {
  frame->run();
  EXPECT_EQ(trace.get(), "");
  Ref<LoadedCanvas> canvas = canvasWith({"+ia"}, {});
  frame->setCanvas(canvas.get());
  frame->quit();
  frame->startLoading();
  frame->finishLoading();
  EXPECT_EQ(trace.get(), "");
}

TEST_F(Loader, ALoadCutShortBySwitchingScreensNeverStartsTheOldScreen) {
  Ref<LoadedCanvas> first = canvasWith({"+ia"}, {"+sa"});
  std::atomic<bool> inState{false};
  std::atomic<bool> release{false};
  first->blockState = [&] {
    inState = true;
    while (!release) std::this_thread::yield();
  };
  frame->setCanvas(first.get());
  frame->startLoading();
  while (!inState) std::this_thread::yield();

  // The player switched screens meanwhile: the first load is let go, not joined.
  Ref<lang::Thread> abandoned;
  {
    lang::SyncLock lock(&frame->m_loadLock, true);
    abandoned = frame->m_loaderThread;
  }
  Ref<LoadedCanvas> second = canvasWith({"+ib"}, {});
  frame->setCanvas(second.get());
  frame->startLoading();
  frame->finishLoading();
  release = true;
  abandoned->join(0);

  EXPECT_FALSE(first->isRunning()) << "its load ended although the next load cleared the stopped flag";
  EXPECT_TRUE(second->isRunning());
  const std::string t = trace.get();
  EXPECT_EQ(t.find("sound +sa"), std::string::npos) << t;
  EXPECT_NE(t.find("setup[3]/0"), std::string::npos) << t;
}

TEST(LoaderFrame, FullScreenAtStartByDesktopDepthAndSetting) {
  Ref<User> user = User::createInMemory();
  struct Case {
    int depth;
    int setting;  // -1: unset
    bool fullScreen;
  };
  const Case kCases[] = {
      {24, -1, true}, {16, -1, false}, {32, -1, false}, {15, -1, false}, {8, -1, true},
      {32, 1, true},  {24, 0, false},  {8, 0, true},    {16, 2, false},
  };
  for (const Case& c : kCases) {
    user->remove(String("FULLSCREEN"));
    if (c.setting >= 0) user->setInt(String("FULLSCREEN"), c.setting);
    EXPECT_EQ(LoaderFrame::wantsFullScreen(c.depth, user.get()), c.fullScreen)
        << c.depth << " bits, setting " << c.setting;
  }
}

TEST(LoaderFrame, ReadIntIsBigEndian) {
  const lang::byte bytes[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE, 0x01};
  auto in = make<lang::ByteArrayInputStream>(bytes, static_cast<int>(sizeof bytes));
  EXPECT_EQ(LoaderFrame::readInt(in.get()), 0x12345678);
  EXPECT_EQ(LoaderFrame::readInt(in.get()), -2);
  EXPECT_EQ(LoaderFrame::readInt(in.get()), 0) << "cut short";
}

TEST_F(Loader, EscapeAndSwitchingAwayLeaveFullScreen) {
  ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  EXPECT_FALSE(frame->keyDown(nullptr, 27)) << "Escape in a window does nothing";
  frame->setFullScreen(true, false);
  ASSERT_TRUE(frame->isFullScreen());
  EXPECT_FALSE(frame->keyDown(nullptr, 'a'));
  EXPECT_TRUE(frame->keyDown(nullptr, 27));
  EXPECT_FALSE(frame->isFullScreen()) << "Escape returns to a window";

  Ref<LoadedCanvas> canvas = canvasWith({}, {});
  frame->setCanvas(canvas.get());
  frame->setFullScreen(true, false);
  frame->onActivate(false);
  plat::pumpMessages();
  EXPECT_FALSE(frame->isFullScreen()) << "another program took over";
  EXPECT_TRUE(plat::isIconic(frame->getHandle())) << "and the table got out of its way";
  EXPECT_EQ(canvas->minimized, 1) << "the screen was told";
  plat::showWindow(frame->getHandle(), plat::SW_RESTORE);
  plat::pumpMessages();
  EXPECT_TRUE(frame->isFullScreen()) << "restoring it goes back to full screen";

  frame->keyDown(nullptr, 27);
  frame->onActivate(false);
  plat::pumpMessages();
  EXPECT_FALSE(plat::isIconic(frame->getHandle())) << "a windowed frame stays where it is";
  EXPECT_FALSE(frame->isFullScreen());
}

// Escape is the player choosing a window: the stored choice follows, so the next start is
// windowed too, as the options dialog's full-screen box (which shows the frame) now says.
TEST_F(Loader, EscapeOutOfFullScreenIsStoredAsTheChoice) {
  ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  TempFolder home;
  ScopedConfigHome config(home.path());
  frame->init(nullptr, String(), "quillbrook");
  User* settings = frame->getSettings();
  ASSERT_TRUE(settings != nullptr);
  settings->setInt("FULLSCREEN", 1);
  frame->setFullScreen(true, false);
  ASSERT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(frame->keyDown(nullptr, 27));
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_EQ(settings->getInt("FULLSCREEN", -1), 0);

  // Leaving full screen any other way (quitting, another program taking over) is no choice.
  settings->setInt("FULLSCREEN", 1);
  frame->setFullScreen(true, false);
  frame->setFullScreen(false, true);
  EXPECT_EQ(settings->getInt("FULLSCREEN", -1), 1);
}

TEST_F(Loader, ClosingWithoutAScreenEndsTheFrame) {
  ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  frame->onClose();
  EXPECT_TRUE(frame->isQuitting());
}

TEST(LoaderFrame, SoundSetUpIsTriedThreeTimesAtMost) {
  struct Case {
    const char* name;
    bool winMM;
    std::vector<bool> answers;  // of the successive attempts
    std::string expected;       // 'a' an attempt as configured, 'W' with WinMM forced, 's' the wait
    bool ok;
    bool stoppedInTheWait = false;
  };
  const Case kCases[] = {
      {"first try", false, {true}, "a", true},
      {"second try after the wait", false, {false, true}, "asa", true},
      {"third try with WinMM", false, {false, false, true}, "asaW", true},
      {"no sound at all", false, {false, false, false}, "asaW", false},
      {"WinMM asked for", true, {false, false, false}, "WsWW", false},
      {"the load stopped in the wait", false, {false, true}, "as", false, true},
  };
  for (const Case& c : kCases) {
    std::string seen;
    size_t next = 0;
    const bool ok = LoaderFrame::setUpSound(
        [&](bool winMM) {
          seen += winMM ? 'W' : 'a';
          return next < c.answers.size() && c.answers[next++];
        },
        [&](int ms) {
          EXPECT_EQ(ms, LoaderFrame::kSoundRetryDelay);
          seen += 's';
          return !c.stoppedInTheWait;
        },
        c.winMM);
    EXPECT_EQ(seen, c.expected) << c.name;
    EXPECT_EQ(ok, c.ok) << c.name;
  }
}

// The tries of the real loader on a machine without sound: they run on the loader thread, so
// the window thread goes on serving its window through the retry's wait; the screen shows
// after the first failed try, the retries follow, and once all three failed later screens
// neither try nor wait again.
TEST_F(Loader, WithoutAnAudioDeviceTheSoundSetUpTriesThreeTimesOffTheWindowThreadThenStaysOff) {
  NoAudioDevice device;
  Ref<RealSoundFrame> real = make<RealSoundFrame>(&trace, String(dir.file("").c_str()));
  ASSERT_TRUE(real->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  Ref<LoadedCanvas> first = canvasWith({"+ia"}, {});
  real->setCanvas(first.get());
  real->startLoading();
  EXPECT_LT(device.tries().size(), 2u) << "the window thread was held through the retry's wait";

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (trace.get().find("shown") == std::string::npos && std::chrono::steady_clock::now() < end) {
    plat::pumpMessages();  // the window answers meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LT(device.tries().size(), 2u) << "the screen was held through the retry's wait";
  real->finishLoading();
  EXPECT_EQ(device.tries(), "aaW") << "as configured, again after the wait, then with WinMM forced";
  EXPECT_GE(device.between(0, 1), LoaderFrame::kSoundRetryDelay - 20);
  EXPECT_LT(device.between(1, 2), LoaderFrame::kSoundRetryDelay) << "no wait before the third";
  EXPECT_FALSE(AudioClip::isSoundReady());
  EXPECT_TRUE(first->isRunning()) << "the screen loads without sound";

  Ref<LoadedCanvas> second = canvasWith({"+ib"}, {});
  real->setCanvas(second.get());
  real->startLoading();
  real->finishLoading();
  EXPECT_TRUE(second->isRunning());
  EXPECT_EQ(device.tries(), "aaW") << "sound stays off: no try and no wait at a later screen";
  real->setCanvas(nullptr);
}

// Stopping the load (closing the window, switching screens) ends the retry's wait at once and
// makes no further try; the next load tries afresh.
TEST_F(Loader, StoppingTheLoadEndsTheSoundSetUpsWait) {
  NoAudioDevice device;
  Ref<RealSoundFrame> real = make<RealSoundFrame>(&trace, String(dir.file("").c_str()));
  Ref<LoadedCanvas> canvas = canvasWith({"+ia"}, {});
  real->setCanvas(canvas.get());
  real->startLoading();
  // The screen shows after the first try; the retry's wait follows.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (trace.get().find("shown") == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::yield();
  const auto stop = std::chrono::steady_clock::now();
  real->stopLoading();
  real->finishLoading();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::milliseconds(LoaderFrame::kSoundRetryDelay));
  EXPECT_EQ(device.tries(), "a") << "the wait went on to the other tries";
  real->setCanvas(nullptr);
}

// Settings that can't be saved are told once, in the frame's own box, naming the file and
// the reason; asking for the box never waits for the player.
TEST_F(Loader, SettingsThatCantBeSavedAreToldOnceInTheFrame) {
  ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  TempFolder home;
  const std::string blocked = home / "file";
  fixtures::writeFile(blocked, {1, 2, 3});
  ScopedConfigHome config(blocked);
  testing::internal::CaptureStderr();
  frame->init(nullptr, String(), "quillbrook");
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(frame->getSettings() != nullptr);
  EXPECT_FALSE(frame->getSettings()->canSave());
  EXPECT_EQ(fake->nativeBoxes(), 0) << "shown before the window thread got to it";
  plat::pumpMessages();
  ASSERT_EQ(fake->nativeBoxes(), 1);
  EXPECT_EQ(fake->lastNativeBoxCaption(), "Settings");
  const std::string text = fake->lastNativeBoxText();
  EXPECT_NE(text.find("Settings and games can't be saved"), std::string::npos) << text;
  EXPECT_NE(text.find(blocked + "/Kestavane/quillbrook: Not a directory"), std::string::npos) << text;

  // The session goes on in memory without another word.
  std::thread game([&] {
    for (int i = 0; i < 20; ++i) frame->getSettings()->setInt("SPIDERW", i);
    frame->showError("asked from a game thread", "Test");  // returns at once
  });
  game.join();
  EXPECT_EQ(frame->getSettings()->getInt("SPIDERW", 0), 19);
  frame->init(nullptr, String(), "quillbrook");
  plat::pumpMessages();
  EXPECT_EQ(fake->nativeBoxes(), 2) << "told again";
  EXPECT_EQ(fake->lastNativeBoxCaption(), "Test");
}

// Closing the window while the loader is caught inside one read that does not end (here the
// model's set-up, held): the program still ends within the loader's stop limit, leaving the
// screen in the loader's hands, and tears nothing down under the thread.
TEST_F(Loader, ClosingTheWindowDuringABlockedLoadEndsTheProgramAnyway) {
  ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
  Ref<LoadedCanvas> canvas = canvasWith({"+ia"}, {"+sa"});
  std::atomic<bool> inState{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool release = false;
  canvas->blockState = [&] {
    inState = true;
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return release; });
  };
  frame->setCanvas(canvas.get());
  frame->startLoading();
  const auto loading = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!inState && std::chrono::steady_clock::now() < loading) std::this_thread::yield();
  ASSERT_TRUE(inState);

  const auto closed = std::chrono::steady_clock::now();
  frame->quit();  // as the screen's quit does on a close request
  bool quit = false;
  while (!quit && std::chrono::steady_clock::now() - closed < std::chrono::seconds(60)) {
    quit = !plat::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto took = std::chrono::steady_clock::now() - closed;
  EXPECT_TRUE(quit) << "the quit message came";
  EXPECT_LT(took, std::chrono::seconds(10)) << "closing waited for the blocked loader";
  EXPECT_TRUE(frame->abandonedLoader());
  EXPECT_FALSE(LoaderFrame::waitForLoaders(0)) << "the loader is still inside its read";

  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();
  EXPECT_TRUE(LoaderFrame::waitForLoaders(30000));
  EXPECT_FALSE(canvas->isRunning()) << "a screen whose load was given up never starts";
  EXPECT_EQ(trace.get(), "state");
}
