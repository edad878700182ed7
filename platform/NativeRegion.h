#pragma once
#include <memory>
#include <vector>

namespace plat {

// One band-sorted rectangle of a region; right and bottom are exclusive.
struct RegionBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const RegionBox&) const = default;
};

// An area made of disjoint rectangles (pixman underneath), the stand-in for a
// window-system region handle: dirty areas and clipping. Boxes with
// right <= left or bottom <= top are empty and add nothing.
class NativeRegion {
 public:
  NativeRegion();  // empty
  NativeRegion(int left, int top, int right, int bottom);
  NativeRegion(const NativeRegion& other);
  NativeRegion& operator=(const NativeRegion& other);
  ~NativeRegion();

  // The set operations answer false when memory ran out; the region is then unchanged.
  bool unite(const NativeRegion& other);
  bool intersect(const NativeRegion& other);
  bool uniteBox(int left, int top, int right, int bottom);
  bool intersectBox(int left, int top, int right, int bottom);
  bool subtractBox(int left, int top, int right, int bottom);
  void translate(int dx, int dy);

  bool overlapsBox(int left, int top, int right, int bottom) const;  // any part inside
  bool containsPoint(int x, int y) const;
  bool isEmpty() const;
  RegionBox extents() const;             // all zero when empty
  std::vector<RegionBox> boxes() const;  // disjoint, top to bottom, left to right
  bool operator==(const NativeRegion& other) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
