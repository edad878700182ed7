#pragma once
#include <memory>

#include "base/Object.h"
#include "base/Rectangle.h"
#include "platform/NativeRegion.h"

namespace lang {

// An area made of disjoint rectangles, for dirty areas and clipping.
// "No region yet" (no handle) meets every rectangle; that is how a fresh or
// cleared dirty region stands for the whole screen. A region that has a handle
// but no area meets nothing.
class Region : public Object {
 public:
  static const char* className() { return "Region"; }

  Region() = default;
  explicit Region(std::unique_ptr<plat::NativeRegion> handle) : m_handle(std::move(handle)) {}
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  void add(const Rectangle& r) { add(r.x, r.y, r.width, r.height); }
  void add(int x, int y, int width, int height);
  bool intersects(const Rectangle& r) const;
  void translate(int dx, int dy);
  void clear() { m_handle.reset(); }
  // Borrowed; null while the region has no rectangle yet.
  plat::NativeRegion* getHandle() const { return m_handle.get(); }

  bool instanceOf(const char* name) const override;

 private:
  std::unique_ptr<plat::NativeRegion> m_handle;
};

}  // namespace lang
