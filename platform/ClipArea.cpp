#include "platform/ClipArea.h"

#include <pixman.h>

namespace plat {

struct ClipArea::Impl {
  pixman_region32_t r;
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
};

namespace {
pixman_region32_t rectRegion(const IntRect& r) {
  pixman_region32_t out;
  if (r.empty())
    pixman_region32_init(&out);
  else
    pixman_region32_init_rect(&out, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  return out;
}
}  // namespace

ClipArea::ClipArea() : impl_(std::make_unique<Impl>()) {}
ClipArea::ClipArea(const IntRect& r) : ClipArea() { unite(r); }
ClipArea::ClipArea(const IntRect* rects, int count) : ClipArea() {
  for (int i = 0; i < count; ++i) unite(rects[i]);
}
ClipArea::ClipArea(const ClipArea& o) : ClipArea() { pixman_region32_copy(&impl_->r, &o.impl_->r); }
ClipArea& ClipArea::operator=(const ClipArea& o) {
  if (this != &o) pixman_region32_copy(&impl_->r, &o.impl_->r);
  return *this;
}
ClipArea::~ClipArea() = default;

bool ClipArea::empty() const { return !pixman_region32_not_empty(&impl_->r); }

IntRect ClipArea::bounds() const {
  if (empty()) return {};
  const pixman_box32_t* b = pixman_region32_extents(&impl_->r);
  return {b->x1, b->y1, b->x2 - b->x1, b->y2 - b->y1};
}

std::vector<IntRect> ClipArea::rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&impl_->r, &n);
  std::vector<IntRect> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
  return out;
}

bool ClipArea::intersects(const IntRect& r) const {
  if (r.empty()) return false;
  pixman_box32_t box{r.x, r.y, r.right(), r.bottom()};
  return pixman_region32_contains_rectangle(&impl_->r, &box) != PIXMAN_REGION_OUT;
}

bool ClipArea::contains(int x, int y) const {
  return pixman_region32_contains_point(&impl_->r, x, y, nullptr);
}

void ClipArea::clear() { pixman_region32_clear(&impl_->r); }

void ClipArea::unite(const IntRect& r) {
  if (r.empty()) return;
  pixman_region32_union_rect(&impl_->r, &impl_->r, r.x, r.y, static_cast<unsigned>(r.w),
                             static_cast<unsigned>(r.h));
}

void ClipArea::unite(const ClipArea& o) { pixman_region32_union(&impl_->r, &impl_->r, &o.impl_->r); }

void ClipArea::intersect(const IntRect& r) {
  if (r.empty()) {
    clear();
    return;
  }
  pixman_region32_intersect_rect(&impl_->r, &impl_->r, r.x, r.y, static_cast<unsigned>(r.w),
                                 static_cast<unsigned>(r.h));
}

void ClipArea::intersect(const ClipArea& o) {
  pixman_region32_intersect(&impl_->r, &impl_->r, &o.impl_->r);
}

void ClipArea::subtract(const IntRect& r) {
  if (r.empty()) return;
  pixman_region32_t s = rectRegion(r);
  pixman_region32_subtract(&impl_->r, &impl_->r, &s);
  pixman_region32_fini(&s);
}

void ClipArea::translate(int dx, int dy) { pixman_region32_translate(&impl_->r, dx, dy); }

}  // namespace plat
