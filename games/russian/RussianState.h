#pragma once
#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/russian/RussianConfig.h"
#include "shell/SolitaireState.h"

// Russian: one pack, no stock. Four foundations, one per suit, build up from the
// Ace; on seven columns a card goes onto the next higher card of its suit and a
// King onto an empty column, and any face-up card moves with everything on it.
class RussianState : public SolitaireState {
 public:
  enum { kFirstFoundation = 0, kFirstColumn = 4, kLastColumn = 10, kPiles = 11 };

  explicit RussianState(lang::User* settings);
  static const char* className() { return "RussianState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  int firstFaceUp(int pile) const;
  bool canMove(int from, int to, int count) const;
  bool move(int from, int to, int count);
  bool hasMove() const;
  void legalActions(ActionList& out) const;

  static bool isFoundation(int pile) { return pile >= kFirstFoundation && pile < kFirstColumn; }
  static bool isColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  lang::Ref<RussianConfig> m_config;
};
