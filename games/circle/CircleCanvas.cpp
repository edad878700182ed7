/*
 * Shows the Circle table and turns clicks into moves. The state changes first: mousePressed calls
 * dealTwo or removePair, and on success showStockDeal or animatePair moves the sprites to match,
 * finding them by the pile and position they still carry from before the move. cardPlace works out
 * where a card stands and also reads the selected pile, so a change of selection has to be
 * followed by a new layout.
 */
#include "games/circle/CircleCanvas.h"

#include <cmath>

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

// The anchor of each pile: the stock and the discards across the middle, then the clock
// piles from twelve o'clock clockwise.
constexpr int kAnchorX[CircleState::kPiles] = {257, 326, 388, 320, 402, 463, 484, 463,
                                               402, 320, 238, 177, 155, 177, 238};
// Indexed by pile number like kAnchorX, so both tables must keep the same order: pile 3 stands at
// (320, 62) and pile 9, opposite, at (320, 378).
constexpr int kAnchorY[CircleState::kPiles] = {220, 220, 220, 62,  81,  141, 222, 302,
                                               358, 378, 358, 299, 218, 140, 83};
constexpr int kGatherSteps = 12;
constexpr int kDealPauseFrames = 2;
constexpr int kTurnPauseFrames = 2;  // between the two cards of a stock turn

}  // namespace

bool CircleCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

void CircleCanvas::init(const String& folder, User* settings, const String& dataName, int) {
  CardTable::init(folder, settings, dataName, 0);
  m_nDealPauseFrames = kDealPauseFrames;
}

bool CircleCanvas::createState() { return adoptState(make<CircleState>(getSettings())); }

void CircleCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  for (int p = 0; p < kPiles; ++p) {
    setPilePlace(p, kAnchorX[p], kAnchorY[p]);
  }
  int img = 0, n = 0;

  putTableHead(kGameIndex, nameRight, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  putBar(BarOrder::kUndoFirst, images, img, n);

  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "CI", images, img, n);

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

int CircleCanvas::pileAngle(int pile) {
  // Each clock pile is 30 degrees on from the last: pile 3 gives 360, wrapped to 0, pile 6 gives
  // 270 and pile 9 gives 180. The stock and the discards stay upright.
  return pile < CircleState::kFirstClock || pile >= kPiles ? 0 : ((15 - pile) * 30) % 360;
}

CircleCanvas::Place CircleCanvas::cardPlace(int pile, int index) const {
  Place at{getPileX(pile), getPileY(pile), 0};
  CircleState* s = circle();
  const bool raised = pile == m_nSelectedPile && s != nullptr && pile >= 0 && pile < kPiles &&
                      index == s->pile(pile).count() - 1;
  if (pile < CircleState::kFirstClock) {
    // A pixel to the right for every two cards shows the pile's thickness; the sixteenth card
    // stands 7 pixels over.
    at.x += index / 2;
    if (raised) at.y -= kSelectedRise;
    return at;
  }
  at.angle = pileAngle(pile);
  // A chosen clock pile's top card steps once more towards the centre.
  const int r = raised ? index : index - 1;
  // Index 0 lies one step outside the anchor, index 1 on it and index 2 one step inside. For pile
  // 4, at 330 degrees, index 2 moves by (-7.5, 12.99), cut to (-7, 12), and so lands at (395, 93).
  const double a = at.angle * M_PI / 180.0;
  at.x += static_cast<int>(std::sin(a) * r * kFanStep);
  at.y += static_cast<int>(std::cos(a) * r * kFanStep);
  return at;
}

void CircleCanvas::turn(CardSprite* sprite, int angle) {
  RotateCardSprite* turned = cast<RotateCardSprite>(sprite);
  if (turned != nullptr && turned->getAngle() != angle) turned->setAngle(angle);
}

void CircleCanvas::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  // Cards out of play carry pile -1 and have no place to go to.
  if (sprite == nullptr || sprite->getPile() < 0 || sprite->getPile() >= kPiles) return;
  const Place at = cardPlace(sprite->getPile(), sprite->getPosition());
  turn(sprite, at.angle);
  moveCardTo(sprite, at.x, at.y, animate, extraSteps);
}

// ---- Dealing -------------------------------------------------------------------------------

void CircleCanvas::gatherCards(bool animate) {
  // Clock cards are still turned to their piles; they go back upright before they are gathered
  // into the deck.
  for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) turn(cardAt(i), 0);
  SolitaireCanvas::gatherCards(animate);
}

