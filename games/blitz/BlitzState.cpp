/*
 * Runs the rules of a Blitz deal as one set of fields under the state's monitor. A placement saves
 * an image for undo, moves the top card into the grid, works out the totals and tests for the end.
 * Lines at 21 or over raise a flag that holds the end back until scoreLines has cleared them and
 * checkEnd runs again. The clock is a start tick, so holding, undoing and loading all work by
 * moving that tick. Saved images are read into a pending copy first and reach the live fields in
 * commitOwnPart.
 */
#include "games/blitz/BlitzState.h"

#include <algorithm>

#include "base/SyncLock.h"
#include "platform/Clock.h"
#include "shell/Card.h"

namespace {

// What 52 placements can do to the hands of one deal, with room to spare.
constexpr int kMaxHands = 512;
// How an empty cell, -1 in the grid, reads back from its single byte.
constexpr int kEmptyByte = 255;

struct LevelRule {
  int target;
  int seconds;
};

// Levels 6 to 8 work out their target, so level 7 needs 7 + 9 = 16 hands. From level 9 on the rule
// stays the same, and a level below 1 gets the rule of level 1.
LevelRule ruleFor(int level) {
  switch (level) {
    case 1:
      return {5, 180};
    case 2:
      return {10, 150};
    case 3:
      return {12, 150};
    case 4:
      return {12, 120};
    case 5:
      return {14, 120};
    case 6:
    case 7:
    case 8:
      return {level + 9, 120};
    default:
      return level >= 9 ? LevelRule{18, 105} : LevelRule{5, 180};
  }
}

// The largest bonus a won deal can bring at any level an image may carry.
constexpr int kMaxBonus = BlitzState::kMaxLevel * 1000 + (BlitzState::kMaxLevel + 2) * 180 * 50;

}  // namespace

BlitzState::BlitzState(lang::User* settings) : SolitaireState(settings, 1, "BLITZ", 0) {
  // The table reads the saved deal during its set-up, not the constructor.
  m_grid.fill(-1);
}

bool BlitzState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

int BlitzState::targetFor(int level) { return ruleFor(level).target; }
int BlitzState::timeLimitFor(int level) { return ruleFor(level).seconds; }

int BlitzState::cardValue(int value) {
  if (!card::isCard(value)) return 0;
  const int rank = card::rank(value) + 1;
  if (rank == 1) return 11;
  return std::min(rank, 10);
}

// A place off the grid gives -1 just like an empty cell, so a caller about to write must check the
// indices as well.
int BlitzState::cell(int column, int row) const {
  return validIndex(column) && validIndex(row) ? m_grid[column * kSide + row] : -1;
}

// The monitor is held across the whole base call, so the end test on the other thread can't see a
// half-made deal. The lock nests: placeCard holds it while computeTotals and checkEnd take it
// again.
bool BlitzState::newGame(bool resetScore) {
  lang::SyncLock lock(this, true);
  return SolitaireState::newGame(resetScore);
}

bool BlitzState::restartDeal() {
  lang::SyncLock lock(this, true);
  return SolitaireState::restartDeal();
}

bool BlitzState::forfeit() {
  lang::SyncLock lock(this, true);
  return SolitaireState::forfeit();
}

void BlitzState::dealCards() {
  lang::SyncLock lock(this, true);
  // Snapshots go first, so that undo can't step back into the previous deal.
  m_snapshots.clear();
  clearHistory();
  m_lineFlag = false;
  for (int& v : m_drawPile) v = drawCard();
  m_grid.fill(-1);
  m_rowTotals.fill(0);
  m_columnTotals.fill(0);
  const LevelRule rule = ruleFor(getLevel());
  m_target = rule.target;
  m_timeLimit = rule.seconds;
  m_handsMade = 0;
  m_endReason = kNoEnd;
  m_cardsLeft = kCards;
  setEnded(false);
  m_startTick = plat::tickCount();
  m_clockHeld = false;
}

