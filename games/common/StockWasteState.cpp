/*
 * Keeps the rules of a deal that runs from a stock to a waste: dealing and turning, moving cards,
 * undoing, judging the end and saving. move and dealStock push a record before they touch the
 * piles, then settle through endAfterMove or endAfterDeal whether the deal goes on. undo reads
 * those records back, with the score and m_moveSeen as they stood. Loading goes through the
 * pending fields in readOwnPart, and commitOwnPart copies them over.
 */
#include "games/common/StockWasteState.h"

#include <algorithm>

#include "shell/Card.h"

namespace {
constexpr int kCards = 52;
constexpr int kReserveSize = 13;
}  // namespace

StockWasteState::StockWasteState(lang::User* settings, const char* key, const Layout& layout,
                                 lang::Ref<StockConfig> config)
    : SolitaireState(settings, 1, key, layout.lastTableau + 1),
      m_layout(layout),
      m_config(std::move(config)) {}

bool StockWasteState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

void StockWasteState::beginDeal() {
  clearHistory();
  clearPiles();
  m_passes = 0;
  setEnded(false);
}

void StockWasteState::foundFirst(int c) {
  pileAt(m_layout.firstFoundation).addFaceUp(c);
  // Ranks run from 0 but the base rank from 1, so a first card of rank 6 gives 7; fitsFoundation
  // and readOwnPart take the 1 off again.
  m_baseRank = card::rank(c) + 1;
}

int StockWasteState::firstFaceUp(int p) const {
  // Only the top card of the waste or the reserve counts as face up, and an empty one gives -1.
  // The test p >= 0 keeps pile -1 from matching a layout without a reserve.
  if (p == m_layout.waste || (p == m_layout.reserve && p >= 0)) return pile(p).count() - 1;
  return pile(p).firstFaceUp();
}

bool StockWasteState::fitsFoundation(int f, int c) const {
  if (!isFoundation(f) || !card::isCard(c)) return false;
  const int t = topCard(f);
  if (t == card::kNone) return card::rank(c) == m_baseRank - 1;
  return card::suit(c) == card::suit(t) && card::oneAboveWrapping(c, t);
}

bool StockWasteState::turnPossible() const {
  return (m_config->redealLimit == -1 || m_passes < m_config->redealLimit) && !pile(m_layout.waste).empty();
}

bool StockWasteState::limitReached() const {
  return m_config->redealLimit != -1 && m_passes >= m_config->redealLimit;
}

void StockWasteState::record(int from, int to, int count, bool exposed) {
  // The flag "move seen" travels with the record, so that undo restores it too.
  pushRecord(lang::make<MoveRecord>(from, to, count, getScore(), exposed, m_moveSeen ? 1 : 0));
}

bool StockWasteState::move(int from, int to, int count) {
  if (!canMove(from, to, count)) return false;
  const int n = pile(from).count();
  // True when the cards taken are all the face-up ones of the pile: a reserve of 13 giving up 1
  // compares 12 with 13 - 1. undo needs this to turn the reserve's next card down again.
  const bool exposed = firstFaceUp(from) == n - count;
  record(from, to, count, exposed);
  pileAt(from).moveTopTo(pileAt(to), count, CardPile::Face::Up);
  if (isFoundation(to)) addScore(m_config->points * count);
  revealTop(from);
  endAfterMove();
  return true;
}

bool StockWasteState::dealStock() {
  CardPile& stock = pileAt(m_layout.stock);
  CardPile& waste = pileAt(m_layout.waste);
  if (stock.empty()) {
    if (limitReached()) return false;
    // A turn gets its own record besides the deal's below, so undoing the whole click takes two
    // calls of undo.
    record(m_layout.waste, m_layout.stock, waste.count(), false);
    m_moveSeen = false;
    ++m_passes;
    // The waste's bottom card becomes the stock's top.
    waste.dealTopTo(stock, waste.count(), CardPile::Face::Down);
  }
  const int n = std::min(m_config->cardsPerDeal, stock.count());
  record(m_layout.stock, m_layout.waste, n, false);
  stock.dealTopTo(waste, n, CardPile::Face::Up);
  endAfterDeal();
  return true;
}

void StockWasteState::endAfterMove() {
  const bool turn = turnPossible();
  // With the stock spent and no turn left, a move seen earlier proves nothing, so the flag is
  // cleared and hasMove looks at the table afresh.
  if (pile(m_layout.stock).empty() && !turn) m_moveSeen = false;
  if (!m_moveSeen) m_moveSeen = hasMove();
  settleDeal(!pile(m_layout.stock).empty() || turn || m_moveSeen, positionWon());
}

