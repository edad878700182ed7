/*
 * Draws the Russian table and turns presses, drops and automatic play into moves on the
 * RussianState. Picking up stores the source column and puts the sprites in hand; finishMove then
 * asks the state for the move and lands the cards only if it agrees. Double clicks, drops and
 * autoPlay all end in finishMove, which differs between them only in phase and sounds. Card places
 * are computed from the state's piles, so the state has to change before the sprites are laid out.
 */
#include "games/russian/RussianCanvas.h"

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
#include "shell/Card.h"

namespace lang {
namespace {

// Foundations 0-3, then columns 4-10.
constexpr int kPileX[RussianState::kPiles] = {236, 323, 415, 506, 73, 145, 217, 289, 361, 433, 505};
// Shared by dealing and later placing, so a column fans the same way in both.
constexpr fan::Shape kColumnShape{18, 220};

}  // namespace

bool RussianCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

bool RussianCanvas::createState() { return adoptState(make<RussianState>(getSettings())); }

void RussianCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  // These places are top-left corners from the start; cardCentre adds half a card to get the
  // centre.
  for (int p = 0; p < kPiles; ++p) {
    setPilePlace(p, kPileX[p], RussianState::isFoundation(p) ? 22 : 122);
  }

  int img = 0, n = 1;

  putTableHead(kGameIndex, nameCentred, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kDealFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "RU", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

RussianCanvas::Centre RussianCanvas::cardCentre(int pile, int index, int count, int first, int opened) const {
  Centre c{getPileX(pile) + m_nCardWidth / 2, getPileY(pile) + m_nCardHeight / 2};
  // Integer division moves the pile one pixel right and up for every four cards: cards 0 to 3 do
  // not shift, card 12 shifts by 3.
  if (RussianState::isFoundation(pile)) {
    // A deep foundation shows a little of its height.
    c.x += index / 4;
    c.y -= index / 4;
  } else if (RussianState::isColumn(pile)) {
    // The offset depends on the column's length, its first face-up card and the opened card as
    // well as the index, so a change in one of them can move cards already lying there.
    c.y += fan::columnOffset(index, count, first, opened, kColumnShape);
  }
  return c;
}

// Takes the count and first face-up index from the state, not from the sprites, so the state must
// already hold the new position.
void RussianCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  RussianState* s = russian();
  if (sprite == nullptr || s == nullptr) return;
  const int pile = sprite->getPile();
  if (pile < 0 || pile >= kPiles) return;
  const int opened = openedIndex(pile);
  const Centre c =
      cardCentre(pile, sprite->getPosition(), s->pile(pile).count(), s->firstFaceUp(pile), opened);
  moveCardTo(sprite, c.x, c.y, animate, extraSteps);
}

bool RussianCanvas::hitPile(int pile, int x, int y) {
  RussianState* s = russian();
  if (s == nullptr || pile < 0 || pile >= kPiles) return false;
  // An empty column keeps a whole card's place, so a King can be put there; a full one takes
  // drops on all of its fan.
  const Rectangle area =
      pileExtent(pile, Rectangle(getPileX(pile), getPileY(pile), m_nCardWidth, m_nCardHeight));
  // All four edges count as inside.
  return x >= area.x && x <= area.x + area.width && y >= area.y && y <= area.y + area.height;
}

// ---- Dealing -------------------------------------------------------------------------------

void RussianCanvas::dealCardSprites() {
  RussianState* s = russian();
  // Deals row by row across the columns; rows 0 to 10 cover up to eleven cards, and shorter
  // columns drop out as their cards run out.
  for (int row = 0; row <= 10; ++row) {
    for (int p = RussianState::kFirstColumn; p <= RussianState::kLastColumn; ++p) {
      const CardPile& column = s->pile(p);
      if (row >= column.count()) continue;
      // Uses the column's final count, not the number dealt so far, so each card goes straight to
      // its finished place. The -1 stands for no opened card.
      const Centre c = cardCentre(p, row, column.count(), s->firstFaceUp(p), -1);
      dealCardSprite(column.visible(row), p, row, c.x, c.y);
    }
  }
}

// ---- Input ---------------------------------------------------------------------------------

bool RussianCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  RussianState* s = russian();
  if (CardSprite* card = cardUnder(e->x, e->y)) {
    const int pile = card->getPile(), position = card->getPosition();
    // Foundation cards are not picked up; a press on one lifts nothing.
    if (RussianState::isColumn(pile)) {
      const int count = s->pile(pile).count();
      // A top card showing its back is turned up and stays where it is; one already face up is
      // lifted.
      if (position == count - 1) {
        if (card->getColumn() == 0)
          setCardFace(card, s->pile(pile).visible(position));
        else
          pickUpTopCard(pile, card);
      } else if (card->getColumn() != 0) {
        // In a column of eight, pressing the face-up card at position 5 takes 5, 6 and 7. A buried
        // card showing its back is ignored.
        pickUpGroup(pile, card);
      }
    }
  }
  notePickUp(e);
  // Only a single card can go to a foundation. When one accepts it the press is finished;
  // otherwise the card stays in hand and is dragged.
  if (m_nPhase == table::kDragging && e->clickCount >= 2 && m_draggedCards->size() == 1) {
    for (int f = RussianState::kFirstFoundation; f < RussianState::kFirstColumn; ++f) {
      if (completeMove(f)) return true;
    }
  }
  if (m_nPhase == table::kDragging) dragCardsTo(e);
  followUndo();
  return true;
}

