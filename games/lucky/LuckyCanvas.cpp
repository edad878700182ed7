/*
 * Shows the fans and the four foundations of a LuckyState and turns mouse input into moves. A
 * press fills m_nDragSource and m_nDragStart and takes the cards up; dropCards, a double click or
 * autoPlay then asks the state's moveEntry about the target, and completeMove makes the move and
 * lands the sprites. Where a card lies and how far it is turned come from cardPlace, which reads
 * the pile's count in the state, so the state has to change before the sprites are placed.
 */
#include "games/lucky/LuckyCanvas.h"

#include <algorithm>
#include <vector>

#include "base/Dimension.h"
#include "base/Event.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"
#include "engine/NumberSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/WaveSprite.h"

namespace lang {
namespace {

constexpr int kFoundationX[4] = {121, 191, 361, 431};
constexpr int kFoundationY = 21;
constexpr int kKing = 12;

void turn(CardSprite* sprite, int angle) {
  RotateCardSprite* turned = cast<RotateCardSprite>(sprite);
  if (turned != nullptr && turned->getAngle() != angle) turned->setAngle(angle);
}

}  // namespace

bool LuckyCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

bool LuckyCanvas::createState() { return adoptState(make<LuckyState>(getSettings())); }

void LuckyCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  for (int f = 0; f < 4; ++f) {
    setPilePlace(f, kFoundationX[f], kFoundationY);
  }
  for (int f = 4; f <= 12; ++f) {
    // Nine fans in three rows of three: pile 8 is in column 1 and row 1, which gives 280 and 219.
    setPilePlace(f, 40 + 240 * ((f - 4) % 3), 104 + 115 * ((f - 4) / 3));
  }
  for (int f = 13; f <= 16; ++f) {
    // Four more fans, two by two, set between the nine: pile 16 comes to 390 and 265.
    setPilePlace(f, 150 + 240 * ((f - 13) % 2), 150 + 115 * ((f - 13) / 2));
  }
  int img = 0, n = 1;  // the first integer is not the table's

  putTableHead(
      kGameIndex, [](int width) { return 426 - width / 2; }, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kUndoFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "LU", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

LuckyCanvas::Fan LuckyCanvas::fanShape(int n) {
  switch (n) {
    case 0:
    case 1:
      return {0, 0, 0};
    case 2:
      return {30, 15, 2};
    case 3:
      return {20, 20, 3};
    case 4:
      return {20, 30, 4};
    case 5:
      return {15, 30, 4};
    case 6:
      return {15, 37, 4};
    case 7:
      return {15, 45, 4};
    default:
      // The angles run from 45 towards -45. Whole division can stop them short: 8 cards get a step
      // of 90 / 7 = 12 and end at -39. Sizes 0 and 1 have their own case above, or n - 1 could be
      // zero here.
      return {90 / (n - 1), 45, 4};
  }
}

LuckyCanvas::Place LuckyCanvas::cardPlace(int pile, int index) const {
  Place at{getPileX(pile) + m_nCardWidth / 2, getPileY(pile) + m_nCardHeight / 2, 0};
  LuckyState* s = lucky();
  if (LuckyState::isFoundation(pile)) {
    at.x += index / 4;
    at.y -= index / 4;
    return at;
  }
  const int n = s != nullptr && pile >= 0 && pile < kPiles ? s->pile(pile).count() : 0;
  const Fan f = fanShape(n);
  // Spreads the cards along a diagonal about the pile's centre: three cards with a shift of 3 get
  // offsets of -4, -1 and 2.
  const int offset = f.shift * index - (f.shift * n) / 2;
  at.angle = f.base - f.step * index;
  at.x += offset;
  at.y += offset;
  const int opened = openedIndex(pile);
  // Cards above the opened one slide sideways to uncover it.
  if (opened >= 0 && opened < index) at.x += kHoverOpening;
  return at;
}

void LuckyCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  if (sprite == nullptr || sprite->getPile() < 0 || sprite->getPile() >= kPiles) return;
  const Place at = cardPlace(sprite->getPile(), sprite->getPosition());
  turn(sprite, at.angle);
  moveCardTo(sprite, at.x, at.y, animate, extraSteps);
}

int LuckyCanvas::pileHitPercent(int pile, int x, int y) const {
  if (pile < 0 || pile >= kPiles) return 0;
  int w = m_nCardWidth, h = m_nCardHeight;
  if (LuckyState::isFan(pile) && lucky() != nullptr) {
    // The drop area grows by 2 pixels for each card after the first, so three cards add 4.
    const int grow = 2 * lucky()->pile(pile).count() - 2;
    w += grow;
    h += grow;
  }
  return heldOverlap(pileExtent(pile, Rectangle(getPileX(pile), getPileY(pile), w, h)), x, y);
}

int LuckyCanvas::cardIndexOf(Sprite* sprite) const {
  for (int i = kFirstCardSprite; sprite != nullptr && i <= kLastCardSprite; ++i) {
    if (cardAt(i) == sprite) return i;
  }
  return -1;
}

// ---- Dealing -------------------------------------------------------------------------------

void LuckyCanvas::dealCardSprites() {
  LuckyState* s = lucky();
  if (s == nullptr) return;
  // Each pass lays one card on every fan that still has one to come. cardPlace already counts the
  // full fan, so a card flies straight to its final place and angle.
  for (int pass = 0; pass < 4; ++pass) {
    for (int f = LuckyState::kFirstFan; f <= LuckyState::kLastFan; ++f) {
      if (pass >= s->pile(f).count()) continue;
      const Place at = cardPlace(f, pass);
      turn(cardAt(m_nNextDealSprite), at.angle);
      dealCardSprite(s->pile(f).visible(pass), f, pass, at.x, at.y);
    }
  }
}

// ---- Input ---------------------------------------------------------------------------------

int LuckyCanvas::foundationFor(int source) const {
  LuckyState* s = lucky();
  // The lowest foundation that takes the card wins; without a state the loop does not run and the
  // answer is -1.
  for (int f = LuckyState::kFirstFoundation; s != nullptr && f < LuckyState::kFirstFan; ++f) {
    if (s->moveEntry(source, f) != -1) return f;
  }
  return -1;
}

bool LuckyCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  LuckyState* s = lucky();
  bool picked = false;
  if (CardSprite* card = cardUnder(e->x, e->y)) {
    const int pile = card->getPile();
    if (LuckyState::isFan(pile)) {
      if (card->getPosition() == s->pile(pile).count() - 1) {
        pickUpTopCard(pile, card);
        picked = true;
      } else if (card->getColumn() != 0) {
        pickUpRun(pile, card);
        picked = true;
      }
    }
  }
  if (picked) {
    playCardSound();
    setOpenedCard(nullptr);
    m_nPhase = table::kDragging;
  }
  notePickUp(e);
  if (picked && e->clickCount >= 2 && m_draggedCards->size() == 1) {
    // With no foundation for the card, it stays in the hand as an ordinary drag.
    const int f = foundationFor(m_nDragSource);
    if (f >= 0) completeMove(f);
  }
  dragCardsTo(e);
  followUndo();
  return true;
}

