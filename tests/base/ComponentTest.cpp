/*
 * Drives a frame and a child that records its events through a fake window backend, then compares
 * what reached them with what was sent. Input is pushed as backend events and handled when the
 * message queue is pumped, so a result is checked after a pump, and sometimes also before it to
 * prove that the work was deferred. The fixture owns the clock, the display and both windows; the
 * tests change its time and aim their events at the backend's most recent native window. Two
 * further groups call static functions for display modes and key codes and need no window.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/Component.h"
#include "base/Frame.h"
#include "platform/Clock.h"
#include "platform/FakeBackend.h"

namespace lang {
namespace {

// Event fields copied at the moment of delivery, so the assertions do not depend on how long the
// event object lives.
struct Seen {
  int id, x, y, modifiers, clickCount, key;
};

class Recorder : public Component {
 public:
  bool mouseDown(Event* e, int x, int y) override { return note(e, x, y); }
  bool mouseUp(Event* e, int x, int y) override { return note(e, x, y); }
  bool mouseMove(Event* e, int x, int y) override { return note(e, x, y); }
  bool mouseDrag(Event* e, int x, int y) override { return note(e, x, y); }
  // Records the key whether or not it is handled. The result of note is dropped on purpose: only a
  // key equal to handles is claimed, and the rest go on to the parent.
  bool keyDown(Event* e, int key) override {
    note(e, 0, 0);
    return key == handles;
  }
  bool note(Event* e, int x, int y) {
    seen.push_back({e->id, x, y, e->modifiers, e->clickCount, e->key});
    return true;
  }
  std::vector<Seen> seen;
  // Matches none of the codes the tests send, so by default the recorder lets their keys through.
  int handles = -1;
};

class TestFrame : public Frame {
 public:
  void quit() override {}
  void onDestroy() override { ++destroyed; }
  // Counts the request and leaves the window alone, which lets a test see that closing by itself
  // destroys nothing.
  void onClose() override { ++closed; }
  void onActivate(bool active) override { activations.push_back(active); }
  bool keyDown(Event*, int key) override {
    keys.push_back(key);
    return true;
  }
  void makeResizable() { m_bResizable = true; }
  void keepDisplayMode() { m_bRestoreDisplayMode = false; }
  int destroyed = 0, closed = 0;
  std::vector<bool> activations;
  std::vector<int> keys;
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &plat::FakeBackend::install();
    plat::DisplayInfo d;
    d.bounds = d.usable = {0, 0, 1024, 768};
    fake->setDisplay(d);
    // The lambda reads the fixture's own counter, so time stands still until a test adds to it. It
    // holds a pointer to the fixture and must be removed again in TearDown.
    plat::setClockForTests([this] { return now; });
    frame = make<TestFrame>();
    ASSERT_TRUE(frame->create(nullptr, Rectangle(0, 0, 640, 480)));
    canvas = make<Recorder>();
    // The child covers the whole frame from its origin, so a point has the same coordinates in
    // both and the tests need no conversion.
    ASSERT_TRUE(canvas->create(frame.get(), Rectangle(0, 0, 640, 480)));
    frame->setVisible(true);
    canvas->setVisible(true);
    // Works off what creating and showing the windows has queued, so that a test starts with an
    // empty queue.
    plat::pumpMessages();
  }
  void TearDown() override {
    // The child is let go before its parent, both before the window system shuts down, and the
    // clock goes last because the steps before it may still ask for the time.
    canvas.reset();
    frame.reset();
    plat::shutdownWindowSystem();
    plat::setClockForTests(nullptr);
  }
  // Sends one mouse event and handles it before returning. The button is the one that changed, 1
  // for left and 3 for right, while held is the mask of buttons that are down during a move; a
  // move with an empty mask is a plain move and not a drag.
  void mouse(plat::InputEvent::Kind k, int x, int y, int button = 1, uint32_t held = 0, bool ctrl = false,
             bool shift = false) {
    plat::InputEvent e;
    e.kind = k;
    e.native = fake->lastNative();
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = held;
    e.ctrl = ctrl;
    e.shift = shift;
    fake->push(e);
    plat::pumpMessages();
  }
  void key(int vk, const char* text) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::KeyDown;
    e.native = fake->lastNative();
    e.vk = vk;
    e.text = text;
    fake->push(e);
    plat::pumpMessages();
  }

  plat::FakeBackend* fake = nullptr;
  uint32_t now = 10000;
  Ref<TestFrame> frame;
  Ref<Recorder> canvas;
};

TEST_F(ComponentTest, QuickPressesCountUpAndAPauseStartsAgain) {
  using K = plat::InputEvent::Kind;
  // With the clock starting at 10000 the presses fall at 10000, 10100, 10200, 10800 and 10900.
  // Gaps of 100 count on, and the gap of 600 starts again at 1. The last press uses another button
  // and still becomes number 2.
  const struct {
    uint32_t advance;
    int button;
    int count;
  } kPresses[] = {{0, 1, 1}, {100, 1, 2}, {100, 1, 3}, {600, 1, 1}, {100, 3, 2}};
  for (const auto& p : kPresses) {
    // Time moves before the press, so a press and its release share one instant.
    now += p.advance;
    mouse(K::ButtonDown, 10, 10, p.button);
    mouse(K::ButtonUp, 10, 10, p.button);
  }
  std::vector<int> counts;
  for (const Seen& s : canvas->seen)
    if (s.id == Event::MOUSE_DOWN) counts.push_back(s.clickCount);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 2})) << "a right press counts on from a left one";
}

TEST_F(ComponentTest, ModifiersOfPressesDragsAndReleases) {
  using K = plat::InputEvent::Kind;
  // Ctrl turns a left press into a right one: the expected mask has RIGHT_MASK, although button 1
  // was pressed, and shift is added to it.
  mouse(K::ButtonDown, 5, 6, 1, 0, /*ctrl=*/true, /*shift=*/true);
  // Ctrl is no longer held here, so the drag and the release carry no mask. Modifiers are worked
  // out for each event and are not remembered from the press.
  mouse(K::MouseMove, 7, 8, 0, plat::MK_LBUTTON);
  mouse(K::ButtonUp, 7, 8, 1);
  mouse(K::ButtonDown, 1, 1, 3);
  mouse(K::MouseMove, 2, 2, 0, plat::MK_RBUTTON);
  // No button is in the held mask by now, so the RIGHT_MASK of this release has to come from the
  // button that changed.
  mouse(K::ButtonUp, 2, 2, 3);
  mouse(K::MouseMove, 3, 3, 0, 0);
  const std::vector<std::pair<int, int>> expected = {
      {Event::MOUSE_DOWN, Event::RIGHT_MASK | Event::SHIFT_MASK},
      {Event::MOUSE_DRAG, 0},
      {Event::MOUSE_UP, 0},
      {Event::MOUSE_DOWN, Event::RIGHT_MASK},
      {Event::MOUSE_DRAG, Event::RIGHT_MASK},
      {Event::MOUSE_UP, Event::RIGHT_MASK},
      {Event::MOUSE_MOVE, 0}};
  std::vector<std::pair<int, int>> got;
  for (const Seen& s : canvas->seen) got.emplace_back(s.id, s.modifiers);
  EXPECT_EQ(got, expected);
  // Zero means that no window holds the mouse; the last release must have given it back.
  EXPECT_EQ(plat::getCapture(), 0u);
}

