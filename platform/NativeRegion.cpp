/*
 * Performs set operations on areas of disjoint rectangles by handing each one to a pixman region
 * held behind a private pointer. Changes that can fail are computed into a scratch region and
 * copied back only on success, while translation works in place. The box variants first turn their
 * four edges into a temporary region and then share one helper. Queries read the stored region
 * directly and hand out copies of its rectangles, so pixman types never reach the callers.
 */
#include "platform/NativeRegion.h"

#include <pixman.h>

namespace plat {

// Ties pixman's init and fini to the object's lifetime. Copying is deleted because a plain member
// copy would leave two objects releasing the same rectangle storage.
struct NativeRegion::Impl {
  pixman_region32_t r;
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

namespace {

// Built from a box rather than origin and size: x + width could overflow inside pixman.
void initBox(pixman_region32_t* r, int left, int top, int right, int bottom) {
  // An empty or inverted box becomes an empty region. Intersecting with one, such as left 10 and
  // right 10, therefore empties the current region and still answers true, while uniting or
  // subtracting one changes nothing.
  if (right <= left || bottom <= top) {
    pixman_region32_init(r);
    return;
  }
  pixman_box32_t box{left, top, right, bottom};
  pixman_region32_init_with_extents(r, &box);
}

// Runs op(result, current, box region) on a scratch region and keeps the result only when it succeeded.
template <class Op>
bool combineBox(pixman_region32_t* current, int left, int top, int right, int bottom, Op op) {
  pixman_region32_t box;
  initBox(&box, left, top, right, bottom);
  pixman_region32_t result;
  pixman_region32_init(&result);
  const bool ok = op(&result, current, &box);
  if (ok) pixman_region32_copy(current, &result);
  pixman_region32_fini(&result);
  pixman_region32_fini(&box);
  return ok;
}

}  // namespace

NativeRegion::NativeRegion() : m_impl(std::make_unique<Impl>()) {}

NativeRegion::NativeRegion(int left, int top, int right, int bottom) : m_impl(std::make_unique<Impl>()) {
  // Impl's constructor has already initialised r, and initBox initialises it again without
  // releasing anything, so the first state is finished here.
  pixman_region32_fini(&m_impl->r);
  initBox(&m_impl->r, left, top, right, bottom);
}

NativeRegion::NativeRegion(const NativeRegion& other) : m_impl(std::make_unique<Impl>()) {
  pixman_region32_copy(&m_impl->r, &other.m_impl->r);
}

NativeRegion& NativeRegion::operator=(const NativeRegion& other) {
  if (this != &other) pixman_region32_copy(&m_impl->r, &other.m_impl->r);
  return *this;
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
NativeRegion::~NativeRegion() = default;

bool NativeRegion::unite(const NativeRegion& other) {
  pixman_region32_t result;
  pixman_region32_init(&result);
  const bool ok = pixman_region32_union(&result, &m_impl->r, &other.m_impl->r);
  if (ok) pixman_region32_copy(&m_impl->r, &result);
  pixman_region32_fini(&result);
  return ok;
}

bool NativeRegion::intersect(const NativeRegion& other) {
  pixman_region32_t result;
  pixman_region32_init(&result);
  const bool ok = pixman_region32_intersect(&result, &m_impl->r, &other.m_impl->r);
  if (ok) pixman_region32_copy(&m_impl->r, &result);
  pixman_region32_fini(&result);
  return ok;
}

bool NativeRegion::uniteBox(int left, int top, int right, int bottom) {
  return combineBox(&m_impl->r, left, top, right, bottom, pixman_region32_union);
}

bool NativeRegion::intersectBox(int left, int top, int right, int bottom) {
  return combineBox(&m_impl->r, left, top, right, bottom, pixman_region32_intersect);
}

bool NativeRegion::subtractBox(int left, int top, int right, int bottom) {
  return combineBox(&m_impl->r, left, top, right, bottom, pixman_region32_subtract);
}

void NativeRegion::translate(int dx, int dy) { pixman_region32_translate(&m_impl->r, dx, dy); }

bool NativeRegion::overlapsBox(int left, int top, int right, int bottom) const {
  if (right <= left || bottom <= top) return false;
  pixman_box32_t box{left, top, right, bottom};
  // A partial overlap and full containment both count; only PIXMAN_REGION_OUT means that nothing
  // is shared.
  return pixman_region32_contains_rectangle(&m_impl->r, &box) != PIXMAN_REGION_OUT;
}

bool NativeRegion::containsPoint(int x, int y) const {
  return pixman_region32_contains_point(&m_impl->r, x, y, nullptr);
}

bool NativeRegion::isEmpty() const { return !pixman_region32_not_empty(&m_impl->r); }

RegionBox NativeRegion::extents() const {
  if (isEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(&m_impl->r);
  return {e->x1, e->y1, e->x2, e->y2};
}

std::vector<RegionBox> NativeRegion::boxes() const {
  int n = 0;
  // The array belongs to the region, so its boxes are copied out and the result stays valid after
  // later changes.
  const pixman_box32_t* b = pixman_region32_rectangles(&m_impl->r, &n);
  std::vector<RegionBox> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return out;
}

bool NativeRegion::operator==(const NativeRegion& other) const {
  return pixman_region32_equal(&m_impl->r, &other.m_impl->r);
}

}  // namespace plat
