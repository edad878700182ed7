/*
 * Resolves a cursor to a platform handle on demand and makes it current. Once a window system
 * exists, set() moves to the window thread before it asks getHandle(), which builds and caches a
 * lazy handle under the mutex.
 */
#include "base/Cursor.h"
#include "base/Ref.h"
#include "platform/EmbeddedArt.h"
#include "platform/WindowSystem.h"

namespace lang {

Cursor Cursor::handCursor(plat::kPointerCursor);
Cursor Cursor::waitCursor(plat::SystemCursor::Wait);
Cursor Cursor::arrowCursor(plat::SystemCursor::Arrow);

plat::CursorHandle Cursor::getHandle() {
  if (!m_lazy) return m_hCursor;
  std::lock_guard<std::mutex> lock(m_mutex);
  // A cached handle counts only for the window system it was made under; a different instance
  // makes the next call build a new one.
  const void* system = plat::WindowSystem::current();
  if (m_hCursor && m_madeFor == system) return m_hCursor;
  m_madeFor = system;
  m_hCursor = 0;
  if (m_resource) {
    if (const plat::CursorArt* art = plat::embeddedCursor(m_resource))
      m_hCursor =
          plat::createCursor(art->image.argb, art->image.width, art->image.height, art->hotX, art->hotY);
    // Reached both when the id has no art and when creating a cursor from the art fails.
    if (!m_hCursor) m_hCursor = plat::loadCursor(plat::SystemCursor::Hand);
  } else {
    m_hCursor = plat::loadCursor(m_system);
  }
  return m_hCursor;
}

void Cursor::set() {
  // Screens change the pointer from their input threads; the pointer, and making it, belong
  // to the window thread, which takes the change over.
  if (plat::WindowSystem::current() != nullptr && !plat::isMainThread()) {
    // The queued task holds its own reference, so the cursor stays alive until the task has run.
    Ref<Cursor> self(this);
    plat::postTask([self] { self->set(); });
    return;
  }
  if (plat::CursorHandle h = getHandle()) plat::setCursor(h);
}

bool Cursor::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
