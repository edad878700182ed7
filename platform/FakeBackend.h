#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WindowBackend.h"

namespace plat {

// A window system without a display, for headless tests: native windows are records, input is
// what the test pushes, and every presented picture is kept for the test to read.
class FakeBackend : public WindowBackend {
 public:
  struct NativeWindow {
    IntRect rect;
    std::string title;
    bool shown = false, topmost = false, fullScreen = false, alive = true;
    int presents = 0;
    std::vector<uint32_t> picture;  // the last presented picture, overlay included
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<uint32_t> icon;
    int iconWidth = 0, iconHeight = 0;
  };

  // Installs a new fake as the window system's backend and returns it (owned by the system).
  static FakeBackend& install();

  void push(const InputEvent& e);
  void setDisplay(const DisplayInfo& d);
  // Runs when a wait finds no event (a test answers a message box from here).
  void setOnIdle(std::function<void()> f);
  // Runs on every present, on the presenting thread, with the picture just presented.
  void setOnPresent(std::function<void(uint32_t id, const std::vector<uint32_t>& picture)> f);
  void setNativeBoxAnswer(int answer) { nativeAnswer_ = answer; }
  // Boxes with no frame to lie over take windows of their own, as on a real display (off: they
  // are answered at once as the system's box, and recorded).
  void setBoxWindows(bool on) { boxWindows_ = on; }
  bool boxWindows() const override { return boxWindows_; }

  const NativeWindow* window(uint32_t id) const;
  uint32_t lastNative() const { return nextId_ - 1; }
  CursorHandle shownCursor() const { return cursor_; }
  bool mouseCaptured() const { return captured_; }
  int nativeBoxes() const { return nativeBoxes_; }
  const std::string& lastNativeBoxText() const { return boxText_; }
  const std::string& lastNativeBoxCaption() const { return boxCaption_; }
  void setGlobalMouse(IntPoint p) {
    std::lock_guard<std::mutex> l(mutex_);
    mouse_ = p;
    hasMouse_ = true;
  }

  uint32_t createNative(const IntRect& client, const std::string& title) override;
  void destroyNative(uint32_t id) override;
  void moveNative(uint32_t id, const IntRect& client) override;
  void showNative(uint32_t id, bool show) override;
  void setNativeTitle(uint32_t id, const std::string& title) override;
  void setNativeIcon(uint32_t id, const uint32_t* argb, int width, int height) override;
  void setNativeTopmost(uint32_t id, bool on) override;
  void setNativeFullScreen(uint32_t id, bool on) override;
  void minimizeNative(uint32_t id, bool minimize) override;
  void present(uint32_t id, Presentation& p) override;
  bool waitEvent(InputEvent& e, int timeoutMs) override;
  void wake() override;
  bool globalMouse(IntPoint& p) override;
  void captureMouse(bool on) override { captured_ = on; }
  CursorHandle systemCursor(SystemCursor which) override { return static_cast<CursorHandle>(which) + 1; }
  CursorHandle makeCursor(const uint32_t*, int, int, int, int) override { return nextCursor_++; }
  void showCursor(CursorHandle c) override { cursor_ = c; }
  DisplayInfo display() override;
  int nativeMessageBox(const std::string& text, const std::string& caption, uint32_t type) override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<InputEvent> events_;
  std::function<void()> onIdle_;
  std::function<void(uint32_t, const std::vector<uint32_t>&)> onPresent_;
  std::map<uint32_t, NativeWindow> windows_;
  uint32_t nextId_ = 1;
  bool boxWindows_ = false;
  CursorHandle cursor_ = 0, nextCursor_ = 100;
  bool captured_ = false;
  DisplayInfo display_;
  IntPoint mouse_;
  bool hasMouse_ = false;
  int nativeAnswer_ = IDOK, nativeBoxes_ = 0;
  std::string boxText_, boxCaption_;
};

}  // namespace plat
