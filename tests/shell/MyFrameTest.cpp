/*
 * Runs the real frame on the headless window system and follows it from the main menu to a table
 * and back. A screen asks to be replaced by handing itself to the frame in an action event; the
 * switch then completes while the test pumps messages, so the tests wait for its effect instead of
 * expecting it at once. The last tests look at pixels, to see what the frame paints before the
 * first screen is ready and what is presented during a switch.
 */
#include "shell/MyFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/Event.h"
#include "base/GraphicsI.h"
#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"
#include "platform/FakeBackend.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"
#include "shell/MainCanvas.h"
#include "support/TempFolder.h"

using lang::GameCanvas;
using lang::MainCanvas;
using lang::make;
using lang::MyFrame;
using lang::Ref;

namespace {

class StubTable : public lang::SolitaireCanvas {
 public:
  static const char* className() { return "StubTable"; }
  // Answers for its own name and then for its base classes, so that lang::cast finds a StubTable
  // and still accepts it as any of its bases.
  bool instanceOf(const char* name) const override {
    return lang::classNameIs(name, className()) || SolitaireCanvas::instanceOf(name);
  }
  void doCommand() override {}
  void askConfirm() override {}
  void gameEnded() override {}
  // A picture of its own, green, so that a switch's pictures tell the screens apart.
  void setup(lang::ImageArray* images, lang::ObjectArray* sounds) override {
    SolitaireCanvas::setup(images, sounds);
    // Under the canvas's monitor: a switch may dispose of the screen while it loads.
    lang::SyncLock lock(this, true);
    if (getBackBuffer() == nullptr) createBackBuffer(640, 480);
    // The reference keeps the picture alive while it is filled. It is empty if the screen has no
    // back buffer, and then there is nothing to paint.
    lang::Ref<lang::Image> picture(getBackBuffer());
    if (!picture || picture->getPixels() == nullptr) return;
    for (int i = 0; i < picture->getWidth() * picture->getHeight(); ++i) picture->getPixels()[i] = 0xFF00A000u;
  }
};

Ref<lang::SolitaireCanvas> makeStub() { return make<StubTable>(); }

// The frame as the program makes it, on the headless window system, with its settings in a
// folder of the test and only Accordion's table (6) in the program.
class MyFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lang::setResourceLibraryName(QB_BIN_DIR "/tovrin.dll");
    // The fake window system has to be in place before the frame creates its window.
    fake = &plat::FakeBackend::install();
    lang::CanvasFactory::Tables tables{};
    tables[6] = makeStub;
    frame = make<MyFrame>(lang::CanvasFactory(tables));
    ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
    // The menu is not ready when create returns, so each test starts only after it has loaded.
    ASSERT_TRUE(pumpUntil([&] { return frame->isLoaded(); })) << "the main menu loads";
  }
  void TearDown() override {
    // The window is destroyed and its messages are pumped while the frame still exists to receive
    // them. Only then is the frame released, and the window system goes last. The frame is null if
    // the setup stopped early.
    if (frame) {
      plat::destroyWindow(frame->getHandle());
      plat::pumpMessages();
    }
    frame.reset();
    plat::shutdownWindowSystem();
  }
  // Pumps at least once before the first check and gives up after 20 seconds, so a switch that
  // never comes fails the test instead of hanging it. The short sleep leaves time to the other
  // threads.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      plat::pumpMessages();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Null while a table is on screen, which the tests also use to tell the two kinds of screen
  // apart.
  MainCanvas* menu() const { return lang::cast<MainCanvas>(frame->getCanvas()); }
  // A screen's hand-over: the action event a screen gives its frame on its input thread.
  void handOver(lang::Object* arg) {
    Ref<lang::Event> e = make<lang::Event>(frame.get(), lang::Event::ACTION, arg);
    // The join only means that handleEvent has returned. The new screen may not be there yet, so
    // callers go on with pumpUntil.
    std::thread input([&] { frame->handleEvent(e.get()); });
    input.join();
  }

  // Members are built in the order they are declared, so the folder has to stand before home,
  // which takes its path.
  TempFolder config;
  ScopedConfigHome home{config.path()};
  Ref<MyFrame> frame;
  plat::FakeBackend* fake = nullptr;
};

TEST_F(MyFrameTest, StartsOnTheMainMenuWithTheSharedPopupAndBackground) {
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(std::string(menu()->getDataName().c_str()), "+menudat");
  EXPECT_EQ(plat::getWindowText(frame->getHandle()), "Quillbrook Solitaire");
  ASSERT_NE(frame->getMenuPopup(), nullptr);
  EXPECT_EQ(frame->getMenuPopup()->getX(), 499);
  EXPECT_EQ(frame->getMenuPopup()->getY(), 250);
  EXPECT_FALSE(frame->getMenuPopup()->isVisible());
  ASSERT_NE(frame->getTableBackground(), nullptr);
  EXPECT_EQ(menu()->getBackgroundImage(), frame->getTableBackground());
  EXPECT_FALSE(frame->getTableBackground()->isLoaded()) << "decoded for a menu that shows no felt";
  EXPECT_EQ(menu()->getMenu(), nullptr);
}

