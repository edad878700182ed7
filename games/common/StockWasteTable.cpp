/*
 * Runs the board for a StockWasteState: it lays out the sprites, deals them, and turns presses and
 * drops into calls on the state. The state changes first and the sprites follow, since places and
 * faces are read from its piles. A press takes cards into m_draggedCards and notes m_nSourcePile;
 * dropCards or a double click then finds a target, and completeMove carries the move out or
 * cancelDrag sends the cards back. Clicks on the stock go through dealStock, which moves the
 * sprites to match what the state did.
 */
#include "games/common/StockWasteTable.h"

#include <algorithm>
#include <vector>

#include "base/Dimension.h"
#include "base/Event.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"
#include "engine/NumberSprite.h"
#include "engine/WaveSprite.h"

namespace lang {
StockWasteTable::StockWasteTable(int gameIndex, const char* tableKey)
    : CardTable(gameIndex), m_tableKey(tableKey) {}

bool StockWasteTable::instanceOf(const char* name) const {
  return classNameIs(name, className()) || CardTable::instanceOf(name);
}

void StockWasteTable::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  setPilePlaces();

  // Both counters run on through the calls below, each taking its images and layout numbers from
  // where the last one stopped, so the order of the calls must match the order of the lists.
  int img = 0, n = 0;

  putTableHead(gameIndex(), nameCentred, kMenuButtonSprite, kPopupSprite, images, img, n);

  putDeck(kDeckSprite, images, img);

  putCardSprites(kFirstCardSprite, kLastCardSprite);

  putGameOver(kGameOverSprite, images, img, n);

  Image* marks = imageOrNull(images, img++);
  const int f0 = piles().firstFoundation;
  for (int k = 0; k < kFoundations; ++k) {
    const int x = getPileX(f0 + k), y = getPileY(f0 + k);
    Ref<AnimateSprite> top = make<AnimateSprite>(marks, 13, 1);
    top->setLocation(x + 5, y + 7);
    top->setVisible(false);
    putSprite(kFirstMarkSprite + k, top.get());
    Ref<AnimateSprite> corner = make<AnimateSprite>(marks, 13, 1);
    corner->setLocation(x + m_nCardWidth - 17, y + m_nCardHeight - 21);
    corner->setVisible(false);
    putSprite(kFirstCornerMarkSprite + k, corner.get());
  }

  putBar(BarOrder::kDealFirst, images, img, n);

  putSprite(kInstructionsSprite, createInstructDialog(images, &img, &m_layoutInts, &n));
  putSprite(kHighScoreSprite, createHighScoreSprite(m_tableKey));
  putSprite(kOptionsSprite, createOptionsSprite());

  SolitaireCanvas::setup(images, sounds);
  showState();
}

// ---- Places --------------------------------------------------------------------------------

void StockWasteTable::placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) {
  StockWasteState* s = stockState();
  if (sprite == nullptr || s == nullptr) return;
  const int pile = sprite->getPile();
  if (pile < 0 || pile >= kPiles) return;
  // The count comes from the state, so the state has to hold the new cards before their sprites
  // are placed.
  const Centre c = cardCentre(pile, sprite->getPosition(), s->pile(pile).count());
  moveCardTo(sprite, c.x, c.y, animate, extraSteps);
}

int StockWasteTable::pileHeight(int) const { return m_nCardHeight; }

int StockWasteTable::pileHitPercent(int pile, int x, int y) const {
  if (pile < 0 || pile >= kPiles) return 0;
  return heldOverlap(
      pileExtent(pile, Rectangle(getPileX(pile), getPileY(pile), m_nCardWidth, pileHeight(pile))), x, y);
}

void StockWasteTable::showMarks(bool on) {
  StockWasteState* s = stockState();
  // Base ranks 1 to 13 become frames 0 to 12; without a state the frame is -1 and the marks stay
  // hidden.
  const int frame = s != nullptr ? s->baseRank() - 1 : -1;
  // The marks in places 8 to 11 and 12 to 15 lie directly before the first card at 16, so one loop
  // covers both sets.
  for (int i = kFirstMarkSprite; i < kFirstCardSprite; ++i) {
    AnimateSprite* mark = spriteAs<AnimateSprite>(i);
    if (mark == nullptr) continue;
    if (on && frame >= 0 && frame < 13) {
      mark->setFrame(frame);
      mark->setVisible(true);
    } else {
      mark->setVisible(false);
    }
  }
}

