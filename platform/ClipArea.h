#pragma once
#include <memory>
#include <vector>

#include "platform/IntRect.h"

namespace plat {

// A set of disjoint rectangles (pixman's region algebra) used for the clip and update areas of the
// drawing contexts and windows.
class ClipArea {
 public:
  ClipArea();
  explicit ClipArea(const IntRect& r);
  ClipArea(const IntRect* rects, int count);
  ClipArea(const ClipArea& o);
  ClipArea& operator=(const ClipArea& o);
  ~ClipArea();

  bool empty() const;
  IntRect bounds() const;
  std::vector<IntRect> rects() const;
  bool intersects(const IntRect& r) const;
  bool contains(int x, int y) const;

  void clear();
  void unite(const IntRect& r);
  void unite(const ClipArea& o);
  void intersect(const IntRect& r);
  void intersect(const ClipArea& o);
  void subtract(const IntRect& r);
  void translate(int dx, int dy);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
