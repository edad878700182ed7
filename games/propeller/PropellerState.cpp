#include "games/propeller/PropellerState.h"

#include "shell/Card.h"

namespace {

constexpr int kCards = 104;
constexpr int kStockSize = 95;
constexpr int kCentreFull = 52;

// A centre that grew by the rules: an Ace, then one rank up at a time, King to Ace.
bool isCentre(const CardPile& p) {
  if (p.count() > kCentreFull || (!p.empty() && !card::isAce(p.actual(0)))) return false;
  for (int i = 1; i < p.count(); ++i) {
    if (!card::oneAboveWrapping(p.actual(i), p.actual(i - 1))) return false;
  }
  return true;
}

// A blade that grew by the rules: a King, then one rank down at a time.
bool isBladePile(const CardPile& p) {
  if (!p.empty() && !card::isKing(p.actual(0))) return false;
  for (int i = 1; i < p.count(); ++i) {
    if (!card::oneAbove(p.actual(i - 1), p.actual(i))) return false;
  }
  return true;
}

}  // namespace

PropellerState::PropellerState(lang::User* settings)
    : SolitaireState(settings, 2, "PROPELLER", kPiles), m_config(lang::make<PropellerConfig>()) {
  loadGame();
}

bool PropellerState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void PropellerState::dealCards() {
  clearHistory();
  clearPiles();
  while (pile(kStock).count() < kStockSize) {
    const int c = drawCard();
    if (pile(kCentre).empty() && card::isAce(c)) {
      pileAt(kCentre).addFaceUp(c);
    } else {
      pileAt(kStock).addFaceUp(c);
    }
  }
  for (int cell = kFirstCell; cell <= kLastCell; ++cell) pileAt(cell).addFaceUp(drawCard());
  setEnded(false);
}

bool PropellerState::fitsCentre(int c) const {
  const CardPile& centre = pile(kCentre);
  if (!card::isCard(c) || centre.count() >= kCentreFull) return false;
  return centre.empty() ? card::isAce(c) : card::oneAboveWrapping(c, centre.top());
}

bool PropellerState::fitsBladeOrCentre(int c) const {
  if (fitsCentre(c)) return true;
  for (int b = kFirstBlade; b <= kLastBlade; ++b) {
    if (pile(b).empty() ? card::isKing(c) : card::oneAbove(pile(b).top(), c)) return true;
  }
  return false;
}

bool PropellerState::canMove(int from, int to, int count) const {
  if (count != 1 || !validPile(from) || !validPile(to)) return false;
  if (from == to || from == kCentre || to == kStock) return false;
  const int c = topCard(from);
  if (!card::isCard(c)) return false;
  const int t = topCard(to);
  if (isCell(to)) return t == card::kNone && (from == kStock || from == kWaste);
  if (to == kCentre) return fitsCentre(c);
  if (to == kWaste) return from == kStock;
  // A blade.
  return t == card::kNone ? card::isKing(c) : card::oneAbove(t, c);
}

bool PropellerState::move(int from, int to, int count) {
  if (!canMove(from, to, count)) return false;
  pileAt(from).moveTopTo(pileAt(to), 1);
  const bool fromPlayable = from == kStock || from == kWaste || isCell(from);
  const int points = fromPlayable && (to == kCentre || isBlade(to)) ? m_config->points : 0;
  addScore(points);
  pushRecord(lang::make<MoveRecord>(from, to, 1, points));
  settleDeal(hasMove(), positionWon());
  return true;
}

bool PropellerState::hasMove() const {
  if (!pile(kStock).empty()) return true;
  for (int p = 0; p < kPiles; ++p) {
    if (p == kCentre) continue;
    if (isCell(p) && pile(p).empty() && !pile(kWaste).empty()) return true;
    const int c = topCard(p);
    if (c == card::kNone) continue;
    if (isBlade(p) ? fitsCentre(c) : fitsBladeOrCentre(c)) return true;
  }
  return false;
}

bool PropellerState::positionWon() const {
  if (pile(kCentre).count() != kCentreFull) return false;
  for (int b = kFirstBlade; b <= kLastBlade; ++b) {
    if (pile(b).count() < 13) return false;
  }
  return true;
}

bool PropellerState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  pileAt(r->to).moveTopTo(pileAt(r->from), r->count);
  // The position before the move may itself offer nothing (a blade-to-blade move
  // is not looked for), in which case the deal stays over as counted.
  if (hasMove()) {
    reopenDeal();
  } else {
    settleDeal(false, positionWon());
  }
  subtractScore(r->value);
  return true;
}

void PropellerState::legalActions(ActionList& out) const {
  out.clear();
  for (int from = 0; from < kPiles; ++from) {
    for (int to = 0; to < kPiles; ++to) {
      if (canMove(from, to, 1)) out.push_back(Action::move(from, to, 1));
    }
  }
}

void PropellerState::writeOwnPart(saved::Writer& out) const {
  out.u8(isEnded() ? 1 : 0);
  out.u8(isWon() ? 1 : 0);
  for (int p = 0; p < kPiles; ++p) saved::writeFaceUpPile(out, pile(p));
}

bool PropellerState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  // The flags are recomputed from the piles; a won deal is never stored.
  const int ended = in.u8();
  const int won = in.u8();
  if ((ended != 0 && ended != 1) || won != 0) return false;
  saved::CardTally tally(2);
  for (int p = 0; p < kPiles; ++p) {
    if (!saved::readFaceUpPile(in, piles[p], isCell(p) ? 1 : kCards, tally)) return false;
  }
  if (!isCentre(piles[kCentre])) return false;
  for (int b = kFirstBlade; b <= kLastBlade; ++b) {
    if (!isBladePile(piles[b])) return false;
  }
  // Every card is dealt, but for the last one when no Ace came before the stock was full.
  return tally.total() >= kCards - 1;
}
