/*
 * Runs a timed card table on which the player drops the pile's top card into an empty grid cell
 * and lines totalling 21 or more are cleared. The state decides every placement, score and ending;
 * the canvas mirrors it in sprites, with m_cells linking grid cells to card sprites. A placement
 * goes state first, then flight, then rounds of flashing, scoring and clearing, then the end
 * check. The tick runs beside the input thread, rolling the numbers and watching the clock, so
 * shared display fields are changed under the table's lock. It reports time up and the high scores
 * by posting events.
 */
#include "games/blitz/BlitzCanvas.h"

#include <algorithm>

#include "base/Event.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/SyncLock.h"

namespace lang {
namespace {

// Layout integers at their fixed places; a table whose layout lacks a picture still reads
// every later value where it stands.
enum Int {
  // A name can mark the first of several slots: the cards-left counter has x at 18, y at 19 and
  // its alignment at 20, so the level counter starts at 21.
  kOverlayAt = 0,
  kPanelAt = 2,
  kWatchAt = 4,
  kMenuAt = 6,
  kResultGrid = 10,
  kResultAt = 12,
  kScoreAt = 14,
  kTimeAt = 16,
  kCardsLeftAt = 18,
  kLevelAt = 21,
  kPileAt = 24,
  kPileStep = 26,
  kCellWidth = 27,
  kCellHeight = 28,
  kGridAt = 29,
  kColumnTotalX = 31,
  kRowTotalX = 32,
  kRowTotalY = 33,
  kColumnTotalY = 34,
  kTargetAt = 35,
  kHandsAt = 38,
  kTotalFlashOffset = 41,
  kBustFlashOffset = 43,
  kBonusAt = 45,
  kDealAt = 48,
  kUndoAt = 50,
  kContinueAt = 52,
  kConfirmAt = 54,
  kGameOverAt = 60,
  kPages = 62,
};

// Pictures of the layout's list.
enum Picture {
  kOverlayImage = 0,
  kPanelImage = 1,
  kWatchImage = 2,
  kMenuImage = 3,
  kResultImage = 4,
  kDigitsImage = 5,
  kTotalDigitsImage = 6,
  kLineFlashImage = 7,
  kBustFlashImage = 8,
  kBonusImage = 9,
  kDealImage = 10,
  kUndoImage = 11,
  kContinueImage = 12,
  kConfirmImage = 13,
  kGameOverImage = 15,
  kFirstDialogImage = 16,
};

// Result frames of a lost deal, by end reason.
int lossFrame(int endReason) {
  // Only losses are mapped here; a won deal uses its end reason itself as the frame. Time up and
  // any reason not listed give frame 4.
  switch (endReason) {
    case BlitzState::kDrawPileUsed:
      return 5;
    case BlitzState::kGridFull:
      return 6;
    default:
      return 4;
  }
}

// An argument that is not a String counts as no match.
bool isArgument(Event* e, const char* text) {
  String* s = cast<String>(e->getArg());
  return s != nullptr && s->equals(String(text, true));
}

}  // namespace

bool BlitzCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || SolitaireCanvas::instanceOf(name);
}

void BlitzCanvas::init(const String& folder, User* settings, const String& dataName, int unused) {
  (void)unused;
  // Blitz makes its state here: the table, not the state, reads the saved deal in its set-up.
  m_state = make<BlitzState>(settings);
  initTable(kGameIndex, folder, settings, dataName);
}

// A won deal still counts as in progress, because the continue button leads on from it to the next
// deal.
bool BlitzCanvas::isGameInProgress() { return m_nPhase == table::kPlaying || m_nPhase == table::kWon; }

// Null means either an empty cell or a place outside the grid. Cells are stored column by column,
// and the same number serves as the card sprite's pile in setPlace.
CardSprite* BlitzCanvas::cellSprite(int column, int row) const {
  if (column < 0 || column >= kSide || row < 0 || row >= kSide) return nullptr;
  return m_cells[column * kSide + row];
}

// ---- Set-up --------------------------------------------------------------------------------

void BlitzCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  if (!m_state) return;
  createTableBuffer();
  auto at = [this](int index) { return layoutInt(index); };

  putBackgroundSprite();
  // The two running positions are set afresh before each group instead of being carried through,
  // so a missing picture cannot shift what follows.
  int img = kOverlayImage, n = kOverlayAt;
  putOverlay(images, img, n);
  putGameName(kGameIndex, [](int) { return 5; });
  const int plates[2][3] = {{kPanelSprite, kPanelImage, kPanelAt}, {kWatchSprite, kWatchImage, kWatchAt}};
  for (const auto& p : plates) {
    img = p[1];
    n = p[2];
    putPicture(p[0], images, img, n);
  }
  img = kMenuImage;
  n = kMenuAt;
  putMenu(kMenuButtonSprite, kPopupSprite, images, img, n);

  Ref<AnimateSprite> result =
      make<AnimateSprite>(imageOrNull(images, kResultImage), at(kResultGrid), at(kResultGrid + 1));
  result->setLocation(at(kResultAt), at(kResultAt + 1));
  result->setVisible(false);
  putSprite(kResultSprite, result.get());

  img = kDigitsImage;
  n = kScoreAt;
  putScore(kScoreSprite, images, img, n);
  Image* digits = imageOrNull(images, kDigitsImage);
  Ref<NumberSprite> time = make<NumberSprite>(static_cast<int>(NumberSprite::TIME));
  time->setImage(digits);
  time->m_nAlignment = NumberSprite::CENTER;
  time->m_nMinDigits = 3;  // 0:45, not 45
  time->setLocation(at(kTimeAt), at(kTimeAt + 1));
  time->setValue(120);
  putSprite(kTimeSprite, time.get());
  m_timeDisplay = time.get();
  // No clamped time equals -1, so the first tick in play sees a change and shows the real time.
  m_nTimeShown = -1;
  const int counters[4][2] = {
      {kCardsLeftSprite, kCardsLeftAt}, {kLevelSprite, kLevelAt}, {kTargetSprite, kTargetAt}, {kHandsSprite, kHandsAt}};
  for (const auto& c : counters) {
    Ref<NumberSprite> counter = make<NumberSprite>(false, false);
    counter->setImage(digits);
    // The third integer of each counter is its alignment, after x and y.
    counter->m_nAlignment = at(c[1] + 2);
    counter->setLocation(at(c[1]), at(c[1] + 1));
    counter->setValue(c[0] == kLevelSprite ? 1 : 0);
    putSprite(c[0], counter.get());
  }

  putCardSprites(kFirstCardSprite, kLastCardSprite);
  // The layout gives the first card's top-left; cards stand at their centres.
  m_nPileX = at(kPileAt) + m_nCardWidth / 2;
  m_nPileY = at(kPileAt + 1) + m_nCardHeight / 2;
  m_nPileStep = at(kPileStep);
  m_nCellW = at(kCellWidth);
  m_nCellH = at(kCellHeight);
  m_nGridX = at(kGridAt);
  m_nGridY = at(kGridAt + 1);
  m_nColumnTotalX = at(kColumnTotalX);
  m_nRowTotalX = at(kRowTotalX);
  m_nRowTotalY = at(kRowTotalY);
  m_nColumnTotalY = at(kColumnTotalY);
  // Columns take the first kSide totals and rows the next kSide. showLineTotals and flashLineTotal
  // count lines the same way, so the three must change together.
  for (int k = 0; k < 2 * kSide; ++k) {
    Ref<NumberSprite> total = make<NumberSprite>(false, true);
    total->setImage(imageOrNull(images, kTotalDigitsImage));
    total->m_nAlignment = NumberSprite::CENTER;
    if (k < kSide)
      total->setLocation(m_nColumnTotalX + k * m_nCellW, m_nColumnTotalY);
    else
      total->setLocation(m_nRowTotalX, m_nRowTotalY + (k - kSide) * m_nCellH);
    total->setValue(0);
    putSprite(kFirstTotalSprite + k, total.get());
  }
  // The array holds plain pointers to card sprites, and these have just been put anew, so none
  // from an earlier set-up may remain.
  std::fill(std::begin(m_cells), std::end(m_cells), nullptr);

  m_nTotalFlashX = at(kTotalFlashOffset);
  m_nTotalFlashY = at(kTotalFlashOffset + 1);
  m_nBustFlashX = at(kBustFlashOffset);
  m_nBustFlashY = at(kBustFlashOffset + 1);
  // The line flashes form a shared pool, searched from kFirstLineFlash up to kFirstBustFlash, so
  // the bust flashes must follow them directly. Bust flashes have fixed slots instead: kSide for
  // the cells of a row, then kSide for those of a column.
  const int flashes[2][3] = {{kLineFlashImage, kFirstLineFlash, 4}, {kBustFlashImage, kFirstBustFlash, 8}};
  for (const auto& f : flashes) {
    Ref<FlashSprite> prototype = make<FlashSprite>(imageOrNull(images, f[0]), 1, 2);
    prototype->setVisible(false);
    for (int i = 0; i < f[2]; ++i) putSprite(f[1] + i, prototype->clone().get());
  }

  Ref<NumberSprite> bonus = make<NumberSprite>(false, false);
  bonus->setImage(imageOrNull(images, kBonusImage));
  bonus->m_nAlignment = at(kBonusAt + 2);
  bonus->setLocation(at(kBonusAt), at(kBonusAt + 1));
  bonus->setVisible(false);
  putSprite(kBonusSprite, bonus.get());

  img = kDealImage;
  n = kDealAt;
  m_dealButton = putButton(kDealButtonSprite, 4, false, images, img, n);
  // Undo and continue are built only with their pictures; their places are read regardless.
  const int optional[2][3] = {{kUndoImage, kUndoAt, kUndoSprite}, {kContinueImage, kContinueAt, kContinueSprite}};
  // Code that uses these two buttons looks them up by sprite number and tests for null, so a
  // layout without them still works.
  for (const auto& b : optional) {
    if (imageOrNull(images, b[0]) == nullptr) continue;
    img = b[0];
    n = b[1];
    putButton(b[2], 2, false, images, img, n);
  }
  img = kConfirmImage;
  n = kConfirmAt;
  putConfirmBox(kConfirmSprite, images, img, n);
  img = kGameOverImage;
  n = kGameOverAt;
  putGameOver(kGameOverSprite, images, img, n);
  img = kFirstDialogImage;
  n = kPages;
  putDialogs(kInstructionsSprite, kHighScoreSprite, kOptionsSprite, "BL", images, img, n);

  m_nPhase = table::kStarted;
  SolitaireCanvas::setup(images, sounds);
  // Loading waits until the sprites are in place, because showState then lays the saved deal out
  // on them and replaces the started phase where a deal is open or won.
  m_state->loadGame();
  showState();
}

