/*
 * Ties a component object to a platform window and turns the window's messages into virtual calls.
 * create passes the object to createWindow, windowProc stores it in the window's user data on
 * WM_NCCREATE, and later messages go through handleMessage to the mouse, key, paint and size
 * handlers. The window holds a reference to its component until WM_NCDESTROY, so the object
 * outlives its window's messages. Cursor changes and focus requests may come from other threads;
 * they are passed to the window's thread by posted messages.
 */
#include "base/Component.h"

#include "base/CDC.h"
#include "base/Frame.h"
#include "base/GraphicsW.h"
#include "base/WindowClass.h"
#include "platform/Clock.h"

namespace lang {

uint32_t gDoubleClickTime = 500;  // until the first window is made, then the desktop's
plat::WindowHandle gFocusWindow = 0;

Component::Component() : m_background(Color::black), m_foreground(Color::white) {}

Component::~Component() {
  m_cursor.reset();
  if (m_hWnd) {
    const plat::WindowHandle w = m_hWnd;
    // Detaching first clears the user data, so the messages sent during destruction go to the
    // default procedure and not to a half-destroyed object.
    detachWindow();
    plat::destroyWindow(w);
  }
}

bool Component::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

void Component::setSize(int width, int height) {
  // m_size and m_bounds are not touched here; they follow when WM_SIZE arrives.
  if (m_hWnd) plat::setWindowPos(m_hWnd, 0, 0, 0, width, height, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
}

void Component::onSize() {}
Dimension& Component::getSize() { return m_size; }
Dimension Component::size() { return getSize(); }
Rectangle& Component::getBounds() { return m_bounds; }
Rectangle Component::bounds() { return getBounds(); }
Component* Component::getParent() { return m_parent; }
bool Component::mouseDown(Event*, int, int) { return false; }
bool Component::mouseUp(Event*, int, int) { return false; }
bool Component::mouseMove(Event*, int, int) { return false; }
bool Component::mouseDrag(Event*, int, int) { return false; }
bool Component::keyDown(Event*, int) { return false; }
bool Component::keyUp(Event*, int) { return false; }
bool Component::action(Event*) { return true; }

void Component::requestFocus() {
  if (!m_hWnd) return;
  gFocusWindow = m_hWnd;
  // Off the window's thread nothing is set and 0 comes back: the window's thread sets it later.
  if (plat::setFocus(m_hWnd) == 0) plat::postMessage(m_hWnd, WM_REQUESTFOCUS, 0, 0);
}

bool Component::contains(int x, int y) { return getBounds().contains(x, y); }

void Component::paint(Graphics*) {}

void Component::update(Graphics* g) {
  const Rectangle b = bounds();
  g->setColor(m_background);
  // Drawing starts at 0,0 of the window itself; the x and y of the bounds say where the window
  // lies and play no part.
  g->fillRect(0, 0, b.width, b.height);
  paint(g);
}

void Component::repaint() {
  if (m_hWnd) plat::invalidateRect(m_hWnd, nullptr, true);
}

void Component::eraseBackground(Graphics*) {}
void Component::onWindowPosChanged() {}

void Component::setVisible(bool show) {
  if (m_hWnd) plat::showWindow(m_hWnd, show ? plat::SW_SHOW : plat::SW_HIDE);
}

Cursor* Component::getCursor() const {
  std::lock_guard<std::mutex> lock(m_cursorLock);
  return m_cursor.get();
}

void Component::setCursor(Cursor* c) {
  // Keeps the previous cursor until after the lock is released, so its clean-up never runs under
  // m_cursorLock.
  Ref<Cursor> old;
  {
    std::lock_guard<std::mutex> lock(m_cursorLock);
    old = std::move(m_cursor);
    m_cursor.reset(c);
  }
  if (!m_hWnd) return;
  if (plat::isMainThread()) {
    if (c) c->set();
  } else {
    // Another thread cannot set the cursor itself. It posts the message the system would send for
    // a move over the client area, and handleMessage then sets the stored cursor.
    plat::postMessage(m_hWnd, plat::WM_SETCURSOR, m_hWnd,
                      plat::makeLParam(plat::HTCLIENT, plat::WM_MOUSEMOVE));
  }
}

Ref<Graphics> Component::getGraphics() {
  if (!m_hWnd) return make<GraphicsW>();
  return make<GraphicsW>(m_hWnd);
}

void Component::setBackground(const Color& c) { m_background = c; }
void Component::setForeground(const Color& c) { m_foreground = c; }
Color& Component::getBackground() { return m_background; }
Color& Component::getForeground() { return m_foreground; }

Point Component::getMousePosition() {
  const plat::IntPoint p = plat::screenToClient(m_hWnd, plat::getCursorPos());
  return Point(p.x, p.y);
}

bool Component::isMouseOver() {
  const Point p = getMousePosition();
  const Dimension& s = getSize();
  // Both edges are inclusive: with a width of 100, x from 0 to 99 is inside.
  return p.x >= 0 && p.y >= 0 && p.x <= s.width - 1 && p.y <= s.height - 1;
}

bool Component::create(Component* parent, const Rectangle& bounds) {
  if (parent) m_background = parent->getBackground();
  gWindowClass.ensureRegistered();
  // The result is not needed: windowProc sets m_hWnd while createWindow runs, and the return below
  // tests that. m_parent is set afterwards, so handlers running during creation see no parent yet.
  plat::createWindow(0, gWindowClass.getName(), "", plat::WS_CHILD, bounds.x, bounds.y, bounds.width,
                     bounds.height, getHandle(parent), this);
  m_parent = parent;
  return m_hWnd != 0;
}

// Climbs the parents and gives 0 at the top unless an override on the way answers.
plat::WindowHandle Component::getFrameHandle() { return m_parent ? m_parent->getFrameHandle() : 0; }

void Component::handleEvent(Event* e) {
  if (!e) return;
  switch (e->id) {
    case Event::MOUSE_DOWN:
      mouseDown(e, e->x, e->y);
      break;
    case Event::MOUSE_MOVE:
      mouseMove(e, e->x, e->y);
      break;
    case Event::MOUSE_UP:
      mouseUp(e, e->x, e->y);
      break;
    case Event::MOUSE_DRAG:
      mouseDrag(e, e->x, e->y);
      break;
    case Event::KEY_PRESS:
      keyDown(e, e->key);
      break;
    case Event::KEY_RELEASE:
      keyUp(e, e->key);
      break;
    case Event::ACTION:
      action(e);
      break;
    default:
      break;
  }
}

// After this the window's messages get default handling, and the destructor no longer tries to
// destroy the window.
void Component::detachWindow() {
  if (m_hWnd) plat::setWindowUserData(m_hWnd, 0);
  m_hWnd = 0;
}

intptr_t Component::windowProc(plat::WindowHandle window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (auto* c = reinterpret_cast<Component*>(plat::getWindowUserData(window)))
    return c->handleMessage(msg, wParam, lParam);
  // Until this message the user data is 0, so anything earlier gets default handling.
  if (msg == plat::WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const plat::CreateStruct*>(lParam);
    if (auto* c = static_cast<Component*>(cs->createParams)) {
      c->m_hWnd = window;
      c->addRef();  // the window's reference, given back on its last message
      plat::setWindowUserData(window, reinterpret_cast<intptr_t>(c));
    }
  }
  return plat::defWindowProc(window, msg, wParam, lParam);
}

// Arrows and the first three function keys are moved up by 1000 to keep them apart from
// characters: Left, 37 on Windows, becomes 1037, while 37 alone is the percent sign. Other keys
// give their character, or the virtual-key code when they have none.
int Component::keyCodeOf(uint32_t vk, int character) {
  if ((vk >= static_cast<uint32_t>(plat::VK_LEFT) && vk <= static_cast<uint32_t>(plat::VK_DOWN)) ||
      (vk >= static_cast<uint32_t>(plat::VK_F1) && vk <= static_cast<uint32_t>(plat::VK_F1 + 2)))
    return static_cast<int>(vk) + 1000;
  return character ? character : static_cast<int>(vk);
}

Ref<Event> Component::makeEvent(int id, int x, int y) {
  Ref<Event> e = make<Event>(this, id, this);
  e->x = x;
  e->y = y;
  e->when = plat::tickCount();
  return e;
}

intptr_t Component::onButtonDown(bool right, intptr_t lParam) {
  // Presses lie inside the window: their words are read unsigned.
  const int x = static_cast<int>(plat::loWord(lParam)), y = static_cast<int>(plat::hiWord(lParam));
  if (!right) {
    // The search stops at a Frame or at null, so the cast below holds.
    Component* c = this;
    while (c && !c->instanceOf(Frame::className())) c = c->getParent();
    auto* frame = static_cast<Frame*>(c);
    // In a resizable frame of 640 by 480, a left press with x above 620 and y above 460 starts a
    // resize. It returns before any event or capture is made, so mouseDown is not called.
    if (frame && frame->isResizable() && x > frame->getSize().width - 20 &&
        y > frame->getSize().height - 20) {
      frame->beginResizeDrag(x, y);
      return 0;
    }
  }
  Ref<Event> e = makeEvent(Event::MOUSE_DOWN, x, y);
  if (right) {
    e->modifiers = Event::RIGHT_MASK;
  } else {
    // Control with the left button counts as a right press.
    if (plat::getKeyState(plat::VK_CONTROL) < 0) e->modifiers |= Event::RIGHT_MASK;
    if (plat::getKeyState(plat::VK_SHIFT) < 0) e->modifiers |= Event::SHIFT_MASK;
  }
  // With a limit of 500 ms, presses at 1000, 1300 and 1900 after a long pause count 1, 2 and 1.
  // The count has no upper bound, and both buttons share it.
  m_clickCount = e->when - m_lastPressTime < gDoubleClickTime ? m_clickCount + 1 : 1;
  e->clickCount = m_clickCount;
  m_lastPressTime = e->when;
  // Capture keeps moves and the release coming here when the pointer leaves the window.
  plat::setCapture(m_hWnd);
  m_captured = true;
  mouseDown(e.get(), x, y);
  return 0;
}

intptr_t Component::onButtonUp(bool right, intptr_t lParam) {
  // A release outside the window (above or left of it) has negative coordinates: they are
  // sign-extended as moves are, so a drop there never lands near 65535.
  const int x = plat::signedLoWord(lParam), y = plat::signedHiWord(lParam);
  Ref<Event> e = makeEvent(Event::MOUSE_UP, x, y);
  if (right) e->modifiers = Event::RIGHT_MASK;
  // Cleared before the capture is released, because the WM_CAPTURECHANGED that follows would
  // otherwise deliver a second MOUSE_UP.
  m_captured = false;
  // Copied because mouseUp may destroy the window, which sets m_hWnd to 0.
  const plat::WindowHandle window = m_hWnd;
  mouseUp(e.get(), x, y);
  // A handler may have moved the capture to another window; that one is left alone.
  if (window && plat::getCapture() == window) plat::releaseCapture();
  return 0;
}

intptr_t Component::onKeyDown(uintptr_t wParam, intptr_t lParam) {
  const uint32_t vk = static_cast<uint32_t>(wParam);
  // Bits 16 to 23 of lParam are the scan code, which toAscii needs beside the virtual key.
  const int key = keyCodeOf(vk, plat::toAscii(vk, (static_cast<uint32_t>(lParam) >> 16) & 0xFFu));
  Ref<Event> e = makeEvent(Event::KEY_PRESS, 0, 0);
  e->key = key;
  // The press climbs from this component through its parents until one returns true.
  for (Component* c = this; c; c = c->getParent())
    if (c->keyDown(e.get(), key)) break;
  return 0;
}

intptr_t Component::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  using namespace plat;
  const WindowHandle window = m_hWnd;
  Frame* frame = instanceOf(Frame::className()) ? static_cast<Frame*>(this) : nullptr;
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      m_bounds.setBounds(cs->x, cs->y, cs->cx, cs->cy);
      m_size.width = cs->cx;
      m_size.height = cs->cy;
      break;
    }
    case WM_DESTROY:
      if (frame) frame->onDestroy();
      return 0;
    case WM_MOVE:
      m_bounds.x = signedLoWord(lParam);
      m_bounds.y = signedHiWord(lParam);
      return 0;
    case WM_SIZE:
      // Minimizing keeps the last real size, though onSize is still called.
      if (wParam != SIZE_MINIMIZED) {
        m_size.width = m_bounds.width = static_cast<int>(loWord(lParam));
        m_size.height = m_bounds.height = static_cast<int>(hiWord(lParam));
      }
      onSize();
      return 0;
    case WM_ACTIVATE:
      // The window gaining activation is never another of ours here (one frame), so losing it is
      // always to another program or to none.
      if (frame) frame->onActivate(loWord(static_cast<intptr_t>(wParam)) != WA_INACTIVE);
      break;
    case WM_PAINT: {
      // The paint ends when this context is destroyed, so it must live until update has finished
      // drawing.
      Ref<CDC> dc = Ref<CDC>::adopt(new CPaintDC(window));
      Ref<GraphicsW> g = make<GraphicsW>(dc.get());
      update(g.get());
      return 0;
    }
    // Default handling would destroy the window. Returning 0 leaves that to the frame's onClose,
    // and other components ignore the message.
    case WM_CLOSE:
      if (frame) frame->onClose();
      return 0;
    case WM_ERASEBKGND: {
      Ref<CDC> dc = Ref<CDC>::adopt(new CTempDC(reinterpret_cast<DrawContext*>(wParam)));
      Ref<GraphicsW> g = make<GraphicsW>(dc.get());
      eraseBackground(g.get());
      // Reports the background as erased; the fill itself is done in update.
      return 1;
    }
    case WM_SETCURSOR: {
      // The copy holds its own reference, so a setCursor on another thread cannot free the cursor
      // while it is being set outside the lock.
      Ref<Cursor> cursor;
      {
        std::lock_guard<std::mutex> lock(m_cursorLock);
        cursor = m_cursor;
      }
      if (cursor && static_cast<intptr_t>(loWord(lParam)) == HTCLIENT) {
        cursor->set();
        return 1;
      }
      break;
    }
    case WM_GETMINMAXINFO:
      if (!frame) break;
      frame->fillMinMaxInfo(*reinterpret_cast<MinMaxInfo*>(lParam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      onWindowPosChanged();
      break;
    case WM_NCDESTROY:
      // Must come before release: if that deletes the object, the destructor has to find m_hWnd
      // already 0. No member may be touched after release.
      detachWindow();
      release();  // the window's reference; this may be the last
      return 0;
    case WM_KEYDOWN:
      onKeyDown(wParam, lParam);
      break;
    case WM_KEYUP: {
      Ref<Event> e = makeEvent(Event::KEY_RELEASE, 0, 0);
      // A release carries the plain virtual-key code, so Left is 37 here but 1037 on its press. It
      // goes to this component only, not up the parents.
      e->key = static_cast<int>(wParam);
      keyUp(e.get(), e->key);
      break;
    }
    case WM_SYSCOMMAND:
      // Maximizing a frame of fixed size switches it to full screen instead.
      if (frame && wParam == SC_MAXIMIZE && !frame->isResizable()) {
        frame->setFullScreen(true, false);
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      const int x = signedLoWord(lParam), y = signedHiWord(lParam);
      // With both buttons held the drag counts as a left one.
      if (getKeyState(VK_LBUTTON) < 0) {
        Ref<Event> e = makeEvent(Event::MOUSE_DRAG, x, y);
        mouseDrag(e.get(), x, y);
      } else if (getKeyState(VK_RBUTTON) < 0) {
        Ref<Event> e = makeEvent(Event::MOUSE_DRAG, x, y);
        e->modifiers = Event::RIGHT_MASK;
        mouseDrag(e.get(), x, y);
      } else {
        Ref<Event> e = makeEvent(Event::MOUSE_MOVE, x, y);
        mouseMove(e.get(), x, y);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      return onButtonDown(false, lParam);
    case WM_RBUTTONDOWN:
      return onButtonDown(true, lParam);
    case WM_LBUTTONUP:
      return onButtonUp(false, lParam);
    case WM_RBUTTONUP:
      return onButtonUp(true, lParam);
    case WM_CAPTURECHANGED:
      // The capture went elsewhere while a button was down, so a release is made up to let a drag
      // end. The message carries no coordinates, hence the cursor query. After a normal release
      // the flag is already false and nothing is sent.
      if (m_captured) {
        const IntPoint p = screenToClient(window, getCursorPos());
        Ref<Event> e = makeEvent(Event::MOUSE_UP, p.x, p.y);
        m_captured = false;
        mouseUp(e.get(), p.x, p.y);
      }
      return 0;
    // Posted by requestFocus when its own setFocus returned 0; here the call runs on the window's
    // thread.
    case WM_REQUESTFOCUS:
      setFocus(window);
      return 0;
    case WM_DISPOSE:
      destroyWindow(window);
      return 0;
    default:
      break;
  }
  return defWindowProc(window, msg, wParam, lParam);
}

}  // namespace lang
