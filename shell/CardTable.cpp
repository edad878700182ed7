/*
 * Keeps the card sprites in step with the piles of the game state. The state says which cards lie
 * where; layPiles deals the sprites from m_nFirstCard to m_nLastCard out over the piles, and the
 * game's placeCardSprite sends each to its spot. Held cards sit in m_draggedCards from takeUp on,
 * until landHeldCards and endMove complete the move or cancelDrag sends them back.
 */
#include "shell/CardTable.h"

#include <algorithm>

#include "base/Event.h"
#include "base/SyncLock.h"
#include "base/Vector.h"
#include "shell/TableRules.h"

namespace lang {

bool CardTable::instanceOf(const char* name) const {
  return classNameIs(name, className()) || SolitaireCanvas::instanceOf(name);
}

void CardTable::init(const String& folder, User* settings, const String& dataName, int) {
  initTable(m_nGameIndex, folder, settings, dataName);
}

bool CardTable::deal(bool fresh, bool sameDeal) {
  forgetMarks();
  m_draggedCards->removeAllElements();
  return dealFlow(fresh, sameDeal);
}

void CardTable::gameEnded() {
  forgetMarks();
  endGame();
}

void CardTable::doCommand() { runCommand(); }

void CardTable::askConfirm() { askConfirmBox(); }

// The base class sees the press first. While the question is asked or cards are held, the answer
// is false even when the press hits nothing, so the game never gets it.
bool CardTable::pressReachesGame(Event* e) {
  if (SolitaireCanvas::mousePressed(e) || !m_state) return false;
  refreshScore();
  switch (m_nPhase) {
    case table::kConfirm:
      confirmBoxPressed(e);
      return false;
    case table::kDragging:
      dropCards(e);
      return false;
    case table::kPlaying:
      return !undoPressed(e);
    default:
      return false;
  }
}

bool CardTable::mouseMoved(Event* e) {
  if (SolitaireCanvas::mouseMoved(e)) return true;
  if (m_nPhase != table::kPlaying || !m_state) return false;
  CardSprite* candidate = cardUnder(e->x, e->y);
  // Stays null over a pile's top card or no card, which closes an opened pile. The card that
  // opened the pile counts even while it flies, because the layout that opens the pile may itself
  // set it moving.
  CardSprite* opened = nullptr;
  // A card still flying to its place would open the pile under the pointer and close it
  // again on the next move.
  if (candidate != nullptr && candidate->getColumn() != 0 && opensOnHover(candidate->getPile()) &&
      candidate->getPosition() != m_state->pile(candidate->getPile()).count() - 1 &&
      (!candidate->isBusy() || candidate == m_openedCard.get()))
    opened = candidate;
  // Laying out only on a change spares the table a new layout at each pointer motion.
  if (opened != m_openedCard.get()) {
    setOpenedCard(opened);
    layoutCards();
  }
  return false;
}

int CardTable::openedIndex(int pile) const {
  return m_openedCard && m_openedCard->getPile() == pile ? m_openedCard->getPosition() : -1;
}

CardSprite* CardTable::cardUnder(int x, int y, bool visibleOnly) const {
  for (int i = m_nLastCard; hasCardRange() && i >= m_nFirstCard; --i) {
    CardSprite* card = cardAt(i);
    if (card != nullptr && (card->isVisible() || !visibleOnly) && card->contains(x, y)) return card;
  }
  return nullptr;
}

void CardTable::setPilePlace(int pile, int x, int y) {
  if (pile < 0) return;
  if (!placed(pile)) m_pilePlaces.resize(pile + 1, PilePlace{0, 0});
  m_pilePlaces[pile] = {x, y};
}

void CardTable::shiftPilePlaces(int dx, int dy) {
  for (PilePlace& p : m_pilePlaces) {
    p.x += dx;
    p.y += dy;
  }
}

void CardTable::layoutCards() {
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) placeCardSprite(cardAt(i), true, 0);
}

void CardTable::showState() {
  // One change: the render thread never draws a table half laid out.
  SyncLock lock(this, true);
  forgetMarks();
  m_draggedCards->removeAllElements();
  if (m_state && !m_state->isFinished()) {
    m_nPhase = table::kPlaying;
    int next = layPiles(m_nFirstCard);
    // Sprites left over belong to no pile, so no search for a pile's card finds them.
    for (; hasCardRange() && next <= m_nLastCard; ++next) {
      if (CardSprite* card = cardAt(next)) {
        card->setPlace(-1, -1);
        card->setVisible(false);
      }
    }
    m_nShownScore = m_state->getScore();
    showScore(m_nShownScore);
    setMusicPlaying(true);
  } else {
    m_nPhase = table::kGameOver;
    setMusicPlaying(false);
  }
  followUndo();
  showDealOrInstructions();
}

int CardTable::layPiles(int next) {
  for (int p = 0; m_state && p < m_state->pileCount(); ++p) next = layPile(p, next);
  return next;
}

// A card uses up a sprite number even where cardAt gives null, so the cards after it keep theirs.
// With faceUpFrom 3, cards 0 to 2 get -1, the back, whatever the state says.
int CardTable::layPile(int pile, int next, int faceUpFrom) {
  const CardPile& cards = m_state->pile(pile);
  for (int i = 0; i < cards.count(); ++i) {
    CardSprite* card = cardAt(next++);
    if (card == nullptr) continue;
    setCardFace(card, i < faceUpFrom ? -1 : cards.visible(i));
    card->setPlace(pile, i);
    card->setShadow(0, 0, 0, 0);
    placeCardSprite(card, false, 0);
  }
  return next;
}