void CircleCanvas::dealCardSprites() {
  CircleState* s = circle();
  if (s == nullptr) return;
  // Deals one card to each clock pile per round, three rounds in all, rather than filling pile
  // after pile.
  for (int r = 0; r < 3; ++r) {
    for (int p = CircleState::kFirstClock; p <= CircleState::kLastClock; ++p) {
      if (r >= s->pile(p).count()) continue;
      const Place at = cardPlace(p, r);
      // Turned before it leaves the deck, so it flies facing its place.
      turn(cardAt(m_nNextDealSprite), at.angle);
      dealCardSprite(s->pile(p).visible(r), p, r, at.x, at.y);
    }
  }
  // The flag is raised by hand before each wait, so that waitWhileAnimating finds an animation
  // under way before the stock is laid.
  for (int i = 0; i < 2; ++i) {
    m_bAnimating = true;
    waitWhileAnimating();
  }
  const CardPile& stock = s->pile(CircleState::kStock);
  for (int i = 0; i < stock.count(); ++i) {
    CardSprite* card = cardAt(m_nNextDealSprite++);
    if (card == nullptr) break;
    setCardFace(card, -1);
    // placeCardSprite reads the pile and position from the sprite, so they must be set before it
    // is called.
    card->setPlace(CircleState::kStock, i);
    card->setLocation(m_nDealX, m_nDealY);
    placeCardSprite(card, true, 0);
  }
}

int CircleCanvas::layPiles(int next) {
  for (int p = CircleState::kFirstDiscard; p < kPiles; ++p) next = layPile(p, next);
  return layPile(CircleState::kStock, next);
}

// ---- Input ---------------------------------------------------------------------------------

bool CircleCanvas::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  CircleState* s = circle();
  CardSprite* card = cardUnder(e->x, e->y);
  if (card == nullptr) return true;
  const int pile = card->getPile(), before = m_nSelectedPile;
  if (pile == CircleState::kStock) {
    if (s->dealTwo()) {
      showStockDeal();
      m_nSelectedPile = -1;
    }
  } else if (pile > CircleState::kStock && pile < kPiles) {
    // A click on the chosen pile lets it go; otherwise the first click chooses.
    if (pile == m_nSelectedPile)
      m_nSelectedPile = -1;
    else if (m_nSelectedPile < 0)
      m_nSelectedPile = pile;
    // Also tried on the first click, with the pile paired with itself, which succeeds only for a
    // king. After a deselecting click the first argument is -1 and canPair refuses it. If the
    // second click makes no 13, the choice is dropped rather than moved to the new pile.
    if (s->removePair(m_nSelectedPile, pile)) {
      animatePair(m_nSelectedPile, pile);
      m_nShownScore = s->getScore();
      showScore(m_nShownScore);
      m_nSelectedPile = -1;
    } else if (m_nSelectedPile != pile) {
      m_nSelectedPile = -1;
    }
  }
  // Raises the newly chosen card or lowers the one let go; a king taken on its first click leaves
  // the selection as it was.
  if (m_nSelectedPile != before) layoutCards();
  followUndo();
  if (isGameOver()) {
    m_bAnimating = true;
    waitWhileAnimating();
    gameEnded();
  }
  return true;
}

bool CircleCanvas::animatePair(int a, int b) {
  CircleState* s = circle();
  if (s == nullptr) return false;
  auto leave = [&](int p) {
    // The removed top card had the index the pile's count now has.
    CardSprite* card = findCardSprite(p, s->pile(p).count());
    if (card == nullptr) return;
    bringToFront(card);
    card->moveTo(m_nGatherX, m_nGatherY, kGatherSteps);
    // Takes the card off its pile at once, so later searches and layouts pass it by while it
    // flies.
    card->setPlace(-1, 0);
  };
  leave(a);
  // A king is its own pair and leaves once; a second call would look for a card that has already
  // gone.
  if (b != a) leave(b);
  playDeal();
  return true;
}

void CircleCanvas::showStockDeal() {
  CircleState* s = circle();
  for (int k = 0; k < 2 && s != nullptr; ++k) {
    // The state has already dealt. When the stock goes from 16 to 14, the sprites at positions 15
    // and 14 are the ones to move, and the next one, at 13, stays.
    CardSprite* card = findCardSprite(CircleState::kStock, -1);
    // Only cards the turn took from the stock move; a turn of its last card moves one.
    if (card == nullptr || card->getPosition() < s->pile(CircleState::kStock).count()) return;
    const int to = k == 0 ? CircleState::kFirstDiscard : CircleState::kSecondDiscard;
    if (k == 1 && m_nDealPauseFrames > 0) pauseFor(kTurnPauseFrames * getFramePeriod());
    playTurn();
    bringToFront(card);
    setCardFace(card, s->topCard(to));
    // Leaving the stock here lets the next pass find the card below; the new position is the top
    // one, since the state's discard pile already counts this card.
    card->setPlace(to, s->pile(to).count() - 1);
    placeCardSprite(card, true, 0);
  }
}

}  // namespace lang
