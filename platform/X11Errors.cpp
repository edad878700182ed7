#include "platform/X11Errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

XErrorHandler g_next = nullptr;

// A few top-level windows at most; Xlib calls the handler from whichever thread met the error.
struct Watched {
  std::atomic<unsigned long> window{0};
  std::atomic<uint32_t> tag{0};
  std::atomic<bool> gone{false};
};
Watched g_windows[16];
std::atomic<void (*)(uint32_t)> g_gone{nullptr};

Watched* watched(unsigned long window) {
  if (window == 0) return nullptr;
  for (Watched& w : g_windows)
    if (w.window.load() == window) return &w;
  return nullptr;
}

int onXError(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  if (e->error_code == BadWindow) {
    if (Watched* w = watched(e->resourceid)) {
      if (!w->gone.exchange(true)) {
        if (auto gone = g_gone.load()) gone(w->tag.load());
      }
      return 0;
    }
  }
  return g_next ? g_next(display, e) : 0;
}

void say(const char* s) {
  for (size_t n = std::strlen(s); n > 0;) {
    const ssize_t w = ::write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// Runs on whichever thread met the broken connection, maybe while others hold locks: only
// writes and _exit. SQLite makes a transaction cut here as a kill would: not there at all.
int onXConnectionLost(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  say("Quillbrook Solitaire: the connection to the X server");
  if (name && *name) {
    say(" ");
    say(name);
  }
  say(" was lost; the game ends.\n");
  _exit(1);
}

}  // namespace

namespace {

// Called on the window thread only; the handler may read meanwhile.
void watch(unsigned long window, uint32_t tag) {
  Watched* slot = nullptr;
  for (Watched& w : g_windows)
    if (!slot && w.window.load() == 0) slot = &w;
  // Every place taken: one of the windows that are gone makes room.
  for (Watched& w : g_windows)
    if (!slot && w.gone.load()) slot = &w;
  if (!slot) return;
  slot->window.store(0);
  slot->tag.store(tag);
  slot->gone.store(false);
  slot->window.store(window);
}

}  // namespace

unsigned long watchWindow(SDL_Window* window, uint32_t tag) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  watch(info.info.x11.window, tag);
  return info.info.x11.window;
}

void forgetWindow(unsigned long window) {
  if (Watched* w = watched(window); w && !w->gone.load()) w->window.store(0);
}

void onWindowGone(void (*gone)(uint32_t tag)) { g_gone.store(gone); }

void installX11ErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_next = XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
  });
}

}  // namespace plat