void CardTable::cancelDrag() {
  if (m_nPhase != table::kDragging) return;
  for (int k = 0; k < m_draggedCards->size(); ++k) {
    CardSprite* card = m_draggedCards->elementAs<CardSprite>(k);
    if (card == nullptr) continue;
    card->setShadow(0, 0, 0, 0);
    // The way back relies on the pile and position the sprite still carries; a drag must not
    // change them before the cards land.
    placeCardSprite(card, true, 0);
  }
  m_draggedCards->removeAllElements();
  m_nPhase = table::kPlaying;
  followUndo();
}

int CardTable::pileHitPercent(int, int, int) const { return 0; }

int CardTable::heldOverlap(const Rectangle& area, int x, int y) const {
  const int w = m_nCardWidth, h = m_nCardHeight;
  if (w <= 0 || h <= 0) return 0;
  const int ax = area.x, ay = area.y, aw = area.width, ah = area.height;
  if (x >= ax && x <= ax + aw && y >= ay && y <= ay + ah) return 100;
  // For a card of 70 by 100 and an area of the same size at (0, 0), the point (85, 10) puts the
  // card's corner at (50, 0). The overlap is 20 by 100, so the answer is 200000 / 7000 = 28.
  const int hx = x - w / 2, hy = y - 10;
  const int ow = std::min(hx + w, ax + aw) - std::max(hx, ax);
  const int oh = std::min(hy + h, ay + ah) - std::max(hy, ay);
  if (ow <= 0 || oh <= 0) return 0;
  return static_cast<int>(static_cast<long long>(ow) * oh * 100 / (static_cast<long long>(w) * h));
}

bool CardTable::topShowsBack(int pile) {
  CardSprite* top = findCardSprite(pile, -1);
  return top != nullptr && top->getColumn() == 0;
}

void CardTable::takeUp(int pile, int from, bool fanned) {
  SyncLock lock(this, true);
  m_draggedCards->removeAllElements();
  const std::vector<CardSprite*> held = raiseGroup(pile, from);
  const int m = static_cast<int>(held.size()), h = m_nCardHeight;
  // With h = 100, a fan of three gives 34, a fan of eight 40, and an unfanned group 36. A card
  // held alone is both first and last, so nothing is cut from its shadow.
  const int covered = fanned ? h / 2 - (m < 8 ? 16 : 10) : h / 2 - 14;
  for (int k = 0; k < m; ++k) {
    held[k]->setShadow(5, 5, k == 0 ? 0 : h / 2 + 1, k == m - 1 ? 0 : covered);
    m_draggedCards->addElement(held[k]);
  }
}

// The image and number counters run on from call to call, so the order of these calls decides
// which picture and place each part gets.
void CardTable::putBar(BarOrder order, ImageArray* images, int& image, int& number) {
  if (order == BarOrder::kUndoFirst) putButton(m_flow.undoButton, 2, false, images, image, number);
  m_dealButton = putButton(kDealButtonSprite, 4, false, images, image, number);
  putScore(kScoreSprite, images, image, number);
  putConfirmBox(m_flow.confirmBox, images, image, number);
  if (order == BarOrder::kDealFirst) putButton(m_flow.undoButton, 2, false, images, image, number);
}

void CardTable::landHeldCards(int pile, int first) {
  for (int k = 0; k < m_draggedCards->size(); ++k) {
    CardSprite* card = m_draggedCards->elementAs<CardSprite>(k);
    if (card == nullptr) continue;
    // Counting by k keeps a skipped entry's index free: with first = 5 the third held card always
    // gets 7. The hand stays filled until endMove empties it.
    card->setPlace(pile, first + k);
    card->setShadow(0, 0, 0, 0);
    placeCardSprite(card, true, 0);
  }
}

void CardTable::endMove() {
  m_bAnimating = true;
  m_nShownScore = m_state->getScore();
  showScore(m_nShownScore);
  m_draggedCards->removeAllElements();
  if (m_state->isFinished()) {
    waitWhileAnimating();
    gameEnded();
  } else {
    // The hook runs while the marks still stand. They must be gone before layoutCards, or an
    // opened pile would be laid out open again.
    afterMove();
    forgetMarks();
    layoutCards();
    m_nPhase = table::kPlaying;
  }
  followUndo();
}

void CardTable::moveCardTo(CardSprite* sprite, int x, int y, bool animate, int extraSteps) {
  // Tells whether the sprite already stands at or flies to (x, y). Repeated layouts then leave its
  // flight alone instead of starting it afresh with a new step count.
  const bool bound = sprite->getTargetX() == x && sprite->getTargetY() == y;
  if (animate) {
    if (!bound) sprite->moveTo(x, y, table::moveSteps(x - sprite->getX(), y - sprite->getY()) + extraSteps);
  } else if (!bound || sprite->getX() != x || sprite->getY() != y) {
    sprite->setLocation(x, y);  // a flight still under way ends where it was going
  }
}

}  // namespace lang
