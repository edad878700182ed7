#include "games/circle/CircleState.h"

#include "shell/Card.h"

namespace {
// Counting ranks from 1: ace 1 .. king 13.
int pips(int value) { return card::rank(value) + 1; }
}  // namespace

CircleState::CircleState(lang::User* settings)
    : SolitaireState(settings, 1, "CIRCLE", kPiles), m_config(lang::make<CircleConfig>()) {
  loadGame();
}

bool CircleState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void CircleState::dealCards() {
  clearHistory();
  clearPiles();
  for (int pass = 0; pass < 3; ++pass) {
    for (int p = kFirstClock; p <= kLastClock; ++p) pileAt(p).addFaceUp(drawCard());
  }
  // The last card dealt lies on top of the stock.
  for (int i = 0; i < 16; ++i) pileAt(kStock).addFaceDown(drawCard());
  setEnded(!hasMove());
}

bool CircleState::canPair(int a, int b) const {
  // The stock never pairs; its top is face down anyway.
  if (a <= kStock || b <= kStock || a >= kPiles || b >= kPiles) return false;
  const int x = topCard(a);
  const int y = topCard(b);
  if (!card::isCard(x) || !card::isCard(y)) return false;
  if (a == b) return card::isKing(x);
  return pips(x) + pips(y) == 13;
}

bool CircleState::hasMove() const {
  if (!pile(kStock).empty()) return true;
  for (int i = kFirstDiscard; i < kPiles; ++i) {
    for (int j = i; j < kPiles; ++j) {
      if (canPair(i, j)) return true;
    }
  }
  return false;
}

bool CircleState::positionWon() const {
  for (int p = 0; p < kPiles; ++p) {
    if (!pile(p).empty()) return false;
  }
  return true;
}

bool CircleState::dealTwo() {
  if (pile(kStock).empty()) return false;
  for (int to : {kFirstDiscard, kSecondDiscard}) {
    if (pile(kStock).empty()) break;
    const int value = pile(kStock).actualTop();
    pileAt(kStock).dealTopTo(pileAt(to), 1, CardPile::Face::Up);
    pushRecord(lang::make<MoveRecord>(kStock, to, value, -1, false, 0));
  }
  settleDeal(hasMove(), positionWon());
  return true;
}

bool CircleState::removePair(int a, int b) {
  if (!canPair(a, b)) return false;
  const int points = m_config->points;
  addScore(points);
  const int x = topCard(a);
  const int y = topCard(b);
  pileAt(a).cut(pile(a).count() - 1);
  if (b != a) pileAt(b).cut(pile(b).count() - 1);
  pushRecord(lang::make<MoveRecord>(a, b, x, y, false, points));
  settleDeal(hasMove(), positionWon());
  return true;
}

void CircleState::revert(const MoveRecord& r) {
  if (r.from == kStock) {
    if (r.to == kFirstDiscard || r.to == kSecondDiscard)
      pileAt(r.to).dealTopTo(pileAt(kStock), 1, CardPile::Face::Down);
  } else if (validPile(r.from) && validPile(r.to)) {
    pileAt(r.from).addFaceUp(r.count);
    if (r.to != r.from) pileAt(r.to).addFaceUp(r.value);
  }
  subtractScore(r.extra);
}

bool CircleState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  revert(*r);
  // A stock turn of two cards is one click, so one undo.
  const MoveRecord* first = lastRecord();
  if (r->from == kStock && r->to == kSecondDiscard && first && first->from == kStock &&
      first->to == kFirstDiscard) {
    revert(*first);
    popRecord();
  }
  if (!hasMove()) settleDeal(false, positionWon());
  return true;
}

void CircleState::legalActions(ActionList& out) const {
  out.clear();
  if (!pile(kStock).empty()) out.push_back(Action::stock());
  for (int a = kFirstDiscard; a < kPiles; ++a) {
    for (int b = a; b < kPiles; ++b) {
      if (canPair(a, b)) out.push_back(Action::move(a, b, a == b ? 1 : 2));
    }
  }
}

void CircleState::writeOwnPart(saved::Writer& out) const {
  out.u8(isEnded() ? 1 : 0);
  out.u8(isWon() ? 1 : 0);
  for (int p = 0; p < kPiles; ++p) saved::writeFaceUpPile(out, pile(p));
}

bool CircleState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  // Both flags are replaced: the position decides whether the deal is over, and a
  // stored win must not survive into a deal that could then be lost.
  const int ended = in.u8();
  const int won = in.u8();
  if (ended < 0 || ended > 1 || won < 0 || won > 1) return false;
  saved::CardTally tally(1);
  for (int p = 0; p < kPiles; ++p) {
    // Clock piles are dealt three cards and only lose cards; the stock holds 16.
    const int limit = p == kStock ? 16 : p >= kFirstClock ? 3 : 16;
    if (!saved::readFaceUpPile(in, piles[p], limit, tally)) return false;
  }
  CardPile& stock = piles[kStock];
  CardPile faceDown;
  for (int i = 0; i < stock.count(); ++i) faceDown.addFaceDown(stock.actual(i));
  stock = faceDown;
  // The stock and the two discard piles share the sixteen cards not dealt to the clock.
  const int turned = stock.count() + piles[kFirstDiscard].count() + piles[kSecondDiscard].count();
  // An empty table is a won deal, which is never stored as a game in progress.
  return turned <= 16 && tally.total() > 0;
}