void BlitzState::startClock() {
  lang::SyncLock lock(this, true);
  m_startTick = plat::tickCount();
  m_clockHeld = false;
}

void BlitzState::holdClock() {
  lang::SyncLock lock(this, true);
  if (m_clockHeld) return;
  m_heldAt = plat::tickCount();
  m_clockHeld = true;
}

void BlitzState::releaseClock() {
  lang::SyncLock lock(this, true);
  if (!m_clockHeld) return;
  // With a start at 1000, a hold at 5000 and a release at 9000, the start moves to 5000 and the
  // elapsed time is still 4000 ms.
  m_startTick += plat::tickCount() - m_heldAt;
  m_clockHeld = false;
}

uint32_t BlitzState::clockNow() const { return m_clockHeld ? m_heldAt : plat::tickCount(); }

bool BlitzState::hasEmptyCell() const { return std::find(m_grid.begin(), m_grid.end(), -1) != m_grid.end(); }

bool BlitzState::placeCard(int column, int row) {
  lang::SyncLock lock(this, true);
  // A click queued before the time ran out must not score after the end.
  if (isEnded() || m_cardsLeft <= 0 || cell(column, row) != -1 || !validIndex(column) || !validIndex(row)) {
    return false;
  }
  // The image must be taken before the grid or the count changes, as undo restores exactly this
  // position.
  lang::Ref<lang::ByteArray> before = writeImage();
  m_snapshots.emplace_back(before->data, before->data + before->length);
  // The pile array itself is left alone and just the count drops, so the cards from index
  // m_cardsLeft up are those already drawn. readOwnPart relies on this.
  m_grid[column * kSide + row] = m_drawPile[m_cardsLeft - 1];
  --m_cardsLeft;
  computeTotals();
  checkEnd();
  return true;
}

void BlitzState::computeTotals() {
  lang::SyncLock lock(this, true);
  auto total = [](std::array<int, kSide> cards) {
    int sum = 0;
    int softAces = 0;
    for (int v : cards) {
      sum += cardValue(v);
      if (card::isAce(v)) ++softAces;
    }
    // Aces start at 11 and drop to 1 one at a time, as far as needed: ace, ace and 9 make 31, then
    // 21 with one ace lowered.
    while (sum > 21 && softAces > 0) {
      sum -= 10;
      --softAces;
    }
    return sum;
  };
  m_lineFlag = false;
  for (int k = 0; k < kSide; ++k) {
    // Cells are stored column by column, so row k is every fourth cell from k, while column k is
    // four cells in a run.
    m_rowTotals[k] =
        total({m_grid[0 * kSide + k], m_grid[1 * kSide + k], m_grid[2 * kSide + k], m_grid[3 * kSide + k]});
    m_columnTotals[k] =
        total({m_grid[k * kSide + 0], m_grid[k * kSide + 1], m_grid[k * kSide + 2], m_grid[k * kSide + 3]});
    if (m_rowTotals[k] >= 21 || m_columnTotals[k] >= 21) m_lineFlag = true;
  }
}

