/*
 * Keeps a Win32-style tree of windows, with handles, messages, focus and capture, on top of a
 * replaceable backend that owns the native top-level windows. Backend events go through
 * translate() into a queue; next() hands them out one by one, and dispatchMessage() calls the
 * window's procedure through send(). Drawing goes into the presentation buffer of the top-level
 * window, and presentAll() passes dirty buffers to the backend. The tree, the queue and the
 * instance pointer each have their own mutex, and a presentation's mutex is taken inside the
 * tree's, not the other way round. The thread that installs the backend becomes the main thread;
 * the calls that change windows from elsewhere are mostly posted to it.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/FakeBackend.h"

namespace plat {
namespace {

// A function-local static is built on first use, so code running during static initialisation can
// ask for it. It does no locking itself: callers hold instanceMutex().
std::unique_ptr<WindowSystem>& instance() {
  static std::unique_ptr<WindowSystem> ws;
  return ws;
}
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}

// 640 by 480, 32 bits per pixel, 60 Hz, no flags. changeMode() compares only the width and height
// with it, and enumMode() offers it after the backend's own modes.
constexpr DisplayMode kEmulatedMode{640, 480, 32, 60, 0};

// A context on a window's part of its top-level presentation buffer.
class WindowTarget : public DrawTarget {
 public:
  // Copies the clip, because beginPaint() passes a local area that is gone while the context still
  // draws. The window is kept as a handle and looked up again at each lock, since it may be
  // destroyed in the meantime.
  WindowTarget(WindowSystem& ws, WindowHandle w, const ClipArea* paintClip) : ws_(ws), window_(w) {
    if (paintClip) {
      paintClip_ = *paintClip;
      hasPaintClip_ = true;
    }
  }

  // Takes a snapshot of the window's geometry under the tree mutex and then keeps only the
  // presentation's mutex until unlock(), so a long drawing does not hold up the rest of the tree.
  // Fails when the window is gone or there are no pixels; nothing stays locked then.
  bool lock(View& v) override {
    std::unique_lock<std::recursive_mutex> tree(ws_.treeMutex());
    WindowSystem::Win* w = ws_.find(window_);
    if (!w) return false;
    WindowSystem::Win* top = ws_.topLevelOf(w);
    if (!top || !top->presentation) return false;
    ClipArea visible = ws_.visibleArea(w);
    if (hasPaintClip_) visible.intersect(paintClip_);
    const IntPoint origin = ws_.originInTopLevel(w);
    // The shared pointer keeps the presentation, and the mutex inside it, alive even if the window
    // is destroyed while drawing goes on.
    presentation_ = top->presentation;
    // Taken while the tree mutex is still held: place() changes the rectangle and resizes the
    // buffer under both, so the origin and visible area read above fit the buffer locked here.
    lock_ = std::unique_lock<std::mutex>(presentation_->mutex);
    tree.unlock();
    if (!presentation_->pixels()) {
      // Unlock before letting go of the pointer: this may be the last owner, and the mutex lives
      // inside the presentation.
      lock_.unlock();
      presentation_.reset();
      return false;
    }
    v.pixels = presentation_->pixels();
    v.width = presentation_->width;
    v.height = presentation_->height;
    v.stride = presentation_->stride();
    v.originX = origin.x;
    v.originY = origin.y;
    v.visible = visible;
    v.extent = {0, 0, w->rect.w, w->rect.h};
    return true;
  }

  // The dirty rectangle is in buffer coordinates, like the presentation's own. The mutex is
  // released before the wake so that the main thread can read the buffer at once, and the pointer
  // is dropped last because lock_ refers to a mutex inside it.
  void unlock(const IntRect& dirty) override {
    if (!lock_.owns_lock()) return;
    if (!dirty.empty()) presentation_->dirty.unite(dirty);
    lock_.unlock();
    if (!dirty.empty()) ws_.wakeForPresent(*presentation_);
    presentation_.reset();
  }

  IntRect extent() const override {
    std::lock_guard<std::recursive_mutex> tree(ws_.treeMutex());
    WindowSystem::Win* w = ws_.find(window_);
    return w ? IntRect{0, 0, w->rect.w, w->rect.h} : IntRect{};
  }

 private:
  WindowSystem& ws_;
  WindowHandle window_;
  ClipArea paintClip_;
  bool hasPaintClip_ = false;
  std::shared_ptr<Presentation> presentation_;
  std::unique_lock<std::mutex> lock_;
};

}  // namespace

// Unlike get(), this does not start a window system, so simple queries and teardown can run before
// the start or after the end and just find null.
WindowSystem* WindowSystem::current() {
  std::lock_guard<std::mutex> l(instanceMutex());
  return instance().get();
}

// Starts the window system on first use, which makes the calling thread the main thread. The mutex
// is released before install(), because install() and the shutdown() it calls lock it again and it
// is not recursive.
WindowSystem& WindowSystem::get() {
  {
    std::lock_guard<std::mutex> l(instanceMutex());
    if (instance()) return *instance();
  }
  // Headless test runs get the fake window system unless a test installed its own.
  const char* headless = std::getenv("QB_HEADLESS");
  // Unset, empty and exactly "0" mean a real display; another value such as "1" selects the fake.
  if (headless && *headless && std::strcmp(headless, "0") != 0) {
    install(std::make_unique<FakeBackend>());
    std::lock_guard<std::mutex> l(instanceMutex());
    return *instance();
  }
  std::unique_ptr<WindowBackend> b = makeSdlBackend();
  if (!b) {
    std::fprintf(stderr, "The window system cannot start (no display?).\n");
    // get() returns a reference and so has no way to report a failure to its callers.
    std::exit(1);
  }
  install(std::move(b));
  // From now on a failed consistency check asks the user in the program's own box.
  setAssertHandler([](const char* expression) {
    // Goes through the free function, which looks the window system up at the time of the failure,
    // so the handler holds no pointer to an instance that may since have been replaced. Only
    // Cancel gives Cancel; other answers count as Ok.
    const int answer = plat::messageBox(0, expression, "Assert", MB_OKCANCEL | MB_ICONERROR);
    return answer == IDCANCEL ? AssertAnswer::Cancel : AssertAnswer::Ok;
  });
  std::lock_guard<std::mutex> l(instanceMutex());
  return *instance();
}

// Shuts the old system down first, so that its windows are destroyed through the backend that made
// them. The calling thread becomes the main thread, and its id is what onMainThread() answers
// depend on.
void WindowSystem::install(std::unique_ptr<WindowBackend> backend) {
  shutdown();
  std::unique_ptr<WindowSystem> ws(new WindowSystem());
  ws->backend_ = std::move(backend);
  ws->mainThread_ = std::this_thread::get_id();
  ws->doubleClickTime_ = ws->backend_->doubleClickTime();
  // Published only once it is filled in, so current() on another thread cannot hand out a system
  // without a backend.
  std::lock_guard<std::mutex> l(instanceMutex());
  instance() = std::move(ws);
}

// Destroys the windows while the instance is still published, because their procedures get
// WM_DESTROY and may call the free functions, which need it. Only then is the queue emptied and
// the instance taken away.
void WindowSystem::shutdown() {
  WindowSystem* ws = current();
  if (!ws) return;
  std::vector<WindowHandle> tops;
  {
    std::lock_guard<std::recursive_mutex> t(ws->tree_);
    // A copy, because destroyTree() removes each handle from topLevels_ during the loop below.
    tops = ws->topLevels_;
  }
  for (WindowHandle h : tops) ws->destroy(h);
  std::deque<Queued> left;
  {
    std::lock_guard<std::mutex> q(ws->queueMutex_);
    // Swapped out so that the callbacks run without the queue mutex; one that posted a message
    // would otherwise lock it twice. Waiting messages and tasks are dropped, but their onDone
    // still runs, since it releases what they refer to.
    left.swap(ws->queue_);
  }
  for (Queued& q : left)
    if (q.onDone) q.onDone();
  std::unique_ptr<WindowSystem> old;
  {
    std::lock_guard<std::mutex> l(instanceMutex());
    // Moved into a local declared outside this block, so the old system is destroyed after the
    // mutex is released.
    old = std::move(instance());
  }
}

// Call it with the tree mutex held and use the result only as long as it is held: the pointer
// leads into windows_, and destroyTree() erases entries there.
WindowSystem::Win* WindowSystem::find(WindowHandle h) {
  auto it = windows_.find(h);
  return it == windows_.end() ? nullptr : &it->second;
}

WindowSystem::Win* WindowSystem::topLevelOf(Win* w) {
  while (w && w->parent) w = find(w->parent);
  return w;
}

// Adds up the positions of the window and its parents but leaves out the top-level window, whose
// position is on the screen while the buffer starts at its client corner. A window at (5,5) in a
// child at (10,20) gives (15,25); a top-level window gives (0,0).
IntPoint WindowSystem::originInTopLevel(Win* w) {
  IntPoint o;
  while (w && w->parent) {
    o.x += w->rect.x;
    o.y += w->rect.y;
    w = find(w->parent);
  }
  return o;
}

// The result is in the window's own coordinates. It is empty when the window or one of its
// ancestors is hidden, so drawing is then clipped away completely.
ClipArea WindowSystem::visibleArea(Win* w) {
  if (!w->visible) return ClipArea();
  ClipArea area(IntRect{0, 0, w->rect.w, w->rect.h});
  // Every window clips its visible children out of its own drawing.
  for (WindowHandle c : w->children) {
    Win* cw = find(c);
    if (cw && cw->visible) area.subtract(cw->rect);
  }
  // Cut to every ancestor's client area, walking up in this window's coordinates.
  int dx = 0, dy = 0;
  Win* cur = w;
  while (cur->parent) {
    dx += cur->rect.x;
    dy += cur->rect.y;
    Win* p = find(cur->parent);
    if (!p || !p->visible) return ClipArea();
    // dx and dy are the window's offset in this ancestor. For a window at (10,20) in a parent of
    // 100 by 80, the parent's area is {-10,-20,100,80} here, which leaves x up to 90 and y up to
    // 60.
    area.intersect(IntRect{-dx, -dy, p->rect.w, p->rect.h});
    cur = p;
  }
  return area;
}

// --- Queue -----------------------------------------------------------------------------------

void WindowSystem::post(Queued q) {
  {
    std::lock_guard<std::mutex> l(queueMutex_);
    // Stamped under the mutex, so that threads posting at the same time get their times in the
    // order in which they enter the queue.
    q.msg.time = tickCount();
    queue_.push_back(std::move(q));
  }
  // Only another thread needs to wake the main thread, which may be asleep in waitEvent(). When
  // the main thread posts, it is awake, and next() looks at the queue again before it waits.
  if (!onMainThread()) backend_->wake();
}

void WindowSystem::wakeForPresent(Presentation& p) {
  // exchange() gives the old value, so only the first drawing since the last presentAll() wakes
  // the backend: three quick drawings cost one wake.
  if (!p.presentQueued.exchange(true)) backend_->wake();
}

// Collects shared pointers under the tree mutex and calls the backend without it, so other threads
// can use the tree while a picture is shown.
void WindowSystem::presentAll() {
  std::vector<std::pair<uint32_t, std::shared_ptr<Presentation>>> todo;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    for (WindowHandle h : topLevels_) {
      Win* w = find(h);
      if (w && w->presentation) todo.emplace_back(w->native, w->presentation);
    }
  }
  for (auto& [native, p] : todo) {
    // Cleared before the dirty area is read. A drawing that ends after this point sends a new
    // wake, at worst one too many; clearing it afterwards could swallow the wake of a drawing that
    // was not shown yet.
    p->presentQueued.store(false);
    bool dirty;
    {
      std::lock_guard<std::mutex> l(p->mutex);
      dirty = !p->dirty.empty();
    }
    if (dirty) backend_->present(native, *p);
  }
}

// Walks the tree depth first with a stack and reports the first visible window that has something
// to paint. A hidden window is skipped together with its children, and their update areas stay
// until it is shown.
bool WindowSystem::paintMessage(Msg& m) {
  std::lock_guard<std::recursive_mutex> t(tree_);
  // Parents paint before their children, so that children lie on top.
  std::vector<WindowHandle> stack(topLevels_.rbegin(), topLevels_.rend());
  while (!stack.empty()) {
    WindowHandle h = stack.back();
    stack.pop_back();
    Win* w = find(h);
    if (!w || !w->visible) continue;
    if (!w->update.empty()) {
      // The update area is left as it is; beginPaint() or validateRect() empties it. A procedure
      // that does neither gets WM_PAINT again and again.
      m = Msg{h, WM_PAINT, 0, 0, tickCount()};
      return true;
    }
    // Pushed in reverse so that the first child is popped first: children later in the list lie on
    // top and must paint later.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return false;
}

// Serves message boxes, then input, then the queue, then a quit, then paints, and shows the
// buffers only when none of these is left. Painting last lets many invalidations merge into one
// WM_PAINT, and the screen gets the picture after the waiting paints are done.
bool WindowSystem::next(Msg& m, bool wait, bool remove) {
  // Runs the onDone of the message handed out before, in case the caller took it but did not
  // dispatch it.
  finishDispatch();
  while (true) {
    servePendingBoxes();
    InputEvent e;
    while (backend_->waitEvent(e, 0)) translate(e);
    {
      std::unique_lock<std::mutex> l(queueMutex_);
      while (!queue_.empty()) {
        // Tasks are run here and not returned as messages. A peek that removes nothing must not
        // run them, so it stops at the task and reports an empty message below.
        if (queue_.front().task) {
          if (!remove) break;
          Queued q = std::move(queue_.front());
          queue_.pop_front();
          // The task runs without the queue mutex because it may post messages itself.
          l.unlock();
          q.task();
          if (q.onDone) q.onDone();
          l.lock();
          continue;
        }
        Queued& front = queue_.front();
        m = front.msg;
        if (!remove) return true;
        // The state saved with the message becomes the current one, so getKeyState() and toAscii()
        // answer for the time of the event and not for the moment at which it is handled.
        currentKeyState_ = front.keyState;
        currentKeyChar_ = front.keyChar;
        currentDone_ = std::move(front.onDone);
        queue_.pop_front();
        return true;
      }
      // A task is at the front and may not be run by a peek: an empty message tells the caller
      // that something is waiting.
      if (!queue_.empty() && !remove) {
        m = Msg{};
        return true;
      }
      // Reached only with an empty queue, so messages posted before the quit are handled first. A
      // peek leaves the quit standing.
      if (quit_) {
        m = Msg{0, WM_QUIT, static_cast<uintptr_t>(quitCode_), 0, tickCount()};
        if (remove) quit_ = false;
        return true;
      }
    }
    if (paintMessage(m)) return true;
    presentAll();
    if (!wait) return false;
    // Sleeps until the backend has an event. The wake() of another thread ends the sleep too, and
    // the loop then looks at everything again.
    if (backend_->waitEvent(e, -1)) translate(e);
  }
}

// The callback is moved out and the member cleared before the call. If it pumps messages itself,
// next() comes back here and must not run it a second time.
void WindowSystem::finishDispatch() {
  if (currentDone_) {
    std::function<void()> done = std::move(currentDone_);
    currentDone_ = nullptr;
    done();
  }
}

void WindowSystem::quit(int code) {
  {
    // next() reads the flag and the code under the same mutex. A second quit before the first is
    // delivered replaces its code.
    std::lock_guard<std::mutex> l(queueMutex_);
    quit_ = true;
    quitCode_ = code;
  }
  if (!onMainThread()) backend_->wake();
}

// Input is only turned into queued messages here. Posted messages and tasks stay in the queue
// until the next pump, so waiting code is not re-entered by them.
void WindowSystem::serveWaiting() {
  if (!onMainThread()) return;
  InputEvent e;
  while (backend_->waitEvent(e, 0)) translate(e);
  presentAll();
  servePendingBoxes();
}

// --- Windows ---------------------------------------------------------------------------------

uint16_t WindowSystem::registerClass(const WindowClassInfo& info) {
  std::lock_guard<std::recursive_mutex> t(tree_);
  // 0 means refused: an empty name, no procedure, or a name that is already registered. The first
  // registration stays in force.
  if (info.name.empty() || !info.proc || classes_.count(info.name)) return 0;
  classes_[info.name] = info;
  return nextAtom_++;
}

// Living windows of the class go on working, because create() copied the procedure into each of
// them.
bool WindowSystem::unregisterClass(const std::string& name) {
  std::lock_guard<std::recursive_mutex> t(tree_);
  return classes_.erase(name) > 0;
}

// Enters the window into the tree first, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE
// without the tree mutex, and shows it last. The procedure can therefore use its handle from the
// first message on. Returns 0 off the main thread, for an unknown class, or when the window is
// refused or destroyed on the way.
WindowHandle WindowSystem::create(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                                  const IntRect& rect, WindowHandle parent, void* params) {
  if (!onMainThread()) return 0;
  WindowHandle h;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    auto cls = classes_.find(className ? className : "");
    if (cls == classes_.end()) return 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !find(parent)) return 0;
    h = nextHandle_++;
    Win& w = windows_[h];
    w.handle = h;
    // Only WS_CHILD makes a link in the tree. A parent given without it is still passed on in
    // CreateStruct, but the window becomes a top-level one.
    w.parent = child ? parent : 0;
    w.style = style;
    w.exStyle = exStyle;
    w.title = title ? title : "";
    w.proc = cls->second.proc;
    w.rect = rect;
    if (child) {
      // The end of the list is the top of the z-order.
      find(parent)->children.push_back(h);
    } else {
      w.native = backend_->createNative(rect, w.title);
      w.presentation = std::make_shared<Presentation>();
      w.presentation->resize(std::max(rect.w, 0), std::max(rect.h, 0));
      topLevels_.push_back(h);
      if (exStyle & WS_EX_TOPMOST) backend_->setNativeTopmost(w.native, true);
      // changeMode() switches only the windows that exist at that time, so one made during
      // emulated full screen has to be switched here.
      if (emulated_) backend_->setNativeFullScreen(w.native, true);
    }
  }
  // Lives on this stack frame, so a procedure may use it only during the two creation messages and
  // must copy what it wants to keep.
  CreateStruct cs;
  cs.createParams = params;
  cs.parent = parent;
  cs.x = rect.x;
  cs.y = rect.y;
  cs.cx = rect.w;
  cs.cy = rect.h;
  cs.style = style;
  cs.exStyle = exStyle;
  cs.title = title ? title : "";
  cs.className = className;
  const intptr_t lp = reinterpret_cast<intptr_t>(&cs);
  // Zero refuses the window. defProc() answers 1, so a procedure that passes the message on is
  // accepted.
  if (!send(h, WM_NCCREATE, 0, lp)) {
    destroy(h);
    return 0;
  }
  // Here only -1 refuses; 0 is the normal answer, unlike in WM_NCCREATE.
  if (send(h, WM_CREATE, 0, lp) == -1) {
    destroy(h);
    return 0;
  }
  // The procedure may have destroyed its own window while handling WM_CREATE.
  if (!isWindow(h)) return 0;
  // Width in the low 16 bits, height in the high ones: 640 by 480 becomes 0x01E00280.
  send(h, WM_SIZE, SIZE_RESTORED, makeLParam(rect.w, rect.h));
  send(h, WM_MOVE, 0, makeLParam(rect.x, rect.y));
  if (style & WS_VISIBLE) show(h, true);
  return isWindow(h) ? h : 0;
}

// WM_DESTROY goes from parent to child and WM_NCDESTROY from child to parent. For P with a child C
// the order is: destroy P, destroy C, end of C, end of P. Each entry is erased only after its last
// message, so the handle is still valid in both.
void WindowSystem::destroyTree(WindowHandle h) {
  std::vector<WindowHandle> children;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return;
    // A copy, because each child removes itself from the parent's list as it goes.
    children = w->children;
  }
  send(h, WM_DESTROY, 0, 0);
  for (WindowHandle c : children) destroyTree(c);
  send(h, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::recursive_mutex> t(tree_);
  // Looked up again, since the procedure may have destroyed the window while it handled the
  // messages.
  Win* w = find(h);
  if (!w) return;
  if (w->parent) {
    if (Win* p = find(w->parent)) {
      auto& cs = p->children;
      cs.erase(std::remove(cs.begin(), cs.end(), h), cs.end());
      if (w->visible) {
        // The child's rectangle is already in the parent's coordinates, so it marks exactly the
        // part that the parent must now paint.
        ClipArea exposed(w->rect);
        p->update.unite(exposed);
        p->erase = true;
      }
    }
  } else {
    {
      // A picture lent the window's framebuffer must not outlive it.
      std::lock_guard<std::mutex> l(w->presentation->mutex);
      w->presentation->forget();
    }
    backend_->destroyNative(w->native);
    topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), h), topLevels_.end());
  }
  // Cleared without WM_KILLFOCUS; the window has had its last message by now.
  if (focus_ == h) focus_ = 0;
  windows_.erase(h);
}

// From another thread this only posts the work, so true means "asked for" and not that the window
// existed. On the main thread an unknown handle gives false.
bool WindowSystem::destroy(WindowHandle h) {
  if (!onMainThread()) {
    post(Queued{{}, [this, h] { destroy(h); }, {}, 0, 0});
    return true;
  }
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    if (!find(h)) return false;
  }
  // A window (or one of its children) losing the capture hears of it before it goes.
  if (capture_) {
    std::lock_guard<std::recursive_mutex> t(tree_);
    bool inside = false;
    for (Win* w = find(capture_); w; w = w->parent ? find(w->parent) : nullptr)
      if (w->handle == h) inside = true;
    if (inside) releaseCapture();
  }
  destroyTree(h);
  return true;
}

// On the main thread the procedure is called directly. From another thread the result is 0 and the
// message is handled later, so what lParam points to must live until then and not on the sender's
// stack.
intptr_t WindowSystem::send(WindowHandle h, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (!onMainThread()) {
    // Other threads never wait for the main thread: the message is posted instead.
    post(Queued{{h, msg, wParam, lParam, 0}, {}, {}, liveKeyState(), 0});
    return 0;
  }
  WindowProc proc;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return 0;
    proc = w->proc;
  }
  // Called without the tree mutex: procedures may run long or destroy their own window, and other
  // threads need the tree meanwhile.
  return proc(h, msg, wParam, lParam);
}

intptr_t WindowSystem::defProc(WindowHandle h, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return 1;
    case WM_CLOSE:
      destroy(h);
      return 0;
    case WM_PAINT: {
      PaintStruct ps;
      // Painting nothing still empties the update area; without it paintMessage() would find this
      // window again at once.
      if (beginPaint(h, ps)) endPaint(h, ps);
      return 0;
    }
    case WM_SETCURSOR: {
      // The parent is asked first, and its own defProc() asks further up, so an outer window can
      // choose the cursor. A nonzero answer ends the search; otherwise the arrow is set over the
      // client area.
      WindowHandle parent = getParent(h);
      if (parent && send(parent, msg, wParam, lParam)) return 1;
      if (static_cast<intptr_t>(loWord(lParam)) == HTCLIENT)
        setCursor(backend_->systemCursor(SystemCursor::Arrow));
      return 0;
    }
    case WM_ACTIVATE:
      if (loWord(static_cast<intptr_t>(wParam)) != WA_INACTIVE) {
        // When the focus is already on this window or inside it, as on a child control, it stays
        // there; otherwise the window takes it.
        bool inside = false;
        {
          std::lock_guard<std::recursive_mutex> t(tree_);
          for (Win* w = find(focus_); w; w = w->parent ? find(w->parent) : nullptr)
            if (w->handle == h) inside = true;
        }
        if (!inside) setFocus(h);
      }
      return 0;
    case WM_SETTEXT:
      return setWindowText(h, reinterpret_cast<const char*>(lParam)) ? 1 : 0;
    default:
      return 0;
  }
}

// Returns whether the window was visible before, not whether the call worked. From another thread
// the answer is just true, since the work is only posted.
bool WindowSystem::show(WindowHandle h, bool visible) {
  if (!onMainThread()) {
    post(Queued{{}, [this, h, visible] { show(h, visible); }, {}, 0, 0});
    return true;
  }
  bool was;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return false;
    was = w->visible;
    // No change means no WM_SHOWWINDOW and no repaint.
    if (was == visible) return was;
    w->visible = visible;
    if (visible) {
      w->update = ClipArea(IntRect{0, 0, w->rect.w, w->rect.h});
      w->erase = true;
    } else if (w->parent) {
      if (Win* p = find(w->parent)) {
        // Hiding a child uncovers a part of its parent, which must be painted again.
        p->update.unite(w->rect);
        p->erase = true;
      }
    }
    if (!w->parent) backend_->showNative(w->native, visible);
  }
  send(h, WM_SHOWWINDOW, visible ? 1 : 0, 0);
  return was;
}

// Changes the rectangle, z-order and buffer in one step under the tree mutex, then shows or hides,
// and sends the messages last with the mutex released. The messages use the copy in r, because a
// procedure may move or destroy the window on the way.
bool WindowSystem::place(WindowHandle h, WindowHandle after, int x, int y, int cx, int cy, uint32_t flags) {
  if (!onMainThread()) {
    post(Queued{{}, [=, this] { place(h, after, x, y, cx, cy, flags); }, {}, 0, 0});
    return true;
  }
  bool moved = false, sized = false;
  IntRect r;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return false;
    const IntRect old = w->rect;
    r = old;
    if (!(flags & SWP_NOMOVE)) {
      r.x = x;
      r.y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      r.w = std::max(cx, 0);
      r.h = std::max(cy, 0);
    }
    moved = r.x != old.x || r.y != old.y;
    sized = r.w != old.w || r.h != old.h;
    w->rect = r;
    if (!(flags & SWP_NOZORDER)) {
      // The topmost values work only on top-level windows and HWND_TOP only on children. Other
      // values of "after" leave the order unchanged.
      if (!w->parent && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) {
        if (after == HWND_TOPMOST)
          w->exStyle |= WS_EX_TOPMOST;
        else
          w->exStyle &= ~WS_EX_TOPMOST;
        backend_->setNativeTopmost(w->native, after == HWND_TOPMOST);
      } else if (w->parent && after == HWND_TOP) {
        if (Win* p = find(w->parent)) {
          auto& cs = p->children;
          cs.erase(std::remove(cs.begin(), cs.end(), h), cs.end());
          // Last in the list is on top: hitTest() searches from the end, and paintMessage()
          // reaches it last.
          cs.push_back(h);
        }
      }
    }
    if (moved || sized) {
      if (w->parent) {
        if (Win* p = find(w->parent)) {
          if (w->visible) {
            // The old place in the parent is uncovered; the new one is covered by the window's own
            // full update below.
            p->update.unite(old);
            p->erase = true;
          }
        }
      } else {
        backend_->moveNative(w->native, r);
        if (sized) {
          // Waits until a thread that is drawing has finished, so the buffer does not change size
          // under it.
          std::lock_guard<std::mutex> l(w->presentation->mutex);
          w->presentation->resize(r.w, r.h);
        }
      }
      w->update = ClipArea(IntRect{0, 0, r.w, r.h});
      w->erase = true;
    }
  }
  if (flags & SWP_SHOWWINDOW) show(h, true);
  if (flags & SWP_HIDEWINDOW) show(h, false);
  // Sent on every call, even when nothing changed, while WM_MOVE and WM_SIZE follow only a real
  // change.
  send(h, WM_WINDOWPOSCHANGED, 0, 0);
  if (moved) send(h, WM_MOVE, 0, makeLParam(r.x, r.y));
  if (sized) send(h, WM_SIZE, SIZE_RESTORED, makeLParam(r.w, r.h));
  return true;
}

// Adds to the update area and sends nothing; next() makes the WM_PAINT later. The rectangle is cut
// to the client area, and null means all of it.
bool WindowSystem::invalidate(WindowHandle h, const IntRect* r, bool erase) {
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return false;
    const IntRect client{0, 0, w->rect.w, w->rect.h};
    w->update.unite(r ? r->intersected(client) : client);
    if (erase) w->erase = true;
  }
  // The main thread may be asleep, and only after a wake does next() reach paintMessage(). On the
  // main thread the next pump gets there anyway.
  if (!onMainThread()) backend_->wake();
  return true;
}

// The caller owns the context and gives it back through endPaint() or releaseDC(), which delete
// it.
DrawContext* WindowSystem::windowDC(WindowHandle h, const ClipArea* paintClip) {
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    if (!find(h)) return nullptr;
  }
  return new DrawContext(std::make_unique<WindowTarget>(*this, h, paintClip));
}

// Takes the update area over and empties it before anything is drawn, so an invalidation during
// painting is kept and leads to another WM_PAINT. The area taken becomes the clip of the context.
DrawContext* WindowSystem::beginPaint(WindowHandle h, PaintStruct& ps) {
  ClipArea area;
  bool erase;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(h);
    if (!w) return nullptr;
    area = w->update;
    // The window may have shrunk since parts of it were invalidated.
    area.intersect(IntRect{0, 0, w->rect.w, w->rect.h});
    erase = w->erase;
    w->update.clear();
    w->erase = false;
  }
  ps.dc = windowDC(h, &area);
  ps.paint = area.bounds();
  ps.erase = false;
  // The procedure gets the context in wParam. An answer of 0 means that it did not erase, and
  // ps.erase then tells the painter to do so.
  if (erase && ps.dc) ps.erase = send(h, WM_ERASEBKGND, reinterpret_cast<uintptr_t>(ps.dc), 0) == 0;
  return ps.dc;
}

// --- Input -----------------------------------------------------------------------------------

uint32_t WindowSystem::liveKeyState() const {
  // buttons_ already uses the MK_ bits, so the sum fits the wParam of mouse messages: left button
  // with Shift gives 0x0001 | 0x0004 = 5. This is the state now; keyState() reads the one saved
  // with the message.
  return buttons_ | (shift_ ? static_cast<uint32_t>(MK_SHIFT) : 0u) |
         (ctrl_ ? static_cast<uint32_t>(MK_CONTROL) : 0u);
}

int16_t WindowSystem::keyState(int vk) const {
  uint32_t bit = 0;
  switch (vk) {
    case VK_LBUTTON:
      bit = MK_LBUTTON;
      break;
    case VK_RBUTTON:
      bit = MK_RBUTTON;
      break;
    case VK_SHIFT:
      bit = MK_SHIFT;
      break;
    case VK_CONTROL:
      bit = MK_CONTROL;
      break;
    default:
      return 0;
  }
  // -32768 has only the top bit of the 16 set, so callers test for a negative value. Only the two
  // mouse buttons, Shift and Control are tracked; other keys give 0.
  return (currentKeyState_ & bit) ? static_cast<int16_t>(-32768) : 0;
}

WindowHandle WindowSystem::setCapture(WindowHandle h) {
  if (!onMainThread()) return 0;
  const WindowHandle old = capture_;
  if (old == h) return old;
  // Set before the message, so the old holder already sees the new one when it calls getCapture().
  capture_ = h;
  if (old) send(old, WM_CAPTURECHANGED, 0, static_cast<intptr_t>(h));
  backend_->captureMouse(h != 0);
  return old;
}

bool WindowSystem::releaseCapture() {
  if (!onMainThread()) return false;
  const WindowHandle old = capture_;
  if (!old) return true;
  // Cleared before the message, so a procedure that calls releaseCapture() again from
  // WM_CAPTURECHANGED finds nothing held and the calls end.
  capture_ = 0;
  backend_->captureMouse(false);
  send(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

WindowHandle WindowSystem::setFocus(WindowHandle h) {
  if (!onMainThread()) return 0;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    if (h && !find(h)) return 0;
  }
  const WindowHandle old = focus_;
  if (old == h) return old ? old : h;
  // Changed before the messages, so both procedures see the new focus in getFocus(). The loser
  // hears first, and each is told the other window in wParam.
  focus_ = h;
  if (old) send(old, WM_KILLFOCUS, h, 0);
  if (h) send(h, WM_SETFOCUS, old, 0);
  // Without a previous focus window the platform's answer is 0 as well; callers treat that as
  // "not set" and try again later, which is harmless.
  return old;
}

IntPoint WindowSystem::cursorPos() {
  IntPoint p;
  // In emulated full screen, off the main thread, or when the backend cannot tell, the position
  // from the last mouse event is used instead.
  if (!emulated_ && onMainThread() && backend_->globalMouse(p)) return p;
  return mouse();
}

int WindowSystem::toAscii(uint32_t vk) const {
  // The character that came with the key event wins, as it follows the keyboard layout. The rest
  // is a fallback for keys that arrived without one.
  if (currentKeyChar_) return currentKeyChar_;
  switch (vk) {
    case VK_ESCAPE:
      return 27;
    case VK_RETURN:
      return 13;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_SPACE:
      return 32;
    default:
      break;
  }
  const bool shift = (currentKeyState_ & MK_SHIFT) != 0, ctrl = (currentKeyState_ & MK_CONTROL) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives the control codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
    if (ctrl) return static_cast<int>(vk) - 'A' + 1;
    return shift ? static_cast<int>(vk) : static_cast<int>(vk) - 'A' + 'a';
  }
  // With Shift the character would depend on the layout, so none is made up here.
  if (vk >= '0' && vk <= '9' && !shift && !ctrl) return static_cast<int>(vk);
  if (vk >= static_cast<uint32_t>(VK_NUMPAD0) && vk <= static_cast<uint32_t>(VK_NUMPAD0 + 9))
    return '0' + static_cast<int>(vk) - VK_NUMPAD0;
  return 0;
}

CursorHandle WindowSystem::setCursor(CursorHandle c) {
  if (!onMainThread()) return cursor_;
  const CursorHandle old = cursor_;
  // Mouse moves ask for a cursor constantly; the backend is called only when it really changes.
  if (c != cursor_) {
    cursor_ = c;
    backend_->showCursor(c);
  }
  return old;
}

WindowHandle WindowSystem::topLevelForNative(uint32_t native) {
  std::lock_guard<std::recursive_mutex> t(tree_);
  for (WindowHandle h : topLevels_) {
    Win* w = find(h);
    if (w && w->native == native) return h;
  }
  return 0;
}

// Takes coordinates in the top window's client area and goes down one level at a time, topmost
// child first. A point (50,40) over a child at (30,30) becomes (20,10) for the search among that
// child's own children. When no child is hit, the window reached so far is the answer.
WindowHandle WindowSystem::hitTest(WindowHandle top, int x, int y) {
  std::lock_guard<std::recursive_mutex> t(tree_);
  WindowHandle cur = top;
  while (true) {
    Win* w = find(cur);
    if (!w) return 0;
    WindowHandle hit = 0;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Win* c = find(*it);
      if (c && c->visible && c->rect.contains(x, y)) {
        hit = *it;
        x -= c->rect.x;
        y -= c->rect.y;
        break;
      }
    }
    if (!hit) return cur;
    cur = hit;
  }
}

void WindowSystem::queueInput(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam, int keyChar) {
  Queued q;
  q.msg = Msg{w, msg, wParam, lParam, tickCount()};
  // Saved at the time of the event, since keys and buttons may have changed before the message is
  // handled. No wake is needed: translate() runs on the main thread.
  q.keyState = liveKeyState();
  q.keyChar = keyChar;
  std::lock_guard<std::mutex> l(queueMutex_);
  queue_.push_back(std::move(q));
}

// Turns one backend event into queued messages and does not call window procedures itself, so it
// can also run while the main thread waits for something else.
void WindowSystem::translate(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::Wake || e.kind == K::None) {
    presentAll();
    return;
  }
  const WindowHandle top = topLevelForNative(e.native);
  if (e.kind == K::Quit) {
    quitAsked_ = true;
    WindowHandle first;
    {
      std::lock_guard<std::recursive_mutex> t(tree_);
      first = topLevels_.empty() ? 0 : topLevels_.front();
    }
    // The program is asked to close through its first window and may refuse, just as with the
    // window's own close button.
    if (first) queueInput(first, WM_CLOSE, 0, 0);
    return;
  }
  // An event can still arrive for a native window that has just been destroyed.
  if (!top) return;
  IntRect topRect;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    topRect = find(top)->rect;
  }
  // Updated before anything is queued, because queueInput() stores this state with each message.
  shift_ = e.shift;
  ctrl_ = e.ctrl;

  auto mouseTarget = [&](IntPoint& client) {
    // The window holding the capture gets the event wherever the pointer is, and it may belong to
    // another top-level window. The point therefore goes through screen coordinates: with the top
    // window at (100,100), a child at (10,10) and an event at (15,12), the child gets (5,2).
    // Outside the holder the values can be negative.
    const WindowHandle held = capture_.load();
    WindowHandle target = held ? held : hitTest(top, e.x, e.y);
    client = screenToClient(target, IntPoint{topRect.x + e.x, topRect.y + e.y});
    return target;
  };
  auto mk = [&] { return static_cast<uintptr_t>(liveKeyState()); };

  switch (e.kind) {
    case K::MouseMove: {
      setMouse({topRect.x + e.x, topRect.y + e.y});
      // A release we never heard of (it happened outside while nothing held the pointer).
      for (uint32_t bit : {static_cast<uint32_t>(MK_LBUTTON), static_cast<uint32_t>(MK_RBUTTON)}) {
        // The button counts as held here but not in the event, so a release is made up at the same
        // position before the move is reported. Handling it clears the bit.
        if ((buttons_ & bit) && !(e.buttons & bit)) {
          InputEvent up = e;
          up.kind = K::ButtonUp;
          up.button = bit == MK_LBUTTON ? 1 : 3;
          translate(up);
        }
      }
      IntPoint c;
      const WindowHandle target = mouseTarget(c);
      if (!target) return;
      // Comes before the move itself. While the mouse is captured the cursor stays as the holder
      // set it.
      if (!capture_) queueInput(target, WM_SETCURSOR, target, makeLParam(HTCLIENT, WM_MOUSEMOVE));
      queueInput(target, WM_MOUSEMOVE, mk(), makeLParam(c.x, c.y));
      return;
    }
    case K::ButtonDown:
    case K::ButtonUp: {
      if (e.button != 1 && e.button != 3) return;
      setMouse({topRect.x + e.x, topRect.y + e.y});
      const uint32_t bit = e.button == 1 ? MK_LBUTTON : MK_RBUTTON;
      const bool down = e.kind == K::ButtonDown;
      // Changed before the message is queued, so a press carries its own button in wParam and a
      // release no longer does.
      if (down)
        buttons_ |= bit;
      else if (buttons_ & bit)
        buttons_ &= ~bit;
      else
        return;  // a release without its press
      IntPoint c;
      const WindowHandle target = mouseTarget(c);
      if (!target) return;
      const uint32_t msg =
          e.button == 1 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
      queueInput(target, msg, mk(), makeLParam(c.x, c.y));
      return;
    }
    case K::KeyDown:
    case K::Text: {
      WindowHandle target = top;
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        Win* f = find(focus_);
        // Keys go to the focus window only if it lies inside the window that got the event;
        // otherwise to the top-level window itself.
        if (f && topLevelOf(f) == find(top)) target = focus_;
      }
      // The Win32 layout: repeat count 1 in the low word, scan code in bits 16 to 23. Scan code
      // 0x1E gives 0x001E0001.
      const intptr_t lp = static_cast<intptr_t>(1u | ((e.scan & 0xFFu) << 16));
      const uintptr_t vk = e.kind == K::Text ? 0 : static_cast<uintptr_t>(e.vk);
      // A key without characters, such as an arrow key, still makes one WM_KEYDOWN; its character
      // 0 sends toAscii() to the fallback. An empty text event makes nothing.
      if (e.text.empty()) {
        if (e.kind == K::KeyDown) queueInput(target, WM_KEYDOWN, vk, lp, 0);
        return;
      }
      // One key press per character the key gives, none extra for the key itself.
      for (unsigned char ch : e.text) queueInput(target, WM_KEYDOWN, vk, lp, ch);
      return;
    }
    case K::KeyUp: {
      WindowHandle target = top;
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        Win* f = find(focus_);
        if (f && topLevelOf(f) == find(top)) target = focus_;
      }
      // The two top bits say, as in Win32, that the key was down before and is now being released.
      queueInput(target, WM_KEYUP, static_cast<uintptr_t>(e.vk),
                 static_cast<intptr_t>(1u | ((e.scan & 0xFFu) << 16) | 0xC0000000u));
      return;
    }
    case K::FocusGained:
      queueInput(top, WM_ACTIVATE, WA_ACTIVE, 0);
      return;
    case K::FocusLost: {
      // Buttons held while the program loses the focus are let go where the pointer is.
      buttons_ = 0;
      Queued q;
      // Queued as a task, not done at once, so mouse messages already waiting are handled while
      // the capture still stands. It runs before the WM_ACTIVATE queued after it.
      q.task = [this] { releaseCapture(); };
      {
        std::lock_guard<std::mutex> l(queueMutex_);
        queue_.push_back(std::move(q));
      }
      queueInput(top, WM_ACTIVATE, WA_INACTIVE, 0);
      return;
    }
    case K::Close:
      queueInput(top, WM_CLOSE, 0, 0);
      return;
    case K::Moved: {
      // The native window's place in full screen is not the program's doing; the remembered
      // position stays for the return to the desktop.
      if (emulated_) return;
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        Win* w = find(top);
        // Moves made by place() come back as events too; they are already recorded and their
        // WM_MOVE was sent.
        if (w->rect.x == e.x && w->rect.y == e.y) return;
        w->rect.x = e.x;
        w->rect.y = e.y;
      }
      queueInput(top, WM_MOVE, 0, makeLParam(e.x, e.y));
      return;
    }
    case K::Minimized: {
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        find(top)->minimized = true;
      }
      queueInput(top, WM_SIZE, SIZE_MINIMIZED, 0);
      queueInput(top, WM_WINDOWPOSCHANGED, 0, 0);
      return;
    }
    case K::Restored: {
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        Win* w = find(top);
        // Only the end of a minimised state is reported, so other Restored events make no WM_SIZE.
        if (!w->minimized) return;
        w->minimized = false;
      }
      queueInput(top, WM_SIZE, SIZE_RESTORED, makeLParam(topRect.w, topRect.h));
      queueInput(top, WM_WINDOWPOSCHANGED, 0, 0);
      return;
    }
    case K::Maximized:
      queueInput(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      return;
    case K::Exposed: {
      std::shared_ptr<Presentation> p;
      {
        std::lock_guard<std::recursive_mutex> t(tree_);
        p = find(top)->presentation;
      }
      {
        std::lock_guard<std::mutex> l(p->mutex);
        // The buffer still holds the picture, so it is shown again as a whole without asking the
        // windows to paint.
        p->dirty.unite(IntRect{0, 0, p->width, p->height});
      }
      presentAll();
      return;
    }
    case K::Leave:
    default:
      return;
  }
}

// --- Display ---------------------------------------------------------------------------------

IntRect WindowSystem::screenRect() {
  // While the mode is emulated the program sees a 640 by 480 screen, whatever the real desktop is.
  if (emulated_) return {0, 0, kEmulatedMode.width, kEmulatedMode.height};
  return backend_->display().bounds;
}

IntRect WindowSystem::workArea() {
  if (emulated_) return {0, 0, kEmulatedMode.width, kEmulatedMode.height};
  return backend_->display().usable;
}

bool WindowSystem::enumMode(int index, DisplayMode& mode) {
  if (index < 0) return false;
  const std::vector<DisplayMode> real = backend_->display().modes;
  if (index < static_cast<int>(real.size())) {
    mode = real[static_cast<size_t>(index)];
    return true;
  }
  // One index after the real modes comes the emulated one: with 3 real modes, index 3 is 640x480
  // and index 4 ends the list.
  if (index == static_cast<int>(real.size())) {
    mode = kEmulatedMode;
    return true;
  }
  return false;
}

// Switches emulated full screen on for a mode and off for null. Only the size is compared; depth
// and frequency are accepted as given.
int WindowSystem::changeMode(const DisplayMode* mode, uint32_t flags) {
  if (!onMainThread()) return DISP_CHANGE_FAILED;
  // Every 640x480 mode is shown the same way: the program's picture scaled onto the desktop, so
  // the monitor's own mode never changes.
  if (mode && (mode->width != kEmulatedMode.width || mode->height != kEmulatedMode.height))
    return DISP_CHANGE_BADMODE;
  // Comes after the size check, so a test still reports a bad mode but changes nothing.
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  const bool on = mode != nullptr;
  if (on == emulated_) return DISP_CHANGE_SUCCESSFUL;
  emulated_ = on;
  std::vector<uint32_t> natives;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    for (WindowHandle h : topLevels_)
      if (Win* w = find(h)) natives.push_back(w->native);
  }
  for (uint32_t n : natives) backend_->setNativeFullScreen(n, on);
  return DISP_CHANGE_SUCCESSFUL;
}

// --- Free functions of Window.h ------------------------------------------------------------

bool isMainThread() {
  WindowSystem* ws = WindowSystem::current();
  return ws && ws->onMainThread();
}

uint16_t registerClass(const WindowClassInfo& info) { return WindowSystem::get().registerClass(info); }
bool unregisterClass(const std::string& name) {
  WindowSystem* ws = WindowSystem::current();
  return ws && ws->unregisterClass(name);
}

WindowHandle createWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x,
                          int y, int width, int height, WindowHandle parent, void* createParams) {
  return WindowSystem::get().create(exStyle, className, title, style, IntRect{x, y, width, height}, parent,
                                    createParams);
}

bool destroyWindow(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  return ws && ws->destroy(w);
}

bool isWindow(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws || !w) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  return ws->find(w) != nullptr;
}

WindowHandle getParent(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return 0;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  return win ? win->parent : 0;
}

intptr_t getWindowUserData(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return 0;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  return win ? win->userData : 0;
}

intptr_t setWindowUserData(WindowHandle w, intptr_t data) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return 0;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  if (!win) return 0;
  return std::exchange(win->userData, data);
}

intptr_t defWindowProc(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return WindowSystem::get().defProc(w, msg, wParam, lParam);
}

bool showWindow(WindowHandle w, int command) {
  WindowSystem& ws = WindowSystem::get();
  // These go to the backend and leave the visible flag alone. The minimized flag follows only when
  // the backend's event is translated, so isIconic() may still give the old answer right after
  // this call.
  if (command == SW_MINIMIZE || command == SW_RESTORE) {
    if (!ws.onMainThread()) {
      ws.post(WindowSystem::Queued{{}, [w, command] { showWindow(w, command); }, {}, 0, 0});
      return true;
    }
    std::lock_guard<std::recursive_mutex> t(ws.treeMutex());
    WindowSystem::Win* win = ws.find(w);
    if (!win || win->parent) return false;
    const bool was = win->visible;
    ws.backend().minimizeNative(win->native, command == SW_MINIMIZE);
    return was;
  }
  return ws.show(w, command != SW_HIDE);
}

bool isIconic(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  return win && win->minimized;
}

bool isWindowVisible(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  // A window counts as visible only if its whole chain of parents is.
  for (WindowSystem::Win* win = ws->find(w); win; win = win->parent ? ws->find(win->parent) : nullptr)
    if (!win->visible) return false;
  return ws->find(w) != nullptr;
}

bool setWindowPos(WindowHandle w, WindowHandle insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
  return WindowSystem::get().place(w, insertAfter, x, y, cx, cy, flags);
}

bool getClientRect(WindowHandle w, IntRect& r) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  if (!win) return false;
  r = {0, 0, win->rect.w, win->rect.h};
  return true;
}

bool getWindowRect(WindowHandle w, IntRect& r) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  if (!win) return false;
  // Locks the tree mutex a second time, which works because it is recursive; holding it here keeps
  // position and size from the same moment.
  const IntPoint o = clientToScreen(w, IntPoint{0, 0});
  r = {o.x, o.y, win->rect.w, win->rect.h};
  return true;
}

IntPoint clientToScreen(WindowHandle w, IntPoint p) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return p;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  // The last step adds the top-level window's own screen position: (0,0) of a child at (10,20) in
  // a window at (100,50) becomes (110,70). For an unknown window the point comes back unchanged.
  for (WindowSystem::Win* win = ws->find(w); win; win = win->parent ? ws->find(win->parent) : nullptr) {
    p.x += win->rect.x;
    p.y += win->rect.y;
  }
  return p;
}

IntPoint screenToClient(WindowHandle w, IntPoint p) {
  const IntPoint o = clientToScreen(w, IntPoint{0, 0});
  return {p.x - o.x, p.y - o.y};
}

bool adjustWindowRect(IntRect&, uint32_t, bool, uint32_t) {
  // The window manager draws the borders outside the client area we place.
  return true;
}

bool setWindowText(WindowHandle w, const char* text) {
  WindowSystem& ws = WindowSystem::get();
  // An owned copy, because the caller's text may be gone when the posted task runs.
  const std::string t = text ? text : "";
  if (!ws.onMainThread()) {
    ws.post(WindowSystem::Queued{{}, [w, t] { setWindowText(w, t.c_str()); }, {}, 0, 0});
    return true;
  }
  std::lock_guard<std::recursive_mutex> l(ws.treeMutex());
  WindowSystem::Win* win = ws.find(w);
  if (!win) return false;
  win->title = t;
  if (!win->parent) ws.backend().setNativeTitle(win->native, t);
  return true;
}

std::string getWindowText(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return {};
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  return win ? win->title : std::string();
}

bool setWindowIcon(WindowHandle w, uintptr_t kind, const uint32_t* argb, int width, int height) {
  WindowSystem& ws = WindowSystem::get();
  if (!ws.onMainThread() || !argb || width <= 0 || height <= 0) return false;
  std::lock_guard<std::recursive_mutex> l(ws.treeMutex());
  WindowSystem::Win* win = ws.find(w);
  if (!win || win->parent) return false;
  // One icon shows in the title bar and the task list; the big one is the better picture.
  if (kind == ICON_BIG) ws.backend().setNativeIcon(win->native, argb, width, height);
  return true;
}

bool invalidateRect(WindowHandle w, const IntRect* r, bool erase) {
  WindowSystem* ws = WindowSystem::current();
  return ws && ws->invalidate(w, r, erase);
}

bool validateRect(WindowHandle w, const IntRect* r) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return false;
  std::lock_guard<std::recursive_mutex> t(ws->treeMutex());
  WindowSystem::Win* win = ws->find(w);
  if (!win) return false;
  // Emptying the update area withdraws the WM_PAINT that was due; null does so for the whole
  // window.
  if (r)
    win->update.subtract(*r);
  else
    win->update.clear();
  return true;
}

DrawContext* beginPaint(WindowHandle w, PaintStruct& ps) { return WindowSystem::get().beginPaint(w, ps); }

void endPaint(WindowHandle, PaintStruct& ps) {
  // ps.dc may be null here, and it is cleared afterwards so that a second endPaint() deletes
  // nothing.
  delete ps.dc;
  ps.dc = nullptr;
}

DrawContext* getDC(WindowHandle w) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return nullptr;
  if (!w) return DrawContext::createMemory().release();  // the screen: measuring only
  return ws->windowDC(w, nullptr);
}

int releaseDC(WindowHandle, DrawContext* dc) {
  delete dc;
  return 1;
}

DrawContext* createCompatibleDC(DrawContext*) { return DrawContext::createMemory().release(); }

bool deleteDC(DrawContext* dc) {
  delete dc;
  return dc != nullptr;
}

bool postMessage(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::function<void()> onDone) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) {
    // On failure onDone runs at once on the calling thread, so the caller hands over what the
    // message refers to in every case and must not release it too.
    if (onDone) onDone();
    return false;
  }
  // Handle 0 is allowed: such a message passes through the queue and dispatchMessage() calls no
  // procedure for it.
  if (w && !isWindow(w)) {
    if (onDone) onDone();
    return false;
  }
  ws->post(WindowSystem::Queued{{w, msg, wParam, lParam, 0}, {}, std::move(onDone), 0, 0});
  return true;
}

void postTask(std::function<void()> task) {
  WindowSystem::get().post(WindowSystem::Queued{{}, std::move(task), {}, 0, 0});
}

intptr_t sendMessage(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return WindowSystem::get().send(w, msg, wParam, lParam);
}

bool getMessage(Msg& m) {
  // With waiting on, next() returns only when it has a message, so its result needs no check.
  WindowSystem::get().next(m, true, true);
  return m.message != WM_QUIT;
}

bool peekMessage(Msg& m, bool remove) { return WindowSystem::get().next(m, false, remove); }

bool translateMessage(const Msg&) { return false; }

intptr_t dispatchMessage(const Msg& m) {
  WindowSystem& ws = WindowSystem::get();
  intptr_t r = 0;
  if (m.window && isWindow(m.window)) r = ws.send(m.window, m.message, m.wParam, m.lParam);
  // Runs even when the window is gone and the message was dropped, so onDone is not lost.
  ws.finishDispatch();
  return r;
}

void postQuitMessage(int code) { WindowSystem::get().quit(code); }

bool pumpMessages() {
  Msg m;
  while (peekMessage(m, true)) {
    // Taking WM_QUIT out clears the quit, so false is given once per quit and callers must act on
    // it.
    if (m.message == WM_QUIT) return false;
    dispatchMessage(m);
  }
  return true;
}

void serviceWhileWaiting() {
  if (WindowSystem* ws = WindowSystem::current()) ws->serveWaiting();
}

WindowHandle setCapture(WindowHandle w) { return WindowSystem::get().setCapture(w); }
bool releaseCapture() { return WindowSystem::get().releaseCapture(); }
WindowHandle getCapture() {
  WindowSystem* ws = WindowSystem::current();
  return ws ? ws->capture() : 0;
}
WindowHandle setFocus(WindowHandle w) { return WindowSystem::get().setFocus(w); }
WindowHandle getFocus() {
  WindowSystem* ws = WindowSystem::current();
  return ws ? ws->focus() : 0;
}
int16_t getKeyState(int vk) { return WindowSystem::get().keyState(vk); }
IntPoint getCursorPos() { return WindowSystem::get().cursorPos(); }
int toAscii(uint32_t vk, uint32_t) { return WindowSystem::get().toAscii(vk); }
uint32_t getDoubleClickTime() { return WindowSystem::get().doubleClickTime(); }

CursorHandle loadCursor(SystemCursor which) { return WindowSystem::get().backend().systemCursor(which); }
CursorHandle createCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
  // 0 stands for "no cursor"; sizes above 256 on either side are refused before the backend is
  // asked.
  if (!argb || width <= 0 || height <= 0 || width > 256 || height > 256) return 0;
  return WindowSystem::get().backend().makeCursor(argb, width, height, hotX, hotY);
}
CursorHandle setCursor(CursorHandle c) { return WindowSystem::get().setCursor(c); }
CursorHandle getCurrentCursor() { return WindowSystem::get().currentCursor(); }

IntRect getWorkArea() { return WindowSystem::get().workArea(); }

int getSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return WindowSystem::get().screenRect().w;
    case SM_CYSCREEN:
      return WindowSystem::get().screenRect().h;
    case SM_CYBORDER:
      return 1;
    case SM_CYFRAME:
      return 4;
    case SM_CYMENU:
      return 20;
    default:
      return 0;
  }
}

int getDesktopDepth() {
  WindowSystem& ws = WindowSystem::get();
  // The emulated mode is always 32 bits deep, whatever the desktop uses.
  return ws.emulatedFullScreen() ? 32 : ws.backend().display().bitsPerPixel;
}

bool enumDisplaySettings(int index, DisplayMode& mode) { return WindowSystem::get().enumMode(index, mode); }

int changeDisplaySettings(const DisplayMode* mode, uint32_t flags) {
  return WindowSystem::get().changeMode(mode, flags);
}

bool isFontSmoothingOn() { return false; }

int messageBox(WindowHandle owner, const char* text, const char* caption, uint32_t type) {
  return WindowSystem::get().messageBox(owner, text ? text : "", caption ? caption : "", type);
}

void installWindowBackend(std::unique_ptr<WindowBackend> backend) {
  WindowSystem::install(std::move(backend));
}
void shutdownWindowSystem() { WindowSystem::shutdown(); }

}  // namespace plat
