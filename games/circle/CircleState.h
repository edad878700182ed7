#pragma once
#include "base/Ref.h"
#include "games/circle/CircleConfig.h"
#include "games/common/Action.h"
#include "shell/SolitaireState.h"

// Circle: twelve piles of three face-up cards round a clock and a face-down stock
// of sixteen. Two top cards whose ranks add up to 13 (ace 1, jack 11, queen 12)
// are taken off together and a king on its own; a click on the stock turns its
// next two cards onto the two discard piles, whose tops pair like any other.
// Won when every card is gone.
class CircleState : public SolitaireState {
 public:
  enum { kStock = 0, kFirstDiscard = 1, kSecondDiscard = 2, kFirstClock = 3, kLastClock = 14, kPiles = 15 };

  explicit CircleState(lang::User* settings);
  static const char* className() { return "CircleState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  // The tops of a and b add up to 13, or a = b holds a king on top.
  bool canPair(int a, int b) const;
  bool removePair(int a, int b);
  // Turns the stock's next two cards (or its last one) onto the discard piles.
  bool dealTwo();
  bool hasMove() const;
  // Pairs and kings as moves (from, to, cards taken off) and the stock turn.
  void legalActions(ActionList& out) const;

  const CircleConfig& config() const { return *m_config; }

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  void revert(const MoveRecord& r);

  lang::Ref<CircleConfig> m_config;
};
