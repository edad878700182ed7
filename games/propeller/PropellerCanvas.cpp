/*
 * Draws the Propeller table and turns mouse presses and drops into moves on the PropellerState. A
 * press lifts the top card of a pile and records that pile as the source. The state is left alone
 * until finishMove asks it to move, and the held sprite lands only after it agrees. The state
 * alone judges the rules, so a refusal leaves the card in hand for the next target or for
 * cancelDrag. Sprites find their spot from their own pile and position, which must therefore be
 * set before they are placed.
 */
#include "games/propeller/PropellerCanvas.h"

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

struct Place {
  int x, y, angle;
};
// Card centres and angles, piles 0-14: stock, waste, centre, four blades, eight cells.
constexpr Place kPlaces[PropellerState::kPiles] = {
    {40, 50, 0},     {40, 390, 0},    {320, 221, 0}, {220, 115, 45}, {421, 115, 315},
    {421, 325, 225}, {220, 325, 135}, {400, 221, 0}, {480, 221, 0},  {240, 221, 0},
    {160, 221, 0},   {320, 134, 0},   {320, 47, 0},  {320, 307, 0},  {320, 393, 0},
};
constexpr int kStackStep = 2;  // pixels a card on the stock and the waste
constexpr int kCentreFull = 52;
constexpr int kBladeFull = 13;

// Sprites that are not RotateCardSprites are skipped, and an angle that already matches is not set
// again.
void turnTo(CardSprite* sprite, int angle) {
  RotateCardSprite* turned = cast<RotateCardSprite>(sprite);
  if (turned != nullptr && turned->getAngle() != angle) turned->setAngle(angle);
}

}  // namespace

bool PropellerCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

// A pile number outside the table gives an upright card, 0; the first blade, pile 3, gives 45.
int PropellerCanvas::pileAngle(int pile) { return pile >= 0 && pile < kPiles ? kPlaces[pile].angle : 0; }

bool PropellerCanvas::createState() { return adoptState(make<PropellerState>(getSettings())); }

// Does nothing until createState has supplied a state.
void PropellerCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  // The table holds card centres, so the places are centres until the shift below turns them into
  // corners.
  for (int p = 0; p < kPiles; ++p) {
    setPilePlace(p, kPlaces[p].x, kPlaces[p].y);
  }
  int img = 0, n = 0;

  putTableHead(kGameIndex, nameRight, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);
  // From now on a pile's place is its top-left corner.
  shiftPilePlaces(-m_nCardWidth / 2, -m_nCardHeight / 2);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kUndoFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "PR", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

int PropellerCanvas::cardX(int pile) const { return getPileX(pile) + m_nCardWidth / 2; }

// Starts from the corner and adds the half card that setup took off. With the corner back at its
// centre, stock card 10 lies at 50 + 20 = 70 and waste card 10 at 390 - 20 = 370; other piles
// ignore the index.
int PropellerCanvas::cardY(int pile, int index) const {
  const int y = getPileY(pile) + m_nCardHeight / 2;
  if (pile == PropellerState::kStock) return y + kStackStep * index;
  if (pile == PropellerState::kWaste) return y - kStackStep * index;
  return y;
}

// Reads the pile and position stored in the sprite, so setPlace has to come first. The angle is
// set at once, even when the move itself is animated.
void PropellerCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  if (sprite == nullptr) return;
  const int pile = sprite->getPile();
  if (pile < 0 || pile >= kPiles) return;
  const int x = cardX(pile), y = cardY(pile, sprite->getPosition());
  turnTo(sprite, pileAngle(pile));
  moveCardTo(sprite, x, y, animate, extraSteps);
}

