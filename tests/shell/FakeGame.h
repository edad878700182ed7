#pragma once
// A tiny game on the state base, just enough to drive every path of it: a stock
// of 50 face-down cards, a column of two (one face down), a foundation and a
// discard pile. Taking a card to the foundation scores; discarding it loses the
// deal once the stock and column are empty; all 52 on the foundation win.
#include <vector>

#include "shell/GameConfig.h"
#include "shell/SolitaireState.h"

class FakeGame : public SolitaireState {
 public:
  enum { kStock, kColumn, kFoundation, kDiscard, kPiles };

  explicit FakeGame(lang::User* settings, bool load = true)
      : SolitaireState(settings, 1, "FAKE", kPiles), m_config(lang::make<GameConfig>()) {
    if (load) loadGame();
  }

  // The next `n` deals offer no first move.
  int deadDeals = 0;
  // A field of the game's own, kept in the image (with padding of that many bytes).
  int padding = 0;

  bool move(int from, int to) {
    if ((from != kStock && from != kColumn) || (to != kFoundation && to != kDiscard)) return false;
    if (pile(from).empty()) return false;
    const bool exposed = pile(from).firstFaceUp() == pile(from).count() - 1 && from == kColumn;
    const int before = getScore();
    pileAt(from).moveTopTo(pileAt(to), 1, CardPile::Face::Up);
    if (to == kFoundation) addScore(m_config->points);
    revealTop(kColumn);
    pushRecord(lang::make<MoveRecord>(from, to, 1, before, exposed));
    settleDeal(!positionOver(), positionWon());
    return true;
  }

  bool undo() override {
    lang::Ref<MoveRecord> r = popRecord();
    if (!r) return false;
    reopenDeal();
    if (r->flag) hideTop(r->from);
    pileAt(r->to).moveTopTo(pileAt(r->from), 1,
                            r->from == kStock ? CardPile::Face::Down : CardPile::Face::Up);
    setScore(r->value);
    return true;
  }

  void dealCards() override {
    clearHistory();
    clearPiles();
    for (int i = 0; i < 50; ++i) pileAt(kStock).addFaceDown(drawCard());
    pileAt(kColumn).addFaceDown(drawCard());
    pileAt(kColumn).addFaceUp(drawCard());
    setEnded(deadDeals > 0);
    if (deadDeals > 0) --deadDeals;
  }

  using SolitaireState::settleDeal;

 protected:
  bool positionOver() const override { return pile(kStock).empty() && pile(kColumn).empty(); }
  bool positionWon() const override { return pile(kFoundation).count() == 52; }
  int winBonus() const override { return m_config->winBonus; }

  void writeOwnPart(saved::Writer& out) const override {
    out.i32(padding);
    for (int i = 0; i < padding; ++i) out.u8(0);
    saved::writeTwoFacePile(out, pile(kStock));
    saved::writeTwoFacePile(out, pile(kColumn));
    saved::writeTwoFacePile(out, pile(kFoundation));
    saved::writeTwoFacePile(out, pile(kDiscard));
  }

  bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) override {
    m_pendingPadding = in.i32();
    if (!in.ok() || m_pendingPadding < 0 || m_pendingPadding > saved::kMaxImageBytes) return false;
    for (int i = 0; i < m_pendingPadding; ++i) {
      if (in.u8() != 0) return false;
    }
    saved::CardTally tally(packs());
    return saved::readTwoFacePile(in, piles[kStock], saved::Shape::FaceDown, 52, tally) &&
           saved::readTwoFacePile(in, piles[kColumn], saved::Shape::Column, 52, tally) &&
           saved::readTwoFacePile(in, piles[kFoundation], saved::Shape::FaceUp, 52, tally) &&
           saved::readTwoFacePile(in, piles[kDiscard], saved::Shape::FaceUp, 52, tally) && tally.complete();
  }

  void commitOwnPart() override { padding = m_pendingPadding; }

 private:
  lang::Ref<GameConfig> m_config;
  int m_pendingPadding = 0;
};