void LuckyCanvas::pickUpTopCard(int pile, CardSprite* sprite) {
  if (sprite == nullptr || lucky() == nullptr) return;
  m_nDragSource = pile;
  m_nDragStart = lucky()->pile(pile).count() - 1;
  takeUp(pile, sprite->getPosition(), true);
}

void LuckyCanvas::pickUpRun(int pile, CardSprite* pressed) {
  LuckyState* s = lucky();
  if (pressed == nullptr || s == nullptr) return;
  m_nDragSource = pile;
  // Without partial runs, a press below the top card takes the whole run from its start; with
  // them, it takes the pressed card and those above it.
  m_nDragStart = s->config().partialRuns ? pressed->getPosition() : s->runStart(pile);
  takeUp(pile, m_nDragStart, true);
}

// ---- Dropping ------------------------------------------------------------------------------

bool LuckyCanvas::dropCards(Event* e) {
  LuckyState* s = lucky();
  const int held = m_draggedCards->size();
  if (s == nullptr || held == 0) {
    cancelDrag();
    return true;
  }
  if (e->clickCount >= 2 && held == 1) {
    const int f = foundationFor(m_nDragSource);
    if (f >= 0) {
      completeMove(f);
      return true;
    }
  }
  const int target = mostOverlappedPile(0, kPiles - 1, e->x, e->y);
  // The state decides from which index cards would move. If that is 2 while the hand was taken up
  // from 3, the sprites held and the cards moved would differ, so the drop is refused.
  if (target < 0 || s->moveEntry(m_nDragSource, target) != m_nDragStart) {
    cancelDrag();
  } else if (LuckyState::isFoundation(target)) {
    // A foundation takes one card at a time, so a held run goes back.
    if (held > 1)
      cancelDrag();
    else
      dropOnPile(target);
  } else if (topShowsBack(target)) {
    cancelDrag();
  } else {
    dropOnPile(target);
  }
  return true;
}

bool LuckyCanvas::completeMove(int target) {
  LuckyState* s = lucky();
  const int held = m_draggedCards->size();
  if (held == 0 || s == nullptr) {
    m_nPhase = table::kPlaying;
    return false;
  }
  m_nPhase = table::kMoving;
  // Read before the move, while it is still the index where the first held card will land.
  const int k = s->pile(target).count();
  // Placed once the state holds the cards, so that the fan's shape counts them.
  const bool moved = s->move(m_nDragSource, target);
  landHeldCards(target, k);
  if (moved && LuckyState::isFoundation(target)) {
    // The remainder by 13 is the rank, so card 25 leaves 12 and gets the King's sound.
    if (s->topCard(target) % 13 == kKing)
      playKing();
    else
      playBell();
  }
  endMove();
  return moved;
}

void LuckyCanvas::dropOnPile(int target) {
  playTurn();
  completeMove(target);
}

void LuckyCanvas::autoPlay() {
  LuckyState* s = lucky();
  if (m_nPhase != table::kPlaying || s == nullptr) return;
  // At most one card moves in a call. The event posted after it stands for the next step, and when
  // no fan has a card that fits, none is posted and the chain ends.
  for (int source = LuckyState::kFirstFan; source <= LuckyState::kLastFan; ++source) {
    const int f = foundationFor(source);
    if (f < 0) continue;
    // Takes the same path as a drag by hand, because completeMove reads the held cards and
    // m_nDragSource.
    pickUpTopCard(source, findCardSprite(source, -1));
    completeMove(f);
    waitWhileAnimating();
    postEvent(make<Event>(this, Event::ACTION, make<String>("AUTOPLAY").get()).get());
    return;
  }
}

// ---- The flow ------------------------------------------------------------------------------

void LuckyCanvas::askConfirm() {
  askConfirmBox();
  setMusicPlaying(false);
}

}  // namespace lang
