/*
 * Drives the window layer through a fake backend: input events are pushed into it, pumping turns
 * them into window messages, and a recording window procedure notes each one before default
 * handling. The tests then read that record, or the picture and state the backend kept for its
 * native window. Every fixture test starts from the same shown frame with one child and an empty
 * record. Message boxes block their caller, so their tests answer from the backend's idle hook,
 * which runs while the box waits. A plain test at the end checks the scancode table.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/FakeBackend.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace plat {
namespace {

struct Seen {
  WindowHandle window;
  uint32_t msg;
  uintptr_t wParam;
  intptr_t lParam;
};
// Shared by the window procedure and the tests; SetUp empties it, so that counts start from zero
// in each test. It has no lock: other threads post, and the messages are recorded when the main
// thread pumps.
std::vector<Seen> gSeen;

intptr_t recordingProc(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // Recorded before the default handling, so messages which that handling sends on, such as the
  // cursor question to a parent, land after the one that caused them.
  gSeen.push_back({w, msg, wParam, lParam});
  return defWindowProc(w, msg, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &FakeBackend::install();
    DisplayInfo d;
    // With a 1024x768 desktop the 640x480 frame below lies centred: (1024 - 640) / 2 = 192 and
    // (768 - 480) / 2 = 144.
    d.bounds = d.usable = {0, 0, 1024, 768};
    fake->setDisplay(d);
    registerClass({0, recordingProc, "TESTWND"});
    gSeen.clear();
    frame = createWindow(0, "TESTWND", "Frame", WS_POPUP | WS_CLIPCHILDREN, 192, 144, 640, 480, 0, nullptr);
    // Placed in the frame's coordinates: it covers x 100 to 299 and y 50 to 149, which the mouse
    // and pixel checks below rely on.
    child = createWindow(0, "TESTWND", "", WS_CHILD, 100, 50, 200, 100, frame, nullptr);
    showWindow(frame, SW_SHOW);
    showWindow(child, SW_SHOW);
    pumpMessages();
    // Drops what creating, showing and first painting the windows recorded, after the pump has
    // drained it.
    gSeen.clear();
  }
  void TearDown() override { shutdownWindowSystem(); }

  // Coordinates are those of the frame's picture, not of the child. The event goes to the native
  // window made last, which is the frame's as long as no box has opened one of its own.
  void push(InputEvent::Kind k, int x, int y, int button = 0, uint32_t buttons = 0) {
    InputEvent e;
    e.kind = k;
    e.native = fake->lastNative();
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons;
    fake->push(e);
  }
  // Gives copies in order of arrival, so a result stays as it was when more messages are pumped
  // later.
  std::vector<Seen> seen(uint32_t msg) const {
    std::vector<Seen> out;
    for (const Seen& s : gSeen)
      if (s.msg == msg) out.push_back(s);
    return out;
  }

  FakeBackend* fake = nullptr;
  WindowHandle frame = 0, child = 0;
};

TEST_F(WindowSystemTest, MouseGoesToTheTopmostChildInItsCoordinates) {
  push(InputEvent::Kind::ButtonDown, 150, 70, 1);
  push(InputEvent::Kind::ButtonDown, 10, 10, 3);
  pumpMessages();
  auto left = seen(WM_LBUTTONDOWN);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].window, child);
  // The child starts at 100, 50 in the frame, so the press at 150, 70 arrives as 50, 20. The press
  // at 10, 10 misses the child and falls to the frame.
  EXPECT_EQ(signedLoWord(left[0].lParam), 50);
  EXPECT_EQ(signedHiWord(left[0].lParam), 20);
  auto right = seen(WM_RBUTTONDOWN);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].window, frame);
}

TEST_F(WindowSystemTest, CaptureKeepsTheMouseAndLosingFocusTakesItAway) {
  setCapture(child);
  EXPECT_TRUE(fake->mouseCaptured());
  push(InputEvent::Kind::ButtonDown, 150, 70, 1);
  // This point lies outside the child, so without the capture the frame would get the move.
  // Relative to the child it is 5 - 100 = -95, which must be read as a signed word.
  push(InputEvent::Kind::MouseMove, 5, 5, 0, MK_LBUTTON);
  pumpMessages();
  auto moves = seen(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].window, child);
  EXPECT_EQ(signedLoWord(moves[0].lParam), -95) << "left of the window, sign kept";
  EXPECT_TRUE(seen(WM_SETCURSOR).empty()) << "no cursor question while captured";
  push(InputEvent::Kind::FocusLost, 0, 0);
  pumpMessages();
  auto changed = seen(WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].window, child);
  EXPECT_EQ(getCapture(), 0u);
  EXPECT_FALSE(fake->mouseCaptured());
}

TEST_F(WindowSystemTest, ArrowCursorUnlessTheWindowSetsItsOwn) {
  push(InputEvent::Kind::MouseMove, 150, 70);
  pumpMessages();
  EXPECT_EQ(seen(WM_SETCURSOR).size(), 2u) << "the child, then its parent";
  // The recording procedure sets no cursor, so the arrow can come only from the default handling.
  EXPECT_EQ(fake->shownCursor(), loadCursor(SystemCursor::Arrow));
}

TEST_F(WindowSystemTest, KeysGoToTheFocusWindowWithTheirCharacter) {
  setFocus(child);
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.native = fake->lastNative();
  e.vk = 'Q';
  e.text = "q";
  fake->push(e);
  e.vk = VK_LEFT;
  e.text.clear();
  fake->push(e);
  Msg m;
  std::vector<int> chars;
  while (peekMessage(m, true)) {
    if (m.message == WM_KEYDOWN) {
      EXPECT_EQ(m.window, child);
      // The character is asked for while its key message is the current one: the key is 'Q' but
      // its text is "q", so the lower-case letter is expected. The arrow key carries no text and
      // gives 0.
      chars.push_back(toAscii(static_cast<uint32_t>(m.wParam), 0));
    }
    dispatchMessage(m);
  }
  EXPECT_EQ(chars, (std::vector<int>{'q', 0}));
}

TEST_F(WindowSystemTest, PostsFromOtherThreadsArriveInOrderAndReleaseTheirPayload) {
  // Captured by reference in the release callbacks, so it must outlive the pump that runs them;
  // atomic because callbacks may be run by either thread.
  std::atomic<int> released{0};
  std::thread t([&] {
    for (int i = 0; i < 3; ++i)
      postMessage(child, WM_USER + 50, static_cast<uintptr_t>(i), 0, [&] { ++released; });
    showWindow(child, SW_HIDE);  // carried over, never waits
  });
  // Joined before pumping, so all three posts and the hide are queued by then and one pump must
  // deal with them.
  t.join();
  pumpMessages();
  auto posted = seen(WM_USER + 50);
  ASSERT_EQ(posted.size(), 3u);
  for (uintptr_t i = 0; i < 3; ++i) EXPECT_EQ(posted[i].wParam, i);
  EXPECT_EQ(released.load(), 3);
  EXPECT_FALSE(isWindowVisible(child));
  // A post to a window that is gone is dropped and still released.
  destroyWindow(child);
  EXPECT_FALSE(postMessage(child, WM_USER, 0, 0, [&] { ++released; }));
  EXPECT_EQ(released.load(), 4);
}

TEST_F(WindowSystemTest, PaintsInvalidWindowsParentsFirstAndClipsChildrenOut) {
  // A null rectangle means the whole window. The last argument asks for the background to be
  // erased; only the frame asks, hence the single erase message below.
  invalidateRect(frame, nullptr, true);
  invalidateRect(child, nullptr, false);
  Msg m;
  std::vector<WindowHandle> painted;
  while (peekMessage(m, true)) {
    if (m.message == WM_PAINT) painted.push_back(m.window);
    dispatchMessage(m);
  }
  EXPECT_EQ(painted, (std::vector<WindowHandle>{frame, child}));
  EXPECT_EQ(seen(WM_ERASEBKGND).size(), 1u);

  DrawContext* dc = getDC(frame);
  dc->fillSolidRect({0, 0, 640, 480}, 0xFF00FF00u);
  releaseDC(frame, dc);
  dc = getDC(child);
  // Deliberately larger than the child on all sides: unclipped it would start at 50, 0 in the
  // frame and cover the pixel at 300, 150 too.
  dc->fillSolidRect({-50, -50, 1000, 1000}, 0xFFFF0000u);
  releaseDC(child, dc);
  pumpMessages();
  const FakeBackend::NativeWindow* w = fake->window(fake->lastNative());
  ASSERT_EQ(w->pictureWidth, 640);
  // The picture is stored row by row, so a pixel's index is y * 640 + x; the width is asserted
  // first because the 640 is fixed here.
  auto px = [&](int x, int y) { return w->picture[static_cast<size_t>(y) * 640 + x]; };
  EXPECT_EQ(px(0, 0), 0xFF00FF00u);
  EXPECT_EQ(px(100, 50), 0xFFFF0000u);
  // The child's last pixel, 100 + 200 - 1 and 50 + 100 - 1; the next check is one step beyond it
  // both ways.
  EXPECT_EQ(px(299, 149), 0xFFFF0000u);
  EXPECT_EQ(px(300, 150), 0xFF00FF00u) << "the child's drawing stays inside it";
}

TEST_F(WindowSystemTest, DrawingFromAnotherThreadIsPresentedByTheMainThread) {
  std::thread t([&] {
    DrawContext* dc = getDC(child);
    dc->fillSolidRect({0, 0, 10, 10}, 0xFF0000FFu);
    releaseDC(child, dc);
  });
  t.join();
  // Read after the join: had the drawing thread presented by itself, that would already be counted
  // here and the pump would not add the expected one.
  const int before = fake->window(fake->lastNative())->presents;
  pumpMessages();
  const FakeBackend::NativeWindow* w = fake->window(fake->lastNative());
  EXPECT_EQ(w->presents, before + 1);
  // The child's own 0, 0 is 100, 50 in the frame's picture.
  EXPECT_EQ(w->picture[static_cast<size_t>(50) * 640 + 100], 0xFF0000FFu);
}

TEST_F(WindowSystemTest, FullScreenIsTheEmulatedModeAtTheEndOfTheList) {
  DisplayMode mode;
  int n = 0;
  while (enumDisplaySettings(n, mode)) ++n;
  // The loop stops at the first index refused, which is also the number of modes: 0 is accepted, 1
  // is not.
  ASSERT_EQ(n, 1);
  // Asked again, so that the mode comes from an accepted call and not from the one that ended the
  // loop.
  ASSERT_TRUE(enumDisplaySettings(0, mode));
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(mode.bitsPerPixel, 32);
  // With the test flag the call only answers whether the mode would do; the switch comes with the
  // full-screen flag below.
  EXPECT_EQ(changeDisplaySettings(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  DisplayMode big{1024, 768, 32, 60, 0};
  EXPECT_EQ(changeDisplaySettings(&big, CDS_TEST), DISP_CHANGE_BADMODE);
  EXPECT_EQ(changeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(fake->window(fake->lastNative())->fullScreen);
  EXPECT_EQ(getWorkArea(), (IntRect{0, 0, 640, 480}));
  // A null mode goes back to the desktop, so the work area grows from 640x480 to 1024x768 again.
  changeDisplaySettings(nullptr, 0);
  EXPECT_FALSE(fake->window(fake->lastNative())->fullScreen);
  EXPECT_EQ(getWorkArea(), (IntRect{0, 0, 1024, 768}));
}

TEST_F(WindowSystemTest, MessageBoxIsAnsweredByItsKeysAndButtons) {
  struct Case {
    const char* name;
    uint32_t type;
    int key;  // 0: click a button instead
    size_t button;
    int answer;
  };
  const Case kCases[] = {
      {"enter says yes", MB_YESNO, VK_RETURN, 0, IDYES},
      {"escape says no", MB_YESNO, VK_ESCAPE, 0, IDNO},
      {"escape cancels", MB_OKCANCEL, VK_ESCAPE, 0, IDCANCEL},
      {"click on no", MB_YESNO, 0, 1, IDNO},
      {"click on ok", MB_OK, 0, 0, IDOK},
  };
  for (const Case& c : kCases) {
    // Laid out with the same area, texts and type as the box opened below, so the test knows where
    // its buttons will be.
    const MessageBoxLayout l = layoutMessageBox({0, 0, 640, 480}, "Clear the scores?", "Scores", c.type);
    bool answered = false;
    fake->setOnIdle([&] {
      // The hook can run again before the box has returned; the flag keeps it to one answer per
      // box.
      if (answered) return;
      answered = true;
      // The box is on the screen before anything is answered.
      const FakeBackend::NativeWindow* w = fake->window(fake->lastNative());
      EXPECT_EQ(w->picture[static_cast<size_t>(l.box.y + 1) * 640 + l.box.x + 1], 0xFF1F3F77u) << c.name;
      InputEvent e;
      e.native = fake->lastNative();
      if (c.key) {
        e.kind = InputEvent::Kind::KeyDown;
        e.vk = c.key;
        fake->push(e);
        return;
      }
      // Button rectangles are relative to the box, so they are moved by its corner to get frame
      // coordinates, and the click goes to the middle.
      const IntRect b = l.buttons[c.button].translated(l.box.x, l.box.y);
      e.x = b.x + b.w / 2;
      e.y = b.y + b.h / 2;
      e.button = 1;
      e.kind = InputEvent::Kind::ButtonDown;
      fake->push(e);
      e.kind = InputEvent::Kind::ButtonUp;
      fake->push(e);
    });
    EXPECT_EQ(messageBox(frame, "Clear the scores?", "Scores", c.type), c.answer) << c.name;
    // The hook holds references to this round's locals, so it must be gone before they are.
    fake->setOnIdle(nullptr);
  }
  // The boxes were drawn in the frame's window; the system's own box was not used.
  EXPECT_EQ(fake->nativeBoxes(), 0);
}

// The system asks the program to end (SIGTERM, the session's end) while a box waits: nobody
// may be there to answer it, so it goes as by Escape, later boxes answer at once, and the
// frame is asked to close once the box is gone.
TEST_F(WindowSystemTest, AQuitAnswersTheOpenBoxAndTheFrameClosesAfterIt) {
  bool pushed = false;
  fake->setOnIdle([&] {
    if (pushed) return;
    pushed = true;
    InputEvent e;
    e.kind = InputEvent::Kind::Quit;
    fake->push(e);
  });
  EXPECT_EQ(messageBox(frame, "Settings", "The settings cannot be saved.", MB_YESNO), IDNO);
  fake->setOnIdle(nullptr);
  EXPECT_TRUE(seen(WM_CLOSE).empty()) << "the close waits for the box to go";
  // No hook is left to press a key, so this call can return only because the earlier quit still
  // counts.
  EXPECT_EQ(messageBox(frame, "A second notice", "Error", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(fake->nativeBoxes(), 0);
  pumpMessages();
  const std::vector<Seen> closes = seen(WM_CLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].window, frame);
}

TEST_F(WindowSystemTest, MessageBoxFromAnotherThreadWaitsForTheMainThread) {
  std::atomic<int> answer{0};
  // The thread blocks here until the main thread has served its box, so joining before the loop
  // below would never end.
  std::thread t([&] { answer = messageBox(0, "Unable to switch to Fullscreen mode.", "Error", MB_OK); });
  fake->setOnIdle([&] {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.native = fake->lastNative();
    e.vk = VK_RETURN;
    fake->push(e);
  });
  while (answer.load() == 0) serviceWhileWaiting();
  t.join();
  EXPECT_EQ(answer.load(), IDOK);
}

// Without a frame to lie over (at start, at the end, a frame that could not be made), the box
// takes a window of its own, titled with its caption, and answers as over a frame: by its keys
// and by a quit. (The system's box would not hear the quit: the program could not end.)
TEST_F(WindowSystemTest, WithoutAFrameTheBoxHasAWindowOfItsOwn) {
  fake->setBoxWindows(true);
  destroyWindow(frame);
  pumpMessages();
  struct Case {
    const char* name;
    InputEvent::Kind kind;
    int key;
    int answer;
  };
  // The quit must come last: boxes opened after it are answered at once, without waiting for the
  // hook.
  const Case kCases[] = {
      {"enter says yes", InputEvent::Kind::KeyDown, VK_RETURN, IDYES},
      {"a quit says no", InputEvent::Kind::Quit, 0, IDNO},
  };
  // Were the system's box used instead, it would say yes, and the quit case, which expects no,
  // would fail.
  fake->setNativeBoxAnswer(IDYES);
  for (const Case& c : kCases) {
    uint32_t box = 0;
    fake->setOnIdle([&] {
      // Doubles as the once-only guard and as the record of which window to check after the box
      // has gone.
      if (box) return;
      box = fake->lastNative();
      const FakeBackend::NativeWindow* w = fake->window(box);
      ASSERT_NE(w, nullptr) << c.name;
      EXPECT_TRUE(w->shown) << c.name;
      EXPECT_EQ(w->title, "The library") << c.name;
      // Centred on the desktop, the title band drawn.
      EXPECT_EQ(w->rect.x + w->rect.w / 2, 512) << c.name;
      ASSERT_GT(w->pictureWidth, 1) << c.name;
      // Index width + 1 is row 1, column 1, just inside the corner; the width check above makes
      // sure that column exists.
      EXPECT_EQ(w->picture[static_cast<size_t>(w->pictureWidth) + 1], 0xFF1F3F77u) << c.name;
      InputEvent e;
      e.kind = c.kind;
      e.native = box;
      e.vk = c.key;
      fake->push(e);
    });
    EXPECT_EQ(messageBox(0, "tovrin.dll cannot be read.", "The library", MB_YESNO), c.answer) << c.name;
    fake->setOnIdle(nullptr);
    ASSERT_NE(box, 0u) << c.name;
    EXPECT_FALSE(fake->window(box)->alive) << c.name << ": the box's window goes with it";
  }
  EXPECT_EQ(messageBox(0, "After the quit", "Error", MB_OKCANCEL), IDCANCEL) << "answered at once";
  EXPECT_EQ(fake->nativeBoxes(), 0);
}

// A box opened while another lies over the frame (a failed check while the first waits) has a
// window of its own; a quit heard by it answers both, and the frame closes after them.
TEST_F(WindowSystemTest, AQuitAnswersABoxInsideABoxAndTheOneUnderIt) {
  fake->setBoxWindows(true);
  // Noted before any box opens, because the inner box's window becomes the last one made.
  const uint32_t frameNative = fake->lastNative();
  int idles = 0, inner = 0;
  uint32_t innerBox = 0;
  fake->setOnIdle([&] {
    // Counted before the inner box opens: that call blocks inside this hook and the hook is
    // entered again from it, so the second turn must already see 2.
    ++idles;
    if (idles == 1) {
      inner = messageBox(frame, "ASSERT FAILED", "Assert", MB_OKCANCEL);
      return;
    }
    if (idles == 2) {
      innerBox = fake->lastNative();
      InputEvent e;
      e.kind = InputEvent::Kind::Quit;
      fake->push(e);
      return;
    }
    // Not ended by the quit: Enter on the frame's box, so that the test ends either way.
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.native = frameNative;
    // Enter would make the outer box say yes, so the expected no still tells the two endings
    // apart.
    e.vk = VK_RETURN;
    fake->push(e);
  });
  EXPECT_EQ(messageBox(frame, "Clear the scores?", "Scores", MB_YESNO), IDNO);
  fake->setOnIdle(nullptr);
  EXPECT_EQ(inner, IDCANCEL);
  EXPECT_NE(innerBox, frameNative) << "the inner box has a window of its own";
  EXPECT_EQ(fake->nativeBoxes(), 0);
  pumpMessages();
  // One quit answered two boxes but asks the frame to close just once.
  EXPECT_EQ(seen(WM_CLOSE).size(), 1u);
}

TEST_F(WindowSystemTest, DestroyingSendsDestroyThenNcDestroyToTheWholeTree) {
  destroyWindow(frame);
  std::vector<std::pair<WindowHandle, uint32_t>> order;
  for (const Seen& s : gSeen)
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) order.emplace_back(s.window, s.msg);
  // Destroy messages go from parent to child, the final ones from child to parent, so the frame's
  // is the last of all.
  const std::vector<std::pair<WindowHandle, uint32_t>> expected = {
      {frame, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {frame, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(isWindow(child));
  // Handles are never given out again.
  const WindowHandle next = createWindow(0, "TESTWND", "", WS_POPUP, 0, 0, 10, 10, 0, nullptr);
  // The child was the last window made in SetUp, so a handle reused from either window could not
  // be greater.
  EXPECT_GT(next, child);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(KeyMapTest, ScancodesBecomeTheVirtualKeysTheProgramKnows) {
  // SDL's scancode numbers (USB usage ids): A 4, 1 30, Escape 41, F1 58, F4 61, Left 80, Up 82.
  struct Case {
    int scancode, vk;
  };
  // Letters and digits become their character codes, with letters as capitals: 4 gives 'A' and 30
  // gives '1'. Scancode 0 stands for no known key and stays 0.
  const Case kCases[] = {{4, 'A'}, {30, '1'}, {41, VK_ESCAPE}, {58, VK_F1}, {61, VK_F4},
                         {80, VK_LEFT}, {82, VK_UP}, {44, VK_SPACE}, {40, VK_RETURN}, {0, 0}};
  for (const Case& c : kCases) EXPECT_EQ(virtualKeyForScancode(c.scancode), c.vk) << c.scancode;
}

}  // namespace
}  // namespace plat
