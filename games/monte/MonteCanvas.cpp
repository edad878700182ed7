/*
 * Draws a grid of cards beside a stacked stock and turns presses on them into pair removals and
 * compactions. A press changes the MonteState first; the sprites then catch up, a removed pair
 * flying off or the cards closing up cell by cell, and showState lays the table afresh from the
 * state after a compaction that leaves the deal unfinished. Pile places are set in setup before
 * any card is laid, since card positions, the marker and the stock's click area are all worked out
 * from them. The stock's tip depends on the position, so it is set again after a play.
 */
#include "games/monte/MonteCanvas.h"

#include "base/Dimension.h"
#include "base/Event.h"
#include "base/Font.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"
#include "engine/NumberSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/ToolTipSprite.h"
#include "engine/WaveSprite.h"

namespace lang {
namespace {

constexpr int kStockCentreX = 50, kStockCentreY = 240;
constexpr int kCellCentreX[MonteState::kColumns] = {171, 251, 331, 411, 491};
constexpr int kCellCentreY[4] = {75, 171, 267, 363};
constexpr int kGatherSteps = 12;
constexpr int kMarkerInset = 2;  // the marker frame stands this far above and left of the card

// Sets a turned card upright; a null sprite or one of another kind fails the cast and is left
// alone.
void unturn(CardSprite* sprite) {
  RotateCardSprite* turned = cast<RotateCardSprite>(sprite);
  if (turned != nullptr && turned->getAngle() != 0) turned->setAngle(0);
}

}  // namespace

bool MonteCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

bool MonteCanvas::createState() { return adoptState(make<MonteState>(getSettings())); }

void MonteCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  setPilePlace(MonteState::kStock, kStockCentreX, kStockCentreY);
  for (int c = MonteState::kFirstCell; c <= MonteState::kLastCell; ++c) {
    setPilePlace(c, kCellCentreX[MonteState::column(c)], kCellCentreY[MonteState::row(c)]);
  }
  // The images are taken in order through img, so the put calls below must keep their sequence.
  int img = 0, n = 1;  // the first integer is not the table's

  putTableHead(kGameIndex, nameCentred, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);
  // From now on a pile's place is its top-left corner.
  shiftPilePlaces(-m_nCardWidth / 2, -m_nCardHeight / 2);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kUndoFirst, images, img, n);

  Ref<Sprite> marker = make<Sprite>();
  marker->setImage(imageOrNull(images, img++));
  marker->setVisible(false);
  putSprite(kMarkerSprite, marker.get());

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "MO", images, img, n);

  Ref<Font> font = make<Font>("Arial", Font::BOLD, 12);
  m_toolTip = make<ToolTipSprite>(String(""), font.get());
  m_toolTip->setVisible(false);
  putSprite(kToolTipSprite, m_toolTip.get());

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

int MonteCanvas::cardX(int pile) const { return getPileX(pile) + m_nCardWidth / 2; }

// Indices 0 and 1 give 0, 2 and 3 give 2, and index 31 gives 30. An index below 0, as stockArea
// passes for an empty stock, gives 0.
int MonteCanvas::stockStep(int index) {
  // Two cards a step of two pixels: each step shows a card's light rim under its outline, so
  // the stacked edge reads as cards rather than as a dark slab of outlines.
  return index > 0 ? 2 * (index / 2) : 0;
}

// Adds back the same half height that setup took off the pile's place, so the result is the card's
// centre again.
int MonteCanvas::cardY(int pile, int index) const {
  return getPileY(pile) + m_nCardHeight / 2 + (pile == MonteState::kStock ? stockStep(index) : 0);
}

// A sprite whose pile is -1, as discardCard leaves it, belongs to no place and is not moved.
void MonteCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  if (sprite == nullptr || sprite->getPile() < 0 || sprite->getPile() >= kPiles) return;
  const int x = cardX(sprite->getPile()), y = cardY(sprite->getPile(), sprite->getPosition());
  unturn(sprite);
  moveCardTo(sprite, x, y, animate, extraSteps);
}

Rectangle MonteCanvas::stockArea() const {
  // The stock as drawn: its place, down to the lower edge of its last card.
  MonteState* s = monte();
  const int count = s != nullptr ? s->pile(MonteState::kStock).count() : 0;
  return Rectangle(getPileX(MonteState::kStock), getPileY(MonteState::kStock), m_nCardWidth,
                   m_nCardHeight + stockStep(count - 1));
}

// The cases narrow in order: with no gap in the grid a pair has to go first, and dealing is
// offered just while the stock holds cards.
String MonteCanvas::statusText() const {
  MonteState* s = monte();
  if (s == nullptr || s->isFinished()) return String("");
  if (!s->hasEmptyCell()) return String("Remove adjacent pairs before dealing");
  if (s->pile(MonteState::kStock).count() > 0) return String("Click to compact and deal");
  return String("Click to compact");
}

void MonteCanvas::showStatus() {
  // The area follows the stock's height: the tip of the last one goes first.
  setToolTip(m_statusArea, String(""));
  m_statusArea = stockArea();
  setToolTip(m_statusArea, statusText());
}

// A negative cell clears the choice and hides the marker.
void MonteCanvas::select(int cell) {
  m_nSelectedCell = cell;
  Sprite* marker = spriteAs<Sprite>(kMarkerSprite);
  if (marker == nullptr) return;
  if (cell < 0) {
    marker->setVisible(false);
    return;
  }
  marker->setLocation(getPileX(cell) - kMarkerInset, getPileY(cell) - kMarkerInset);
  marker->setVisible(true);
}

// ---- Dealing -------------------------------------------------------------------------------