bool BlitzState::scoreLines() {
  lang::SyncLock lock(this, true);
  // Cells are marked first and cleared afterwards, so a card where two lines cross counts once.
  std::array<bool, kCells> clear{};
  auto markRow = [&](int r) {
    for (int c = 0; c < kSide; ++c) clear[c * kSide + r] = true;
  };
  auto markColumn = [&](int c) {
    for (int r = 0; r < kSide; ++r) clear[c * kSide + r] = true;
  };
  int lines = 0;
  for (int k = 0; k < kSide; ++k) {
    if (m_rowTotals[k] == 21) {
      ++lines;
      markRow(k);
    }
    if (m_columnTotals[k] == 21) {
      ++lines;
      markColumn(k);
    }
  }
  if (lines > 0) {
    int cards = 0;
    for (int i = 0; i < kCells; ++i) {
      if (clear[i] && m_grid[i] != -1) {
        ++cards;
        m_grid[i] = -1;
      }
    }
    // One full row scores 4 + 10 = 14. A full row and column crossing hold 7 cards: 7 + 20 = 27
    // here, and 1000 + 70 more below.
    addScore(cards + 10 * lines);
    // One line makes 1 hand, two make 3, three make 4. Hands are added singly because each one
    // past the target pays more: going from 4 to 7 with a target of 5 pays 0, 50 and 100.
    const int hands = lines == 1 ? 1 : lines == 2 ? 3 : lines + 1;
    for (int step = 0; step < hands; ++step) {
      ++m_handsMade;
      if (m_handsMade > m_target) addScore(50 * (m_handsMade - m_target));
    }
    if (lines >= 2) addScore(1000 + 10 * cards);
  } else {
    // Busts are looked at when no line is at 21, since clearing a 21 may take a card out of a
    // busted line crossing it.
    int busted = 0;
    for (int k = 0; k < kSide; ++k) {
      if (m_rowTotals[k] > 21) {
        ++busted;
        markRow(k);
      }
      if (m_columnTotals[k] > 21) {
        ++busted;
        markColumn(k);
      }
    }
    if (busted == 0) return false;
    for (int i = 0; i < kCells; ++i) {
      if (clear[i]) m_grid[i] = -1;
    }
    // The count may go below zero, which is why readOwnPart accepts negative hands.
    m_handsMade -= busted;
  }
  computeTotals();
  return m_lineFlag;
}

int BlitzState::secondsLeft() const {
  // Unsigned subtraction stays right when the tick counter wraps. Part seconds are dropped, so a
  // 180 second deal shows 0 during its last second and -1 from 181 on.
  const uint32_t elapsed = (clockNow() - m_startTick) / 1000u;
  return m_timeLimit - static_cast<int>(elapsed);
}

void BlitzState::checkEnd() {
  lang::SyncLock lock(this, true);
  // Lines waiting to be scored hold the end back.
  if (isEnded() || m_lineFlag) return;
  const int left = secondsLeft();
  if (left < 0) {
    m_endReason = kTimeUp;
  } else if (m_cardsLeft == 0) {
    m_endReason = kDrawPileUsed;
  } else if (!hasEmptyCell()) {
    m_endReason = kGridFull;
  } else {
    return;
  }
  const bool won = m_handsMade >= m_target;
  if (won) {
    const int level = getLevel();
    // The bonus must be set before settleDeal, as winBonus hands it to the base. Winning level 3
    // with the pile used and 20 seconds left gives 3000 + 5 * 20 * 50 = 8000.
    m_bonus = level * 1000;
    if (m_cardsLeft == 0) m_bonus += (level + 2) * std::max(left, 0) * 50;
  }
  settleDeal(false, won);
}

bool BlitzState::undo() {
  lang::SyncLock lock(this, true);
  if (m_snapshots.empty()) return false;
  const std::vector<uint8_t> before = std::move(m_snapshots.back());
  m_snapshots.pop_back();
  reopenDeal();
  // The snapshot carries its elapsed time, so the clock goes back with it.
  return readImage(before.data(), static_cast<int>(before.size()));
}

bool BlitzState::canUndo() const { return !m_snapshots.empty() && !isEnded(); }

void BlitzState::legalActions(ActionList& out) const {
  out.clear();
  if (isEnded() || m_cardsLeft <= 0) return;
  for (int i = 0; i < kCells; ++i) {
    if (m_grid[i] == -1) out.push_back(Action::move(-1, i, 1));
  }
}

bool BlitzState::acceptsTotals(int score, int startScore, int level) const {
  // Kept for readOwnPart, which checks the stored target and time against this level, so this call
  // has to come first.
  m_imageLevel = level;
  return level <= kMaxLevel && score <= kMaxScore && startScore <= score;
}

