// The window layer on a real X server: placement, input through the X server, full screen and
// the program's own message box.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "ScreenSession.h"
#include "support/TempFolder.h"
#include "base/Frame.h"
#include "base/GraphicsW.h"
#include "platform/MessageBox.h"
#include "platform/WindowBackend.h"

namespace lang {
namespace {

struct Seen {
  int id, x, y, clickCount, key;
};

class Probe : public Component {
 public:
  bool mouseDown(Event* e, int x, int y) override { return note(e, x, y); }
  bool mouseUp(Event* e, int x, int y) override { return note(e, x, y); }
  bool mouseDrag(Event* e, int x, int y) override { return note(e, x, y); }
  bool keyDown(Event* e, int) override { return note(e, 0, 0); }
  void paint(Graphics* g) override {
    ++paints;
    g->setColor(Color(30, 90, 50));
    g->fillRect(0, 0, 640, 480);
  }
  bool note(Event* e, int x, int y) {
    seen.push_back({e->id, x, y, e->clickCount, e->key});
    return true;
  }
  std::vector<Seen> seen;
  int paints = 0;
};

class ProbeFrame : public Frame {
 public:
  void quit() override {}
  void onDestroy() override {}
  void onClose() override {}
  void onActivate(bool) override {}
};

class WindowScreenTest : public screen::SharedServerTest {
 protected:
  static void SetUpTestSuite() { startServer({"xdotool"}); }
  void SetUp() override {
    if (!serverRunning()) GTEST_SKIP() << "needs Xvfb and xdotool";
    frame = make<ProbeFrame>();
    ASSERT_TRUE(frame->create(nullptr, Rectangle(0, 0, 640, 480)));
    plat::setWindowText(frame->getHandle(), "Quillbrook Screen Test");
    probe = make<Probe>();
    ASSERT_TRUE(probe->create(frame.get(), Rectangle(0, 0, 640, 480)));
    frame->setVisible(true);
    probe->setVisible(true);
    probe->requestFocus();
    // The window shows once the X server has mapped it; a loaded machine may take a while.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(screen::kPatienceMs);
    while (windowId.empty() && std::chrono::steady_clock::now() < end) {
      screen::pumpFor(50);
      windowId = screen::run("xdotool search --onlyvisible --name 'Quillbrook Screen Test' | head -n 1");
      while (!windowId.empty() && windowId.back() == '\n') windowId.pop_back();
    }
  }
  void TearDown() override {
    if (frame) {
      plat::destroyWindow(frame->getHandle());
      screen::pumpFor(50);
    }
    probe.reset();
    frame.reset();
  }
  // Position and size of our window as the X server has it.
  plat::IntRect geometry() {
    std::istringstream in(screen::run("xwininfo -id " + windowId));
    plat::IntRect r;
    std::string line;
    while (std::getline(in, line)) {
      int v;
      if (std::sscanf(line.c_str(), " Absolute upper-left X: %d", &v) == 1) r.x = v;
      if (std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &v) == 1) r.y = v;
      if (std::sscanf(line.c_str(), " Width: %d", &v) == 1) r.w = v;
      if (std::sscanf(line.c_str(), " Height: %d", &v) == 1) r.h = v;
    }
    return r;
  }
  // Pumps until the X server shows the window at that size (polled every 50 ms).
  bool waitForWidth(int width) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(screen::kPatienceMs);
    while (std::chrono::steady_clock::now() < end) {
      if (geometry().w == width) return true;
      screen::pumpFor(50);
    }
    return geometry().w == width;
  }
  // One pixel of the screen as the X server shows it, "#RRGGBB"-style text.
  static std::string pixel(int x, int y) {
    return screen::run("import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                       " -depth 8 txt:- 2>/dev/null | tail -n 1");
  }
  // Pumps until the screen shows the probe's green at (x, y).
  static bool showsGreen(int x, int y) {
    return screen::pumpUntil([&] { return pixel(x, y).find("#1E5A32") != std::string::npos; });
  }
  int count(int id) const {
    int n = 0;
    for (const Seen& s : probe->seen) n += s.id == id;
    return n;
  }

  Ref<ProbeFrame> frame;
  Ref<Probe> probe;
  std::string windowId;
};

TEST_F(WindowScreenTest, FrameAppearsCentredWithItsTitle) {
  ASSERT_FALSE(windowId.empty()) << "the title names the window";
  waitForWidth(640);
  EXPECT_EQ(geometry(), (plat::IntRect{192, 144, 640, 480}));
  EXPECT_EQ(frame->getBounds().x, 192);
}

TEST_F(WindowScreenTest, ClicksAndDragsArriveInClientCoordinates) {
  screen::run("xdotool mousemove 292 194 click 1 click 1");
  ASSERT_TRUE(screen::pumpUntil([&] { return count(Event::MOUSE_UP) == 2; }));
  ASSERT_GE(probe->seen.size(), 4u);
  EXPECT_EQ(probe->seen[0].id, Event::MOUSE_DOWN);
  EXPECT_EQ(probe->seen[0].x, 100);
  EXPECT_EQ(probe->seen[0].y, 50);
  EXPECT_EQ(probe->seen[0].clickCount, 1);
  EXPECT_EQ(probe->seen[2].clickCount, 2);
  probe->seen.clear();
  screen::run("xdotool mousemove 392 244 mousedown 1 mousemove 420 260 mousemove 450 280 mouseup 1");
  ASSERT_TRUE(screen::pumpUntil([&] { return count(Event::MOUSE_UP) == 1; }));
  EXPECT_GE(count(Event::MOUSE_DRAG), 1);
  EXPECT_EQ(probe->seen.back().x, 258);
  EXPECT_EQ(probe->seen.back().y, 136);
}

TEST_F(WindowScreenTest, KeysGiveTheirCodes) {
  screen::run("xdotool mousemove 300 300 key Escape key Left type a");
  ASSERT_TRUE(screen::pumpUntil([&] { return count(Event::KEY_PRESS) >= 3; }));
  std::vector<int> keys;
  for (const Seen& s : probe->seen)
    if (s.id == Event::KEY_PRESS) keys.push_back(s.key);
  EXPECT_EQ(keys, (std::vector<int>{27, 1037, 'a'}));
}

TEST_F(WindowScreenTest, FullScreenCoversTheDesktopAndComesBack) {
  frame->setFullScreen(true, false);
  ASSERT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(waitForWidth(1024));
  EXPECT_EQ(geometry(), (plat::IntRect{0, 0, 1024, 768}));
  // The picture itself is scaled over the desktop: the probe's green reaches the far corner.
  const bool look = screen::haveTool("import");
  if (look) {
    EXPECT_TRUE(showsGreen(1020, 764)) << pixel(1020, 764);
  }
  const int paints = probe->paints;
  // The picture is scaled: the middle of the screen is the middle of the table.
  screen::run("xdotool mousemove 512 384 click 1");
  ASSERT_TRUE(screen::pumpUntil([&] { return count(Event::MOUSE_UP) == 1; }));
  EXPECT_NEAR(probe->seen[0].x, 320, 1);
  EXPECT_NEAR(probe->seen[0].y, 240, 1);
  frame->setFullScreen(false, false);
  EXPECT_TRUE(waitForWidth(640));
  EXPECT_EQ(geometry(), (plat::IntRect{192, 144, 640, 480}));
  // Both switches keep the picture's size: the window shows it again without painting it anew.
  if (look) {
    EXPECT_TRUE(showsGreen(192 + 320, 144 + 240)) << pixel(192 + 320, 144 + 240);
  }
  EXPECT_EQ(probe->paints, paints);
}

TEST_F(WindowScreenTest, MessageBoxIsAnsweredByAClickOnItsButton) {
  const plat::MessageBoxLayout l =
      plat::layoutMessageBox({0, 0, 640, 480}, "Clear the high scores?", "High scores", plat::MB_YESNO);
  const plat::IntRect no = l.buttons[1].translated(l.box.x + 192, l.box.y + 144);
  const int x = 192 + l.box.x + l.box.w / 2, y = 144 + l.box.y + l.box.h / 2;
  const bool look = screen::haveTool("import");
  if (look) {
    ASSERT_TRUE(showsGreen(x, y));
  }
  const int paints = probe->paints;
  // The click waits until the box shows where the picture was green (at most 30 s), and notes
  // what it saw there.
  TempFolder dir;
  const std::string seen = dir / "seen.txt";
  screen::run("(for i in $(seq 300); do p=$(import -window root -crop 1x1+" + std::to_string(x) + "+" +
              std::to_string(y) + " -depth 8 txt:- 2>/dev/null | tail -n 1); case \"$p\" in *1E5A32*) sleep 0.1;; " +
              "*) echo \"$p\" > " + seen + "; break;; esac; done; xdotool mousemove " +
              std::to_string(no.x + no.w / 2) + " " + std::to_string(no.y + no.h / 2) +
              " click 1) >/dev/null 2>&1 &");
  EXPECT_EQ(plat::messageBox(frame->getHandle(), "Clear the high scores?", "High scores", plat::MB_YESNO),
            plat::IDNO);
  EXPECT_TRUE(probe->seen.empty()) << "the click belonged to the box";
  if (look) {
    EXPECT_NE(screen::run("cat " + seen + " 2>/dev/null"), "") << "the box showed over the picture";
    // The picture under the box was kept: it shows again where the box was, unpainted.
    EXPECT_TRUE(showsGreen(x, y)) << pixel(x, y);
  }
  EXPECT_EQ(probe->paints, paints);
}

}  // namespace
}  // namespace lang
