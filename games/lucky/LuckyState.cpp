#include "games/lucky/LuckyState.h"

#include "shell/Card.h"

LuckyState::LuckyState(lang::User* settings)
    : SolitaireState(settings, 1, "LUCKY", kPiles), m_config(lang::make<LuckyConfig>()) {
  for (auto& row : m_moves) row.fill(-1);
  loadGame();
}

bool LuckyState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void LuckyState::dealCards() {
  clearHistory();
  clearPiles();
  for (int pass = 0; pass < 4; ++pass) {
    for (int f = kFirstFan; f <= kLastFan; ++f) pileAt(f).addFaceUp(drawCard());
  }
  setEnded(!computeMoves());
}

int LuckyState::runStart(int p) const {
  const CardPile& fan = pile(p);
  if (fan.count() <= 1) return 0;
  int current = fan.visible(fan.count() - 1);
  for (int i = fan.count() - 2; i >= 0; --i) {
    const int below = fan.visible(i);
    if (card::colour(below) == card::colour(current) || !card::oneAbove(below, current)) return i + 1;
    current = below;
  }
  return 0;
}

int LuckyState::runStartCard(int p) const {
  if (p < kFirstFan) return topCard(p);
  if (!isFan(p) || pile(p).empty()) return card::kNone;
  return pile(p).visible(runStart(p));
}

bool LuckyState::canPlayOnFoundation(int value) const {
  if (!card::isCard(value)) return false;
  if (card::isAce(value)) return true;
  const int top = topCard(kFirstFoundation + card::suit(value));
  return card::isCard(top) && value == top + 1;
}

bool LuckyState::computeMoves() {
  for (auto& row : m_moves) row.fill(-1);
  bool useful = false;
  for (int f = kFirstFan; f <= kLastFan; ++f) {
    const CardPile& src = pile(f);
    if (src.empty()) continue;
    const int top = src.top();
    if (canPlayOnFoundation(top)) {
      m_moves[f][kFirstFoundation + card::suit(top)] = src.count() - 1;
      useful = true;
    }
    const int r = runStart(f);
    const int bottom = src.visible(r);
    const int limit = m_config->partialRuns ? src.count() : r + 1;
    for (int t = kFirstFan; t <= kLastFan; ++t) {
      if (t == f) continue;
      const int target = topCard(t);
      if (target == card::kNone) {
        // An empty fan takes a King-headed run, as a whole; moving one that
        // already heads its fan gains nothing.
        if (card::isKing(bottom)) {
          m_moves[f][t] = r;
          useful = useful || r > 0;
        }
        continue;
      }
      for (int i = r; i < limit; ++i) {
        const int x = src.visible(i);
        if (card::colour(x) != card::colour(target) && card::oneAbove(target, x)) {
          m_moves[f][t] = i;
          // A whole run moved, or a split that frees the card below for its foundation.
          useful = useful || i == r || canPlayOnFoundation(src.visible(i - 1));
          break;
        }
      }
    }
  }
  m_useful = useful;
  return useful;
}

int LuckyState::moveEntry(int from, int to) const {
  if (!validPile(from) || !validPile(to)) return -1;
  return m_moves[from][to];
}

int LuckyState::foundationMove(int from) const {
  for (int t = kFirstFoundation; t < kFirstFan; ++t) {
    if (moveEntry(from, t) >= 0) return t;
  }
  return -1;
}

bool LuckyState::positionWon() const {
  for (int f = kFirstFoundation; f < kFirstFan; ++f) {
    if (pile(f).count() != 13) return false;
  }
  return true;
}

bool LuckyState::move(int from, int to) {
  const int k = moveEntry(from, to);
  if (k < 0) return false;
  const int count = pile(from).count() - k;
  pileAt(from).moveTopTo(pileAt(to), count);
  const int points = isFoundation(to) ? m_config->points : 0;
  addScore(points);
  pushRecord(lang::make<MoveRecord>(from, to, count, points));
  const bool useful = computeMoves();
  settleDeal(useful, positionWon());
  return true;
}

bool LuckyState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  if (validPile(r->from) && validPile(r->to)) pileAt(r->to).moveTopTo(pileAt(r->from), r->count);
  subtractScore(r->value);
  // The position undone to may offer only moves that gain nothing; it is back in
  // play all the same, and its next move ends the deal again.
  computeMoves();
  return true;
}

void LuckyState::legalActions(ActionList& out) const {
  out.clear();
  for (int from = kFirstFan; from <= kLastFan; ++from) {
    for (int to = 0; to < kPiles; ++to) {
      const int k = m_moves[from][to];
      if (k >= 0) out.push_back(Action::move(from, to, pile(from).count() - k));
    }
  }
}

void LuckyState::writeOwnPart(saved::Writer& out) const {
  for (int p = 0; p < kPiles; ++p) saved::writeTwoFacePile(out, pile(p));
}

bool LuckyState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  saved::CardTally tally(1);
  for (int p = 0; p < kPiles; ++p) {
    // Every card lies face up: a visible byte that is not its card is damage.
    if (!saved::readTwoFacePile(in, piles[p], saved::Shape::FaceUp, 52, tally)) return false;
    if (!isFoundation(p)) continue;
    // Foundation p holds suit p from its Ace up.
    for (int i = 0; i < piles[p].count(); ++i) {
      if (piles[p].actual(i) != 13 * p + i) return false;
    }
  }
  // Every card exactly once; all four foundations full is a won deal, which is
  // never stored as a game in progress.
  if (!tally.complete()) return false;
  for (int f = kFirstFoundation; f < kFirstFan; ++f) {
    if (piles[f].count() != 13) return true;
  }
  return false;
}
