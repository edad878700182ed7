/*
 * Keeps the rules, score and saved form of a Spider game on twelve piles. canPickUp() decides what
 * may leave a column and canMove() adds where it may go; move() and legalActions() build on them.
 * The score changes by the difference in progressScore() across a move or a dealt row, and the
 * record keeps the old score for undo() to put back. readOwnPart() checks saved piles against what
 * the deal and these moves can produce.
 */
#include "games/spider/SpiderState.h"

#include "shell/Card.h"

namespace {

constexpr int kCards = 104;
constexpr int kRow = 10;

// A pile taken off to the sequence pile is always 13 cards of one suit, King to Ace.
bool isFullRun(const CardPile& pile, int start) {
  const int s = card::suit(pile.actual(start));
  for (int i = 0; i < 13; ++i) {
    const int c = pile.actual(start + i);
    if (card::suit(c) != s || card::rank(c) != card::kKing - i) return false;
  }
  return true;
}

// The folded deck holds each card of the suits played equally often: 2 of each of
// the 52 with four suits, 4 of each of suits 0 and 1 with two, 8 of suit 0 with one.
bool isFoldedDeck(const saved::CardTally& tally) {
  // Every fold is tried whatever m_config->suits holds, as a saved deal may have been folded under
  // another setting.
  for (int suits : {4, 2, 1}) {
    const int each = kCards / (13 * suits);
    bool match = true;
    for (int v = 0; v < 52 && match; ++v) match = tally.countOf(v) == (v < 13 * suits ? each : 0);
    if (match) return true;
  }
  return false;
}

}  // namespace

SpiderState::SpiderState(lang::User* settings)
    : SolitaireState(settings, 2, "SPIDER", kPiles), m_config(lang::make<SpiderConfig>(settings)) {
  loadGame();
}

bool SpiderState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || SolitaireState::instanceOf(name);
}

int SpiderState::drawCard() {
  const int c = SolitaireState::drawCard();
  const int r = card::rank(c);
  switch (m_config->suits) {
    case 1:
      return r;
    case 2:
      // Suits 0 and 2 become 0, suits 1 and 3 become 1: card 44, suit 3 and rank 5, turns into 18.
      return card::suit(c) % 2 * 13 + r;
    default:
      return c;
  }
}

void SpiderState::dealCards() {
  // Comes before the first draw, since drawCard() folds by this count and one deal must not mix
  // two folds.
  m_config->reloadSuits(settings());
  clearHistory();
  clearPiles();
  for (int pass = 0; pass < 5; ++pass) {
    for (int c = kFirstColumn; c <= kLastColumn; ++c) pileAt(c).addFaceDown(drawCard());
  }
  // These four follow the 50 already dealt; with 50 more for the stock that makes 104.
  for (int c = kFirstColumn; c <= 4; ++c) pileAt(c).addFaceDown(drawCard());
  for (int c = kFirstColumn; c <= kLastColumn; ++c) revealTop(c);
  for (int i = 0; i < 50; ++i) pileAt(kStock).addFaceDown(drawCard());
  setEnded(!hasMove());
}

int SpiderState::firstFaceUp(int p) const {
  if (p < kFirstColumn) return pile(p).count() - 1;
  return pile(p).firstFaceUp();
}

bool SpiderState::canPickUp(int p, int count) const {
  // Cards leave the columns only: the stock deals rows, and a run on the
  // sequence pile is off the table for good.
  if (!isColumn(p)) return false;
  const CardPile& from = pile(p);
  const int n = from.count();
  if (count <= 0 || count > n - firstFaceUp(p)) return false;
  // The deepest card of the group. The cards above must share its suit and fall by one each step,
  // as in 9, 8, 7.
  const int lowest = from.visible(n - count);
  for (int i = n - count + 1; i < n; ++i) {
    const int c = from.visible(i);
    if (card::suit(c) != card::suit(lowest) || !card::oneAbove(from.visible(i - 1), c)) return false;
  }
  return card::isCard(lowest);
}

bool SpiderState::canMove(int from, int to, int count) const {
  if (!canPickUp(from, count) || !validPile(to)) return false;
  if (from == to || from == kStock || to == kStock) return false;
  const int m = pile(from).visible(pile(from).count() - count);
  const int t = topCard(to);
  // The count is enough: canPickUp() has found one suit falling by one each step, and 13 such
  // cards can only run from King to Ace.
  if (to == kSequence) return count == 13;
  // Suits are not compared, so a column may be built in mixed suits, though canPickUp() will not
  // let such a group leave together. An empty column takes any run, not just a King.
  return t == card::kNone || card::oneAbove(t, m);
}

bool SpiderState::move(int from, int to, int count) {
  if (!canMove(from, to, count)) return false;
  const int start = pile(from).count() - count;
  const bool exposed = firstFaceUp(from) == start;
  const int scoreBefore = getScore();
  const int before = progressScore();
  pileAt(from).moveTopTo(pileAt(to), count);
  // Can be negative: moving a Queen off the King of her suit to an empty column loses 2.
  const int gain = progressScore() - before;
  pushRecord(lang::make<MoveRecord>(from, to, count, scoreBefore, exposed));
  addScore(gain);
  revealTop(from);
  endTest();
  return true;
}