// ---- Showing the state ---------------------------------------------------------------------

void BlitzCanvas::showCounters() {
  BlitzState* s = blitz();
  if (s == nullptr) return;
  SyncLock lock(this, true);  // the tick counts the hands and the clock down meanwhile
  if (NumberSprite* n = spriteAs<NumberSprite>(kCardsLeftSprite)) n->setValue(s->cardsLeft());
  if (NumberSprite* n = spriteAs<NumberSprite>(kLevelSprite)) n->setValue(s->getLevel());
  if (NumberSprite* n = spriteAs<NumberSprite>(kTargetSprite)) n->setValue(s->target());
  if (NumberSprite* n = spriteAs<NumberSprite>(kHandsSprite)) n->setValue(s->handsMade());
  // When a deal ends for a reason other than time, the clock keeps the last time shown. The max
  // turns the -1 of a clock not shown yet into 0.
  showTime(s->isEnded() && s->endReason() != BlitzState::kTimeUp ? std::max(m_nTimeShown, 0) : s->secondsLeft());
}

void BlitzCanvas::showTime(int secondsLeft) {
  SyncLock lock(this, true);  // the input thread shows the clock as the tick does
  // Past the end the clock shows 0:00, not a negative time.
  const int shown = std::max(secondsLeft, 0);
  m_nTimeShown = shown;
  if (m_timeDisplay) m_timeDisplay->setValue(shown);
}

// Hands out the card sprites in order: first the pile, then the filled cells column by column, and
// hides the rest. With 30 cards left and 6 on the grid, offsets 0 to 29 are the pile, 30 to 35 the
// grid. placeCard depends on pile card i being at offset i.
void BlitzCanvas::layOutCards() {
  SyncLock lock(this, true);
  BlitzState* s = blitz();
  if (s == nullptr) return;
  const int cardsLeft = s->cardsLeft();
  int next = kFirstCardSprite;
  for (int i = 0; i < cardsLeft; ++i) {
    CardSprite* card = cardAt(next++);
    if (card == nullptr) continue;
    const int x = pileX(i), y = pileY();
    // A card already resting in its place stays; one coming back flies from where it is.
    const bool resting = card->isVisible() && card->getX() == x && card->getY() == y;
    // Done after the resting test, which needs the old position. A hidden card starts at the
    // pile's first place and flies out from there.
    if (!card->isVisible()) card->setLocation(m_nPileX, m_nPileY);
    // Only the last pile card shows its face; -1 turns the others face down.
    setCardFace(card, i == cardsLeft - 1 ? s->nextCard() : -1);
    card->setShadow(0, 0, 0, 0);
    card->setPlace(-1, i);
    if (!resting) card->moveTo(x, y, kPileSteps);
  }
  for (int c = 0; c < kSide; ++c) {
    for (int r = 0; r < kSide; ++r) {
      // A reference into the array, so that a cell found empty also loses its old sprite pointer.
      CardSprite*& cell = m_cells[c * kSide + r];
      cell = nullptr;
      if (s->cell(c, r) == -1) continue;
      CardSprite* card = cardAt(next++);
      if (card == nullptr) continue;
      setCardFace(card, s->cell(c, r));
      card->setShadow(0, 0, 0, 0);
      card->setPlace(c * kSide + r, 0);
      card->setLocation(cellX(c) + m_nCardWidth / 2, cellY(r) + m_nCardHeight / 2);
      cell = card;
    }
  }
  for (; next <= kLastCardSprite; ++next) {
    if (CardSprite* card = cardAt(next)) {
      card->setPlace(-1, 0);
      card->setVisible(false);
    }
  }
}