void StockWasteState::endAfterDeal() {
  // While turns remain, one move seen since the last turn keeps the flag up, and a pass that shows
  // none leaves it false when the stock runs out. Once the limit is reached, each deal is judged
  // anew.
  if (limitReached()) m_moveSeen = false;
  if (!m_moveSeen) m_moveSeen = hasMove();
  settleDeal(!pile(m_layout.stock).empty() || m_moveSeen, positionWon());
}

bool StockWasteState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  CardPile& from = pileAt(r->from);
  CardPile& to = pileAt(r->to);
  if (r->from == m_layout.stock && r->to == m_layout.waste) {
    to.dealTopTo(from, r->count, CardPile::Face::Down);
  } else if (r->from == m_layout.waste && r->to == m_layout.stock) {
    to.dealTopTo(from, r->count, CardPile::Face::Up);
    --m_passes;
  } else {
    // Must come before the card returns, while the card that the move exposed is still on top.
    if (r->flag && r->from == m_layout.reserve) hideTop(r->from);
    to.moveTopTo(from, r->count, CardPile::Face::Up);
  }
  setScore(r->value);
  m_moveSeen = r->extra != 0;
  return true;
}

void StockWasteState::legalActions(ActionList& out) const {
  out.clear();
  if (!pile(m_layout.stock).empty() || !limitReached()) out.push_back(Action::stock());
  for (int from = 0; from < pileCount(); ++from) {
    for (int count = 1; count <= pile(from).count(); ++count) {
      if (!canPickUp(from, count)) continue;
      for (int to = 0; to < pileCount(); ++to) {
        if (canMove(from, to, count)) out.push_back(Action::move(from, to, count));
      }
    }
  }
}

bool StockWasteState::positionOver() const {
  return pile(m_layout.stock).empty() && !turnPossible() && !hasMove();
}

bool StockWasteState::positionWon() const {
  for (int f = m_layout.firstFoundation; f < m_layout.firstFoundation + 4; ++f) {
    if (pile(f).count() != 13) return false;
  }
  return true;
}

saved::Shape StockWasteState::shapeOf(int p) const {
  if (p == m_layout.reserve) return saved::Shape::TopUp;
  if (p == m_layout.stock) return saved::Shape::FaceDown;
  return saved::Shape::FaceUp;
}

void StockWasteState::writeOwnPart(saved::Writer& out) const {
  out.i32(m_passes);
  out.i32(m_baseRank);
  for (int p = 0; p < pileCount(); ++p) saved::writeTwoFacePile(out, pile(p));
}

bool StockWasteState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  // Held below any count that the next turn of the waste could overflow.
  m_pendingPasses = std::min(in.i32(), kMaxPasses);
  m_pendingBaseRank = in.i32();
  if (!in.ok() || m_pendingBaseRank < 1 || m_pendingBaseRank > 13 || m_pendingPasses < 0) return false;
  if (m_config->redealLimit != -1 && m_pendingPasses > m_config->redealLimit) return false;
  // One tally runs through all the piles, so the check after the loop covers the whole pack.
  saved::CardTally tally(1);
  for (int p = 0; p < pileCount(); ++p) {
    const int limit = p == m_layout.reserve ? kReserveSize : isFoundation(p) ? 13 : kCards;
    if (!saved::readTwoFacePile(in, piles[p], shapeOf(p), limit, tally)) return false;
  }
  if (!tally.complete()) return false;
  // Foundations start at the base rank and go up in suit.
  for (int f = m_layout.firstFoundation; f < m_layout.firstFoundation + 4; ++f) {
    const CardPile& pf = piles[f];
    if (pf.empty()) continue;
    if (card::rank(pf.actual(0)) != m_pendingBaseRank - 1) return false;
    for (int i = 1; i < pf.count(); ++i) {
      const int c = pf.actual(i);
      if (card::suit(c) != card::suit(pf.actual(i - 1)) || !card::oneAboveWrapping(c, pf.actual(i - 1))) {
        return false;
      }
    }
  }
  return true;
}

void StockWasteState::commitOwnPart() {
  m_passes = m_pendingPasses;
  m_baseRank = m_pendingBaseRank;
  // The save does not hold this flag. Starting from true keeps a loaded deal from being settled as
  // stuck until a turn of the waste, or having no turns left, clears it.
  m_moveSeen = true;
}