bool SpiderState::dealRow() {
  if (pile(kStock).empty()) return false;
  const int scoreBefore = getScore();
  const int before = progressScore();
  int dealt = 0;
  for (int c = kFirstColumn; c <= kLastColumn && !pile(kStock).empty(); ++c, ++dealt) {
    pileAt(kStock).dealTopTo(pileAt(c), 1, CardPile::Face::Up);
  }
  // A source of -1 marks a dealt row for undo(), and dealt tells it how many columns got a card.
  pushRecord(lang::make<MoveRecord>(-1, -1, -1, scoreBefore, false, dealt));
  addScore(progressScore() - before);
  endTest();
  return true;
}

// Adds 2 for each card on the sequence pile and 1 for each card of a same-suit run headed by a
// face-up King in a column. The run may be incomplete or covered: King, Queen, Jack count 3 even
// under other cards. counter holds links between cards, hence the + 1, and a King alone or a run
// without one adds nothing.
int SpiderState::progressScore() const {
  int sum = 0;
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    const CardPile& p = pile(c);
    int counter = 0;
    for (int i = p.count() - 2; i >= p.firstFaceUp(); --i) {
      const int l = p.visible(i);
      const int u = p.visible(i + 1);
      if (card::suit(l) == card::suit(u) && card::oneAbove(l, u)) {
        ++counter;
        if (card::isKing(l)) {
          sum += counter + 1;
          counter = 0;
        }
      } else {
        counter = 0;
      }
    }
  }
  return sum + 2 * pile(kSequence).count();
}

bool SpiderState::hasMove() const {
  if (!pile(kStock).empty()) return true;
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    if (topCard(c) != card::kNone) return true;
  }
  return false;
}

// Cards change piles but never leave the game, so once the stock and columns are empty all 104 are
// on the sequence pile.
bool SpiderState::positionWon() const {
  for (int p = kStock; p <= kLastColumn; ++p) {
    if (!pile(p).empty()) return false;
  }
  return true;
}

bool SpiderState::undo() {
  lang::Ref<MoveRecord> r = popRecord();
  if (!r) return false;
  reopenDeal();
  if (r->from == -1) {
    // Back onto the stock in its own order, face down.
    for (int c = kFirstColumn + r->extra - 1; c >= kFirstColumn; --c) {
      // The column dealt to last gives back first, from 10 down to 1 for a full row, so column 1's
      // card ends on top of the stock again.
      pileAt(c).dealTopTo(pileAt(kStock), 1, CardPile::Face::Down);
    }
  } else {
    // The exposed card is hidden while it is still on top; the returning cards will cover it.
    if (r->flag) hideTop(r->from);
    pileAt(r->to).moveTopTo(pileAt(r->from), r->count);
  }
  setScore(r->value);
  return true;
}

void SpiderState::legalActions(ActionList& out) const {
  out.clear();
  if (!pile(kStock).empty()) out.push_back(Action::stock());
  for (int from = kFirstColumn; from <= kLastColumn; ++from) {
    // A longer run is movable only when every shorter one is.
    for (int count = 1; canPickUp(from, count); ++count) {
      for (int to = kFirstColumn; to <= kSequence; ++to) {
        if (canMove(from, to, count)) out.push_back(Action::move(from, to, count));
      }
    }
  }
}

void SpiderState::writeOwnPart(saved::Writer& out) const {
  for (int p = 0; p < kPiles; ++p) saved::writeTwoFacePile(out, pile(p));
}

bool SpiderState::readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) {
  saved::CardTally tally(8);  // folded to one suit, a card appears eight times
  for (int p = 0; p < kPiles; ++p) {
    const saved::Shape shape = p == kStock      ? saved::Shape::FaceDown
                               : p == kSequence ? saved::Shape::FaceUp
                                                : saved::Shape::Column;
    if (!saved::readTwoFacePile(in, piles[p], shape, kCards, tally)) return false;
  }
  if (tally.total() != kCards || !isFoldedDeck(tally)) return false;
  // Face-down cards never move: a column holds at most those it was dealt.
  for (int col = kFirstColumn; col <= kLastColumn; ++col) {
    // Columns 1 to 4 were dealt six cards and the others five, each with its top turned up, which
    // leaves at most five or four face down.
    if (piles[col].firstFaceUp() > (col <= 4 ? 5 : 4)) return false;
  }
  // Rows of ten leave the stock; runs of 13 reach the sequence pile.
  if (piles[kStock].count() % kRow != 0 || piles[kSequence].count() % 13 != 0) return false;
  for (int i = 0; i < piles[kSequence].count(); i += 13) {
    // The count is known to be a multiple of 13 here, so isFullRun() cannot run past the end of
    // the pile.
    if (!isFullRun(piles[kSequence], i)) return false;
  }
  return true;
}
