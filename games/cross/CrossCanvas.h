#pragma once
#include "games/common/StockWasteTable.h"
#include "games/cross/CrossState.h"

namespace lang {

// The Cross table: five tableau piles laid as a cross with a foundation in each corner,
// the stock and the waste at the top left. Every pile but the stock is squared into one
// stack that shows its top card.
class CrossCanvas : public StockWasteTable {
 public:
  static constexpr int kGameIndex = 9;

  CrossCanvas() : StockWasteTable(kGameIndex, "VC") {}
  static const char* className() { return "CrossCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  Centre cardCentre(int pile, int index, int count) const override;

  CrossState* cross() const { return static_cast<CrossState*>(m_state.get()); }

 protected:
  void setPilePlaces() override;
  void playMoveSound() override { playTurn(); }
  void dealOpening() override;
};

}  // namespace lang