// The order and widths here must match readOwnPart. Time is stored as elapsed milliseconds, not as
// a tick, so it can be resumed at a later tick count.
void BlitzState::writeOwnPart(saved::Writer& out) const {
  out.i32(m_handsMade);
  out.i32(m_target);
  out.i32(m_timeLimit);
  out.i32(m_cardsLeft);
  out.i32(m_endReason);
  out.i32(m_bonus);
  out.u8(isEnded() ? 1 : 0);
  out.u8(isWon() ? 1 : 0);
  out.i32(static_cast<int32_t>(clockNow() - m_startTick));
  for (int v : m_drawPile) out.u8(v);
  for (int k = 0; k < kSide; ++k) {
    out.u8(m_rowTotals[k]);
    out.u8(m_columnTotals[k]);
    for (int r = 0; r < kSide; ++r) out.u8(m_grid[k * kSide + r]);
  }
}

// Everything is read into a local copy, and a refused image leaves m_pending and the live deal as
// they were.
bool BlitzState::readOwnPart(saved::Reader& in, std::vector<CardPile>&) {
  Fields f;
  f.handsMade = in.i32();
  f.target = in.i32();
  f.timeLimit = in.i32();
  f.cardsLeft = in.i32();
  f.endReason = in.i32();
  f.bonus = in.i32();
  const int ended = in.u8();
  const int won = in.u8();
  f.elapsed = in.i32();
  if (!in.ok()) return false;
  if (f.handsMade < -kMaxHands || f.handsMade > kMaxHands) return false;
  // Target and time follow from the level.
  const bool rule = f.target == targetFor(m_imageLevel) && f.timeLimit == timeLimitFor(m_imageLevel);
  if (!rule || f.cardsLeft < 0 || f.cardsLeft > kCards || f.bonus < 0 || f.bonus > kMaxBonus) return false;
  if (ended < 0 || ended > 1 || won < 0 || won > 1 || f.elapsed < 0) return false;
  f.ended = ended == 1;
  f.won = won == 1;
  // A deal in play has no end reason; a stored ended deal is a won one (a lost
  // deal is stored as no game) and has its reason.
  if (!f.ended && (f.won || f.endReason != kNoEnd)) return false;
  if (f.ended &&
      (!f.won || f.endReason < kDrawPileUsed || f.endReason > kGridFull || f.handsMade < f.target)) {
    return false;
  }
  // The draw pile keeps the whole deal; the grid holds cards already drawn, once each.
  saved::CardTally deal(1);
  for (int& v : f.drawPile) {
    v = in.u8();
    if (!deal.add(v)) return false;
  }
  saved::CardTally placed(1);
  for (int k = 0; k < kSide; ++k) {
    in.u8();  // the totals are worked out again from the cells
    in.u8();
    for (int r = 0; r < kSide; ++r) {
      const int b = in.u8();
      int& v = f.grid[k * kSide + r];
      v = b == kEmptyByte ? -1 : b;
      if (v == -1) continue;
      if (!placed.add(v)) return false;
      // The range check on cardsLeft above keeps this iterator inside the pile. With 50 cards
      // left, just the cards at 50 and 51 may lie in the grid.
      const auto drawn = f.drawPile.begin() + f.cardsLeft;
      if (std::find(drawn, f.drawPile.end(), v) == f.drawPile.end()) return false;
    }
  }
  if (!in.ok()) return false;
  m_pending = f;
  return true;
}

void BlitzState::commitOwnPart() {
  lang::SyncLock lock(this, true);
  const Fields& f = m_pending;
  m_handsMade = f.handsMade;
  m_target = f.target;
  m_timeLimit = f.timeLimit;
  m_cardsLeft = f.cardsLeft;
  m_endReason = f.endReason;
  m_bonus = f.bonus;
  m_drawPile = f.drawPile;
  m_grid = f.grid;
  m_imageEnded = f.ended;
  m_imageWon = f.won;
  // Setting the start back by the elapsed time lets the clock run on from where the image left it.
  m_startTick = plat::tickCount() - static_cast<uint32_t>(f.elapsed);
  m_clockHeld = false;
  computeTotals();
}
