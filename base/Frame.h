#pragma once
#include <functional>
#include <vector>

#include "base/Component.h"
#include "platform/Window.h"

namespace lang {

// The top-level window: a captioned popup sized for its client area, centred in the work area,
// that can switch to a 640x480 full-screen display and back. Derived frames say how to end.
class Frame : public Component {
 public:
  static const char* className() { return "Frame"; }
  static constexpr uint32_t kStyle = 0x82CB0000u;           // popup, clip children, caption, boxes
  static constexpr uint32_t kPlacementStyle = 0x92CB0000u;  // the same, visible, for sizes
  static constexpr int kFullScreenWidth = 640;
  static constexpr int kFullScreenHeight = 480;

  Frame() = default;
  bool instanceOf(const char* name) const override;

  // From another thread the switch is carried over to the window thread and happens later.
  virtual void setFullScreen(bool on, bool force);
  virtual void quit() = 0;
  virtual void onDestroy() = 0;
  virtual void onClose() = 0;  // the window is not destroyed for it: the frame decides how to end
  virtual void onActivate(bool active) = 0;

  bool isFullScreen() const { return m_bFullScreen; }
  bool isResizable() const { return m_bResizable; }
  bool create(Component* parent, const Rectangle& client) override;
  plat::WindowHandle getFrameHandle() override { return m_hWnd; }
  void onSize() override;
  void eraseBackground(Graphics* g) override;

  // Posts WM_DISPOSE to the frame's window: it is destroyed later, on its own thread.
  void disposeLater();
  // Gives the focus back to the component that last asked for it (posted).
  void restoreFocus(bool active);
  void beginResizeDrag(int x, int y);
  // Sets the program's icon of that group (32x32 big, 16x16 small) on the frame's window.
  bool setIcon(int iconGroup);
  void fillMinMaxInfo(plat::MinMaxInfo& info);

  // The best 640x480 mode of at least 15 bits that passes the test, by the platform's order;
  // -1 when there is none. 32 bits beat 24, and anything beats 24; a grey or interlaced mode
  // never replaces a best mode without that flag.
  static int chooseDisplayMode(const std::vector<plat::DisplayMode>& modes,
                               const std::function<bool(const plat::DisplayMode&)>& passesTest);

 protected:
  bool m_bFullScreen = false;
  bool m_bRestoreDisplayMode = true;
  bool m_bResizable = false;
};

}  // namespace lang
