#include "base/Region.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace lang {
namespace {

// Far edges in 64 bits, held to the int range so that a huge rectangle is cut, never wrapped.
int farEdge(int origin, int size) {
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(origin) + size, INT_MAX));
}

}  // namespace

void Region::add(int x, int y, int width, int height) {
  // A rectangle of no area still gives a region that has no area: from then on it meets nothing.
  const int right = width > 0 ? farEdge(x, width) : x;
  const int bottom = height > 0 ? farEdge(y, height) : y;
  if (!m_handle) {
    m_handle = std::make_unique<plat::NativeRegion>(x, y, right, bottom);
    return;
  }
  m_handle->uniteBox(x, y, right, bottom);
}

bool Region::intersects(const Rectangle& r) const {
  if (r.isEmpty()) return false;
  if (!m_handle) return true;
  return m_handle->overlapsBox(r.x, r.y, farEdge(r.x, r.width), farEdge(r.y, r.height));
}

void Region::translate(int dx, int dy) {
  if (m_handle) m_handle->translate(dx, dy);
}

bool Region::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