void MonteCanvas::gatherCards(bool animate) {
  for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) unturn(cardAt(i));
  SolitaireCanvas::gatherCards(animate);
}

bool MonteCanvas::deal(bool fresh, bool sameDeal) {
  if (!CardTable::deal(fresh, sameDeal)) return false;
  showStatus();
  return true;
}

void MonteCanvas::dealCardSprites() {
  MonteState* s = monte();
  if (s == nullptr) return;
  for (int c = MonteState::kFirstCell; c <= MonteState::kLastCell; ++c) {
    if (s->pile(c).count() == 0) continue;
    dealCardSprite(s->pile(c).visible(0), c, 0, cardX(c), cardY(c, 0));
  }
  // Two animation rounds pass between the grid's cards and the stock's.
  for (int i = 0; i < 2; ++i) {
    m_bAnimating = true;
    waitWhileAnimating();
  }
  const CardPile& stock = s->pile(MonteState::kStock);
  for (int i = 0; i < stock.count(); ++i) {
    CardSprite* card = cardAt(m_nNextDealSprite++);
    if (card == nullptr) break;
    setCardFace(card, -1);
    card->setPlace(MonteState::kStock, i);
    card->setLocation(m_nDealX, m_nDealY);
    placeCardSprite(card, true, 0);
  }
}

void MonteCanvas::showState() {
  CardTable::showState();
  showStatus();
}

int MonteCanvas::layPiles(int next) {
  for (int c = MonteState::kFirstCell; c <= MonteState::kLastCell; ++c) next = layPile(c, next);
  return layPile(MonteState::kStock, next);
}

// ---- Input ---------------------------------------------------------------------------------

bool MonteCanvas::mousePressed(Event* e) {
  // The phase is read before pressReachesGame, which may change it by taking the press as the
  // answer to the question.
  const bool asked = m_nPhase == table::kConfirm;
  if (!pressReachesGame(e)) {
    if (asked && m_nPhase == table::kPlaying) showStatus();  // answered no
    return true;
  }
  MonteState* s = monte();
  const Rectangle stock = stockArea();
  if (e->x > stock.x && e->x < stock.x + stock.width && e->y > stock.y && e->y < stock.y + stock.height) {
    // False means the grid had nothing to close or refill, so the chosen cell stays chosen.
    if (!s->compactAndDeal()) return true;
    animateCompact();
    select(-1);
    if (isGameOver()) gameEnded();
    return true;
  }
  CardSprite* card = cardUnder(e->x, e->y);
  if (card == nullptr || !MonteState::isCell(card->getPile())) return true;
  const int cell = card->getPile();
  if (m_nSelectedCell < 0) {
    select(cell);
  } else if (m_nSelectedCell == cell) {
    // A second press on the chosen cell drops the choice; a press on a cell that makes no pair
    // with it leaves it standing.
    select(-1);
  } else if (s->removePair(m_nSelectedCell, cell)) {
    discardCard(m_nSelectedCell, cell);
    m_nShownScore = s->getScore();
    showScore(m_nShownScore);
    select(-1);
    followUndo();
    showStatus();
    if (isGameOver()) gameEnded();
  }
  return true;
}

// The state has already emptied both cells, but their sprites still carry the cell numbers and are
// found by them. Setting the pile to -1 afterwards keeps later searches and layouts of the cells
// from picking them up.
void MonteCanvas::discardCard(int a, int b) {
  for (int cell : {a, b}) {
    CardSprite* card = findCardSprite(cell, 0);
    if (card == nullptr) continue;
    bringToFront(card);
    card->moveTo(m_nGatherX, m_nGatherY, kGatherSteps);
    card->setPlace(-1, 0);
  }
  playDeal();
}

void MonteCanvas::animateCompact() {
  MonteState* s = monte();
  if (s == nullptr) return;
  if (m_toolTip) m_toolTip->setVisible(false);
  int next = MonteState::kFirstCell;
  // A card brought to the front leaves the part of the range still to walk.
  int end = kLastCardSprite;
  // Relies on the grid's sprites standing in cell order, as layPiles lays them. With the second
  // cell empty, the first card stays and next moves on to the second cell; the third cell's card
  // then takes that place. Its sprite goes to the end of the range, so the following one drops
  // into index i, which is therefore not advanced.
  for (int i = kFirstCardSprite; i <= end;) {
    CardSprite* card = cardAt(i);
    if (card == nullptr || !MonteState::isCell(card->getPile())) {
      ++i;
      continue;
    }
    if (card->getPile() != next) {
      playTurn();
      card->setPlace(next, 0);
      bringToFront(card);
      --end;
      placeCardSprite(card, true, 0);
      m_bAnimating = true;
      waitWhileAnimating();
    } else {
      ++i;
    }
    ++next;
  }
  // The state is already refilled, so the first cell it holds empty ends the loop. After one pair
  // leaves a full grid of twenty, eighteen cards close up and two come from the stock.
  for (; next <= MonteState::kLastCell && s->pile(next).count() > 0; ++next) {
    CardSprite* card = findCardSprite(MonteState::kStock, -1);
    if (card == nullptr) break;
    playTurn();
    bringToFront(card);
    card->setPlace(next, 0);
    // Stock sprites were laid without a face, so the card's value is taken from the state here.
    setCardFace(card, s->pile(next).visible(0));
    placeCardSprite(card, true, 0);
    m_bAnimating = true;
    waitWhileAnimating();
  }
  if (!s->isFinished()) showState();
}

// ---- The flow ------------------------------------------------------------------------------

void MonteCanvas::gameEnded() {
  // The tip is renewed last; statusText gives an empty one for a finished deal.
  CardTable::gameEnded();
  showStatus();
}

}  // namespace lang
