#pragma once
#include "games/canfield/CanfieldState.h"
#include "games/common/StockWasteTable.h"

namespace lang {

// The Canfield table: the reserve in the middle of the top, the stock and the fanned waste
// to its left, the four foundations above the four tableau piles. An emptied tableau pile
// is filled from the reserve at once; a buried face-up tableau card under the pointer
// opens its pile.
class CanfieldCanvas : public StockWasteTable {
 public:
  static constexpr int kGameIndex = 7;

  CanfieldCanvas() : StockWasteTable(kGameIndex, "CA") {}
  static const char* className() { return "CanfieldCanvas"; }
  bool instanceOf(const char* name) const override;

  bool createState() override;
  Centre cardCentre(int pile, int index, int count) const override;
  void autoFillTableau();

  CanfieldState* canfield() const { return static_cast<CanfieldState*>(m_state.get()); }

 protected:
  void setPilePlaces() override;
  int pileHeight(int pile) const override;
  bool opensOnHover(int pile) const override { return pile != CanfieldState::kStock; }
  void playMoveSound() override { playDeal(); }
  void afterMove() override { autoFillTableau(); }
  void dealOpening() override;
};

}  // namespace lang
