#include "games/accordion/AccordianState.h"

#include <utility>

#include "shell/Card.h"

AccordianState::AccordianState(lang::User* settings)
    : SolitaireState(settings, 1, "ACCORDION", kPiles), m_config(lang::make<AccordianConfig>()) {
  loadGame();
}

bool AccordianState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

bool AccordianState::matches(int a, int b) {
  // An empty pile's -1 would otherwise pass for a card of suit 0.
  if (!card::isCard(a) || !card::isCard(b)) return false;
  return card::suit(a) == card::suit(b) || card::rank(a) == card::rank(b);
}

void AccordianState::dealCards() {
  clearHistory();
  clearPiles();
  for (int p = 0; p < kPiles; ++p) pileAt(p).addFaceUp(drawCard());
  setEnded(!hasMove());
}

bool AccordianState::canMove(int from, int to) const {
  if (to < 0 || to >= from || from >= kPiles) return false;
  if (from != to + 1 && from != to + 3) return false;
  return matches(topCard(from), topCard(to));
}

bool AccordianState::move(int from, int to) {
  if (!canMove(from, to)) return false;
  const int n = pile(from).count();
  pileAt(from).moveTopTo(pileAt(to), n);
  // Close the gap: the emptied pile travels to the end of the row.
  for (int i = from; i < kPiles - 1; ++i) std::swap(pileAt(i), pileAt(i + 1));
  const int points = m_config->points;
  addScore(points);
  pushRecord(lang::make<MoveRecord>(from, to, n, points));
  settleDeal(hasMove(), positionWon());
  return true;
}

bool AccordianState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  // Reopen the gap at the pile's old place, then give it back its cards.
  for (int i = kPiles - 1; i > r->from; --i) std::swap(pileAt(i), pileAt(i - 1));
  pileAt(r->to).moveTopTo(pileAt(r->from), r->count);
  subtractScore(r->value);
  return true;
}

bool AccordianState::hasMove() const {
  for (int i = 1; i < kPiles; ++i) {
    const int t = topCard(i);
    if (!card::isCard(t)) continue;
    if ((i >= 3 && matches(topCard(i - 3), t)) || matches(topCard(i - 1), t)) return true;
  }
  return false;
}

void AccordianState::legalActions(ActionList& out) const {
  out.clear();
  for (int from = 1; from < kPiles; ++from) {
    for (int to : {from - 1, from - 3}) {
      if (canMove(from, to)) out.push_back(Action::move(from, to, pile(from).count()));
    }
  }
}

int AccordianState::pilesInPlay() const {
  int k = 0;
  while (k < kPiles && !pile(k).empty()) ++k;
  return k;
}

void AccordianState::writeOwnPart(saved::Writer& out) const {
  for (int p = 0; p < kPiles; ++p) saved::writeFaceUpPile(out, pile(p));
}

bool AccordianState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  saved::CardTally tally(1);
  bool gap = false;
  for (int p = 0; p < kPiles; ++p) {
    if (!saved::readFaceUpPile(in, piles[p], 52, tally)) return false;
    // Moves close every gap at once, so a pile after an empty one is damage.
    if (piles[p].empty()) {
      gap = true;
    } else if (gap) {
      return false;
    }
  }
  // Every card is on the table, and one pile of all 52 is a won deal, which is
  // never stored as a game in progress.
  return tally.complete() && piles[0].count() < 52;
}
