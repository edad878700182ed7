#pragma once
#include <array>

#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/lucky/LuckyConfig.h"
#include "shell/SolitaireState.h"

// Lucky: thirteen fans of four face-up cards and four foundations built up by
// suit from the Ace. On the fans a card, or a run in alternating colour and
// descending rank, goes onto a card of the other colour one rank higher; an empty
// fan takes only a run headed by a King.
//
// The move table lists, after every change, which cards may move between every
// two piles, and whether any of those moves is useful; the deal ends on the
// first move after which no useful move is left, even while legal ones remain.
class LuckyState : public SolitaireState {
 public:
  enum { kFirstFoundation = 0, kFirstFan = 4, kLastFan = 16, kPiles = 17 };

  explicit LuckyState(lang::User* settings);
  static const char* className() { return "LuckyState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  static bool isFoundation(int pile) { return pile >= kFirstFoundation && pile < kFirstFan; }
  static bool isFan(int pile) { return pile >= kFirstFan && pile <= kLastFan; }

  // Index of the bottom card of the fan's movable run (0 for 0 or 1 card).
  int runStart(int pile) const;
  // A foundation's top card; a fan's run-bottom card; -1 when empty.
  int runStartCard(int pile) const;
  bool canPlayOnFoundation(int card) const;
  // Rebuilds the move table; true when some move is useful.
  bool computeMoves();
  // Performs the move the table lists for (from, to); false, changing nothing, without one.
  bool move(int from, int to);

  // The index in `from` of the lowest card that moves onto `to`, -1 for no move.
  int moveEntry(int from, int to) const;
  // The foundation the top card of `from` may go to, -1 when none.
  int foundationMove(int from) const;
  bool hasUsefulMove() const { return m_useful; }
  void legalActions(ActionList& out) const;

  const LuckyConfig& config() const { return *m_config; }
  LuckyConfig& config() { return *m_config; }

 protected:
  bool positionOver() const override { return !m_useful; }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;
  void commitOwnPart() override { computeMoves(); }

 private:
  lang::Ref<LuckyConfig> m_config;
  std::array<std::array<int, kPiles>, kPiles> m_moves{};
  bool m_useful = false;
};
