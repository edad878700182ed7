/*
 * Rectangle arithmetic on half-open ranges: far edges are formed in 64 bits, compared there, and
 * only the resulting sizes are narrowed to int. Union and intersection change the rectangle in
 * place, while the tests leave it alone.
 */
#include "base/Rectangle.h"

#include <algorithm>
#include <cstdint>

namespace lang {
namespace {

int64_t end(int origin, int size) { return static_cast<int64_t>(origin) + size; }

// Back to 32 bits with wrap-around, as the original 32-bit arithmetic would give.
int narrow(int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); }

}  // namespace

bool Rectangle::contains(int px, int py) const {
  return px >= x && px < end(x, width) && py >= y && py < end(y, height);
}

void Rectangle::translate(int dx, int dy) {
  x = narrow(static_cast<int64_t>(x) + dx);
  y = narrow(static_cast<int64_t>(y) + dy);
}

void Rectangle::add(const Rectangle& r) {
  // Both far edges are taken before x and y move, since they depend on the old origin. Joining x
  // 0, width 10 with x 5, width 10 gives right 15 and width 15.
  const int64_t right = std::max(end(x, width), end(r.x, r.width));
  const int64_t bottom = std::max(end(y, height), end(r.y, r.height));
  x = std::min(x, r.x);
  y = std::min(y, r.y);
  width = narrow(right - x);
  height = narrow(bottom - y);
}

void Rectangle::intersect(const Rectangle& r) {
  const int64_t right = std::min(end(x, width), end(r.x, r.width));
  const int64_t bottom = std::min(end(y, height), end(r.y, r.height));
  const int nx = std::max(x, r.x);
  const int ny = std::max(y, r.y);
  // Rectangles that merely touch share nothing: 0..10 and 10..20 give right 10 and nx 10, a width
  // of 0.
  if (right - nx <= 0 || bottom - ny <= 0) {
    setBounds(0, 0, 0, 0);
    return;
  }
  setBounds(nx, ny, narrow(right - nx), narrow(bottom - ny));
}

bool Rectangle::intersects(const Rectangle& r) const {
  if (isEmpty() || r.isEmpty()) return false;
  return std::max<int64_t>(x, r.x) < std::min(end(x, width), end(r.x, r.width)) &&
         std::max<int64_t>(y, r.y) < std::min(end(y, height), end(r.y, r.height));
}

int Rectangle::hashCode() const {
  // Unsigned arithmetic makes overflow wrap. (1, 2, 3, 4) hashes to 0x01020304; larger fields
  // spill into their neighbours, so unequal rectangles can share a hash.
  const uint32_t h =
      ((static_cast<uint32_t>(x) * 256u + static_cast<uint32_t>(y)) * 256u + static_cast<uint32_t>(width)) *
          256u +
      static_cast<uint32_t>(height);
  return static_cast<int>(h);
}

bool Rectangle::equals(Object* other) const {
  if (other == this) return true;
  if (!other || !other->instanceOf(className())) return false;
  const auto* r = static_cast<const Rectangle*>(other);
  return r->x == x && r->y == y && r->width == width && r->height == height;
}

bool Rectangle::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
