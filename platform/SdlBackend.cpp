// The window system on SDL2. Only the main thread calls into SDL here (checked in debug builds);
// other threads reach it through wake(), which only pushes an event.
//
// A window shows its picture through its own framebuffer (SDL's window surface: shared memory
// on a local X server): only the changed rectangles are copied and sent. A GL renderer would cost
// a pool of driver threads, tens of MB and the whole picture sent each frame on machines that
// draw GL in software, for a 640x480 picture that changes a few small rectangles at a time.
#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/PictureScaler.h"
#include "platform/Presentation.h"
#include "platform/WindowBackend.h"
#include "platform/X11Errors.h"
#include "platform/XSettings.h"

namespace plat {

int virtualKeyForScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
      return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return VK_MENU;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
      return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    case SDL_SCANCODE_SEMICOLON:
      return 0xBA;
    case SDL_SCANCODE_EQUALS:
      return 0xBB;
    case SDL_SCANCODE_COMMA:
      return 0xBC;
    case SDL_SCANCODE_MINUS:
      return 0xBD;
    case SDL_SCANCODE_PERIOD:
      return 0xBE;
    case SDL_SCANCODE_SLASH:
      return 0xBF;
    case SDL_SCANCODE_GRAVE:
      return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0xDB;
    case SDL_SCANCODE_BACKSLASH:
      return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0xDD;
    case SDL_SCANCODE_APOSTROPHE:
      return 0xDE;
    default:
      return 0;
  }
}

namespace {

// UTF-8 text to the program's single-byte text (Latin-1 range; others become '?').
std::string toSingleByte(const char* utf8) {
  std::string out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t cp;
    int extra;
    if (*s < 0x80) {
      cp = *s;
      extra = 0;
    } else if ((*s & 0xE0) == 0xC0) {
      cp = *s & 0x1F;
      extra = 1;
    } else if ((*s & 0xF0) == 0xE0) {
      cp = *s & 0x0F;
      extra = 2;
    } else {
      cp = *s & 0x07;
      extra = 3;
    }
    ++s;
    for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i, ++s) cp = (cp << 6) | (*s & 0x3F);
    if (cp == 0x20AC) cp = 0x80;  // the euro sign has a place of its own in the program's text
    out.push_back(cp < 256 ? static_cast<char>(cp) : '?');
  }
  return out;
}

// Keys that give no character: their key-down is not followed by text.
bool givesNoText(SDL_Keycode k) {
  return (k & SDLK_SCANCODE_MASK) != 0 || k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_BACKSPACE ||
         k == SDLK_TAB || k == SDLK_DELETE;
}