void RussianCanvas::pickUpTopCard(int pile, CardSprite* card) {
  if (card == nullptr) return;
  // finishMove passes this pile to the state as the source, so it must be set before any attempt
  // to move.
  m_nSourcePile = pile;
  takeUp(pile, card->getPosition(), false);
  playCardSound();
  // Closes the column that the pointer had opened.
  setOpenedCard(nullptr);
  m_nPhase = table::kDragging;
}

// Lifts the pressed card with everything on it. Whether the group may go anywhere is decided only
// when it is dropped.
void RussianCanvas::pickUpGroup(int pile, CardSprite* pressed) {
  if (pressed == nullptr) return;
  m_nSourcePile = pile;
  takeUp(pile, pressed->getPosition(), false);
  playCardSound();
  setOpenedCard(nullptr);
  m_nPhase = table::kDragging;
}

// ---- Dropping ------------------------------------------------------------------------------

bool RussianCanvas::dropCards(Event* e) {
  const int held = m_draggedCards->size();
  if (e->id == Event::MOUSE_DOWN && e->clickCount >= 2 && held == 1) {
    for (int f = RussianState::kFirstFoundation; f < RussianState::kFirstColumn; ++f) {
      if (completeMove(f)) return true;
    }
  }
  int target = -1;
  // The first pile whose area holds the pointer is taken, foundations before columns; how far the
  // held cards overlap a pile plays no part.
  for (int p = 0; p < kPiles && target < 0; ++p) {
    if (hitPile(p, e->x, e->y)) target = p;
  }
  // A group over a foundation is turned away here, without asking the state.
  bool refused = target < 0 || (RussianState::isFoundation(target) && held != 1);
  // A card a move exposed is not a target until it has been turned up.
  if (!refused && RussianState::isColumn(target)) refused = topShowsBack(target);
  // dropOnPile runs only if no earlier check refused; whatever is refused goes back through
  // cancelDrag.
  if (refused || !dropOnPile(target)) cancelDrag();
  return true;
}

bool RussianCanvas::completeMove(int target) { return finishMove(target, false); }

bool RussianCanvas::dropOnPile(int target) {
  // Sounds before the state is asked, so a refused drop is heard too.
  playTurn();
  return finishMove(target, true);
}

// Returns false with the cards still in hand when the state refuses, so that callers can try the
// next foundation or cancel. With nothing held it just returns the phase to playing.
bool RussianCanvas::finishMove(int target, bool dropped) {
  RussianState* s = russian();
  const int held = m_draggedCards->size();
  if (held == 0) {
    m_nPhase = table::kPlaying;
    return false;
  }
  // The height before the move is the index of the first card to land; after the move it could no
  // longer be read from the pile.
  const int n = s->pile(target).count();
  if (!s->move(m_nSourcePile, target, held)) return false;
  if (!dropped) m_nPhase = table::kMoving;
  landHeldCards(target, n);
  // A drop on a column gets no sound beyond the turn already played.
  if (!dropped || RussianState::isFoundation(target)) {
    bool king = false;
    // Looks only at the cards that have just landed: a card put on a foundation of twelve is at
    // index 12, and a King there gets its own sound.
    for (int k = n; k < n + held; ++k) king = king || card::isKing(s->pile(target).actual(k));
    if (king)
      playKing();
    else
      playBell();
  }
  endMove();
  return true;
}

void RussianCanvas::autoPlay() {
  RussianState* s = russian();
  // Runs only in the playing phase, so it does not interfere with cards that are being dragged.
  if (m_nPhase != table::kPlaying || s == nullptr) return;
  for (int c = RussianState::kFirstColumn; c <= RussianState::kLastColumn; ++c) {
    for (int f = RussianState::kFirstFoundation; f < RussianState::kFirstColumn; ++f) {
      CardSprite* top = findCardSprite(c, -1);
      // A top card still showing its back is passed over even if the state would allow the move.
      if (!s->canMove(c, f, 1) || top == nullptr || top->getColumn() == 0) continue;
      // Takes the same path as a double click: the pick-up sets the source and the held card that
      // completeMove relies on.
      pickUpTopCard(c, top);
      completeMove(f);
      waitWhileAnimating();
      // One card at a time, so that each flight is seen; the next goes up on the next turn.
      postEvent(make<Event>(this, Event::ACTION, make<String>("AUTOPLAY").get()).get());
      // Leaves after one card. When no top card fits, the loops run out without posting an event,
      // and that ends the series.
      return;
    }
  }
}

}  // namespace lang
