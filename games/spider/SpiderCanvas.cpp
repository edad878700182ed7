/*
 * Turns presses and drops on the Spider table into calls on SpiderState and makes the card sprites
 * follow. The state changes first: dealRowFromStock() and dropOnPile() ask it to act, then place
 * sprites by the new piles. A press that picks cards up stores the source column in m_nDragPile,
 * which dropCards() needs to choose a target. A card exposed by a move is face up in the state at
 * once, though its sprite can show its back until a press or a new row.
 */
#include "games/spider/SpiderCanvas.h"

#include <algorithm>
#include <vector>

#include "base/Dimension.h"
#include "base/Event.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"
#include "engine/NumberSprite.h"
#include "engine/WaveSprite.h"
#include "games/common/ColumnFan.h"

namespace lang {
namespace {

constexpr int kSequenceWidth = 472;  // the sequence pile's drop area reaches right
constexpr int kRowPauseFrames = 2;

}  // namespace

bool SpiderCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

bool SpiderCanvas::createState() { return adoptState(make<SpiderState>(getSettings())); }

void SpiderCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  setPilePlace(SpiderState::kStock, 4, 16);
  for (int p = SpiderState::kFirstColumn; p <= SpiderState::kLastColumn; ++p) {
    // Columns stand 63 pixels apart, from x = 4 for column 1 to x = 571 for column 10.
    setPilePlace(p, 63 * p - 59, 105);
  }
  setPilePlace(SpiderState::kSequence, 80, 16);

  int img = 0, n = 1;

  putTableHead(kGameIndex, nameCentred, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kDealFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "SP", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

SpiderCanvas::Fan SpiderCanvas::columnFan(int count, int first) {
  const fan::Steps steps = fan::columnSteps(count, first);
  return {steps.down, steps.up};
}

SpiderCanvas::Centre SpiderCanvas::cardCentre(int pile, int index, int count, int first, int hovered) const {
  Centre c{getPileX(pile) + m_nCardWidth / 2, getPileY(pile) + m_nCardHeight / 2};
  if (SpiderState::isColumn(pile)) {
    c.y += fan::columnOffset(index, count, first, hovered);
  } else if (pile == SpiderState::kSequence) {
    // Cards lie 4 pixels apart with 8 more between runs: index 12 is at 48, index 13 at 60. The
    // last card, index 103, is at 468, within the 472 that kSequenceWidth adds to the drop area.
    c.x += 4 * index + 8 * (index / 13);
  } else if (pile == SpiderState::kStock) {
    // Ten cards share a place, so each row still to be dealt shows as one step: 50 cards give
    // offsets 0 to 16.
    c.x += 4 * (index / 10);
  }
  return c;
}

void SpiderCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  SpiderState* s = spider();
  if (sprite == nullptr || s == nullptr) return;
  // Pile and position come from the sprite but count and fan from the state, so callers must
  // update both before calling.
  const int pile = sprite->getPile();
  if (pile < 0 || pile >= kPiles) return;
  const int hovered = openedIndex(pile);
  const Centre c =
      cardCentre(pile, sprite->getPosition(), s->pile(pile).count(), s->firstFaceUp(pile), hovered);
  moveCardTo(sprite, c.x, c.y, animate, extraSteps);
}

int SpiderCanvas::cardIndexOf(Sprite* sprite) const {
  for (int i = kFirstCardSprite; sprite != nullptr && i <= kLastCardSprite; ++i) {
    if (cardAt(i) == sprite) return i;
  }
  return -1;
}

// ---- Dealing -------------------------------------------------------------------------------

void SpiderCanvas::dealCardSprites() {
  SpiderState* s = spider();
  // A new deal has six cards in columns 1 to 4 and five in the others, so row 5 reaches four
  // columns and later rows none.
  for (int row = 0; row <= 10; ++row) {
    for (int p = SpiderState::kFirstColumn; p <= SpiderState::kLastColumn; ++p) {
      const CardPile& column = s->pile(p);
      if (row >= column.count()) continue;
      const Centre c = cardCentre(p, row, column.count(), s->firstFaceUp(p), -1);
      dealCardSprite(column.visible(row), p, row, c.x, c.y);
    }
  }
  for (int i = 0; i < 2; ++i) {
    m_bAnimating = true;
    waitWhileAnimating();
  }
  const CardPile& stock = s->pile(SpiderState::kStock);
  for (int i = 0; i < stock.count(); ++i) {
    CardSprite* card = cardAt(m_nNextDealSprite++);
    if (card == nullptr) break;
    setCardFace(card, stock.visible(i));
    card->setPlace(SpiderState::kStock, i);
    card->setLocation(m_nDealX, m_nDealY);
    placeCardSprite(card, true, 0);
  }
}

// ---- Input ---------------------------------------------------------------------------------

bool SpiderCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  SpiderState* s = spider();
  if (CardSprite* card = cardUnder(e->x, e->y)) {
    const int pile = card->getPile(), position = card->getPosition();
    const int count = s->pile(pile).count();
    if (pile == SpiderState::kStock) {
      dealRowFromStock();
    } else if (SpiderState::isColumn(pile)) {
      if (position == count - 1) {
        // The state already has this card face up; the press just turns its sprite, and it takes
        // another press to pick it up.
        if (card->getColumn() == 0)
          setCardFace(card, s->pile(pile).visible(position));
        else
          pickUpTopCard(pile, card);
      } else if (card->getColumn() != 0 && s->canPickUp(pile, count - position)) {
        // The group runs from the pressed card to the top: position 5 in a column of 8 asks
        // canPickUp() for 3 cards.
        pickUpGroup(pile, card);
      }
    }
  }
  notePickUp(e);
  dragCardsTo(e);
  followUndo();
  refreshScore();
  return true;
}

