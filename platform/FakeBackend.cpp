/*
 * Imitates a window system by keeping native windows as records in a map and input as a queue. A
 * test pushes events from its side while the program calls the backend overrides, possibly on
 * another thread; mutex_ guards the records and the queue. Events leave through waitEvent in the
 * order they were pushed, and present carries pictures from a Presentation into the window's
 * record. Requests such as minimizing or waking become events through push, which also rouses a
 * waiting thread.
 */
#include "platform/FakeBackend.h"

#include <algorithm>
#include <chrono>

#include "platform/Presentation.h"

namespace plat {

FakeBackend& FakeBackend::install() {
  auto fake = std::make_unique<FakeBackend>();
  // The reference is taken before the move: ownership passes on, but the object keeps its address.
  FakeBackend& ref = *fake;
  installWindowBackend(std::move(fake));
  return ref;
}

void FakeBackend::push(const InputEvent& e) {
  {
    std::lock_guard<std::mutex> l(mutex_);
    events_.push_back(e);
  }
  cv_.notify_all();
}

void FakeBackend::setDisplay(const DisplayInfo& d) {
  std::lock_guard<std::mutex> l(mutex_);
  display_ = d;
}

void FakeBackend::setOnPresent(std::function<void(uint32_t, const std::vector<uint32_t>&)> f) {
  std::lock_guard<std::mutex> l(mutex_);
  onPresent_ = std::move(f);
}

void FakeBackend::setOnIdle(std::function<void()> f) {
  std::lock_guard<std::mutex> l(mutex_);
  onIdle_ = std::move(f);
}

const FakeBackend::NativeWindow* FakeBackend::window(uint32_t id) const {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

uint32_t FakeBackend::createNative(const IntRect& client, const std::string& title) {
  std::lock_guard<std::mutex> l(mutex_);
  // Ids start at 1 and are not reused, which lets lastNative work out the newest one as nextId_ -
  // 1.
  const uint32_t id = nextId_++;
  NativeWindow& w = windows_[id];
  w.rect = client;
  w.title = title;
  return id;
}

void FakeBackend::destroyNative(uint32_t id) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = windows_.find(id);
  // The record stays in the map, only marked as not alive, so a test can still read its title and
  // last picture.
  if (it != windows_.end()) it->second.alive = false;
}

void FakeBackend::moveNative(uint32_t id, const IntRect& client) {
  std::lock_guard<std::mutex> l(mutex_);
  windows_[id].rect = client;
}

void FakeBackend::showNative(uint32_t id, bool show) {
  std::lock_guard<std::mutex> l(mutex_);
  windows_[id].shown = show;
}

void FakeBackend::setNativeTitle(uint32_t id, const std::string& title) {
  std::lock_guard<std::mutex> l(mutex_);
  windows_[id].title = title;
}

void FakeBackend::setNativeIcon(uint32_t id, const uint32_t* argb, int width, int height) {
  std::lock_guard<std::mutex> l(mutex_);
  NativeWindow& w = windows_[id];
  w.icon.assign(argb, argb + static_cast<size_t>(width) * height);
  w.iconWidth = width;
  w.iconHeight = height;
}

void FakeBackend::setNativeTopmost(uint32_t id, bool on) {
  std::lock_guard<std::mutex> l(mutex_);
  windows_[id].topmost = on;
}

void FakeBackend::setNativeFullScreen(uint32_t id, bool on) {
  std::lock_guard<std::mutex> l(mutex_);
  windows_[id].fullScreen = on;
}

void FakeBackend::minimizeNative(uint32_t id, bool minimize) {
  // The window's record is left alone; the request comes back as the event that reports the new
  // state.
  InputEvent e;
  e.kind = minimize ? InputEvent::Kind::Minimized : InputEvent::Kind::Restored;
  e.native = id;
  push(e);
}

void FakeBackend::present(uint32_t id, Presentation& p) {
  std::vector<uint32_t> picture;
  int w, h;
  {
    // The frame is copied under the presentation's own lock, which is released before mutex_ is
    // taken, so present never holds both.
    std::lock_guard<std::mutex> pl(p.mutex);
    w = p.width;
    h = p.height;
    picture.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) std::copy(p.row(y), p.row(y) + w, picture.begin() + static_cast<ptrdiff_t>(y) * w);
    // Clipping keeps the writes inside the picture, while overlay indices stay relative to the
    // unclipped rectangle: with overlayRect.x at -2, picture column 0 takes overlay column 2.
    const IntRect o = p.overlayRect.intersected({0, 0, w, h});
    for (int y = o.y; y < o.bottom(); ++y)
      for (int x = o.x; x < o.right(); ++x)
        picture[static_cast<size_t>(y) * w + x] =
            p.overlay[static_cast<size_t>(y - p.overlayRect.y) * p.overlayRect.w + (x - p.overlayRect.x)];
    p.dirty.clear();
  }
  std::lock_guard<std::mutex> l(mutex_);
  // The callback runs with mutex_ held and before the record is updated, so it must not call
  // methods that lock, such as window.
  if (onPresent_) onPresent_(id, picture);
  NativeWindow& nw = windows_[id];
  nw.picture.swap(picture);
  nw.pictureWidth = w;
  nw.pictureHeight = h;
  ++nw.presents;
}

bool FakeBackend::waitEvent(InputEvent& e, int timeoutMs) {
  std::unique_lock<std::mutex> l(mutex_);
  if (events_.empty() && onIdle_ && timeoutMs != 0) {
    // The callback is copied and run unlocked because it may call push, which takes mutex_ itself.
    // An event it pushes is then found by the next check and returned without waiting.
    std::function<void()> idle = onIdle_;
    l.unlock();
    idle();
    l.lock();
  }
  if (events_.empty() && timeoutMs != 0) {
    // Never block a test for good: a wait without limit gives up after five seconds.
    const int ms = timeoutMs < 0 ? 5000 : timeoutMs;
    cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return !events_.empty(); });
  }
  if (events_.empty()) return false;
  e = events_.front();
  events_.pop_front();
  return true;
}

void FakeBackend::wake() {
  InputEvent e;
  e.kind = InputEvent::Kind::Wake;
  push(e);
}

bool FakeBackend::globalMouse(IntPoint& p) {
  std::lock_guard<std::mutex> l(mutex_);
  p = mouse_;
  return hasMouse_;
}

DisplayInfo FakeBackend::display() {
  std::lock_guard<std::mutex> l(mutex_);
  return display_;
}

int FakeBackend::nativeMessageBox(const std::string& text, const std::string& caption, uint32_t) {
  std::lock_guard<std::mutex> l(mutex_);
  ++nativeBoxes_;
  boxText_ = text;
  boxCaption_ = caption;
  return nativeAnswer_;
}

}  // namespace plat
