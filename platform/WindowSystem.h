#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ClipArea.h"
#include "platform/DrawContext.h"
#include "platform/MessageBox.h"
#include "platform/Presentation.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"

namespace plat {

// The window tree of the program and its message queue, shared by every backend. Internal to the
// platform layer; the rest of the program uses the functions of Window.h.
class WindowSystem {
 public:
  struct Win {
    WindowHandle handle = 0;
    WindowHandle parent = 0;
    uint32_t style = 0, exStyle = 0;
    std::string title;
    WindowProc proc = nullptr;
    intptr_t userData = 0;
    IntRect rect;  // client area: in the parent's client area, or on the screen for a top-level
    bool visible = false;
    bool minimized = false;
    std::vector<WindowHandle> children;  // bottom to top
    ClipArea update;
    bool erase = false;
    uint32_t native = 0;
    std::shared_ptr<Presentation> presentation;
  };

  struct Queued {
    Msg msg;
    std::function<void()> task;    // a call carried over to the main thread
    std::function<void()> onDone;  // runs once the message is handled or dropped
    uint32_t keyState = 0;         // mouse buttons and modifiers as of the message
    int keyChar = 0;               // the character of a key press
  };

  static WindowSystem& get();
  static WindowSystem* current();  // null before the first use
  static void install(std::unique_ptr<WindowBackend> backend);
  static void shutdown();

  WindowBackend& backend() { return *backend_; }
  uint32_t doubleClickTime() const { return doubleClickTime_; }
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

  std::recursive_mutex& treeMutex() { return tree_; }
  Win* find(WindowHandle h);          // tree lock held
  Win* topLevelOf(Win* w);            // tree lock held
  IntPoint originInTopLevel(Win* w);  // tree lock held
  // The part of w's client area that shows (client coordinates); tree lock held.
  ClipArea visibleArea(Win* w);

  // Queue.
  void post(Queued q);
  void wakeForPresent(Presentation& p);
  bool next(Msg& m, bool wait, bool remove);
  void finishDispatch();
  void quit(int code);
  void presentAll();
  void serveWaiting();

  // Windows.
  uint16_t registerClass(const WindowClassInfo& info);
  bool unregisterClass(const std::string& name);
  WindowHandle create(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                      const IntRect& rect, WindowHandle parent, void* params);
  bool destroy(WindowHandle w);
  intptr_t send(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam);
  intptr_t defProc(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam);
  bool show(WindowHandle w, bool visible);
  bool place(WindowHandle w, WindowHandle after, int x, int y, int cx, int cy, uint32_t flags);
  bool invalidate(WindowHandle w, const IntRect* r, bool erase);
  DrawContext* beginPaint(WindowHandle w, PaintStruct& ps);
  DrawContext* windowDC(WindowHandle w, const ClipArea* paintClip);

  // Input state.
  WindowHandle setCapture(WindowHandle w);
  bool releaseCapture();
  WindowHandle capture() const { return capture_; }
  WindowHandle setFocus(WindowHandle w);
  WindowHandle focus() const { return focus_; }
  int16_t keyState(int vk) const;
  IntPoint cursorPos();
  int toAscii(uint32_t vk) const;
  CursorHandle setCursor(CursorHandle c);
  CursorHandle currentCursor() const { return cursor_; }

  // Display.
  IntRect workArea();
  IntRect screenRect();
  bool enumMode(int index, DisplayMode& mode);
  int changeMode(const DisplayMode* mode, uint32_t flags);
  bool emulatedFullScreen() const { return emulated_; }

  // Message boxes.
  int messageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t type);

  // Translates one backend event into queued messages (nothing is dispatched here).
  void translate(const InputEvent& e);

 private:
  WindowSystem() = default;
  WindowHandle topLevelForNative(uint32_t native);
  WindowHandle hitTest(WindowHandle top, int x, int y);
  void queueInput(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam, int keyChar = 0);
  uint32_t liveKeyState() const;
  void destroyTree(WindowHandle w);
  bool paintMessage(Msg& m);
  int runModalBox(WindowHandle frame, const std::string& text, const std::string& caption, uint32_t type);
  int runBoxWindow(const std::string& text, const std::string& caption, uint32_t type);
  // Shows the box as the overlay of p (the picture of native) and waits for its answer.
  int answerBox(uint32_t native, Presentation& p, const MessageBoxLayout& layout, Bitmap& picture,
                const std::string& text, const std::string& caption);
  void servePendingBoxes();

  std::unique_ptr<WindowBackend> backend_;
  std::thread::id mainThread_;
  uint32_t doubleClickTime_ = WindowBackend::kDefaultDoubleClickTime;

  std::recursive_mutex tree_;
  std::map<WindowHandle, Win> windows_;
  std::vector<WindowHandle> topLevels_;
  WindowHandle nextHandle_ = 1;
  std::map<std::string, WindowClassInfo> classes_;
  uint16_t nextAtom_ = 0xC000;

  std::mutex queueMutex_;
  std::deque<Queued> queue_;
  bool quit_ = false;
  int quitCode_ = 0;
  std::function<void()> currentDone_;

  struct BoxRequest {
    WindowHandle owner;
    std::string text, caption;
    uint32_t type;
    int answer = 0;
    bool done = false;
  };
  std::mutex boxMutex_;
  std::condition_variable boxDone_;
  std::deque<BoxRequest*> boxRequests_;
  int modalDepth_ = 0;
  // The system asked the program to end (SIGTERM, SIGINT, the session's end): an open box is
  // answered as by Escape and no further box waits for an answer.
  bool quitAsked_ = false;

  // Main-thread state; what other threads may read is atomic.
  std::atomic<WindowHandle> capture_{0};
  std::atomic<WindowHandle> focus_{0};
  uint32_t buttons_ = 0;  // MK_LBUTTON, MK_RBUTTON held
  bool shift_ = false, ctrl_ = false;
  uint32_t currentKeyState_ = 0;
  int currentKeyChar_ = 0;
  std::atomic<int64_t> mouse_{0};  // last known pointer, screen coordinates, x in the high half
  std::atomic<CursorHandle> cursor_{0};
  std::atomic<bool> emulated_{false};
  void setMouse(IntPoint p) { mouse_.store((static_cast<int64_t>(p.x) << 32) | static_cast<uint32_t>(p.y)); }
  IntPoint mouse() const {
    const int64_t v = mouse_.load();
    return {static_cast<int>(v >> 32), static_cast<int>(static_cast<int32_t>(v & 0xFFFFFFFF))};
  }
};

}  // namespace plat
