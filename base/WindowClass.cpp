#include "base/WindowClass.h"

#include "base/Component.h"

namespace lang {

WindowClass gWindowClass(0, &Component::windowProc, 0, 0, nullptr, 0, nullptr, nullptr, "KVWND");

WindowClass::WindowClass(uint32_t style, plat::WindowProc windowProc, int, int, const void*,
                         plat::CursorHandle, const void*, const char*, const char* className) {
  m_info.style = style;
  m_info.proc = windowProc;
  m_info.name = className ? className : "";
}

// Registrations belong to the window system and end with it; at exit the system may already be
// gone, so the record does not reach for it.
WindowClass::~WindowClass() = default;

void WindowClass::ensureRegistered() {
  // A second registration of the same name is refused and changes nothing.
  if (const uint16_t atom = plat::registerClass(m_info)) m_atom = atom;
  // Every window is made after this, with the window system started: its clicks count by the
  // desktop's double-click time. Written once, before any window can report a click.
  if (const uint32_t desktop = plat::getDoubleClickTime(); desktop != gDoubleClickTime)
    gDoubleClickTime = desktop;
}

}  // namespace lang
