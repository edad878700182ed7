#pragma once
#include <cstdint>
#include <mutex>

#include "base/Color.h"
#include "base/Cursor.h"
#include "base/Dimension.h"
#include "base/Event.h"
#include "base/Graphics.h"
#include "base/Object.h"
#include "base/Point.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "platform/Window.h"

namespace lang {

// The program's private window messages.
constexpr uint32_t WM_REQUESTFOCUS = 0x464;  // set the focus to the receiving window
constexpr uint32_t WM_DISPOSE = 0x465;       // destroy the receiving window

// The double-click time (the desktop's once the first window is made), and the window that
// last asked for the focus.
extern uint32_t gDoubleClickTime;
extern plat::WindowHandle gFocusWindow;

// A rectangle of the screen backed by one window of the program's window class. The window holds
// a reference to its component from its creation to its last message.
class Component : public Object {
 public:
  static const char* className() { return "Component"; }

  Component();
  ~Component() override;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  bool instanceOf(const char* name) const override;

  virtual void setSize(int width, int height);
  virtual void onSize();
  virtual Dimension& getSize();
  virtual Dimension size();
  virtual Rectangle& getBounds();
  virtual Rectangle bounds();
  virtual Component* getParent();
  virtual bool mouseDown(Event* e, int x, int y);
  virtual bool mouseUp(Event* e, int x, int y);
  virtual bool mouseMove(Event* e, int x, int y);
  virtual bool mouseDrag(Event* e, int x, int y);
  virtual bool keyDown(Event* e, int key);  // true: handled
  virtual bool keyUp(Event* e, int key);
  virtual bool action(Event* e);
  virtual void requestFocus();
  virtual bool contains(int x, int y);  // in the parent's coordinates
  virtual void paint(Graphics* g);
  virtual void update(Graphics* g);
  virtual void repaint();
  virtual void eraseBackground(Graphics* g);
  virtual void onWindowPosChanged();
  virtual void setVisible(bool show);
  virtual void setCursor(Cursor* c);
  // A new drawing surface on the window.
  virtual Ref<Graphics> getGraphics();
  virtual void setBackground(const Color& c);
  virtual void setForeground(const Color& c);
  virtual Color& getBackground();
  virtual Color& getForeground();
  virtual Point getMousePosition();
  virtual bool isMouseOver();
  // Creates the window as a child of parent's; true when a window exists.
  virtual bool create(Component* parent, const Rectangle& bounds);
  virtual intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  virtual plat::WindowHandle getFrameHandle();

  static plat::WindowHandle getHandle(Component* c) { return c ? c->m_hWnd : 0; }
  plat::WindowHandle getHandle() const { return m_hWnd; }
  // Calls the operation of e's id; the engine delivers queued and built events through it.
  void handleEvent(Event* e);
  // Unbinds the window from the component and forgets it.
  void detachWindow();
  Cursor* getCursor() const;
  bool isCaptured() const { return m_captured; }

  // The window procedure of the program's window class.
  static intptr_t windowProc(plat::WindowHandle window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

  // The key code of a key press: arrows and F1-F3 as their virtual key + 1000, other keys as the
  // character they give, or the virtual key when they give none.
  static int keyCodeOf(uint32_t virtualKey, int character);

 protected:
  Ref<Event> makeEvent(int id, int x, int y);

  plat::WindowHandle m_hWnd = 0;
  Component* m_parent = nullptr;  // not referenced
  Ref<Cursor> m_cursor;  // the input thread sets it while the window thread shows it
  mutable std::mutex m_cursorLock;
  Dimension m_size;
  Rectangle m_bounds;
  Color m_background;
  Color m_foreground;
  uint32_t m_lastPressTime = 0;
  int m_clickCount = 0;
  bool m_captured = false;

 private:
  intptr_t onButtonDown(bool right, intptr_t lParam);
  intptr_t onButtonUp(bool right, intptr_t lParam);
  intptr_t onKeyDown(uintptr_t wParam, intptr_t lParam);
};

}  // namespace lang
