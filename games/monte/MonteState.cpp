#include "games/monte/MonteState.h"

#include <cstdlib>

#include "shell/Card.h"

namespace {
// Shift and refill records of a compaction carry flag 1; a refill has no target.
constexpr int kRefill = -1;
}  // namespace

MonteState::MonteState(lang::User* settings)
    : SolitaireState(settings, 1, "MONTE", kPiles), m_config(lang::make<MonteConfig>()) {
  loadGame();
}

bool MonteState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void MonteState::dealCards() {
  clearHistory();
  clearPiles();
  for (int c = kFirstCell; c <= kLastCell; ++c) pileAt(c).addFaceUp(drawCard());
  std::vector<int> stock;
  for (int i = 0; i < kStockCards; ++i) stock.push_back(drawCard());
  // The first card dealt to the stock is its front, which lies on top.
  for (auto it = stock.rbegin(); it != stock.rend(); ++it) pileAt(kStock).addFaceDown(*it);
  setEnded(!hasMove());
}

bool MonteState::isPair(int a, int b) const {
  if (a == b || !isCell(a) || !isCell(b)) return false;
  if (std::abs(row(a) - row(b)) > 1 || std::abs(column(a) - column(b)) > 1) return false;
  const int x = topCard(a);
  const int y = topCard(b);
  return card::isCard(x) && card::isCard(y) && card::rank(x) == card::rank(y);
}

bool MonteState::hasEmptyCell() const {
  for (int c = kFirstCell; c <= kLastCell; ++c) {
    if (pile(c).empty()) return true;
  }
  return false;
}

bool MonteState::canCompact() const {
  bool gap = false;
  for (int c = kFirstCell; c <= kLastCell; ++c) {
    if (pile(c).empty()) {
      gap = true;
    } else if (gap) {
      return true;
    }
  }
  return gap && !pile(kStock).empty();
}

bool MonteState::hasMove() const {
  bool gap = false;
  for (int c = kFirstCell; c <= kLastCell; ++c) {
    if (pile(c).empty()) {
      gap = true;
      continue;
    }
    if (gap) return true;  // compacting would change the grid
    for (int d = c + 1; d <= kLastCell; ++d) {
      if (isPair(c, d)) return true;
    }
  }
  return gap && !pile(kStock).empty();
}

bool MonteState::positionWon() const {
  for (int p = 0; p < kPiles; ++p) {
    if (!pile(p).empty()) return false;
  }
  return true;
}

bool MonteState::removePair(int a, int b) {
  if (!isPair(a, b)) return false;
  const int points = m_config->points;
  addScore(points);
  const int x = topCard(a);
  const int y = topCard(b);
  pileAt(a).clear();
  pileAt(b).clear();
  pushRecord(lang::make<MoveRecord>(a, b, x, y, false, points));
  settleDeal(hasMove(), positionWon());
  return true;
}

bool MonteState::compactAndDeal() {
  bool moved = false;
  int last = 0;
  std::vector<lang::Ref<MoveRecord>> shifts;
  for (int i = kFirstCell; i <= kLastCell; ++i) {
    if (!pile(i).empty()) {
      last = i;
      continue;
    }
    int j = i + 1;
    while (j <= kLastCell && pile(j).empty()) ++j;
    if (j > kLastCell) continue;
    pileAt(j).moveTopTo(pileAt(i), 1);
    shifts.push_back(lang::make<MoveRecord>(i, j, -1, -1, true, 0));
    last = i;
    moved = true;
  }
  for (int c = last + 1; c <= kLastCell && !pile(kStock).empty(); ++c) {
    pileAt(kStock).dealTopTo(pileAt(c), 1, CardPile::Face::Up);
    moved = true;
  }
  if (!moved) return false;
  for (lang::Ref<MoveRecord>& r : shifts) pushRecord(std::move(r));
  pushRecord(lang::make<MoveRecord>(last + 1, kRefill, -1, -1, true, 0));
  settleDeal(hasMove(), positionWon());
  return true;
}

void MonteState::undoCompaction(const MoveRecord& refill) {
  // The refilled cells go back onto the stock from the highest down, so the
  // stock's front is again the card it dealt first and a new click deals the same.
  int end = refill.from;
  while (end <= kLastCell && !pile(end).empty()) ++end;
  for (int c = end - 1; c >= refill.from && c >= kFirstCell; --c) {
    pileAt(c).moveTopTo(pileAt(kStock), 1, CardPile::Face::Down);
  }
  for (;;) {
    const MoveRecord* shift = lastRecord();
    if (!shift || !shift->flag || shift->to == kRefill) break;
    if (isCell(shift->from) && isCell(shift->to)) pileAt(shift->from).moveTopTo(pileAt(shift->to), 1);
    popRecord();
  }
}

bool MonteState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  if (!r->flag) {
    if (isCell(r->from)) pileAt(r->from).addFaceUp(r->count);
    if (isCell(r->to)) pileAt(r->to).addFaceUp(r->value);
    subtractScore(r->extra);
  } else if (r->to == kRefill) {
    undoCompaction(*r);
  } else if (isCell(r->from) && isCell(r->to)) {
    pileAt(r->from).moveTopTo(pileAt(r->to), 1);
  }
  // The position undone to always offered the move just taken back.
  if (!hasMove()) settleDeal(false, positionWon());
  return true;
}

void MonteState::legalActions(ActionList& out) const {
  out.clear();
  for (int a = kFirstCell; a <= kLastCell; ++a) {
    for (int b = a + 1; b <= kLastCell; ++b) {
      if (isPair(a, b)) out.push_back(Action::move(a, b, 2));
    }
  }
  if (canCompact()) out.push_back(Action::stock());
}

void MonteState::writeOwnPart(saved::Writer& out) const {
  out.u8(isEnded() ? 1 : 0);
  out.u8(isWon() ? 1 : 0);
  // The stock front first, as it is dealt.
  const CardPile& stock = pile(kStock);
  out.u8(stock.count());
  for (int i = stock.count() - 1; i >= 0; --i) out.u8(stock.actual(i));
  for (int c = kFirstCell; c <= kLastCell; ++c) saved::writeFaceUpPile(out, pile(c));
}

bool MonteState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  // Both flags are replaced: the position decides whether the deal is over, and a
  // stored win must not survive into a deal that could then be lost.
  const int ended = in.u8();
  const int won = in.u8();
  if (ended < 0 || ended > 1 || won < 0 || won > 1) return false;
  saved::CardTally tally(1);
  CardPile front;
  if (!saved::readFaceUpPile(in, front, kStockCards, tally)) return false;
  CardPile& stock = piles[kStock];
  stock.clear();
  for (int i = front.count() - 1; i >= 0; --i) stock.addFaceDown(front.actual(i));
  for (int c = kFirstCell; c <= kLastCell; ++c) {
    if (!saved::readFaceUpPile(in, piles[c], 1, tally)) return false;
  }
  // Cards leave in pairs; an empty table is a won deal, never stored as a game.
  const int removed = 52 - tally.total();
  return removed % 2 == 0 && tally.total() > 0;
}
