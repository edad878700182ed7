/*
 * Shows a row of card piles and turns pairs of clicks into moves. The first click marks a pile,
 * the second asks the state to move it; if the state agrees, the sprites are renumbered to match,
 * animated and laid out again. Positions are not stored: cardX and cardY work them out from the
 * state's pile counts, the marked pile and the hovered card, so a change to one of these shows
 * only after a new layout.
 */
#include "games/accordion/AccordianCanvas.h"

#include <vector>

#include "base/Dimension.h"
#include "base/Event.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"
#include "engine/NumberSprite.h"
#include "engine/WaveSprite.h"

namespace lang {
bool AccordianCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

bool AccordianCanvas::createState() { return adoptState(make<AccordianState>(getSettings())); }

void AccordianCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  // The image and integer positions start at 0 and pass from one put call to the next, so the
  // calls must keep the order of the layout's lists.
  if (!m_state) return;
  createTableBuffer();
  int img = 0, n = 0;

  putTableHead(kGameIndex, nameCentred, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kDealFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "AC", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

int AccordianCanvas::cardX(int pile, int index) const {
  // With cards 70 wide and piles of 1 and 3 cards to the left, the first card of pile 2 stands at
  // 35 + 5 + (2 + 9) + (6 + 9) = 66.
  int x = m_nCardWidth / 2 + 5 + 2 * index;
  AccordianState* s = accordion();
  for (int p = 0; s != nullptr && p < pile && p < s->pileCount(); ++p) x += 2 * s->pile(p).count() + 9;
  // The hovered pile itself stays put; only the piles to its right make room.
  if (m_hoveredCard != nullptr && pile > m_hoveredCard->getPile()) x += kOpening;
  return x;
}

int AccordianCanvas::cardY(int pile) const { return pile == m_nSelectedPile ? kRowY - kSelectedRise : kRowY; }

void AccordianCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  if (sprite == nullptr || sprite->getPile() < 0) return;
  const int x = cardX(sprite->getPile(), sprite->getPosition()), y = cardY(sprite->getPile());
  // The target is compared, not the current position, so a card already flying to the right place
  // is not started again.
  if (sprite->getTargetX() == x && sprite->getTargetY() == y) return;
  if (animate)
    sprite->moveTo(x, y, table::moveSteps(x - sprite->getX(), y - sprite->getY()) + extraSteps);
  else
    sprite->setLocation(x, y);
}

// ---- Dealing -------------------------------------------------------------------------------

void AccordianCanvas::dealCardSprites() {
  AccordianState* s = accordion();
  for (int p = 0; s != nullptr && p < s->pileCount(); ++p) {
    if (s->pile(p).count() == 0) continue;
    dealCardSprite(s->pile(p).visible(0), p, 0, cardX(p, 0), cardY(p));
  }
}

void AccordianCanvas::forgetMarks() {
  m_nSelectedPile = -1;
  m_hoveredCard = nullptr;
}

// ---- Input ---------------------------------------------------------------------------------

bool AccordianCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  // Cards never leave the row, so every card sprite is in play.
  if (CardSprite* card = cardUnder(e->x, e->y, false)) {
    // A second click on the marked pile also goes to completeMove; the state refuses the move and
    // the mark is cleared.
    if (m_nSelectedPile < 0)
      selectPile(card->getPile());
    else
      completeMove(card->getPile());
  }
  notePickUp(e);
  followUndo();
  return true;
}

bool AccordianCanvas::mouseMoved(Event* e) {
  if (SolitaireCanvas::mouseMoved(e)) return true;
  if (m_nPhase != table::kPlaying) return false;
  CardSprite* hovered = cardUnder(e->x, e->y, true);
  // A card still flying to its place would open the row under the pointer and close it
  // again on the next move.
  if (hovered != nullptr && hovered->isBusy() && m_hoveredCard != nullptr &&
      m_hoveredCard->getPile() != hovered->getPile())
    hovered = nullptr;
  if (hovered != m_hoveredCard) {
    m_hoveredCard = hovered;
    layoutCards();
  }
  return false;
}

void AccordianCanvas::selectPile(int pile) {
  m_nSelectedPile = pile;
  playDeal();
  layoutCards();
}

bool AccordianCanvas::completeMove(int target) {
  AccordianState* s = accordion();
  const int from = m_nSelectedPile;
  if (from < 0 || s == nullptr) {
    m_nPhase = table::kPlaying;
    return false;
  }
  // Read before the move, because afterwards the target's count includes the arriving cards.
  const int below = target >= 0 && target < s->pileCount() ? s->pile(target).count() : 0;
  if (!s->move(from, target)) {
    m_nSelectedPile = -1;
    layoutCards();
    return false;
  }
  m_nPhase = table::kMoving;
  const bool jump = target < from - 1;
  int firstMoved = -1, lastOfTarget = -1;
  {
    SyncLock lock(this, true);
    // Arriving cards continue the target's numbering: onto a pile of 3, a pile of 2 takes places 3
    // and 4. Piles right of the old place drop by one, as the state has already closed the gap.
    int k = below;
    for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) {
      CardSprite* card = cardAt(i);
      if (card == nullptr) continue;
      const int pile = card->getPile();
      if (pile == target) {
        lastOfTarget = i;
      } else if (pile == from) {
        if (firstMoved < 0) firstMoved = i;
        card->setPlace(target, k++);
        if (jump) card->moveTo(card->getX(), card->getY() - kLift, 5);
      } else if (pile > from) {
        card->setPlace(pile - 1, card->getPosition());
      }
    }
  }
  m_bAnimating = true;
  waitWhileAnimating();
  if (jump && firstMoved > lastOfTarget && lastOfTarget >= 0) {
    // Back into pile order: the moved cards go right after the target's own, so that each
    // pile is still drawn over its left neighbour.
    SyncLock lock(this, true);
    SpriteArray* sprites = getSprites();
    const int moved = s->pile(target).count() - below;
    std::vector<Sprite*> order;
    // If the target's last sprite is 11, sprites 12 to 14 lie between and 15 to 16 moved, the
    // order becomes 15, 16, 12, 13, 14, written back to 12 to 16. This relies on a pile's sprites
    // being consecutive.
    for (int i = firstMoved; i < firstMoved + moved; ++i) order.push_back(sprites->at(i));
    for (int i = lastOfTarget + 1; i < firstMoved; ++i) order.push_back(sprites->at(i));
    int at = lastOfTarget + 1;
    for (Sprite* sprite : order) sprites->set(at++, sprite);
  }
  // Cleared before the layout, since the old number may now belong to the next pile, which would
  // be raised instead.
  m_nSelectedPile = -1;
  layoutCards();
  m_bAnimating = true;
  waitWhileAnimating();
  m_nShownScore = s->getScore();
  showScore(m_nShownScore);
  playBell();
  if (s->isFinished()) {
    waitWhileAnimating();
    gameEnded();
  } else {
    // The hovered card may have changed piles, so the opening is closed until the pointer moves
    // again.
    m_hoveredCard = nullptr;
    layoutCards();
    m_nPhase = table::kPlaying;
    followUndo();
  }
  return true;
}

}  // namespace lang