// Gives how well a held card at the point matches the pile; 0 for a bad pile number or before the
// card size is known.
int PropellerCanvas::pileHitPercent(int pile, int x, int y) const {
  const int w = m_nCardWidth, h = m_nCardHeight;
  if (w <= 0 || h <= 0 || pile < 0 || pile >= kPiles) return 0;
  const int ax = getPileX(pile), ay = getPileY(pile);
  PropellerState* s = propeller();
  // Without a state the waste counts as empty and is measured by overlap like the other piles.
  const int count = s != nullptr ? s->pile(pile).count() : 0;
  // The waste grows upward: all of it takes a drop.
  if (pile == PropellerState::kWaste && count > 0 && x >= ax && x <= ax + w && y >= ay - kStackStep * count &&
      y <= ay + h)
    return 100;
  return heldOverlap(Rectangle(ax, ay, w, h), x, y);
}

// ---- Dealing -------------------------------------------------------------------------------

void PropellerCanvas::gatherCards(bool animate) {
  // Cards from the blades are still turned; they are set upright before they are gathered, and
  // placeCardSprite turns them again when needed.
  for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) turnTo(cardAt(i), 0);
  SolitaireCanvas::gatherCards(animate);
}

// Uses up one sprite per call through m_nNextDealSprite and returns null when none is left. The
// sprite gets its pile and index before placeCardSprite, which works out the target from them, and
// starts at the deal point so that it flies from there.
CardSprite* PropellerCanvas::dealNext(int pile, int index, bool faceUp) {
  CardSprite* card = cardAt(m_nNextDealSprite);
  if (card == nullptr) return nullptr;
  ++m_nNextDealSprite;
  // A card dealt face down is given -1 instead of its value.
  setCardFace(card, faceUp ? propeller()->pile(pile).visible(index) : -1);
  card->setPlace(pile, index);
  card->setLocation(m_nDealX, m_nDealY);
  placeCardSprite(card, true, 0);
  return card;
}

// Relies on the position dealCards leaves: at most one card in the centre and one in each cell, so
// index 0 is enough. The blades are still empty and are skipped.
void PropellerCanvas::dealCardSprites() {
  PropellerState* s = propeller();
  if (s == nullptr) return;
  for (int p = PropellerState::kCentre; p <= PropellerState::kLastCell; ++p) {
    if (s->pile(p).empty()) continue;
    dealNext(p, 0, true);
    startDeckAnimation();
    playDeal();
    pauseFor(m_nDealPauseFrames * getFramePeriod());
  }
  for (int i = 0; i < 2; ++i) {
    // Raised by hand before each wait, so that neither wait starts with the flag already down.
    m_bAnimating = true;
    waitWhileAnimating();
  }
  const int stock = s->pile(PropellerState::kStock).count();
  // The stock follows without pauses. Of 95 cards only the one at index 94 is dealt face up.
  for (int i = 0; i < stock; ++i) dealNext(PropellerState::kStock, i, i == stock - 1);
}

// Hands the next free sprite number from pile to pile and returns the one after the last used. In
// the stock only the last card lies face up; in the other piles face-up cards start at index 0.
int PropellerCanvas::layPiles(int next) {
  for (int p = 0; p < kPiles; ++p) {
    const int faceUpFrom = p == PropellerState::kStock ? propeller()->pile(p).count() - 1 : 0;
    next = layPile(p, next, faceUpFrom);
  }
  return next;
}

// ---- Input ---------------------------------------------------------------------------------

bool PropellerCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  PropellerState* s = propeller();
  // Goes from the highest sprite number down, so the first hit counts as the topmost card.
  for (int i = kLastCardSprite; i >= kFirstCardSprite; --i) {
    CardSprite* card = cardAt(i);
    if (card == nullptr || !card->isVisible() || !card->contains(e->x, e->y)) continue;
    const int pile = card->getPile();
    // Nothing leaves the centre: a press there reaches what lies under it.
    if (pile < 0 || pile >= kPiles || pile == PropellerState::kCentre) continue;
    const int position = card->getPosition();
    // A card buried in its pile is not picked up, and the press does not pass through to a card
    // beneath it.
    if (position == s->pile(pile).count() - 1) {
      // A card showing its back is only turned up by this press; it is not lifted as well.
      if (card->getColumn() == 0) {
        setCardFace(card, s->pile(pile).visible(position));
        if (isGameOver()) gameEnded();
      } else {
        pickUpCard(pile, card);
      }
    }
    break;  // only the topmost card decides
  }
  notePickUp(e);
  // If no target takes the card, it stays in hand and keeps following the pointer.
  if (m_nPhase == table::kDragging && m_draggedCards->size() == 1 && e->clickCount > 1) sendHome();
  dragCardsTo(e);
  return true;
}

