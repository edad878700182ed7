#pragma once
#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/monte/MonteConfig.h"
#include "shell/SolitaireState.h"

// Monte: twenty cards face up in a grid of five columns and four rows, the other
// 32 in a face-down stock. Two cards of equal rank that touch (also diagonally)
// are removed; a click on the stock packs the grid in reading order and fills the
// free cells at its end from the stock. Won when every card is gone.
//
// Pile 0 is the stock, dealt from its front; the front is kept as the top of the
// pile, so the card dealt next is pile(kStock).actual(count - 1). Piles 1..20 are
// the cells in reading order, one card or none each.
class MonteState : public SolitaireState {
 public:
  enum { kStock = 0, kFirstCell = 1, kLastCell = 20, kColumns = 5, kPiles = 21, kStockCards = 32 };

  explicit MonteState(lang::User* settings);
  static const char* className() { return "MonteState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  static bool isCell(int pile) { return pile >= kFirstCell && pile <= kLastCell; }
  static int row(int cell) { return (cell - 1) / kColumns; }
  static int column(int cell) { return (cell - 1) % kColumns; }

  bool isPair(int a, int b) const;
  bool hasEmptyCell() const;
  // Whether a click on the stock would change anything: a card after a gap, or a
  // free cell and cards left in the stock.
  bool canCompact() const;
  bool hasMove() const;
  bool removePair(int a, int b);
  bool compactAndDeal();
  // Pairs as moves (from, to, 2) and the stock click.
  void legalActions(ActionList& out) const;

  const MonteConfig& config() const { return *m_config; }

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  void undoCompaction(const MoveRecord& refill);

  lang::Ref<MonteConfig> m_config;
};
