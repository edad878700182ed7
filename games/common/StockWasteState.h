#pragma once
#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/common/StockConfig.h"
#include "shell/SolitaireState.h"

// The common ground of Canfield and Cross: one pack; a stock dealt onto a waste,
// turned over again while the redeal limit allows; four foundations that start at
// the rank of the first card dealt to them and build up in suit, King wrapping to
// Ace; and tableau piles with each game's own rules. Deals and turns of the waste
// are undone exactly: the cards go back in the order they came from.
class StockWasteState : public SolitaireState {
 public:
  struct Layout {
    int reserve;  // -1 when the game has none
    int stock;
    int waste;
    int firstFoundation;
    int firstTableau;
    int lastTableau;
  };

  bool instanceOf(const char* name) const override;
  static const char* className() { return "StockWasteState"; }

  bool undo() override;

  int firstFaceUp(int pile) const;
  virtual bool canPickUp(int pile, int count) const = 0;
  virtual bool canMove(int from, int to, int count) const = 0;
  virtual bool hasMove() const = 0;
  virtual bool move(int from, int to, int count);
  // One click on the stock: deals, first turning the waste over when the stock
  // is empty and the limit allows it. False when nothing can happen.
  bool dealStock();
  void legalActions(ActionList& out) const;

  // Beyond any number of turns play reaches; a stored count is held to it.
  static constexpr int kMaxPasses = 999999;
  int passes() const { return m_passes; }
  int baseRank() const { return m_baseRank; }
  bool moveSeen() const { return m_moveSeen; }
  const Layout& layout() const { return m_layout; }
  const StockConfig& config() const { return *m_config; }

  bool isFoundation(int pile) const {
    return pile >= m_layout.firstFoundation && pile < m_layout.firstFoundation + 4;
  }
  bool isTableau(int pile) const { return pile >= m_layout.firstTableau && pile <= m_layout.lastTableau; }
  // Whether the card may go onto the foundation: the base rank on an empty one,
  // else the next rank up in its suit, an Ace onto a King.
  bool fitsFoundation(int foundation, int card) const;

 protected:
  StockWasteState(lang::User* settings, const char* key, const Layout& layout, lang::Ref<StockConfig> config);

  // Starts a deal: history and piles emptied, no passes yet.
  void beginDeal();
  // The first foundation card sets the base rank of all four.
  void foundFirst(int card);

  bool positionOver() const override;
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;
  void commitOwnPart() override;

 private:
  bool turnPossible() const;
  bool limitReached() const;
  void endAfterMove();
  void endAfterDeal();
  void record(int from, int to, int count, bool exposed);
  saved::Shape shapeOf(int pile) const;

  Layout m_layout;
  lang::Ref<StockConfig> m_config;
  int m_passes = 0;
  int m_baseRank = 1;
  bool m_moveSeen = false;
  int m_pendingPasses = 0;
  int m_pendingBaseRank = 1;
};