TEST_F(ComponentTest, ReleaseOutsideTheWindowKeepsItsSign) {
  using K = plat::InputEvent::Kind;
  mouse(K::ButtonDown, 20, 20);
  // The press captured the mouse, so the release still reaches the canvas from outside. If
  // coordinates were read as unsigned 16-bit halves, -15 would arrive as 65521.
  mouse(K::ButtonUp, -15, -3);
  ASSERT_EQ(canvas->seen.size(), 2u);
  EXPECT_EQ(canvas->seen[1].id, Event::MOUSE_UP);
  EXPECT_EQ(canvas->seen[1].x, -15);
  EXPECT_EQ(canvas->seen[1].y, -3);
}

TEST_F(ComponentTest, LosingTheCaptureDeliversOneReleaseAtThePointer) {
  using K = plat::InputEvent::Kind;
  mouse(K::ButtonDown, 20, 20);
  mouse(K::MouseMove, 50, 60, 0, plat::MK_LBUTTON);
  EXPECT_TRUE(canvas->isCaptured());
  // This event carries 0, 0 itself, so the 50, 60 expected below can only be the position of the
  // last move. Without the made-up release a component would stay in its dragging state.
  mouse(K::FocusLost, 0, 0);
  int ups = 0;
  for (const Seen& s : canvas->seen)
    if (s.id == Event::MOUSE_UP) {
      ++ups;
      EXPECT_EQ(s.x, 50);
      EXPECT_EQ(s.y, 60);
    }
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(canvas->isCaptured());
  // A normal release delivers exactly one as well.
  canvas->seen.clear();
  mouse(K::ButtonDown, 20, 20);
  mouse(K::ButtonUp, 20, 20);
  ups = 0;
  for (const Seen& s : canvas->seen) ups += s.id == Event::MOUSE_UP;
  EXPECT_EQ(ups, 1);
}