// ---- Dealing -------------------------------------------------------------------------------

void StockWasteTable::gatherCards(bool animate) {
  SolitaireCanvas::gatherCards(animate);
  showMarks(false);
}

CardSprite* StockWasteTable::dealNext(int pile, int index, int pauseFrames) {
  CardSprite* card = cardAt(m_nNextDealSprite);
  if (card == nullptr) return nullptr;
  // Sprites are handed out in order, whatever the card: the face is set from the state just below,
  // so any sprite can show any card.
  ++m_nNextDealSprite;
  setCardFace(card, stockState()->pile(pile).visible(index));
  card->setPlace(pile, index);
  card->setLocation(m_nDealX, m_nDealY);
  placeCardSprite(card, true, 0);
  if (pauseFrames > 0) {
    startDeckAnimation();
    playDeal();
    if (m_nDealPauseFrames > 0) pauseFor(pauseFrames * getFramePeriod());
  }
  return card;
}

void StockWasteTable::dealCardSprites() {
  // The opening cards take the first sprites and the stock takes the rest; in Cross that is 6 and
  // then 46.
  dealOpening();
  for (int i = 0; i < 2; ++i) {
    m_bAnimating = true;
    waitWhileAnimating();
  }
  const int stock = piles().stock;
  for (int i = 0; i < stockState()->pile(stock).count(); ++i) dealNext(stock, i, 0);
}

void StockWasteTable::showState() {
  CardTable::showState();
  if (m_nPhase == table::kPlaying) showMarks(true);
}

// ---- Input ---------------------------------------------------------------------------------

bool StockWasteTable::mousePressed(Event* e) {
  if (!pressReachesGame(e)) return true;
  StockWasteState* s = stockState();
  const int stock = piles().stock;
  // Tested by place and not by sprite, so that a click on an empty stock can still turn the waste
  // over.
  if (pileHitPercent(stock, e->x, e->y) == 100) {
    dealStock();
    return true;
  }
  if (CardSprite* card = cardUnder(e->x, e->y)) {
    const int pile = card->getPile(), position = card->getPosition();
    const int count = s->pile(pile).count();
    if (pile == stock) {
      dealStock();
      return true;
    }
    if (position == count - 1) {
      // A top card still in column 0 only gets its face on this press and is not picked up.
      if (card->getColumn() == 0)
        setCardFace(card, s->pile(pile).visible(position));
      else
        pickUpTopCard(pile, card);
    } else if (card->getColumn() != 0 && s->canPickUp(pile, count - position)) {
      // The group is the pressed card and all above it: position 2 in a pile of 5 has asked the
      // state for 5 - 2 = 3 cards.
      pickUpGroup(pile, card);
    }
  }
  notePickUp(e);
  if (m_nPhase == table::kDragging && e->clickCount >= 2 && m_draggedCards->size() == 1) {
    for (int f = piles().firstFoundation; f < piles().firstFoundation + kFoundations; ++f) {
      if (!s->canMove(m_nSourcePile, f, 1)) continue;
      if (!completeMove(f)) cancelDrag();
      return true;
    }
  }
  dragCardsTo(e);
  followUndo();
  refreshScore();
  return true;
}

void StockWasteTable::pickUpTopCard(int pile, CardSprite* card) {
  StockWasteState* s = stockState();
  if (card == nullptr) card = findCardSprite(pile, s->pile(pile).count() - 1);
  if (card == nullptr) return;
  m_nSourcePile = pile;
  {
    SyncLock lock(this, true);
    takeUp(pile, card->getPosition(), true);
    setCardFace(card, s->pile(pile).visible(card->getPosition()));
  }
  playCardSound();
  m_nPhase = table::kDragging;
}

void StockWasteTable::pickUpGroup(int pile, CardSprite* pressed) {
  if (pressed == nullptr) return;
  m_nSourcePile = pile;
  const int from = pressed->getPosition();
  takeUp(pile, from, true);
  setOpenedCard(nullptr);
  playCardSound();
  m_nPhase = table::kDragging;
}

// ---- Dropping ------------------------------------------------------------------------------

