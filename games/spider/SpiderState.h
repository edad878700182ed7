#pragma once
#include "base/Ref.h"
#include "games/common/Action.h"
#include "games/spider/SpiderConfig.h"
#include "shell/SolitaireState.h"

// Spider: two packs on ten columns. Rows of ten are dealt from the stock; same-suit
// runs from King down to Ace go to the sequence pile; all 104 there win. The score
// follows the progress of the position rather than single actions.
class SpiderState : public SolitaireState {
 public:
  enum { kStock = 0, kFirstColumn = 1, kLastColumn = 10, kSequence = 11, kPiles = 12 };

  explicit SpiderState(lang::User* settings);
  static const char* className() { return "SpiderState"; }
  bool instanceOf(const char* name) const override;

  void dealCards() override;
  bool undo() override;

  // The next card of the deck, folded into the suits being played.
  int drawCard();
  int firstFaceUp(int pile) const;
  bool canPickUp(int pile, int count) const;
  bool canMove(int from, int to, int count) const;
  bool move(int from, int to, int count);
  bool dealRow();
  int progressScore() const;
  // True while the stock holds a card or some column shows a face-up top card: a
  // game with cards left in the columns never ends by itself; the player gives up.
  bool hasMove() const;
  void legalActions(ActionList& out) const;
  const SpiderConfig& config() const { return *m_config; }

  static bool isColumn(int pile) { return pile >= kFirstColumn && pile <= kLastColumn; }

 protected:
  bool positionOver() const override { return !hasMove(); }
  bool positionWon() const override;
  int winBonus() const override { return m_config->winBonus; }
  void writeOwnPart(saved::Writer& out) const override;
  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override;

 private:
  void endTest() { settleDeal(hasMove(), positionWon()); }

  lang::Ref<SpiderConfig> m_config;
};