void SpiderCanvas::dealRowFromStock() {
  SpiderState* s = spider();
  if (!s->dealRow()) return;
  for (int p = SpiderState::kFirstColumn; p <= SpiderState::kLastColumn; ++p) {
    CardSprite* card = findCardSprite(SpiderState::kStock, -1);
    if (card == nullptr) break;
    // The state has dealt the whole row by now, so each column's new card is its last one.
    const int top = s->pile(p).count() - 1;
    card->setPlace(p, top);
    setCardFace(card, s->pile(p).visible(top));
    bringToFront(card);
    placeCardSprite(card, true, 0);
    playDeal();
    if (m_nDealPauseFrames > 0) pauseFor(kRowPauseFrames * getFramePeriod());
  }
  showCardFaces();  // cards a move exposed turn up with the row
  setOpenedCard(nullptr);
  layoutCards();
  followUndo();
  if (isGameOver()) {
    waitWhileAnimating();
    gameEnded();
  }
}

void SpiderCanvas::pickUpTopCard(int pile, CardSprite* card) {
  if (card == nullptr) return;
  // Kept for the drop: it names the source pile to canMove() and move(), and marks the column that
  // held cards go home to.
  m_nDragPile = pile;
  m_nDragIndex = spider()->pile(pile).count() - 1;
  takeUp(pile, card->getPosition(), true);
  playDeal();
  m_nPhase = table::kDragging;
}

void SpiderCanvas::pickUpGroup(int pile, CardSprite* pressed) {
  if (pressed == nullptr) return;
  m_nDragIndex = pressed->getPosition();
  m_nDragPile = pile;
  takeUp(pile, m_nDragIndex, true);
  playDeal();
  setOpenedCard(nullptr);
  m_nPhase = table::kDragging;
}

// ---- Dropping ------------------------------------------------------------------------------

bool SpiderCanvas::dropCards(Event* e) {
  SpiderState* s = spider();
  const int held = m_draggedCards->size();
  // The range leaves out the stock. The source column is accepted so that cards released mostly
  // over it go home instead of onto a neighbour they overlap less. A top card still showing its
  // back takes no drop.
  const int target =
      mostOverlappedPile(SpiderState::kFirstColumn, SpiderState::kSequence, e->x, e->y, [&](int p) {
        return p == m_nDragPile || (s != nullptr && s->canMove(m_nDragPile, p, held) && !topShowsBack(p));
      });
  // Held cards never stay in the air: a drop the state refuses sends them home.
  if (target < 0 || target == m_nDragPile || !dropOnPile(target)) cancelDrag();
  return true;
}

int SpiderCanvas::pileHitPercent(int pile, int x, int y) const {
  if (pile < 0 || pile >= kPiles) return 0;
  // An empty column keeps a whole card's place; a full one takes drops on all of its fan.
  const int w = m_nCardWidth + (pile == SpiderState::kSequence ? kSequenceWidth : 0);
  return heldOverlap(pileExtent(pile, Rectangle(getPileX(pile), getPileY(pile), w, m_nCardHeight)), x, y);
}

bool SpiderCanvas::dropOnPile(int pile) {
  SpiderState* s = spider();
  playTurn();
  // Taken before the move, when the count is also the index at which the first held card will
  // land.
  const int n = s->pile(pile).count();
  const int held = m_draggedCards->size();
  if (held == 0) {
    m_nPhase = table::kPlaying;
    return false;
  }
  if (!s->move(m_nDragPile, pile, held)) return false;
  landHeldCards(pile, n);
  // Only a gain earns this sound: a full run moved off its column counts 26 instead of 13, whereas
  // many moves add nothing or lose points.
  if (s->getScore() > m_nShownScore) {
    if (pile == SpiderState::kSequence)
      playKing();
    else
      playBell();
  }
  endMove();
  return true;
}

}  // namespace lang