TEST_F(ComponentTest, KeysBubbleToTheParentsAndMapToTheirCodes) {
  // Keys go to the focused window, and the request is carried out by the pump. Bubbling has to
  // start at the child for this test to mean anything.
  canvas->requestFocus();
  plat::pumpMessages();
  // Left is 37 and becomes 1037, and the third function key is 114 and becomes 1114, while F4
  // stays at 115. Where the event has text, the character counts: 'A' with "a" arrives as 'a'.
  const struct {
    int vk;
    const char* text;
    int code;
  } kKeys[] = {{plat::VK_LEFT, "", 1037},   {plat::VK_ESCAPE, "", 27}, {plat::VK_F4, "", 115},
               {plat::VK_F1 + 2, "", 1114}, {'A', "a", 'a'},           {plat::VK_SPACE, " ", 32}};
  for (const auto& k : kKeys) key(k.vk, k.text);
  std::vector<int> expected;
  for (const auto& k : kKeys) expected.push_back(k.code);
  EXPECT_EQ(frame->keys, expected) << "nobody below handled them, so the frame heard every one";
  // Now the child claims Escape, so the same key must stop there and leave the frame's list empty.
  canvas->handles = 27;
  frame->keys.clear();
  key(plat::VK_ESCAPE, "");
  EXPECT_TRUE(frame->keys.empty());
}

TEST_F(ComponentTest, ResizeGripOfAResizableFrameStartsADragAndNoEvent) {
  using K = plat::InputEvent::Kind;
  frame->makeResizable();
  // The point is 10 from the right and 10 from the bottom edge, inside the grip, so the frame
  // keeps the press for itself.
  mouse(K::ButtonDown, 630, 470);
  EXPECT_TRUE(canvas->seen.empty());
  // Just as near the bottom but 40 from the right edge, this point is outside the grip and the
  // press goes to the child.
  mouse(K::ButtonDown, 600, 470);
  ASSERT_EQ(canvas->seen.size(), 1u);
}

