#pragma once
#include <vector>

#include "platform/IntRect.h"
#include "platform/NativeRegion.h"

namespace plat {

// A region seen through rectangles of origin and size: the clip and update areas of the drawing
// contexts and windows. The region itself is a NativeRegion, the handle of lang::Region.
class ClipArea {
 public:
  ClipArea() = default;
  explicit ClipArea(const IntRect& r) : region_(r.x, r.y, r.right(), r.bottom()) {}
  explicit ClipArea(const NativeRegion& r) : region_(r) {}

  const NativeRegion& native() const { return region_; }
  bool empty() const { return region_.isEmpty(); }
  IntRect bounds() const;
  std::vector<IntRect> rects() const;
  bool intersects(const IntRect& r) const { return region_.overlapsBox(r.x, r.y, r.right(), r.bottom()); }
  bool contains(int x, int y) const { return region_.containsPoint(x, y); }

  void clear() { region_ = NativeRegion(); }
  void unite(const IntRect& r) { region_.uniteBox(r.x, r.y, r.right(), r.bottom()); }
  void unite(const ClipArea& o) { region_.unite(o.region_); }
  void intersect(const IntRect& r) { region_.intersectBox(r.x, r.y, r.right(), r.bottom()); }
  void intersect(const ClipArea& o) { region_.intersect(o.region_); }
  void subtract(const IntRect& r) { region_.subtractBox(r.x, r.y, r.right(), r.bottom()); }
  void translate(int dx, int dy) { region_.translate(dx, dy); }

 private:
  NativeRegion region_;
};

}  // namespace plat