void BlitzCanvas::showState() {
  BlitzState* s = blitz();
  if (s == nullptr) return;
  // A lost deal cannot be resumed, so the table goes back to the started phase with the
  // instructions open. A won one falls through and is laid out in full.
  if (s->isEnded() && !s->isWon()) {
    m_nPhase = table::kStarted;
    showDealButton(false);
    if (ButtonSprite* undo = spriteAs<ButtonSprite>(kUndoSprite)) undo->showState(ButtonSprite::DISABLED);
    setMusicPlaying(false);
    if (m_instructions) {
      m_instructions->showPage(0, false);
      m_instructions->setVisible(true);
    }
    hideResult();
    return;
  }
  layOutCards();
  showCounters();
  showLineTotals();
  {
    SyncLock lock(this, true);  // the tick rolls the shown score
    m_nShownScore = s->getScore();
    showScore(m_nShownScore);
  }
  if (s->isEnded()) {
    // A won deal waits for the continue button.
    m_nPhase = table::kWon;
    if (ButtonSprite* next = spriteAs<ButtonSprite>(kContinueSprite)) next->showState(ButtonSprite::NORMAL);
    if (AnimateSprite* result = spriteAs<AnimateSprite>(kResultSprite)) {
      result->setFrame(s->endReason());
      result->setVisible(true);
    }
    if (NumberSprite* bonus = spriteAs<NumberSprite>(kBonusSprite)) {
      bonus->setValue(s->bonus());
      bonus->setVisible(true);
    }
    followUndo();
    return;
  }
  followUndo();
  setMusicPlaying(true);
  showDealButton(true);
  // Set last, because from this phase on the tick checks the clock and may announce time up; by
  // then the whole deal is on show.
  m_nPhase = table::kPlaying;
}

void BlitzCanvas::showLineTotals() {
  BlitzState* s = blitz();
  if (s == nullptr) return;
  for (int k = 0; k < kSide; ++k) {
    if (NumberSprite* n = spriteAs<NumberSprite>(kFirstTotalSprite + k)) n->setValue(s->columnTotal(k));
    if (NumberSprite* n = spriteAs<NumberSprite>(kFirstTotalSprite + kSide + k)) n->setValue(s->rowTotal(k));
  }
}

// ---- Dealing -------------------------------------------------------------------------------

void BlitzCanvas::waitForStillness() {
  // Raised by hand before the wait, so that a wait begun ahead of the next tick does not see an
  // old false value.
  m_bAnimating = true;
  waitWhileAnimating();
}