TEST_F(ComponentTest, CloseNeverDestroysAndDisposeLaterDoes) {
  plat::InputEvent e;
  e.kind = plat::InputEvent::Kind::Close;
  e.native = fake->lastNative();
  fake->push(e);
  plat::pumpMessages();
  EXPECT_EQ(frame->closed, 1);
  EXPECT_TRUE(plat::isWindow(frame->getHandle()));
  // Taken while the window still exists: it holds one reference to its component, and destroying
  // the frame's window must release the child's too.
  const int before = canvas->refCount();
  frame->disposeLater();
  // The request has only been queued, so the handle stays valid until the next pump, and a
  // component can ask for its own disposal from inside a handler.
  EXPECT_TRUE(plat::isWindow(frame->getHandle()));
  plat::pumpMessages();
  EXPECT_EQ(frame->destroyed, 1);
  EXPECT_EQ(frame->getHandle(), 0u);
  EXPECT_EQ(canvas->refCount(), before - 1) << "the window gave back its reference";
}

TEST_F(ComponentTest, CursorAndFocusFromAnotherThreadArriveByPost) {
  std::thread t([&] {
    canvas->setCursor(&Cursor::waitCursor);
    canvas->requestFocus();
  });
  // Both calls have returned by now, yet the focus has not moved: the other thread only posts, and
  // the thread that pumps does the work.
  t.join();
  EXPECT_NE(plat::getFocus(), canvas->getHandle());
  plat::pumpMessages();
  EXPECT_EQ(fake->shownCursor(), plat::loadCursor(plat::SystemCursor::Wait));
  EXPECT_EQ(plat::getFocus(), canvas->getHandle());
  EXPECT_EQ(gFocusWindow, canvas->getHandle());
}

TEST_F(ComponentTest, FrameIsCentredAndFullScreenGoesOnceAndComesBack) {
  plat::IntRect r;
  ASSERT_TRUE(plat::getWindowRect(frame->getHandle(), r));
  // The frame was created at 0, 0 but is centred on the 1024 x 768 display: (1024 - 640) / 2 = 192
  // and (768 - 480) / 2 = 144.
  EXPECT_EQ(r, (plat::IntRect{192, 144, 640, 480}));
  frame->setFullScreen(true, false);
  EXPECT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(fake->window(fake->lastNative())->fullScreen);
  plat::getWindowRect(frame->getHandle(), r);
  EXPECT_EQ(r, (plat::IntRect{0, 0, 640, 480}));
  // A second call does nothing at all, not even a placement.
  plat::setWindowPos(frame->getHandle(), 0, 5, 5, 640, 480, plat::SWP_NOZORDER);
  frame->setFullScreen(true, false);
  plat::getWindowRect(frame->getHandle(), r);
  EXPECT_EQ(r.x, 5);
  frame->setFullScreen(false, false);
  EXPECT_FALSE(frame->isFullScreen());
  plat::getWindowRect(frame->getHandle(), r);
  // The position from before full screen comes back, and not the 5, 5 set in between.
  EXPECT_EQ(r, (plat::IntRect{192, 144, 640, 480}));
  EXPECT_FALSE(fake->window(fake->lastNative())->topmost);
}

TEST_F(ComponentTest, LeavingFullScreenNeedsForceWhenTheDesktopModeIsNotRestored) {
  // With the restore flag off, a plain request to leave is ignored and the state stays full
  // screen. The second argument of setFullScreen overrides this.
  frame->keepDisplayMode();
  frame->setFullScreen(true, false);
  frame->setFullScreen(false, false);
  EXPECT_TRUE(frame->isFullScreen());
  frame->setFullScreen(false, true);
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_FALSE(fake->window(fake->lastNative())->fullScreen);
}

TEST_F(ComponentTest, MaximiseSwitchesToFullScreen) {
  plat::InputEvent e;
  e.kind = plat::InputEvent::Kind::Maximized;
  e.native = fake->lastNative();
  fake->push(e);
  plat::pumpMessages();
  EXPECT_TRUE(frame->isFullScreen());
  frame->setFullScreen(false, true);
}

TEST_F(ComponentTest, ActivationReachesTheFrame) {
  plat::InputEvent e;
  e.native = fake->lastNative();
  e.kind = plat::InputEvent::Kind::FocusGained;
  // Both events are queued before a single pump, so their order is checked as well as their
  // arrival.
  fake->push(e);
  e.kind = plat::InputEvent::Kind::FocusLost;
  fake->push(e);
  plat::pumpMessages();
  EXPECT_EQ(frame->activations, (std::vector<bool>{true, false}));
}

