#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/IntRect.h"
#include "platform/Window.h"

namespace plat {

struct Presentation;

// One input or window-system event of a backend, in the client coordinates of a native window.
struct InputEvent {
  enum class Kind {
    None,
    Wake,
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Text,
    FocusGained,
    FocusLost,
    Close,
    Moved,
    Minimized,
    Restored,
    Maximized,
    Exposed,
    Leave,
    Quit
  };
  Kind kind = Kind::None;
  uint32_t native = 0;
  int x = 0, y = 0;
  int button = 0;        // 1 left, 2 middle, 3 right
  uint32_t buttons = 0;  // buttons held (MK_LBUTTON, MK_RBUTTON) with a move
  int vk = 0;            // virtual-key code of key events
  uint32_t scan = 0;
  std::string text;  // the characters a key press gives, single-byte text
  bool shift = false, ctrl = false;
};

struct DisplayInfo {
  IntRect bounds{0, 0, 1024, 768};
  IntRect usable{0, 0, 1024, 768};
  int bitsPerPixel = 32;
  std::vector<DisplayMode> modes;
};

// What the window system needs of a real window system: native top-level windows, input, cursors,
// the display and a last-resort message box. Everything runs on the main thread except wake().
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  virtual uint32_t createNative(const IntRect& client, const std::string& title) = 0;
  virtual void destroyNative(uint32_t id) = 0;
  virtual void moveNative(uint32_t id, const IntRect& client) = 0;
  virtual void showNative(uint32_t id, bool show) = 0;
  virtual void setNativeTitle(uint32_t id, const std::string& title) = 0;
  virtual void setNativeIcon(uint32_t id, const uint32_t* argb, int width, int height) = 0;
  virtual void setNativeTopmost(uint32_t id, bool on) = 0;
  virtual void setNativeFullScreen(uint32_t id, bool on) = 0;
  // Minimises or restores; the backend reports the change as a Minimized or Restored event.
  virtual void minimizeNative(uint32_t id, bool minimize) = 0;
  // Shows the presentation's dirty area (and overlay) and clears it. A backend may lend the
  // picture its window's framebuffer (Presentation::lend) and take it back before that goes.
  virtual void present(uint32_t id, Presentation& p) = 0;

  // Waits up to timeoutMs (-1 without limit, 0 to poll) for the next event.
  virtual bool waitEvent(InputEvent& e, int timeoutMs) = 0;
  // Any thread: makes a waiting waitEvent return a Wake event.
  virtual void wake() = 0;

  // The pointer in desktop coordinates; false when the backend cannot tell (full screen).
  virtual bool globalMouse(IntPoint& p) = 0;
  virtual void captureMouse(bool on) = 0;
  virtual CursorHandle systemCursor(SystemCursor which) = 0;
  virtual CursorHandle makeCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) = 0;
  virtual void showCursor(CursorHandle c) = 0;

  virtual DisplayInfo display() = 0;
  virtual int nativeMessageBox(const std::string& text, const std::string& caption, uint32_t type) = 0;
  // Whether a box with no frame to lie over takes a window of its own; otherwise it is the
  // system's box (the fake's, which tests read).
  virtual bool boxWindows() const { return true; }
  // The desktop's double-click time in ms, asked once when the backend is installed.
  virtual uint32_t doubleClickTime() { return kDefaultDoubleClickTime; }

  static constexpr uint32_t kDefaultDoubleClickTime = 500;
};

// The SDL backend (the default); null when SDL's video cannot start.
std::unique_ptr<WindowBackend> makeSdlBackend();

// Replaces the backend (tests install a fake one); destroys every window of the old one first.
// The calling thread becomes the main thread.
void installWindowBackend(std::unique_ptr<WindowBackend> backend);
// Destroys every window and the backend; the next call starts afresh.
void shutdownWindowSystem();

// The virtual key of an SDL scancode, 0 when the program has none for it.
int virtualKeyForScancode(int sdlScancode);

}  // namespace plat