// Records the source pile that finishMove passes to the state; the state itself still counts the
// card in that pile.
void PropellerCanvas::pickUpCard(int pile, CardSprite* pressed) {
  if (pressed == nullptr) return;
  const int from = pressed->getPosition();
  m_nDragIndex = from;
  m_nDragPile = pile;
  {
    // One lock covers both lifting the card and showing the one below it.
    SyncLock lock(this, true);
    takeUp(pile, from, false);
    if (CardSprite* below = findCardSprite(pile, from - 1)) below->setVisible(true);
  }
  playTurn();
  m_nPhase = table::kDragging;
}

bool PropellerCanvas::sendHome() {
  // The blades from the last, then the centre, then the waste.
  static constexpr int kOrder[] = {6, 5, 4, 3, PropellerState::kCentre, PropellerState::kWaste};
  // The first pile to accept the card wins: a King from the waste fills blade 6 before blade 5. A
  // stock card that fits no blade and not the centre ends on the waste, which canMove opens to the
  // stock only.
  for (int pile : kOrder) {
    if (completeMove(pile)) return true;
  }
  return false;
}

// ---- Dropping ------------------------------------------------------------------------------

bool PropellerCanvas::dropCards(Event* e) {
  if (e->id == Event::MOUSE_DOWN && e->clickCount >= 2 && m_draggedCards->size() == 1 && sendHome())
    return true;
  // The search starts at the waste, pile 1, so the stock is never chosen.
  const int chosen = mostOverlappedPile(PropellerState::kWaste, kPiles - 1, e->x, e->y);
  // A drop on the source pile, or on one that refuses the card, puts it back through cancelDrag.
  if (chosen >= 0 && chosen != m_nDragPile && dropOnPile(chosen)) return true;
  cancelDrag();
  return true;
}

bool PropellerCanvas::completeMove(int pile) { return finishMove(pile, true); }

bool PropellerCanvas::dropOnPile(int pile) {
  // The sound comes before the rules are asked, so a refused drop is heard too.
  playTurn();
  return finishMove(pile, false);
}

// Shared end of a double click (homeward) and a drop. False means nothing moved; with no card in
// hand it also returns the phase to playing.
bool PropellerCanvas::finishMove(int pile, bool homeward) {
  PropellerState* s = propeller();
  const int held = m_draggedCards->size();
  if (s == nullptr || held == 0) {
    m_nPhase = table::kPlaying;
    return false;
  }
  if (pile < 0 || pile >= kPiles) return false;
  // Counted before the move, because landHeldCards needs the pile's old height, the index where
  // the card lands.
  const int n = s->pile(pile).count();
  if (!s->move(m_nDragPile, pile, held)) return false;
  if (homeward) m_nPhase = table::kMoving;
  landHeldCards(pile, n);
  const int now = s->pile(pile).count();
  if (pile == PropellerState::kCentre) {
    // Counted after the move: the card that takes the centre from 51 to 52 gets the King's sound,
    // as does the thirteenth on a blade. Cells and the waste have no landing sound here.
    if (now == kCentreFull)
      playKing();
    else
      playBell();
  } else if (PropellerState::isBlade(pile)) {
    if (now == kBladeFull)
      playKing();
    else
      playBell();
  }
  endMove();
  return true;
}

// ---- The flow ------------------------------------------------------------------------------

void PropellerCanvas::gameEnded() {
  CardTable::gameEnded();
  // Tested after the base call, so a phase set there is seen.
  if (m_nPhase == table::kGameOver) followUndo();
}

}  // namespace lang
