#pragma once
// The Spider table on the shared table kit, and where its cards stand.
#include "../TableTestKit.h"
#include "games/spider/SpiderCanvas.h"

namespace spiderkit {

using Spider = kit::Open<SpiderState>;
using TestSpider = tablekit::Exposed<lang::SpiderCanvas>;

class SpiderTable : public tablekit::TableFixture<lang::SpiderCanvas, SpiderState> {
 protected:
  const char* dataName() const override { return "+spiderdat"; }
};

// Where a pile's card stands when its column holds `count` cards with `first` face down.
using tablekit::Spot;
inline Spot columnSpot(int column, int index, int first, int down = 15, int up = 20) {
  const int top = index < first ? index * down : first * down + (index - first) * up;
  return {63 * column - 59 + 29, 105 + 40 + top};
}

}  // namespace spiderkit
