#pragma once
#include <atomic>

#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/Image.h"
#include "base/Ref.h"
#include "base/String.h"
#include "engine/LoaderFrame.h"
#include "shell/CanvasFactory.h"
#include "shell/MenuPopup.h"

namespace lang {

// The application's frame: the 640x480 window with its title and icon, the first screen
// (the main menu), the table background and the menu popup that every game table shares,
// a one-line notice until the first screen has loaded, and the switch between screens. A
// screen that is done hands the frame an action event on its input thread; the frame posts
// itself WM_NEXTCANVAS and builds the next screen on the window thread.
class MyFrame : public LoaderFrame {
 public:
  static constexpr uint32_t WM_NEXTCANVAS = 0x432;  // WM_USER + 50
  static constexpr const char* kProduct = "quillbrook";
  static constexpr int kTitleString = 1002;
  static constexpr int kPopupX = 499;
  static constexpr int kPopupY = 250;

  // Painted on black while the first screen loads.
  static String titleText;

  explicit MyFrame(const CanvasFactory& factory);
  ~MyFrame() override;
  static const char* className() { return "MyFrame"; }
  bool instanceOf(const char* name) const override;

  bool create(Component* parent, const Rectangle& client) override;
  bool action(Event* e) override;
  void update(Graphics* g) override;
  void eraseBackground(Graphics* g) override;
  intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
  void onLoaded() override;

  // The canvas factory (window thread): the chosen game's table after the main menu, the main
  // menu after a game; a choice without a table refreshes the menu instead.
  void nextCanvas();

  bool isLoaded() const { return m_bLoaded; }
  Image* getTableBackground() const { return m_background.get(); }
  MenuPopup* getMenuPopup() const { return m_menu.get(); }

 private:
  CanvasFactory m_factory;
  Ref<Font> m_noticeFont;
  Ref<FontMetrics> m_noticeMetrics;
  Ref<Image> m_background;
  Ref<MenuPopup> m_menu;
  std::atomic<bool> m_bLoaded{false};
};

}  // namespace lang
