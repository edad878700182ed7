#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/IntRect.h"

namespace plat {

class DrawContext;
class ClipArea;

// A window of our own window tree. Handles are never reused; 0 is no window.
using WindowHandle = uint32_t;
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Window messages (the numbers the program's window procedure knows).
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
constexpr uint32_t WM_SETICON = 0x0080;
constexpr uint32_t WM_NCCREATE = 0x0081;
constexpr uint32_t WM_NCDESTROY = 0x0082;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_USER = 0x0400;

// Styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;

// Show commands, placement flags and special z-order positions.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr WindowHandle HWND_TOP = 0;
constexpr WindowHandle HWND_TOPMOST = 0xFFFFFFFFu;
constexpr WindowHandle HWND_NOTOPMOST = 0xFFFFFFFEu;

// WM_SIZE kinds, WM_ACTIVATE states, hit-test codes, system commands.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;
constexpr uintptr_t WA_CLICKACTIVE = 2;
constexpr intptr_t HTCLIENT = 1;
constexpr intptr_t HTBOTTOMRIGHT = 17;
constexpr uintptr_t SC_MAXIMIZE = 0xF030;
constexpr uintptr_t ICON_SMALL = 0;
constexpr uintptr_t ICON_BIG = 1;

// Mouse-button flags of mouse messages, virtual keys.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F12 = 0x7B;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYMENU = 15;

// Message box types and answers.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Display-mode switching.
constexpr uint32_t CDS_FULLSCREEN = 0x04;
constexpr uint32_t CDS_TEST = 0x02;
constexpr int DISP_CHANGE_SUCCESSFUL = 0;
constexpr int DISP_CHANGE_FAILED = -1;
constexpr int DISP_CHANGE_BADMODE = -2;
constexpr uint32_t DM_GRAYSCALE = 1;
constexpr uint32_t DM_INTERLACED = 2;

constexpr uintptr_t makeWParam(unsigned lo, unsigned hi) { return (lo & 0xFFFFu) | ((hi & 0xFFFFu) << 16); }
constexpr intptr_t makeLParam(int lo, int hi) {
  return static_cast<intptr_t>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr unsigned loWord(intptr_t v) { return static_cast<unsigned>(v) & 0xFFFFu; }
constexpr unsigned hiWord(intptr_t v) { return (static_cast<unsigned>(v) >> 16) & 0xFFFFu; }
constexpr int signedLoWord(intptr_t v) { return static_cast<int16_t>(loWord(v)); }
constexpr int signedHiWord(intptr_t v) { return static_cast<int16_t>(hiWord(v)); }

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CreateStruct {
  void* createParams = nullptr;
  WindowHandle parent = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0, exStyle = 0;
  const char* title = "";
  const char* className = "";
};

// What WM_GETMINMAXINFO carries in lParam.
struct MinMaxInfo {
  IntPoint maxSize, maxPosition, minTrackSize, maxTrackSize;
};

struct Msg {
  WindowHandle window = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
};

struct PaintStruct {
  DrawContext* dc = nullptr;
  bool erase = false;
  IntRect paint;
};

struct DisplayMode {
  int width = 0, height = 0, bitsPerPixel = 0, frequency = 0;
  uint32_t flags = 0;  // DM_GRAYSCALE, DM_INTERLACED
};

struct WindowClassInfo {
  uint32_t style = 0;
  WindowProc proc = nullptr;
  std::string name;
};

// --- The window system ---------------------------------------------------------------------
// Everything below runs on the main (window) thread unless marked "any thread"; calls that change
// windows from other threads are carried over to the main thread by posting and return at once.

// Whether this thread runs the window system (false before it started).
bool isMainThread();

// Classes.
uint16_t registerClass(const WindowClassInfo& info);
bool unregisterClass(const std::string& name);

// Windows. Coordinates of top-level windows are screen coordinates of their client area (the
// window manager draws the borders, so window and client rectangles coincide).
WindowHandle createWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x,
                          int y, int width, int height, WindowHandle parent, void* createParams);
bool destroyWindow(WindowHandle w);
bool isWindow(WindowHandle w);                              // any thread
WindowHandle getParent(WindowHandle w);                     // any thread
intptr_t getWindowUserData(WindowHandle w);                 // any thread
intptr_t setWindowUserData(WindowHandle w, intptr_t data);  // any thread
intptr_t defWindowProc(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam);
bool showWindow(WindowHandle w, int command);  // any thread
bool isWindowVisible(WindowHandle w);          // any thread
bool isIconic(WindowHandle w);                 // any thread: minimised
bool setWindowPos(WindowHandle w, WindowHandle insertAfter, int x, int y, int cx, int cy,
                  uint32_t flags);                    // any thread
bool getClientRect(WindowHandle w, IntRect& r);       // any thread
bool getWindowRect(WindowHandle w, IntRect& r);       // any thread, screen coordinates
IntPoint screenToClient(WindowHandle w, IntPoint p);  // any thread
IntPoint clientToScreen(WindowHandle w, IntPoint p);  // any thread
bool adjustWindowRect(IntRect& r, uint32_t style, bool menu, uint32_t exStyle);
bool setWindowText(WindowHandle w, const char* text);  // any thread
std::string getWindowText(WindowHandle w);             // any thread
// A 32-bit ARGB icon of one size (ICON_BIG or ICON_SMALL).
bool setWindowIcon(WindowHandle w, uintptr_t kind, const uint32_t* argb, int width, int height);

// Painting.
bool invalidateRect(WindowHandle w, const IntRect* r, bool erase);  // any thread
bool validateRect(WindowHandle w, const IntRect* r);
DrawContext* beginPaint(WindowHandle w, PaintStruct& ps);
void endPaint(WindowHandle w, PaintStruct& ps);
// A drawing context on the window's client area (any thread): drawing goes into the window's
// presentation buffer, which the main thread shows. Give it back with releaseDC.
DrawContext* getDC(WindowHandle w);
int releaseDC(WindowHandle w, DrawContext* dc);
// A memory context compatible with the screen; give it back with deleteDC.
DrawContext* createCompatibleDC(DrawContext* dc);
bool deleteDC(DrawContext* dc);

// Messages.
// Any thread. onDone (if given) runs after the message was handled or dropped, on the main thread
// when handled; it releases what the message refers to.
bool postMessage(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::function<void()> onDone = {});
// Any thread: runs task on the main thread later (never waits for it).
void postTask(std::function<void()> task);
intptr_t sendMessage(WindowHandle w, uint32_t msg, uintptr_t wParam, intptr_t lParam);
bool getMessage(Msg& m);  // false on WM_QUIT
bool peekMessage(Msg& m, bool remove);
bool translateMessage(const Msg& m);
intptr_t dispatchMessage(const Msg& m);
void postQuitMessage(int code);
// Dispatches everything that is waiting now (posted messages, input, paints); false after WM_QUIT.
bool pumpMessages();
// For waits of the main thread: serves message boxes asked for by other threads meanwhile. Any
// thread (does nothing off the main thread).
void serviceWhileWaiting();

// Input.
WindowHandle setCapture(WindowHandle w);
bool releaseCapture();
WindowHandle getCapture();              // any thread
WindowHandle setFocus(WindowHandle w);  // previous focus; 0 (and nothing done) off the main thread
WindowHandle getFocus();                // any thread
int16_t getKeyState(int virtualKey);    // negative while the key is down, as of the current message
IntPoint getCursorPos();                // screen coordinates
// The character the keyboard layout gives for the key message being handled; 0 when none.
int toAscii(uint32_t virtualKey, uint32_t scanCode);
uint32_t getDoubleClickTime();  // the desktop's, as the window system found it when it started

// Cursors.
enum class SystemCursor { Arrow, Wait, Hand };
using CursorHandle = uintptr_t;
CursorHandle loadCursor(SystemCursor which);
// An ARGB cursor image with its hot spot; 0 when it cannot be made.
CursorHandle createCursor(const uint32_t* argb, int width, int height, int hotX, int hotY);
CursorHandle setCursor(CursorHandle c);  // main thread
CursorHandle getCurrentCursor();

// Display.
IntRect getWorkArea();
int getSystemMetrics(int index);
int getDesktopDepth();  // bits per pixel of the desktop's framebuffer
bool enumDisplaySettings(int index, DisplayMode& mode);
int changeDisplaySettings(const DisplayMode* mode, uint32_t flags);  // null: back to the desktop
bool isFontSmoothingOn();

// A modal message box: drawn inside the program's frame when one is shown (so that it works in
// full screen), else the system's. Any thread: other threads wait for the main thread's answer.
int messageBox(WindowHandle owner, const char* text, const char* caption, uint32_t type);

}  // namespace plat
