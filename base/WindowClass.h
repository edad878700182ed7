#pragma once
#include <string>

#include "platform/Window.h"

namespace lang {

// The record of a window class. Registration waits for the first window, so that nothing starts
// the window system before the program does; destruction unregisters it.
class WindowClass {
 public:
  WindowClass(uint32_t style, plat::WindowProc windowProc, int classExtra, int windowExtra, const void* icon,
              plat::CursorHandle cursor, const void* background, const char* menuName, const char* className);
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  // Registers the class with the running window system (again after it was restarted).
  void ensureRegistered();
  const char* getName() const { return m_info.name.c_str(); }
  uint16_t getAtom() const { return m_atom; }

 private:
  plat::WindowClassInfo m_info;
  uint16_t m_atom = 0;
};

// The one class of the program's windows, the frame's and every screen's.
extern WindowClass gWindowClass;

}  // namespace lang
