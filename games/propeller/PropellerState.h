#pragma once
#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/propeller/PropellerConfig.h"
#include "shell/SolitaireState.h"

// Propeller: two packs. A centre builds up from an Ace in any suit, King wrapping
// to Ace, to 52 cards; four blades build down from a King in any suit; eight cells
// hold one card each; the stock's top card plays anywhere it fits or onto the
// waste. Won with 52 in the centre and 13 on every blade.
class PropellerState : public SolitaireState {
 public:
  enum {
    kStock = 0,
    kWaste = 1,
    kCentre = 2,
    kFirstBlade = 3,
    kLastBlade = 6,
    kFirstCell = 7,
    kLastCell = 14,
    kPiles = 15
  };

  explicit PropellerState(lang::User* settings);
  static const char* className() { return "PropellerState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  bool canMove(int from, int to, int count) const;
  bool move(int from, int to, int count);
  bool fitsCentre(int card) const;
  bool fitsBladeOrCentre(int card) const;
  bool hasMove() const;
  void legalActions(ActionList& out) const;

  static bool isBlade(int pile) { return pile >= kFirstBlade && pile <= kLastBlade; }
  static bool isCell(int pile) { return pile >= kFirstCell && pile <= kLastCell; }

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  lang::Ref<PropellerConfig> m_config;
};
