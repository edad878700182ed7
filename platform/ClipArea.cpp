/*
 * Turns the region's edge coordinates into origin and size, for the whole extent or box by box:
 * edges 10 and 30 give a width of 20.
 */
#include "platform/ClipArea.h"

namespace plat {

IntRect ClipArea::bounds() const {
  const RegionBox b = region_.extents();
  return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

std::vector<IntRect> ClipArea::rects() const {
  std::vector<IntRect> out;
  for (const RegionBox& b : region_.boxes())
    out.push_back({b.left, b.top, b.right - b.left, b.bottom - b.top});
  return out;
}

}  // namespace plat