// Spreads the pile face down first and asks the state for the deal only once the cards lie still.
// The clock starts after that, so the animation costs the player no time. If the state refuses,
// showState puts its present position back on the table.
bool BlitzCanvas::deal(bool fresh, bool sameDeal) {
  BlitzState* s = blitz();
  if (s == nullptr) return false;
  if (m_dealButton) m_dealButton->showState(ButtonSprite::DISABLED);
  if (ButtonSprite* next = spriteAs<ButtonSprite>(kContinueSprite)) next->showState(ButtonSprite::DISABLED);
  if (ButtonSprite* undo = spriteAs<ButtonSprite>(kUndoSprite)) undo->setEnabled(false);
  if (Sprite* bonus = spriteAs<Sprite>(kBonusSprite)) bonus->setVisible(false);
  if (Sprite* result = spriteAs<Sprite>(kResultSprite)) result->setVisible(false);
  hideGameOverSprite();
  {
    SyncLock lock(this, true);
    // Stops the roll at its current speed; the next one starts again from a step of 1.
    m_nScoreStep = 0;
    for (int i = 0; i < BlitzState::kCards; ++i) {
      CardSprite* card = cardAt(kFirstCardSprite + i);
      if (card == nullptr) continue;
      setCardFace(card, -1);
      card->setShadow(0, 0, 0, 0);
      card->setPlace(-1, i);
      card->setLocation(m_nPileX, m_nPileY);
      card->moveTo(pileX(i), pileY(), kPileSteps);
    }
    std::fill(std::begin(m_cells), std::end(m_cells), nullptr);
    for (int k = 0; k < 2 * kSide; ++k) {
      if (NumberSprite* n = spriteAs<NumberSprite>(kFirstTotalSprite + k)) n->setValue(0);
    }
  }
  m_bAnimating = true;
  startMusic();
  waitWhileAnimating();
  const bool dealt = sameDeal ? m_state->restartDeal() : m_state->newGame(fresh);
  if (!dealt) {
    showState();
    return false;
  }
  {
    SyncLock lock(this, true);  // the tick rolls the shown score and watches the clock
    m_nShownScore = s->getScore();
    showScore(m_nShownScore);
    // Lets the tick announce time up once for this deal.
    m_bTimeUpPosted = false;
  }
  // With a full pile the top card is the last card sprite, and its face is known only now that the
  // state has dealt.
  setCardSpriteFace(kLastCardSprite, s->nextCard());
  s->startClock();
  showCounters();
  // Presses made while the pile was laid out are not meant for the new deal.
  removeEvents(Event::MOUSE_DOWN);
  m_nPhase = table::kPlaying;
  followUndo();
  showDealButton(true);
  playSound(kDealSound);
  setMusicPlaying(true);
  return true;
}

// ---- Input ---------------------------------------------------------------------------------

bool BlitzCanvas::handleAction() {
  Event* e = getCurrentEvent();
  if (e != nullptr && e->id == Event::ACTION && isArgument(e, "timeup")) {
    {
      // The lock is held only to clear the flag, which the tick also reads and sets; the result is
      // shown without it.
      SyncLock lock(this, true);
      m_bTimeUpPosted = false;
    }
    BlitzState* s = blitz();
    // A notice left over from a deal that has since been replaced is ignored.
    if (m_nPhase == table::kPlaying && s != nullptr && s->isEnded() && s->endReason() == BlitzState::kTimeUp) {
      // Running out of time is not always a loss: the state decides whether the deal still counts
      // as won.
      if (s->isWon())
        showWon(s->endReason(), s->bonus());
      else
        showTimeUp();
    }
    return true;
  }
  return SolitaireCanvas::handleAction();
}