bool StockWasteTable::dropCards(Event* e) {
  StockWasteState* s = stockState();
  const int held = m_draggedCards->size();
  if (e->id == Event::MOUSE_DOWN && e->clickCount >= 2 && held == 1) {
    for (int f = piles().firstFoundation; f < piles().firstFoundation + kFoundations; ++f) {
      if (!s->canMove(m_nSourcePile, f, 1)) continue;
      if (!completeMove(f)) cancelDrag();
      return true;
    }
  }
  const int target = mostOverlappedPile(0, kPiles - 1, e->x, e->y, [&](int p) {
    // The source counts as a target too, so that cards let go mostly over their own pile go home
    // and not to a neighbour they overlap less.
    return p == m_nSourcePile || (s->canMove(m_nSourcePile, p, held) && !topShowsBack(p));
  });
  // Held cards never stay in the air: a move the state refuses sends them home.
  if (target < 0 || target == m_nSourcePile || !completeMove(target)) cancelDrag();
  return true;
}

bool StockWasteTable::completeMove(int target) {
  StockWasteState* s = stockState();
  const int held = m_draggedCards->size();
  if (held == 0) {
    m_nPhase = table::kPlaying;
    return false;
  }
  // Read before the move, this is the index at which the first held card lands: on a pile of 4,
  // two cards take 4 and 5.
  const int n = s->pile(target).count();
  // A refusal leaves the cards held and the phase as it was, so the caller must call cancelDrag.
  if (!s->move(m_nSourcePile, target, held)) return false;
  playMoveSound();
  m_nPhase = table::kMoving;
  landHeldCards(target, n);
  if (s->getScore() > m_nShownScore) playBell();
  endMove();
  return true;
}

// ---- The stock -----------------------------------------------------------------------------

void StockWasteTable::dealStock() {
  StockWasteState* s = stockState();
  const int stock = piles().stock, waste = piles().waste;
  const int before = s->pile(stock).count();
  if (!s->dealStock()) return;
  int count;
  if (before == 0) {
    // One call of the state has both turned the waste and dealt, so the sprites first go back to
    // the stock. The waste was empty in between, which makes its count now the number dealt.
    returnWasteToStock();
    count = s->pile(waste).count();
  } else {
    count = before - s->pile(stock).count();
  }
  moveWasteSprites(count);
  playTurn();
  setOpenedCard(nullptr);
  layoutCards();
  followUndo();
  if (isGameOver()) {
    waitWhileAnimating();
    gameEnded();
  }
}

void StockWasteTable::returnWasteToStock() {
  const int stock = piles().stock, waste = piles().waste;
  int k = 0;
  for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) {
    CardSprite* card = cardAt(i);
    if (card == nullptr || (card->getPile() != stock && card->getPile() != waste)) continue;
    setCardFace(card, -1);
    // The sprites are numbered in sprite order, not by the cards they showed. That is enough,
    // because moveWasteSprites sets the face of each one it deals.
    card->setPlace(stock, k++);
    placeCardSprite(card, false, 0);
  }
}

void StockWasteTable::moveWasteSprites(int count) {
  StockWasteState* s = stockState();
  const int stock = piles().stock, waste = piles().waste;
  const int left = s->pile(stock).count(), wasteCount = s->pile(waste).count();
  {
    SyncLock lock(this, true);
    std::vector<CardSprite*> dealt;
    for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) {
      CardSprite* card = cardAt(i);
      // The state has already dealt, so the sprites at position left and above are the ones whose
      // cards are gone from the stock.
      if (card != nullptr && card->getPile() == stock && card->getPosition() >= left) dealt.push_back(card);
    }
    for (CardSprite* card : dealt) {
      // Shifts the stock position to the top of the waste: with 27 left, 3 dealt and 10 now in the
      // waste, positions 27, 28 and 29 become 7, 8 and 9.
      const int j = card->getPosition() - left - count + wasteCount;
      bringToFront(card);
      setCardFace(card, s->pile(waste).visible(j));
      card->setPlace(waste, j);
    }
  }
  // The whole waste is placed again, not just the new cards, as a card's centre may depend on the
  // pile's count.
  for (int i = kFirstCardSprite; i <= kLastCardSprite; ++i) {
    CardSprite* card = cardAt(i);
    if (card != nullptr && card->getPile() == waste) placeCardSprite(card, true, 0);
  }
}

}  // namespace lang