class SdlBackend : public WindowBackend {
 public:
  bool start() {
    main_ = std::this_thread::get_id();
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window surface is the X server's shared memory, not a texture: no GL context (SDL
    // would otherwise open one only to ask who made the driver).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    installX11ErrorHandlers();
    onWindowGone(windowGone);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
      return false;
    }
    if (!canShowTheGame()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return false;
    }
    quitOnHangUp();
    wakeType_ = SDL_RegisterEvents(1);
    SDL_AddEventWatch(&SdlBackend::watch, this);
    SDL_StartTextInput();
    return true;
  }

  // The terminal the game was started from closing (SIGHUP) ends it as SIGTERM does, through
  // SDL's quit: the frame closes, the screen stops and what it holds is stored. The default
  // would end the process where it stands. Left alone when ignored (nohup).
  static void quitOnHangUp() {
    struct sigaction now {};
    if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = [](int) { raise(SIGTERM); };
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
  }

  // Without a display SDL falls back on a driver that draws nowhere, and a display of 256
  // colours gives no window surface: the game would run on unseen. The player hears why.
  static bool canShowTheGame() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !(asked && *asked)) {
      const char* display = SDL_getenv("DISPLAY");
      std::fprintf(stderr, "Quillbrook Solitaire: there is no display to show the game on (DISPLAY is %s%s%s).\n",
                   display ? "\"" : "", display ? display : "not set", display ? "\"" : "");
      return false;
    }
    SDL_DisplayMode mode;
    if (!unseen && SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
        (mode.format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(mode.format) ||
         SDL_BITSPERPIXEL(mode.format) < 15)) {
      const char* text =
          "The display shows 256 colours or fewer. Quillbrook Solitaire needs thousands of colours (16 bits "
          "a pixel) or more: change the display's colour depth, then start the game again.";
      std::fprintf(stderr, "Quillbrook Solitaire: %s\n", text);
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quillbrook Solitaire", text, nullptr);
      return false;
    }
    return true;
  }

  ~SdlBackend() override {
    for (auto& [id, w] : windows_) release(w);
    for (auto& [h, c] : cursors_) SDL_FreeCursor(c);
    SDL_DelEventWatch(&SdlBackend::watch, this);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  uint32_t createNative(const IntRect& client, const std::string& title) override {
    checkThread();
    Native n;
    n.window = SDL_CreateWindow(title.c_str(), client.x, client.y, std::max(client.w, 1),
                                std::max(client.h, 1), SDL_WINDOW_HIDDEN);
    if (!n.window) {
      std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
      return 0;
    }
    n.width = std::max(client.w, 1);
    n.height = std::max(client.h, 1);
    const uint32_t id = SDL_GetWindowID(n.window);
    n.x11Window = watchWindow(n.window, id);
    windows_[id] = n;
    return id;
  }

  void destroyNative(uint32_t id) override {
    checkThread();
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    release(it->second);
    windows_.erase(it);
  }

  void moveNative(uint32_t id, const IntRect& client) override {
    checkThread();
    Native* n = find(id);
    if (!n) return;
    if (n->fullScreen) {
      n->width = std::max(client.w, 1);
      n->height = std::max(client.h, 1);
      n->stale = true;
      return;
    }
    SDL_SetWindowPosition(n->window, client.x, client.y);
    if (client.w != n->width || client.h != n->height) {
      n->width = std::max(client.w, 1);
      n->height = std::max(client.h, 1);
      SDL_SetWindowSize(n->window, n->width, n->height);
      n->stale = true;
    }
  }

  void showNative(uint32_t id, bool show) override {
    checkThread();
    if (Native* n = find(id)) {
      if (show) {
        SDL_ShowWindow(n->window);
        SDL_RaiseWindow(n->window);
      } else {
        SDL_HideWindow(n->window);
      }
    }
  }

  void setNativeTitle(uint32_t id, const std::string& title) override {
    checkThread();
    if (Native* n = find(id)) SDL_SetWindowTitle(n->window, title.c_str());
  }

  void setNativeIcon(uint32_t id, const uint32_t* argb, int width, int height) override {
    checkThread();
    Native* n = find(id);
    if (!n) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(n->window, s);
    SDL_FreeSurface(s);
  }

  void setNativeTopmost(uint32_t id, bool on) override {
    checkThread();
    if (Native* n = find(id)) SDL_SetWindowAlwaysOnTop(n->window, on ? SDL_TRUE : SDL_FALSE);
  }

  void setNativeFullScreen(uint32_t id, bool on) override {
    checkThread();
    Native* n = find(id);
    if (!n || n->fullScreen == on) return;
    n->fullScreen = on;
    n->stale = true;
    // Full screen is a borderless desktop-sized window on top showing the picture scaled, its
    // shape kept; the monitor's mode never changes (and no window manager has to help).
    if (on) {
      SDL_Rect display{0, 0, n->width, n->height};
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(n->window), 0), &display);
      SDL_SetWindowBordered(n->window, SDL_FALSE);
      SDL_SetWindowAlwaysOnTop(n->window, SDL_TRUE);
      SDL_SetWindowPosition(n->window, display.x, display.y);
      SDL_SetWindowSize(n->window, display.w, display.h);
    } else {
      SDL_SetWindowAlwaysOnTop(n->window, SDL_FALSE);
      SDL_SetWindowBordered(n->window, SDL_TRUE);
      SDL_SetWindowSize(n->window, n->width, n->height);
    }
  }

  void minimizeNative(uint32_t id, bool minimize) override {
    checkThread();
    if (Native* n = find(id)) {
      if (minimize)
        SDL_MinimizeWindow(n->window);
      else
        SDL_RestoreWindow(n->window);
    }
  }

  void present(uint32_t id, Presentation& p) override {
    checkThread();
    Native* n = find(id);
    std::unique_lock<std::mutex> l(p.mutex);
    // A framebuffer SDL has given up (the window changed size) lives on until the surface is
    // asked for again: a picture drawn into it is taken out first.
    if (p.lent() && (!n || n->surfaceLost || !sameSizeAsSurface(*n))) p.reclaim();
    if (n) n->surfaceLost = false;
    SDL_Surface* surface = n ? SDL_GetWindowSurface(n->window) : nullptr;
    if (!surface) {
      p.dirty.clear();
      return;
    }
    if (p.lent() && p.pixels() != surface->pixels) {
      // Not expected: the framebuffer went without word. Its picture is lost, never read.
      std::fprintf(stderr, "The window's framebuffer changed under its picture.\n");
      const int w = p.width, h = p.height;
      p.forget();
      p.resize(w, h);
    }
    if (surface != n->surface || surface->w != n->surfaceWidth || surface->h != n->surfaceHeight) n->stale = true;
    if (p.width != n->width || p.height != n->height) {
      n->width = p.width;
      n->height = p.height;
      n->stale = true;
    }
    if (n->stale) {
      n->surface = surface;
      n->surfaceWidth = surface->w;
      n->surfaceHeight = surface->h;
      n->scaler = PictureScaler(n->width, n->height, surface->w, surface->h);
      n->composed.clear();
      p.dirty = ClipArea(IntRect{0, 0, p.width, p.height});
    }
    // The picture lives in the framebuffer itself wherever that takes it as it is: windowed, in
    // the program's pixel format, with no message box laid over it.
    const bool lendable = n->scaler.sameSize() && nativeFormat(surface) && !SDL_MUSTLOCK(surface) &&
                          surface->pitch % 4 == 0 && surface->w == p.width && surface->h == p.height &&
                          p.overlayRect.empty();
    if (p.lent() && !lendable) p.reclaim();
    if (!p.lent() && lendable) {
      p.lend(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
      n->stale = true;  // all of it to the display
    }
    std::vector<SDL_Rect> sent;
    if (p.lent()) {
      sent = dirtyRects(p);
    } else {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        p.dirty.clear();
        return;
      }
      if (n->stale) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      sent = n->scaler.sameSize() ? copyDirty(*n, p, surface) : scaleDirty(*n, p, surface);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    p.dirty.clear();
    // A copy of the picture goes on drawing while the rectangles travel to the display; the
    // framebuffer itself is held until the display has taken them, so that no half-drawn frame
    // is shown.
    if (!p.lent()) l.unlock();
    if (n->stale) {
      SDL_UpdateWindowSurface(n->window);
      n->stale = false;
    } else if (!sent.empty()) {
      SDL_UpdateWindowSurfaceRects(n->window, sent.data(), static_cast<int>(sent.size()));
    }
  }

  bool waitEvent(InputEvent& e, int timeoutMs) override {
    checkThread();
    SDL_Event ev;
    const uint32_t start = SDL_GetTicks();
    while (true) {
      int got;
      if (timeoutMs < 0) {
        got = SDL_WaitEvent(&ev);
      } else if (timeoutMs == 0) {
        got = SDL_PollEvent(&ev);
      } else {
        const int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
        if (left <= 0) return false;
        got = SDL_WaitEventTimeout(&ev, left);
      }
      if (!got) return false;
      if (convert(ev, e)) return true;
    }
  }

  void wake() override {
    // Any thread: SDL's event queue is thread-safe. One wake event waits at a time.
    if (wakePending_.exchange(true)) return;
    SDL_Event ev{};
    ev.type = wakeType_;
    if (SDL_PushEvent(&ev) != 1) wakePending_.store(false);
  }

  bool globalMouse(IntPoint& p) override {
    checkThread();
    for (auto& [id, n] : windows_)
      if (n.fullScreen) return false;
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return true;
  }

  void captureMouse(bool on) override {
    checkThread();
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
  }

  CursorHandle systemCursor(SystemCursor which) override {
    checkThread();
    const CursorHandle key = static_cast<CursorHandle>(which) + 1;
    if (!cursors_.count(key)) {
      SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
      if (which == SystemCursor::Wait) id = SDL_SYSTEM_CURSOR_WAIT;
      if (which == SystemCursor::Hand) id = SDL_SYSTEM_CURSOR_HAND;
      SDL_Cursor* c = SDL_CreateSystemCursor(id);
      if (!c) return 0;
      cursors_[key] = c;
    }
    return key;
  }

  CursorHandle makeCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) override {
    checkThread();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return 0;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    if (!c) return 0;
    const CursorHandle key = nextCursor_++;
    cursors_[key] = c;
    return key;
  }

  void showCursor(CursorHandle c) override {
    checkThread();
    auto it = cursors_.find(c);
    if (it != cursors_.end()) SDL_SetCursor(it->second);
  }

  uint32_t doubleClickTime() override {
    // The desktop's setting where its settings manager publishes it, then SDL's own, if set.
    auto sane = [](long ms) { return ms > 0 && ms <= 5000; };
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
      if (const std::optional<int32_t> ms = desktopXSettingInt("Net/DoubleClickTime"); ms && sane(*ms))
        return static_cast<uint32_t>(*ms);
    }
    if (const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME)) {
      const long ms = std::strtol(hint, nullptr, 10);
      if (sane(ms)) return static_cast<uint32_t>(ms);
    }
    return kDefaultDoubleClickTime;
  }

  DisplayInfo display() override {
    checkThread();
    DisplayInfo d;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) d.bounds = {r.x, r.y, r.w, r.h};
    d.usable = d.bounds;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) d.usable = {r.x, r.y, r.w, r.h};
    SDL_DisplayMode mode;
    // Bytes per pixel of the framebuffer: an X11 depth-24 desktop stores 32 bits a pixel.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) d.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      d.modes.push_back(
          {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate, 0});
    }
    return d;
  }

  int nativeMessageBox(const std::string& text, const std::string& caption, uint32_t type) override {
    checkThread();
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (type & 0xF) {
      case MB_OKCANCEL:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
        break;
      case MB_YESNO:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
        break;
      default:
        buttons = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
        break;
    }
    SDL_MessageBoxData data{};
    data.flags = (type & 0xF0) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
      return buttons.back().buttonid;
    }
    return answer;
  }

 private:
  struct Native {
    SDL_Window* window = nullptr;
    unsigned long x11Window = 0;  // on the X11 driver
    int width = 0, height = 0;  // of the picture
    bool fullScreen = false;
    // The surface last drawn on; stale: it must be drawn whole (new, resized, or the picture
    // placed anew).
    SDL_Surface* surface = nullptr;
    int surfaceWidth = 0, surfaceHeight = 0;
    bool stale = true;
    // SDL has given the surface up: the next SDL_GetWindowSurface frees its pixels.
    bool surfaceLost = false;
    PictureScaler scaler;
    std::vector<uint32_t> composed;  // the picture with its overlay, kept only while scaled
  };

  // One row of the picture with the overlay laid over it, into out (width pixels from x).
  static void composeRow(const Presentation& p, int x, int y, int width, uint32_t* out) {
    std::memcpy(out, p.row(y) + x, static_cast<size_t>(width) * 4);
    const IntRect& o = p.overlayRect;
    if (o.empty() || y < o.y || y >= o.bottom()) return;
    const int l = std::max(x, o.x), r = std::min(x + width, o.right());
    if (r <= l || p.overlay.size() < static_cast<size_t>(o.w) * o.h) return;
    std::memcpy(out + (l - x), p.overlay.data() + static_cast<size_t>(y - o.y) * o.w + (l - o.x),
                static_cast<size_t>(r - l) * 4);
  }

  // The window's surface takes the program's pixels as they are (X11 at depth 24 or 32).
  static bool nativeFormat(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
  }

  // 32-bit pixels into the surface's row, converted where its format differs.
  static void putRow(SDL_Surface* s, int x, int y, const uint32_t* row, int width) {
    uint8_t* to = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                  static_cast<size_t>(x) * s->format->BytesPerPixel;
    if (nativeFormat(s))
      std::memcpy(to, row, static_cast<size_t>(width) * 4);
    else
      SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_ARGB8888, row, width * 4, s->format->format, to, s->pitch);
  }

  // The dirty rectangles of a picture drawn in the framebuffer itself: nothing to copy.
  static std::vector<SDL_Rect> dirtyRects(const Presentation& p) {
    std::vector<SDL_Rect> sent;
    const IntRect all{0, 0, p.width, p.height};
    for (const IntRect& r0 : p.dirty.rects()) {
      const IntRect r = r0.intersected(all);
      if (!r.empty()) sent.push_back({r.x, r.y, r.w, r.h});
    }
    return sent;
  }

  // The window's size is still that of the surface last drawn on (SDL gives a surface up
  // whenever the size changes).
  static bool sameSizeAsSurface(const Native& n) {
    int w = 0, h = 0;
    SDL_GetWindowSize(n.window, &w, &h);
    return w == n.surfaceWidth && h == n.surfaceHeight;
  }

  // Same size: the dirty rectangles copied across one to one.
  static std::vector<SDL_Rect> copyDirty(Native&, const Presentation& p, SDL_Surface* s) {
    std::vector<SDL_Rect> sent;
    const IntRect all = IntRect{0, 0, p.width, p.height}.intersected({0, 0, s->w, s->h});
    std::vector<uint32_t> row;
    for (const IntRect& r0 : p.dirty.rects()) {
      const IntRect r = r0.intersected(all);
      if (r.empty()) continue;
      row.resize(static_cast<size_t>(r.w));
      for (int y = r.y; y < r.bottom(); ++y) {
        composeRow(p, r.x, y, r.w, row.data());
        putRow(s, r.x, y, row.data(), r.w);
      }
      sent.push_back({r.x, r.y, r.w, r.h});
    }
    return sent;
  }

  // Scaled (full screen): the composed picture kept up to date, then only the surface's parts
  // that the dirty rectangles alter scaled again.
  static std::vector<SDL_Rect> scaleDirty(Native& n, const Presentation& p, SDL_Surface* s) {
    std::vector<SDL_Rect> sent;
    const IntRect all{0, 0, p.width, p.height};
    if (n.composed.size() != static_cast<size_t>(p.width) * p.height)
      n.composed.assign(static_cast<size_t>(p.width) * p.height, 0xFF000000u);
    const std::vector<IntRect> dirty = p.dirty.rects();
    for (const IntRect& r0 : dirty) {
      const IntRect r = r0.intersected(all);
      for (int y = r.y; y < r.bottom(); ++y)
        composeRow(p, r.x, y, r.w, n.composed.data() + static_cast<size_t>(y) * p.width + r.x);
    }
    ClipArea touched;
    for (const IntRect& r : dirty) touched.unite(n.scaler.affected(r.intersected(all)));
    const bool direct = nativeFormat(s);
    std::vector<uint32_t> scratch;
    for (const IntRect& d : touched.rects()) {
      if (direct) {
        uint32_t* at = static_cast<uint32_t*>(s->pixels) + static_cast<size_t>(d.y) * (s->pitch / 4) + d.x;
        n.scaler.scale(n.composed.data(), p.width, d, at, s->pitch / 4);
      } else {
        scratch.assign(static_cast<size_t>(d.w) * d.h, 0xFF000000u);
        n.scaler.scale(n.composed.data(), p.width, d, scratch.data(), d.w);
        for (int y = d.y; y < d.bottom(); ++y)
          putRow(s, d.x, y, scratch.data() + static_cast<size_t>(y - d.y) * d.w, d.w);
      }
      sent.push_back({d.x, d.y, d.w, d.h});
    }
    return sent;
  }

  // Sees every event as SDL queues it, also inside SDL calls of our own. SDL gives a window's
  // surface up exactly when it reports a size change, so the picture can be taken out of it
  // before the next present asks for the new one. Window events are queued on the main thread
  // only; other threads push nothing but wake-ups.
  static int watch(void* self, SDL_Event* ev) {
    if (ev->type != SDL_WINDOWEVENT || ev->window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return 0;
    if (Native* n = static_cast<SdlBackend*>(self)->find(ev->window.windowID)) n->surfaceLost = true;
    return 0;
  }

  void checkThread() const {
#ifndef NDEBUG
    if (std::this_thread::get_id() != main_) {
      std::fprintf(stderr, "SDL called off the main thread\n");
      std::abort();
    }
#endif
  }

  Native* find(uint32_t id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  void release(Native& n) {
    if (n.window) SDL_DestroyWindow(n.window);
    if (n.x11Window) forgetWindow(n.x11Window);
    n = Native{};
  }

  // A window destroyed by another client: closed as its close button would close it.
  static void windowGone(uint32_t id) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    ev.window.windowID = id;
    SDL_PushEvent(&ev);
  }

  // The pointer over a scaled picture, in the picture's own pixels.
  void toPicture(InputEvent& e) {
    Native* n = find(e.native);
    if (!n || n->scaler.sameSize()) return;
    const IntPoint p = n->scaler.toPicture({e.x, e.y});
    e.x = p.x;
    e.y = p.y;
  }

  static void modifiers(InputEvent& e) {
    const SDL_Keymod m = SDL_GetModState();
    e.shift = (m & KMOD_SHIFT) != 0;
    e.ctrl = (m & KMOD_CTRL) != 0;
  }

  bool convert(const SDL_Event& ev, InputEvent& e) {
    using K = InputEvent::Kind;
    e = InputEvent{};
    modifiers(e);
    if (ev.type == wakeType_) {
      wakePending_.store(false);
      e.kind = K::Wake;
      return true;
    }
    switch (ev.type) {
      case SDL_MOUSEMOTION:
        e.kind = K::MouseMove;
        e.native = ev.motion.windowID;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        if (ev.motion.state & SDL_BUTTON_LMASK) e.buttons |= MK_LBUTTON;
        if (ev.motion.state & SDL_BUTTON_RMASK) e.buttons |= MK_RBUTTON;
        toPicture(e);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::ButtonDown : K::ButtonUp;
        e.native = ev.button.windowID;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.button = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 3 : 2;
        toPicture(e);
        return true;
      case SDL_KEYDOWN: {
        e.kind = K::KeyDown;
        e.native = ev.key.windowID;
        e.vk = virtualKeyForScancode(ev.key.keysym.scancode);
        e.scan = static_cast<uint32_t>(ev.key.keysym.scancode);
        // The text of a character key arrives as its own event right behind the key-down: take
        // it here, so that the key gives one key press with its character and no second one.
        const bool ctrlOrAlt =
            (ev.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0 && (ev.key.keysym.mod & KMOD_MODE) == 0;
        if (!givesNoText(ev.key.keysym.sym) && !ctrlOrAlt) {
          SDL_Event text;
          SDL_PumpEvents();
          if (SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
            e.text = toSingleByte(text.text.text);
        }
        return e.vk != 0 || !e.text.empty();
      }
      case SDL_KEYUP:
        e.kind = K::KeyUp;
        e.native = ev.key.windowID;
        e.vk = virtualKeyForScancode(ev.key.keysym.scancode);
        e.scan = static_cast<uint32_t>(ev.key.keysym.scancode);
        return e.vk != 0;
      case SDL_TEXTINPUT:
        e.kind = K::Text;
        e.native = ev.text.windowID;
        e.text = toSingleByte(ev.text.text);
        return !e.text.empty();
      case SDL_QUIT:
        e.kind = K::Quit;
        return true;
      case SDL_WINDOWEVENT:
        e.native = ev.window.windowID;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.kind = K::FocusGained;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            e.kind = K::FocusLost;
            return true;
          case SDL_WINDOWEVENT_CLOSE:
            e.kind = K::Close;
            return true;
          case SDL_WINDOWEVENT_MINIMIZED:
            e.kind = K::Minimized;
            return true;
          case SDL_WINDOWEVENT_RESTORED:
            e.kind = K::Restored;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
            e.kind = K::Exposed;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // SDL has given up the old surface: the next present takes the new one and draws it
            // whole, from the picture as it stands.
            Native* n = find(e.native);
            if (!n) return false;
            n->stale = true;
            e.kind = K::Exposed;
            return true;
          }
          case SDL_WINDOWEVENT_LEAVE:
            e.kind = K::Leave;
            return true;
          case SDL_WINDOWEVENT_MAXIMIZED: {
            e.kind = K::Maximized;
            if (Native* n = find(e.native)) SDL_RestoreWindow(n->window);
            return true;
          }
          case SDL_WINDOWEVENT_MOVED: {
            Native* n = find(e.native);
            if (!n || n->fullScreen) return false;
            e.kind = K::Moved;
            e.x = ev.window.data1;
            e.y = ev.window.data2;
            return true;
          }
          default:
            return false;
        }
      default:
        return false;
    }
  }

  std::thread::id main_;
  uint32_t wakeType_ = 0;
  std::atomic<bool> wakePending_{false};
  std::map<uint32_t, Native> windows_;
  std::map<CursorHandle, SDL_Cursor*> cursors_;
  CursorHandle nextCursor_ = 100;
};

}  // namespace

std::unique_ptr<WindowBackend> makeSdlBackend() {
  auto b = std::make_unique<SdlBackend>();
  if (!b->start()) return nullptr;
  return b;
}

}  // namespace plat