// Finds an empty cell under the point, leaving column and row untouched when there is none. The
// area is the size of a card, not of the grid step, and excludes its far edge: with cards 70 wide,
// a cell at 100 takes x from 100 to 169.
bool BlitzCanvas::cellAt(int x, int y, int& column, int& row) const {
  BlitzState* s = blitz();
  for (int c = 0; s != nullptr && c < kSide; ++c) {
    for (int r = 0; r < kSide; ++r) {
      if (s->cell(c, r) != -1) continue;
      const int left = cellX(c), top = cellY(r);
      if (x >= left && x < left + m_nCardWidth && y >= top && y < top + m_nCardHeight) {
        column = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

bool BlitzCanvas::mousePressed(Event* e) {
  if (SolitaireCanvas::mousePressed(e)) return true;
  BlitzState* s = blitz();
  if (s == nullptr) return true;
  switch (m_nPhase) {
    case table::kConfirm:
      confirmBoxPressed(e, m_nPreviousPhase);
      // The clock was held by askConfirm. It runs again only when the press has closed the box; a
      // press that leaves the phase at kConfirm keeps it held.
      if (m_nPhase != table::kConfirm) s->releaseClock();
      break;
    case table::kPlaying: {
      if (Sprite* result = spriteAs<Sprite>(kResultSprite)) result->setVisible(false);
      if (undoPressed(e)) break;
      int column = 0, row = 0;
      if (cellAt(e->x, e->y, column, row)) placeCard(column, row);
      break;
    }
    case table::kWon: {
      ButtonSprite* next = spriteAs<ButtonSprite>(kContinueSprite);
      if (next != nullptr && next->isHit(e->x, e->y)) {
        playClick();
        // Posted as an event instead of dealing here, so the press is finished before the deal
        // with its waits begins.
        postEvent(make<Event>(this, Event::ACTION, make<String>("NEWDEAL").get()).get());
      }
      break;
    }
    default:
      break;
  }
  return true;
}

// ---- A placement ---------------------------------------------------------------------------

void BlitzCanvas::hideCell(int column, int row) {
  CardSprite*& cell = m_cells[column * kSide + row];
  // A cell emptied by an earlier line of the same placement has no card left to hide.
  if (cell == nullptr) return;
  cell->setVisible(false);
  cell->setPlace(-1, 0);
  cell = nullptr;
}

void BlitzCanvas::placeCard(int column, int row) {
  BlitzState* s = blitz();
  if (s == nullptr || column < 0 || column >= kSide || row < 0 || row >= kSide) return;
  // The state goes first, and a refused cell leaves the sprites untouched. From here on its counts
  // and totals already include the card that is still to fly.
  if (!s->placeCard(column, row)) return;
  removeEvents(Event::MOUSE_DOWN);
  // The count has already dropped: with 30 cards before the placement it is now 29, which is the
  // offset of the sprite that was on top.
  CardSprite* card = cardAt(kFirstCardSprite + s->cardsLeft());
  if (card != nullptr) {
    bringToFront(card);
    card->setPlace(column * kSide + row, 0);
    // Cards for columns further right take more steps, 5 for column 0 and one more for each column
    // after it.
    card->moveTo(cellX(column) + m_nCardWidth / 2, cellY(row) + m_nCardHeight / 2, column + 5);
  }
  m_cells[column * kSide + row] = card;
  if (NumberSprite* n = spriteAs<NumberSprite>(kCardsLeftSprite)) n->setValue(s->cardsLeft());
  playTurn();
  waitForStillness();
  // The new top card lies one offset below the count, so 29 cards left means offset 28. It is
  // turned only after the flight has ended.
  if (s->cardsLeft() > 0) setCardSpriteFace(kFirstCardSprite - 1 + s->cardsLeft(), s->nextCard());
  showLineTotals();
  // Each round clears what it found; a crossing line may then reach 21 or more in turn.
  for (int round = 0; s->lineFlag() && round < 2 * kSide; ++round) {
    // The flashes read the line totals, so they must come before scoreLines clears the lines.
    // Busted lines are flashed only in a round that has no 21.
    const bool twentyOne = flashTwentyOnes();
    if (!twentyOne) flashBustedLines();
    s->scoreLines();
    if (twentyOne) {
      // Asked after scoreLines, so a hand completed in this round already counts towards the
      // target.
      if (s->handsMade() >= s->target())
        playKing();
      else
        playBell();
    } else {
      playSound(kBustSound);
    }
    waitForStillness();
    showLineTotals();
    // The cards of a 21 stay visible while their line flashes and go only now; those of a busted
    // line were hidden when its flash began.
    clearEmptyCells();
  }
  s->checkEnd();
  followUndo();
  // Presses made while the card flew or the lines flashed were aimed at a grid that has
  // changed under them.
  removeEvents(Event::MOUSE_DOWN);
  // This also covers time running out during the animation. The result shown below changes the
  // phase, so a time-up event still waiting is then ignored by handleAction.
  if (!s->isEnded()) return;
  waitForStillness();
  if (s->isWon())
    showWon(s->endReason(), s->bonus());
  else
    showGameOver();
}

bool BlitzCanvas::flashTwentyOnes() {
  BlitzState* s = blitz();
  bool any = false;
  for (int k = 0; s != nullptr && k < kSide; ++k) {
    if (s->rowTotal(k) == 21) {
      flashLineTotal(kSide + k);
      for (int j = 0; j < kSide; ++j) {
        // Where a row and a column of 21 cross, the shared card gets a flash of its own. Testing
        // this only from the row's side flashes each crossing once.
        if (s->columnTotal(j) == 21) flashCell(j, k);
      }
      any = true;
    }
    if (s->columnTotal(k) == 21) {
      flashLineTotal(k);
      any = true;
    }
  }
  return any;
}

void BlitzCanvas::flashLineTotal(int line) {
  Sprite* total = spriteAs<Sprite>(kFirstTotalSprite + line);
  if (total == nullptr || line < 0 || line >= 2 * kSide) return;
  // Takes the first flash not in use; when all are running, this line simply gets none. A total
  // uses frame 0 and a crossing card frame 1.
  for (int i = kFirstLineFlash; i < kFirstBustFlash; ++i) {
    FlashSprite* f = spriteAs<FlashSprite>(i);
    if (f == nullptr || f->isVisible()) continue;
    f->setLocation(total->getX() + m_nTotalFlashX, total->getY() + m_nTotalFlashY);
    f->setFrame(0);
    f->flash(kFlashTicks);
    return;
  }
}

void BlitzCanvas::flashCell(int column, int row) {
  for (int i = kFirstLineFlash; i < kFirstBustFlash; ++i) {
    FlashSprite* f = spriteAs<FlashSprite>(i);
    if (f == nullptr || f->isVisible()) continue;
    f->setLocation(cellX(column) - 5, cellY(row));
    f->setFrame(1);
    f->flash(kFlashTicks);
    return;
  }
}

// Hides each card of a line over 21 and starts a flash in its place. Rows are handled before the
// column of the same number, and a cell that an earlier line has emptied is skipped, so a crossing
// card flashes once.
bool BlitzCanvas::flashBustedLines() {
  BlitzState* s = blitz();
  bool any = false;
  for (int k = 0; s != nullptr && k < kSide; ++k) {
    if (s->rowTotal(k) > 21) {
      for (int j = 0; j < kSide; ++j) {
        if (cellSprite(j, k) == nullptr) continue;
        hideCell(j, k);
        if (FlashSprite* f = spriteAs<FlashSprite>(kFirstBustFlash + j)) {
          f->setLocation(cellX(j) + m_nBustFlashX, cellY(k) + m_nBustFlashY);
          f->setFrame(0);
          f->flash(kFlashTicks);
        }
      }
      any = true;
    }
    if (s->columnTotal(k) > 21) {
      for (int j = 0; j < kSide; ++j) {
        if (cellSprite(k, j) == nullptr) continue;
        hideCell(k, j);
        if (FlashSprite* f = spriteAs<FlashSprite>(kFirstBustFlash + kSide + j)) {
          f->setLocation(cellX(k) + m_nBustFlashX, cellY(j) + m_nBustFlashY);
          f->setFrame(0);
          f->flash(kFlashTicks);
        }
      }
      any = true;
    }
  }
  return any;
}

// Brings the sprites back in line with the state by hiding the card of each cell the state has
// emptied. Cells already without a sprite are left alone.
void BlitzCanvas::clearEmptyCells() {
  BlitzState* s = blitz();
  for (int c = 0; s != nullptr && c < kSide; ++c) {
    for (int r = 0; r < kSide; ++r) {
      if (s->cell(c, r) == -1) hideCell(c, r);
    }
  }
}

// ---- Results -------------------------------------------------------------------------------

void BlitzCanvas::showWon(int frame, int bonus) {
  playWinner();
  // This phase makes mousePressed listen to the continue button and stops the tick from checking
  // the clock.
  m_nPhase = table::kWon;
  if (ButtonSprite* next = spriteAs<ButtonSprite>(kContinueSprite)) next->showState(ButtonSprite::NORMAL);
  if (AnimateSprite* result = spriteAs<AnimateSprite>(kResultSprite)) {
    result->setFrame(frame);
    result->setVisible(true);
  }
  if (NumberSprite* shown = spriteAs<NumberSprite>(kBonusSprite)) {
    shown->setValue(bonus);
    shown->setVisible(true);
  }
  followUndo();
}

void BlitzCanvas::showGameOver() {
  BlitzState* s = blitz();
  // Without a state the loss is shown as time up.
  showLoss(lossFrame(s != nullptr ? s->endReason() : BlitzState::kTimeUp));
}

void BlitzCanvas::showTimeUp() { showLoss(lossFrame(BlitzState::kTimeUp)); }

void BlitzCanvas::showLoss(int frame) {
  setMusicPlaying(false);
  playGameOver();
  if (m_dealButton) m_dealButton->showState(ButtonSprite::DISABLED);
  // Set before the phase, because the tick counts down only in kGameOver and must find the full
  // count there. When it reaches 0 the tick asks for the high scores.
  m_nCountdown = kLossCountdown;
  m_nPhase = table::kGameOver;
  followUndo();
  if (AnimateSprite* result = spriteAs<AnimateSprite>(kResultSprite)) {
    result->setFrame(frame);
    result->setVisible(true);
  }
}

void BlitzCanvas::hideResult() {
  showDealButton(false);
  if (Sprite* result = spriteAs<Sprite>(kResultSprite)) result->setVisible(false);
}

void BlitzCanvas::gameEnded() {
  // Held throughout, so the tick cannot start counting down or announce time up while the table is
  // half changed.
  SyncLock lock(this, true);
  setMusicPlaying(false);
  // A deal given up shows the table's game-over picture until the high scores come.
  showGameOverSprite();
  if (ButtonSprite* next = spriteAs<ButtonSprite>(kContinueSprite)) next->showState(ButtonSprite::DISABLED);
  if (Sprite* bonus = spriteAs<Sprite>(kBonusSprite)) bonus->setVisible(false);
  if (Sprite* result = spriteAs<Sprite>(kResultSprite)) result->setVisible(false);
  if (m_dealButton) m_dealButton->showState(ButtonSprite::DISABLED);
  m_nCountdown = kLossCountdown;
  m_nPhase = table::kGameOver;
  followUndo();
}

// ---- Commands and the tick -----------------------------------------------------------------

void BlitzCanvas::askConfirm() {
  // Remembered before the box opens, as confirmBoxPressed needs the phase to return to. The clock
  // is held so that thinking about the question costs no time.
  m_nPreviousPhase = m_nPhase;
  if (BlitzState* s = blitz()) s->holdClock();
  askConfirmBox();
}

void BlitzCanvas::doCommand() {
  if (m_nPendingCommand == table::kReplay) {
    SyncLock lock(this, true);
    m_nScoreStep = 0;
  }
  runCommand();
}

// Takes the table's lock first and the state's inside it; code that needs both must keep this
// order or the two threads could block each other. Each pass moves the hand counter by one, rolls
// the score, checks the clock and runs the countdown to the high scores.
void BlitzCanvas::tick() {
  {
    SyncLock lock(this, true);
    if (BlitzState* s = blitz()) {
      SyncLock stateLock(s, true);  // the input thread deals and places under it
      if (NumberSprite* hands = spriteAs<NumberSprite>(kHandsSprite)) {
        const int shown = hands->getValue(), made = s->handsMade();
        // Moves one step towards the true count: showing 3 with 5 made gives 4 now and 5 on the
        // next tick.
        if (shown != made) hands->setValue(shown + (made > shown ? 1 : -1));
      }
      // The score rolls up, faster the further it has to go; a lower score shows at once.
      const int score = s->getScore();
      if (score > m_nShownScore) {
        // From 0 towards 100 the steps are 1, 2, 3, 4, 5, 7, so the display reads 1, 3, 6, 10, 15,
        // 22. Near the end a step is halved until it fits: with 6 to go, 10 becomes 5.
        int step = m_nScoreStep;
        while (step > 0 && m_nShownScore + step > score) step /= 2;
        // Reached with a step of 0, as deal and doCommand leave it. Halving cannot get there,
        // since a step of 1 always fits while the score is ahead.
        if (step <= 0) step = 1;
        m_nShownScore += step;
        showScore(m_nShownScore);
        // The added 1 keeps small steps growing, because a fifth of a step below 5 rounds down to
        // 0.
        m_nScoreStep = step + step / 5 + 1;
      } else {
        if (score < m_nShownScore) {
          m_nShownScore = score;
          showScore(score);
        }
        m_nScoreStep = 1;
      }
      if (m_nPhase == table::kPlaying) {
        // Asked on each tick in play, so that time running out is noticed even when the player
        // does nothing.
        s->checkEnd();
        if (s->isEnded() && s->endReason() == BlitzState::kTimeUp && !m_bTimeUpPosted) {
          // Without this mark each tick would post another notice until the input thread handled
          // the first.
          m_bTimeUpPosted = true;
          postEvent(make<Event>(this, Event::ACTION, make<String>("timeup").get()).get());
        }
        if (!s->isEnded() || s->endReason() == BlitzState::kTimeUp) {
          const int left = std::max(s->secondsLeft(), 0);
          if (left != m_nTimeShown) {
            // Sounds once for each new second shown from 9 down to 0, because the branch is
            // entered only when the value changes.
            if (left < 10) playSound(kWarningSound);
            showTime(left);
          }
        }
      }
    }
    // The decrement happens only above 0, so the event is posted once, on the tick that reaches 0.
    if (m_nPhase == table::kGameOver && m_nCountdown > 0 && --m_nCountdown == 0)
      postEvent(make<Event>(this, Event::ACTION, make<String>("HIGHSCORES").get()).get());
  }
  // Called after both locks of this method have been released.
  SolitaireCanvas::tick();
}

}  // namespace lang