TEST(FrameChooserTest, PicksTheBestModeAsTheTableSays) {
  using M = plat::DisplayMode;
  // The expected value is an index into modes, or -1 when no mode is acceptable.
  struct Case {
    const char* name;
    std::vector<M> modes;
    int best;
  };
  // Only 640 x 480 fits. By depth 32 wins over 16 and 16 over 24, while 8 is refused. A later mode
  // must be strictly better to replace an earlier one, so equal modes keep index 0.
  const Case kCases[] = {
      {"32 bits win", {{640, 480, 16, 60, 0}, {640, 480, 24, 60, 0}, {640, 480, 32, 60, 0}}, 2},
      {"anything beats 24", {{640, 480, 24, 60, 0}, {640, 480, 16, 60, 0}}, 1},
      {"interlaced never replaces", {{640, 480, 16, 60, 0}, {640, 480, 32, 60, plat::DM_INTERLACED}}, 0},
      {"too few bits or other sizes", {{640, 480, 8, 60, 0}, {800, 600, 32, 60, 0}}, -1},
      {"first one stays among equals", {{640, 480, 32, 60, 0}, {640, 480, 32, 75, 0}}, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(Frame::chooseDisplayMode(c.modes, [](const M&) { return true; }), c.best) << c.name;
  const std::vector<M> modes = {{640, 480, 32, 60, 0}, {640, 480, 16, 60, 0}};
  // The 32-bit mode at index 0 would win by depth, but the caller's test rejects it before
  // ranking, which leaves index 1.
  EXPECT_EQ(Frame::chooseDisplayMode(modes, [](const M& m) { return m.bitsPerPixel != 32; }), 1)
      << "a mode that fails the test is not acceptable";
}

TEST(KeyCodeTest, ArrowsAndFirstFunctionKeysMoveUpByAThousand) {
  // The second argument is the typed character, with 0 for none. Up is 38 and gets 1000 added, F4
  // keeps its plain 115, and a character such as 's' is returned in place of the key.
  EXPECT_EQ(Component::keyCodeOf(plat::VK_UP, 0), 1038);
  EXPECT_EQ(Component::keyCodeOf(plat::VK_DOWN, 0), 1040);
  EXPECT_EQ(Component::keyCodeOf(plat::VK_F1, 0), 1112);
  EXPECT_EQ(Component::keyCodeOf(plat::VK_F4, 0), 115);
  EXPECT_EQ(Component::keyCodeOf('S', 's'), 's');
}

}  // namespace
}  // namespace lang

namespace lang {
namespace {

TEST_F(ComponentTest, FullScreenFromAnotherThreadHappensOnTheWindowThread) {
  std::thread t([&] { frame->setFullScreen(true, false); });
  t.join();
  // The join proves that the call is over, so a false here means it was handed to the window's
  // thread and not carried out by the caller.
  EXPECT_FALSE(frame->isFullScreen());
  plat::pumpMessages();
  EXPECT_TRUE(frame->isFullScreen());
  frame->setFullScreen(false, true);
}

TEST_F(ComponentTest, MinimisingIsReportedAndSizesStay) {
  plat::showWindow(frame->getHandle(), plat::SW_MINIMIZE);
  plat::pumpMessages();
  EXPECT_TRUE(plat::isIconic(frame->getHandle()));
  // The recorded size must survive minimising, or the contents would be laid out for an empty
  // window.
  EXPECT_EQ(frame->getSize().width, 640) << "a minimised window keeps its recorded size";
  plat::showWindow(frame->getHandle(), plat::SW_RESTORE);
  plat::pumpMessages();
  EXPECT_FALSE(plat::isIconic(frame->getHandle()));
}

}  // namespace
}  // namespace lang
