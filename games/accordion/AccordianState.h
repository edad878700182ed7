#pragma once
#include "base/Ref.h"
#include "games/accordion/AccordianConfig.h"
#include "games/common/Action.h"
#include "shell/SolitaireState.h"

// Accordion: the 52 cards dealt face up in a row of 52 piles. A pile goes as a
// whole onto its left neighbour or onto the third pile to its left when their
// top cards share suit or rank, and the gap closes at once; the deal is won when
// one pile holds every card. The piles in play always fill 0..k-1 without gaps.
class AccordianState : public SolitaireState {
 public:
  enum { kPiles = 52 };

  explicit AccordianState(lang::User* settings);
  static const char* className() { return "AccordianState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  // Whether pile `from` may go onto pile `to` (one or three places to its left).
  bool canMove(int from, int to) const;
  bool move(int from, int to);
  bool hasMove() const;
  void legalActions(ActionList& out) const;
  // Piles holding cards: 0..pilesInPlay()-1.
  int pilesInPlay() const;

  const AccordianConfig& config() const { return *m_config; }

  // Same suit or same rank; false unless both are cards.
  static bool matches(int a, int b);

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override { return pile(0).count() == 52; }
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  lang::Ref<AccordianConfig> m_config;
};
