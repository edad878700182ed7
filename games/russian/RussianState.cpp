/*
 * Runs a Russian game on eleven piles: four foundations numbered like the suits, then seven
 * columns. canMove() is the rule test behind both move() and legalActions(), while hasMove() scans
 * the columns itself to tell whether the deal goes on. A move leaves a record of its group, its
 * points and whether a card was turned up, and undo() works back from that. readOwnPart() holds
 * saved piles against the limits of the deal.
 */
#include "games/russian/RussianState.h"

#include "shell/Card.h"

RussianState::RussianState(lang::User* settings)
    : SolitaireState(settings, 1, "RUSSIAN", kPiles), m_config(lang::make<RussianConfig>()) {
  // By now m_config exists and virtual calls reach this class's overrides; neither would hold
  // during the base constructor.
  loadGame();
}

bool RussianState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void RussianState::dealCards() {
  clearHistory();
  clearPiles();
  // Column 4 gets one card and column 10 seven, 28 in all; the later passes add four to every
  // column but the first, 24 more, which uses up the 52.
  for (int r = 0; r < 7; ++r) {
    for (int c = kFirstColumn + r; c <= kLastColumn; ++c) pileAt(c).addFaceDown(drawCard());
  }
  for (int c = kFirstColumn; c <= kLastColumn; ++c) revealTop(c);
  for (int pass = 0; pass < 4; ++pass) {
    for (int c = kFirstColumn + 1; c <= kLastColumn; ++c) pileAt(c).addFaceUp(drawCard());
  }
  setEnded(!hasMove());
}

int RussianState::firstFaceUp(int p) const {
  // Counts just the top card as face up, so canMove() never lets more than one card leave a
  // foundation.
  if (isFoundation(p)) return pile(p).count() - 1;
  return pile(p).firstFaceUp();
}

bool RussianState::canMove(int from, int to, int count) const {
  if (!validPile(from) || !validPile(to) || from == to) return false;
  const int n = pile(from).count();
  if (count <= 0 || count > n - firstFaceUp(from)) return false;
  const int x = pile(from).visible(n - count);
  const int t = topCard(to);
  if (!card::isCard(x)) return false;
  if (isFoundation(to)) {
    // Suits are numbered like the foundations and cards run 13 to a suit, so t + 1 is the next
    // rank: 14, the Two of suit 1, takes 15.
    return count == 1 && card::suit(x) == to && (card::isAce(x) || (card::isCard(t) && x == t + 1));
  }
  if (t == card::kNone) return card::isKing(x);
  return card::suit(x) == card::suit(t) && card::oneAbove(t, x);
}

bool RussianState::move(int from, int to, int count) {
  if (!canMove(from, to, count)) return false;
  const int n = pile(from).count();
  // Only a face-down card under the group is turned up, and down again by undo; the
  // card under a foundation's top is face up already.
  const bool exposed = n - count > 0 && !pile(from).faceUp(n - count - 1);
  pileAt(from).moveTopTo(pileAt(to), count);
  const int points = isFoundation(to) ? m_config->points : 0;
  addScore(points);
  pushRecord(lang::make<MoveRecord>(from, to, count, points, exposed));
  // Comes before settling the deal, because hasMove() looks at face-up cards and the new one may
  // offer a move.
  revealTop(from);
  settleDeal(hasMove(), positionWon());
  return true;
}

// Tries moves out of columns only: a card that could merely come back from a foundation does not
// keep the deal alive.
bool RussianState::hasMove() const {
  for (int s = kFirstColumn; s <= kLastColumn; ++s) {
    const CardPile& src = pile(s);
    const int top = src.top();
    if (top == card::kNone) continue;
    const int f = card::suit(top);
    if (card::isAce(top) || (card::isCard(topCard(f)) && topCard(f) == top - 1)) return true;
    for (int d = kFirstColumn; d <= kLastColumn; ++d) {
      if (d == s) continue;
      const int e = topCard(d);
      for (int i = src.firstFaceUp(); i < src.count(); ++i) {
        const int x = src.visible(i);
        if (e == card::kNone) {
          // A King that already heads its column gains nothing on another empty one.
          if (card::isKing(x) && i > 0) return true;
        } else if (card::suit(e) == card::suit(x) && card::oneAbove(e, x)) {
          return true;
        }
      }
    }
  }
  return false;
}

bool RussianState::positionWon() const {
  for (int f = kFirstFoundation; f < kFirstColumn; ++f) {
    if (pile(f).count() != 13) return false;
  }
  return true;
}

bool RussianState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  // Must precede the return of the group: the card to hide is on top now and would be buried
  // afterwards.
  if (r->flag) hideTop(r->from);
  pileAt(r->to).moveTopTo(pileAt(r->from), r->count);
  subtractScore(r->value);
  return true;
}

void RussianState::legalActions(ActionList& out) const {
  out.clear();
  for (int from = 0; from < kPiles; ++from) {
    const int n = pile(from).count();
    for (int count = 1; count <= n - firstFaceUp(from); ++count) {
      for (int to = 0; to < kPiles; ++to) {
        if (canMove(from, to, count)) out.push_back(Action::move(from, to, count));
      }
    }
  }
}

void RussianState::writeOwnPart(saved::Writer& out) const {
  for (int p = 0; p < kPiles; ++p) saved::writeTwoFacePile(out, pile(p));
}

bool RussianState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  saved::CardTally tally(1);
  for (int p = 0; p < kPiles; ++p) {
    const saved::Shape shape = isFoundation(p) ? saved::Shape::FaceUp : saved::Shape::Column;
    if (!saved::readTwoFacePile(in, piles[p], shape, isFoundation(p) ? 13 : 52, tally)) return false;
    // Face-down cards never move: a column holds at most those it was dealt.
    if (!isFoundation(p) && piles[p].firstFaceUp() > p - kFirstColumn) return false;
    if (!isFoundation(p)) continue;
    // Foundation p holds suit p from its Ace up.
    for (int i = 0; i < piles[p].count(); ++i) {
      // Pile 2, for instance, must read 26, 27, 28 and so on.
      if (piles[p].actual(i) != 13 * p + i) return false;
    }
  }
  return tally.complete();
}