TEST_F(MyFrameTest, TheChosenGameBuildsItsTableAndLeavingItTheMenu) {
  // Holding the old screen keeps its address from being reused, so comparing pointers proves that
  // the canvas is a new one. It also lets the test ask for the old window handle afterwards.
  Ref<GameCanvas> first(frame->getCanvas());
  menu()->showPreview(6);
  handOver(first.get());
  ASSERT_TRUE(pumpUntil([&] { return frame->getCanvas() != first.get(); }));
  StubTable* table = lang::cast<StubTable>(frame->getCanvas());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::string(table->getDataName().c_str()), "+accorddat");
  EXPECT_EQ(table->getMenu(), frame->getMenuPopup());
  EXPECT_EQ(table->getBackgroundImage(), frame->getTableBackground());
  EXPECT_FALSE(plat::isWindow(first->getHandle())) << "the old screen's window is gone";
  first.reset();

  Ref<GameCanvas> game(frame->getCanvas());
  handOver(game.get());
  ASSERT_TRUE(pumpUntil([&] { return frame->getCanvas() != game.get(); }));
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(std::string(menu()->getDataName().c_str()), "+menudat");
  EXPECT_EQ(menu()->getBackgroundImage(), nullptr) << "later menus get no background";
  EXPECT_EQ(menu()->getMenu(), nullptr);
}

TEST_F(MyFrameTest, AGameWithoutATableOrAnIndexOutsideTheMenuKeepsTheMenu) {
  for (int game : {-1, 0, 9}) {
    Ref<GameCanvas> before(frame->getCanvas());
    menu()->showPreview(game);
    // As after a press: the notice shows until the menu is refreshed.
    lang::Sprite* notice = menu()->getSprites()->at(MainCanvas::kNotice);
    // A refused switch leaves the canvas as it was, so there is no new screen to wait for. The
    // notice is shown by hand, and its disappearance tells that the frame has dealt with the
    // request.
    notice->setVisible(true);
    handOver(before.get());
    ASSERT_TRUE(pumpUntil([&] { return !notice->isVisible(); })) << game;
    EXPECT_EQ(frame->getCanvas(), before.get()) << game;
    EXPECT_TRUE(plat::isWindow(before->getHandle())) << game;
  }
}

TEST_F(MyFrameTest, OnlyAScreenHandedOverSwitches) {
  Ref<GameCanvas> before(frame->getCanvas());
  menu()->showPreview(6);
  handOver(nullptr);
  handOver(make<lang::String>("NEWDEAL").get());
  // A wrongly accepted request gets the chance to take effect before the canvas is compared.
  for (int i = 0; i < 20; ++i) plat::pumpMessages();
  EXPECT_EQ(frame->getCanvas(), before.get());
}

// Until the first screen has loaded the frame shows its notice, white on black at the foot
// of the window; afterwards it paints nothing under the screens.
TEST(MyFrameNotice, ShowsOnlyUntilTheFirstScreenHasLoaded) {
  // No window is created here; the frame paints straight into an image.
  Ref<MyFrame> frame = make<MyFrame>(lang::CanvasFactory());
  MyFrame::titleText = "Setting up the tables...";
  Ref<lang::Image> picture = make<lang::Image>(640, 480, 1, false);
  // Green marks the pixels that have not been painted over.
  for (int i = 0; i < 640 * 480; ++i) picture->getPixels()[i] = 0xFF00FF00u;
  frame->eraseBackground(picture->getGraphics().get());
  // Counts the pixels in rows y0 up to but not including y1 that pass the test, with the alpha
  // byte masked off.
  auto count = [&](int y0, int y1, auto test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 640; ++x) n += test(picture->getPixels()[y * 640 + x] & 0xFFFFFFu);
    return n;
  };
  EXPECT_EQ(count(0, 480, [](uint32_t c) { return c == 0x00FF00u; }), 0) << "all black but the text";
  EXPECT_GT(count(440, 480, [](uint32_t c) { return (c & 0xFF) > 0xC0; }), 20) << "the notice near the foot";
  EXPECT_EQ(count(0, 440, [](uint32_t c) { return c != 0; }), 0);

  frame->onLoaded();
  for (int i = 0; i < 640 * 480; ++i) picture->getPixels()[i] = 0xFF00FF00u;
  frame->eraseBackground(picture->getGraphics().get());
  EXPECT_EQ(count(0, 480, [](uint32_t c) { return c == 0x00FF00u; }), 640 * 480);
}

}  // namespace

// A switch of screens never shows a black picture: the old screen's picture stays until the
// new screen has drawn its own.
TEST_F(MyFrameTest, ASwitchShowsNoBlackPicture) {
  // Atomic, since a picture may be presented from a thread other than the test's.
  std::atomic<int> black{0}, presents{0};
  fake->setOnPresent([&](uint32_t, const std::vector<uint32_t>& picture) {
    ++presents;
    // all_of is true for an empty range, so an empty picture would count as black without the
    // first check.
    if (!picture.empty() &&
        std::all_of(picture.begin(), picture.end(), [](uint32_t c) { return (c & 0xFFFFFFu) == 0; }))
      ++black;
  });
  // The rounds alternate: menu to table, table to menu, and the same again. In the odd rounds
  // menu() is null and there is no game to choose.
  for (int round = 0; round < 4; ++round) {
    Ref<GameCanvas> old(frame->getCanvas());
    if (MainCanvas* m = menu()) m->showPreview(6);
    // Read before the hand-over, so that the wait below needs at least one picture presented after
    // it.
    const int seen = presents;
    handOver(old.get());
    ASSERT_TRUE(pumpUntil([&] {
      return frame->getCanvas() != old.get() && frame->getCanvas()->isRunning() && presents > seen;
    })) << "round " << round;
  }
  // The callback refers to locals of this test, so it is taken out before they go, while the frame
  // can still present pictures during the teardown.
  fake->setOnPresent({});
  EXPECT_EQ(black, 0) << "of " << presents << " pictures";
}
