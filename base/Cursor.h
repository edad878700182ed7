#pragma once
#include <mutex>

#include "base/Object.h"
#include "platform/Window.h"

namespace lang {

// A mouse cursor. The static ones are made on first use, once the window system runs.
class Cursor : public Object {
 public:
  static const char* className() { return "Cursor"; }

  explicit Cursor(plat::CursorHandle handle) : m_hCursor(handle) {}
  explicit Cursor(plat::SystemCursor system) : m_system(system), m_lazy(true) {}
  // The program's own cursor of that id (the pointing hand is 104), the system's hand without it.
  explicit Cursor(int resourceId) : m_resource(resourceId), m_lazy(true) {}

  // Makes it the current cursor (window thread).
  void set();
  plat::CursorHandle getHandle();
  bool instanceOf(const char* name) const override;

  static Cursor handCursor;
  static Cursor waitCursor;
  static Cursor arrowCursor;

 private:
  std::mutex m_mutex;
  plat::CursorHandle m_hCursor = 0;
  plat::SystemCursor m_system = plat::SystemCursor::Arrow;
  int m_resource = 0;
  bool m_lazy = false;
  const void* m_madeFor = nullptr;  // handles belong to one window-system instance
};

}  // namespace lang
