/*
 * Runs the table that the card games share: it loads pictures and sounds, places the sprites,
 * routes input to the popup, dialogs and buttons, and leads a game from deal to win or loss. Input
 * and countdowns become queued events that handleAction works through, while tick drives the
 * flights and wakes a deal that waits for them. The phase decides what a press or a countdown may
 * do, so it is changed together with the buttons and sprites that depend on it. Code that reorders
 * or replaces sprites holds the canvas's monitor, since several threads use the array.
 */
#include "shell/SolitaireCanvas.h"

#include <algorithm>
#include <cmath>

#include "base/Cursor.h"
#include "base/Enumeration.h"
#include "base/Event.h"
#include "base/Graphics.h"
#include "base/GraphicsI.h"
#include "base/Math.h"
#include "base/SyncLock.h"
#include "engine/AssetNames.h"
#include "engine/NumberSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/WaveSprite.h"
#include "engine/ToolTipSprite.h"
#include "platform/Clock.h"
#include "platform/FreeMemory.h"
#include "shell/ColorScheme.h"
#include "shell/MusicFolder.h"
#include "shell/TableValues.h"
#include "shell/WinAnimation.h"
#include "shell/StoredOptions.h"

namespace lang {
namespace {

constexpr int kEscape = 27;
constexpr int kSpace = 32;
// Left, top, width and height: cards are drawn from x 4 to 636 and from y 4 to 441.
const Rectangle kCardClip(4, 4, 632, 437);

// The order must match the clip indices that the play methods use. The dealing sound fills four
// slots, each loaded as a clip of its own, so that playDeal can go round them.
const char* const kClipNames[SolitaireCanvas::kClipCount] = {
    "+sclick", "+sdeal4", "+sdeal4", "+sdeal4", "+sdeal4",
    "+sturn",  "+sbell",  "+sking",  "+sover",  "+sshuffle",
};

// An argument that is not a string counts as no match, so an event may carry another object.
bool isArgument(Event* e, const char* text) {
  String* s = cast<String>(e->getArg());
  return s != nullptr && s->equals(String(text, true));
}

Ref<AudioClip> loadedClip(const char* name) {
  Ref<AudioClip> clip = make<AudioClip>();
  clip->load(name, AudioClip::SAMPLE);
  return clip;
}

}  // namespace

SolitaireCanvas::SolitaireCanvas()
    : m_draggedCards(make<Vector>(10)),
      m_musicFiles(make<Vector>()),
      m_toolTips(make<Hashtable>()),
      m_musicClip(make<AudioClip>()) {}

SolitaireCanvas::~SolitaireCanvas() {
  if (m_musicClip) {
    m_musicClip->stop();
    m_musicClip->unload();
  }
}

bool SolitaireCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || GameCanvas::instanceOf(name);
}

// ---- Set-up --------------------------------------------------------------------------------

void SolitaireCanvas::init(const String& folder, User* settings, const String& dataName, int unused) {
  if (settings != nullptr) {
    // A stored scheme the table does not know would pick a row of backs that does not exist.
    m_nScheme = options::scheme(settings);
    m_nMusicChoice = options::musicChoice(settings);
  }
  // The clips are loaded before the base class sets up the canvas, and the sound switch is applied
  // before the popup shows it: its check mark stands for sound off.
  for (int i = 0; i < kClipCount; ++i) m_clips[i] = loadedClip(kClipNames[i]);
  const bool soundOn = options::soundOn(settings);
  setSound(soundOn);
  if (m_menu) m_menu->showCheck(!soundOn);
  GameCanvas::init(folder, settings, dataName, unused);
}

// The folder is scanned first because startMusic does nothing with an empty list. The choice is
// read again from the store, so a change made since init counts.
bool SolitaireCanvas::createState() {
  scanMusicFolder();
  m_nMusicChoice = options::musicChoice(m_settings.get());
  startMusic();
  m_nPhase = table::kStarted;
  return true;
}

void SolitaireCanvas::dispose() {
  // The threads stop first, so the position is not saved in the middle of a move.
  if (!m_bStopping) stop();
  if (m_state) m_state->save();
  // Queued events hold this canvas as their target; left in the queue they would keep it alive.
  if (Vector* queue = getEventQueue()) {
    SyncLock lock(queue);
    queue->removeAllElements();
  }
  // The felt is decoded and tinted for this screen only; the frame keeps the undecoded image for
  // the next table. A loader let go at the switch may still be in this screen's set-up: under
  // the image's monitor it either has tinted already or sees the screen gone.
  if (m_background) {
    SyncLock felt(m_background.get());
    m_bFeltGone = true;
    m_background->unload();
  }
  GameCanvas::dispose();
}

void SolitaireCanvas::setSound(bool on) {
  // Switching off stops the music here; switching on does not start it again. A caller that wants
  // music back calls setMusicPlaying(true) afterwards, as the popup's sound entry does.
  if (!on && m_musicClip) m_musicClip->stop();
  GameCanvas::setSound(on);
}

void SolitaireCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  // The felt is decoded and tinted before the base class sets up the sprites.
  setScheme(m_nScheme);
  GameCanvas::setup(images, sounds);
}

void SolitaireCanvas::setBackground(Image* background) { m_background.reset(background); }

void SolitaireCanvas::setMenu(TablePopup* menu) { m_menu.reset(menu); }

int SolitaireCanvas::getGameIndex() const { return m_nGameIndex; }

// The game's own name out of the strip of every game's name (one per row): the other twelve
// are nothing this table shows.
Ref<AnimateSprite> SolitaireCanvas::makeGameName(int gameIndex) {
  constexpr int kNames = 13;
  Ref<Image> strip = make<Image>(String("+inames"));
  const int w = strip->getWidth(), h = strip->getHeight() / kNames;
  // A strip too low for thirteen rows or an index outside them leaves name empty, and the fallback
  // below takes over.
  Ref<Image> name = h > 0 && gameIndex >= 0 && gameIndex < kNames ? make<Image>(w, h, 1, false) : Ref<Image>();
  if (!strip->isLoaded() || !name || !name->isLoaded()) {
    // Without the picture, the strip as it is: an empty sprite in the name's place.
    Ref<AnimateSprite> all = make<AnimateSprite>(strip.get(), 1, kNames);
    all->setFrame(gameIndex);
    return all;
  }
  // The rows of the strip follow one another in memory. With a strip 200 wide and 390 high a name
  // is 30 high, so game 2 starts at pixel 2 * 30 * 200 = 12000 and takes 6000 pixels.
  std::copy_n(strip->getPixels() + static_cast<size_t>(gameIndex) * h * w, static_cast<size_t>(w) * h,
              name->getPixels());
  name->setTransparency(strip->hasTransparency());
  return make<AnimateSprite>(name.get(), 1, 1);
}

// ---- The tick ------------------------------------------------------------------------------

void SolitaireCanvas::tick() {
  SyncLock lock(this, true);
  // The flow step runs before the base class's tick, so tints and shadows are set for the frame
  // that follows.
  if (m_bFlowTick) tickFlow();
  if (m_menu && m_menuButton)
    m_menuButton->showState(m_menu->isVisible() ? ButtonSprite::HOVER : ButtonSprite::NORMAL);
  // Counts down the sample of music that a change in the options dialog starts. At zero the music
  // pauses; a counter already at zero stays there, so music started for a game is not touched.
  if (m_nMusicPreview > 0 && --m_nMusicPreview == 0 && m_musicClip) m_musicClip->pause();
  GameCanvas::tick();
  // One busy sprite is enough to keep the flag up. When none is left, the flag falls and the
  // threads waiting on this monitor wake, which is how dealFlow learns that its flights have
  // landed.
  if (m_bAnimating) {
    bool busy = false;
    if (SpriteArray* sprites = getSprites()) {
      for (int i = 0; i < sprites->length && !busy; ++i) {
        AnimateSprite* s = cast<AnimateSprite>(sprites->at(i));
        busy = s != nullptr && s->isBusy();
      }
    }
    if (!busy) {
      m_bAnimating = false;
      notifyAll();
    }
  }
  // The tick raises this flag once a game is in progress and does not lower it at game over, so
  // the popup can still offer the finished deal again.
  if (!m_bReplayAllowed) m_bReplayAllowed = isGameInProgress();
}

// ---- Events --------------------------------------------------------------------------------

bool SolitaireCanvas::handleAction() {
  Event* e = getCurrentEvent();
  if (!m_state || e == nullptr) return true;
  switch (e->id) {
    case Event::MOUSE_DOWN: {
      // Pairs with the increment in mouseDown. The count must fall only after the handler is done,
      // because until then the press may still pick cards up and mouseUp has to queue the release.
      struct Handled {
        std::atomic<int>& count;
        ~Handled() { --count; }  // also when the handler throws
      } handled{m_nPressesInFlight};
      // A press can run a whole deal before it returns, so the pointer shows that the table is
      // busy.
      showCursor(&Cursor::waitCursor);
      mousePressed(e);
      showCursor(&Cursor::arrowCursor);
      followHiddenHover();
      break;
    }
    case Event::MOUSE_UP:
      mouseReleased(e);
      break;
    case Event::MOUSE_MOVE:
    case Event::MOUSE_DRAG:
      mouseMoved(e);
      break;
    case Event::ACTION:
      if (isArgument(e, "NEWDEAL")) {
        // The event was queued when the win countdown ran out. If the player has started something
        // else since, the phase has moved on and the event is ignored.
        if (m_nPhase == table::kWon) deal(false, false);
      } else if (isArgument(e, "AUTOPLAY")) {
        if (isGameInProgress()) autoPlay();
      } else if (isArgument(e, "HIGHSCORES")) {
        if (m_nPhase != table::kGameOver) break;
        // Cleared before resumeOrOfferDeal can be reached, since that method keeps the deal button
        // locked while the flag is set.
        m_bHighScoreDue = false;
        hideGameOverSprite();
        const int level = m_state->getLevel(), score = m_state->getScore();
        if (m_highScores && m_highScores->qualifies(level, score)) {
          // The name entry is the only dialog on the table, as when the popup opens one.
          if (m_instructions && m_instructions->isVisible()) m_instructions->fadeOut();
          if (m_options && m_options->isVisible()) m_options->fadeOut();
          // A qualifying score opens the name entry and leaves the deal button locked; closing
          // that dialog calls resumeOrOfferDeal through mousePressed. Any other score unlocks the
          // button at once.
          playHighScore();
          m_highScores->show(level, score);
          m_highScores->fadeIn();
        } else {
          resumeOrOfferDeal();
        }
      }
      break;
    default:
      break;
  }
  // Every move, undo, deal and turn of the stock comes through here, so this is where the
  // position and the counts reach the store: a kill loses at most the move in flight. A
  // pointer move changes nothing worth a look at the store.
  if (e->id != Event::MOUSE_MOVE && e->id != Event::MOUSE_DRAG) m_state->persist();
  return true;
}

// Called whenever a dialog closes. A running game gets its music back; a finished one gets a
// button that deals.
void SolitaireCanvas::resumeOrOfferDeal() {
  if (isGameInProgress()) {
    setMusicPlaying(true);
  } else if (m_dealButton && !m_bHighScoreDue) {
    // After a loss the deal button waits for the high-score step, so that a new deal
    // cannot skip the name entry.
    m_dealButton->setFrames(1, 0, -1, -1, -1);
    m_dealButton->setEnabled(true);
  }
}

// Offers the press to each layer from the top down and returns true once one has taken it. False
// means that the press is still free for the cards or buttons of the particular game.
bool SolitaireCanvas::mousePressed(Event* e) {
  const int x = e->x, y = e->y;
  // 1. The popup: a chosen entry becomes the pending command.
  if (m_menu && m_menu->isVisible() && !isConfirmShowing() && m_menu->contains(x, y)) {
    m_nPendingCommand = m_menu->getSelection(e);
    if (m_nPendingCommand == table::kNoCommand) return true;
    playClick();
    switch (m_nPendingCommand) {
      case table::kSoundSwitch: {
        setSound(!isSoundOn());
        const bool on = isSoundOn();
        m_menu->showCheck(!on);
        if (isGameInProgress() && on) setMusicPlaying(true);
        if (m_settings) m_settings->setInt("MUTE", on ? 1 : 0);
        break;
      }
      case table::kReplay:
      case table::kMainMenu:
      case table::kExit:
      case table::kGiveUp:
        // While the high-score step is due a replay is refused, but the press still counts as
        // taken.
        if (m_nPendingCommand == table::kReplay && m_bHighScoreDue) break;
        for (FancyContainer* d : {static_cast<FancyContainer*>(m_instructions.get()),
                                  static_cast<FancyContainer*>(m_highScores.get()),
                                  static_cast<FancyContainer*>(m_options.get())}) {
          if (d != nullptr && d->isVisible()) d->fadeOut();
        }
        // These commands end the game, so a running one asks first and keeps the command in
        // m_nPendingCommand until the answer. Without a game there is nothing to lose and the
        // command runs at once.
        if (isGameInProgress())
          askConfirm();
        else
          doCommand();
        break;
      case table::kHighScores:
        if (m_instructions && m_instructions->isVisible()) m_instructions->fadeOut();
        if (m_options && m_options->isVisible()) m_options->fadeOut();
        if (m_highScores && !m_highScores->isVisible()) m_highScores->fadeIn();
        break;
      case table::kInstructions:
        if (m_options && m_options->isVisible()) m_options->fadeOut();
        if (m_highScores && m_highScores->isVisible()) m_highScores->fadeOut();
        // A dialog that is already open is left alone, so choosing its entry again does not start
        // a second fade or turn back to the first page.
        if (m_instructions && !m_instructions->isVisible()) {
          m_instructions->showPage(0, true);
          m_instructions->fadeIn();
        }
        break;
      case table::kOptions:
        if (m_highScores && m_highScores->isVisible()) m_highScores->fadeOut();
        if (m_instructions && m_instructions->isVisible()) m_instructions->fadeOut();
        if (m_options && !m_options->isVisible()) m_options->fadeIn();
        break;
      default:
        break;
    }
    // The comparison relies on the dialog commands having neighbouring values. Music rests while a
    // dialog is open and returns through resumeOrOfferDeal.
    if (m_nPendingCommand >= table::kHighScores && m_nPendingCommand <= table::kOptions)
      setMusicPlaying(false);
    return true;
  }
  // 2. and 3. A visible dialog takes every press.
  if (m_options && m_options->isVisible()) {
    optionsClicked(m_options->handleClick(e));
    return true;
  }
  if (m_highScores && m_highScores->isVisible()) {
    const int result = m_highScores->handleClick(e);
    if (result != 0) playClick();
    if (result == 1) resumeOrOfferDeal();
    return true;
  }
  // 4. The instructions take the press, but the deal button below still sees it.
  bool taken = false;
  if (m_instructions && m_instructions->isVisible()) {
    const int result = m_instructions->handleClick(e);
    if (result != 0) playClick();
    if (result == 2) resumeOrOfferDeal();
    taken = true;
  }
  // 5. and 6. The deal button: give up a game in progress, or deal a new one.
  if (!isConfirmShowing() && m_dealButton && m_dealButton->isHit(x, y)) {
    if (isGameInProgress()) {
      // Cards in hand block giving up; the press then falls through and is reported as not taken
      // unless the instructions took it.
      if (m_draggedCards->size() == 0) {
        m_nPendingCommand = table::kGiveUp;
        playClick();
        askConfirm();
        return true;
      }
    } else {
      playClick();
      if (m_instructions) m_instructions->setVisible(false);
      deal(true, false);
      return true;
    }
  }
  return taken;
}

// The dialog writes the store itself and returns only what kind of press it was. The colour is
// therefore compared with the store after each press inside the dialog, whatever the result says.
void SolitaireCanvas::optionsClicked(int result) {
  if (result == kOptionsOutside) return;
  const int n = options::scheme(m_settings.get());
  if (n != m_nScheme) setScheme(n);
  switch (result) {
    case kOptionsClosed:
      playClick();
      resumeOrOfferDeal();
      break;
    case kOptionsMusic:
      playClick();
      // The new choice must be read before startMusic picks a track from it.
      m_nMusicChoice = options::musicChoice(m_settings.get());
      startMusic();
      setMusicPlaying(true);
      // Set after setMusicPlaying, which resets the counter; the other way round the sample would
      // play on without end.
      m_nMusicPreview = kMusicPreviewTicks;
      break;
    case kOptionsAutoGameOver:
      playClick();
      // With automatic game over just switched on, a position that already counts as finished has
      // to end now rather than after the next move.
      if (isGameInProgress() && isGameOver()) {
        m_state->forfeit();
        gameEnded();
      }
      break;
    case kOptionsResetStats:
      playClick();
      if (m_state) m_state->resetStats();
      break;
    default:
      break;
  }
}

bool SolitaireCanvas::mouseReleased(Event* e) {
  if (m_draggedCards->size() == 0) return false;
  // A release that does not count as a drop leaves the cards in hand. They go on following the
  // pointer until a later event puts them down.
  if (!table::releaseDrops(m_nPressTime, m_nPressX, m_nPressY, e->when, e->x, e->y)) return false;
  return dropCards(e);
}

// Keeps the moment and place of the pick-up, which mouseReleased compares with the release to tell
// a drag from a click.
void SolitaireCanvas::notePickUp(const Event* e) {
  m_nPressTime = plat::tickCount();
  m_nPressX = e->x;
  m_nPressY = e->y;
}

bool SolitaireCanvas::mouseDown(Event* e, int x, int y) {
  // Counted before it is queued: a release arriving at once must already see it.
  ++m_nPressesInFlight;
  if (GameCanvas::mouseDown(e, x, y)) return true;
  // The base class did not take the press, so no handler will lower the count for it.
  --m_nPressesInFlight;
  return false;
}

bool SolitaireCanvas::mouseUp(Event* e, int, int) {
  // The dialog gets the release directly, not through the queue, so a knob is let go even if the
  // table is busy with an earlier event.
  if (m_options && m_options->isVisible()) m_options->handleMouseUp(e);
  // A quick flick releases the button while its press still waits in the queue: the press
  // may pick cards up, and without its release they would follow the pointer with the
  // button up.
  if (m_draggedCards->size() > 0 || m_nPressesInFlight > 0) postEvent(e);
  return true;
}

// Each press taken out also lowers the count, because its handler will never run. A count left too
// high would make mouseUp queue every later release. Going backwards keeps the indices still to be
// visited valid when an element is removed.
void SolitaireCanvas::dropQueuedPresses() {
  Vector* queue = getEventQueue();
  if (queue == nullptr) return;
  SyncLock lock(queue);
  for (int i = queue->size() - 1; i >= 0; --i) {
    Event* e = queue->elementAs<Event>(i);
    if (e == nullptr || e->id != Event::MOUSE_DOWN) continue;
    queue->removeElementAt(i);
    --m_nPressesInFlight;
  }
}

// A hovered sprite may be hidden or disabled without any pointer move, for example when an undo
// uses up the last step. The reference is then dropped and the arrow restored here, since no mouse
// event would do it.
void SolitaireCanvas::followHiddenHover() {
  if (!m_hovered) return;
  ButtonSprite* button = cast<ButtonSprite>(m_hovered.get());
  if (m_hovered->isVisible() && (button == nullptr || button->getState() != ButtonSprite::DISABLED)) return;
  m_hovered.reset();
  showCursor(&Cursor::arrowCursor);
}

bool SolitaireCanvas::keyDown(Event* e, int key) {
  // Escape is reported as not handled. Without a high-score dialog no key is handled here, the
  // space bar included.
  if (!isRunning() || !m_highScores || key == kEscape) return false;
  if (m_highScores->isVisible()) {
    m_highScores->keyPressed(e);
    return true;
  }
  if (key == kSpace && isGameInProgress()) {
    // Queued rather than run here, so that autoplay takes its turn after the presses and moves
    // already waiting.
    postEvent(make<Event>(this, Event::ACTION, make<String>("AUTOPLAY").get()).get());
    return true;
  }
  return false;
}

bool SolitaireCanvas::mouseMoved(Event* e) {
  const int x = e->x, y = e->y;
  // While cards are held the pointer only moves them: no popup opens, no button lights up and no
  // tip appears.
  if (m_draggedCards->size() > 0) {
    dragCardsTo(e);
    return true;
  }
  bool result = false;
  if (!isConfirmShowing() && m_menuButton) {
    if (m_menuButton->contains(x, y)) {
      result = m_menuButton->track(x, y);
      if (m_menu) {
        // A replay would skip a lost deal's name entry as a new deal would.
        m_menu->resetButtons(m_bReplayAllowed && !m_bHighScoreDue);
        // The popup opens on hover; one that is fading comes back.
        if (!m_menu->isVisible() || m_menu->isFading()) m_menu->fadeIn();
      }
    } else if (m_menu && m_menu->isVisible()) {
      result = m_menu->handleMouseMove(e);
    } else {
      result = m_menuButton->track(x, y);
    }
  }
  // Has to come before the hovered sprite is used, as it may have been hidden or disabled since
  // the last move.
  followHiddenHover();
  if (m_hovered) {
    // The pointer is still over the same sprite, so its look and the cursor stay as they are.
    if (m_hovered->contains(x, y)) return true;
    ButtonSprite* button = cast<ButtonSprite>(m_hovered.get());
    // Leaving a button puts it back to its normal look. Any other hovered sprite is there only for
    // the hover and is hidden.
    if (button == nullptr)
      m_hovered->setVisible(false);
    else if (button->getState() != ButtonSprite::DISABLED)
      button->showState(ButtonSprite::NORMAL);
    m_hovered.reset();
  }
  // The dialogs come in the same order as in mousePressed, so what lights up is what a press would
  // reach. Under the instructions the deal button stays live here too.
  if (m_options && m_options->isVisible()) {
    result = m_options->handleMouseMove(e);
    if (m_toolTip) m_toolTip->setVisible(false);
  } else if (m_highScores && m_highScores->isVisible()) {
    result = m_highScores->handleMouseMove(e);
    if (m_toolTip) m_toolTip->setVisible(false);
  } else if (m_instructions && m_instructions->isVisible()) {
    result = m_instructions->handleMouseMove(e);
    if (m_dealButton && m_dealButton->track(x, y)) result = true;
    if (m_toolTip) m_toolTip->setVisible(false);
  } else {
    if (SpriteArray* sprites = getSprites()) {
      for (int i = 0; i < sprites->length; ++i) {
        ButtonSprite* b = cast<ButtonSprite>(sprites->at(i));
        // The menu button was tracked above; lighting it here as well would make it the hovered
        // sprite and bypass that tracking.
        if (b == nullptr || b == m_menuButton.get() || b->getState() == ButtonSprite::DISABLED) continue;
        if (!b->contains(x, y)) continue;
        b->showState(ButtonSprite::HOVER);
        m_hovered.reset(b);
        result = true;
      }
    }
    if (m_toolTip) {
      String text;
      {
        // The table of tips stays locked during the search, because setToolTip may change it
        // meanwhile. The text is copied out, so nothing from the table is used after the lock
        // ends.
        SyncLock lock(m_toolTips.get());
        Ref<Enumeration> keys = m_toolTips->keys();
        while (keys->hasMoreElements()) {
          Rectangle* area = cast<Rectangle>(keys->nextElement());
          // The first area found that contains the point wins, in the table's own order, so areas
          // should not overlap.
          if (area == nullptr || !area->contains(x, y)) continue;
          if (String* s = cast<String>(m_toolTips->get(area))) text = *s;
          break;
        }
      }
      if (text.length() > 0) {
        m_toolTip->setLocation(x, y - 10);
        m_toolTip->setText(text);
        m_toolTip->setVisible(true);
      } else {
        m_toolTip->setVisible(false);
      }
    }
  }
  showCursor(result ? &Cursor::handCursor : &Cursor::arrowCursor);
  return result;
}

void SolitaireCanvas::showCursor(Cursor* cursor) {
  // From the input thread the window thread is asked to show it; only a change is sent.
  if (getCursor() != cursor) setCursor(cursor);
}

// Replaces the tip of an area; an empty text just removes it. The tip on screen is hidden first
// because it may show the old text, and the next pointer move brings up the right one.
void SolitaireCanvas::setToolTip(const Rectangle& area, const String& text) {
  SyncLock lock(m_toolTips.get());
  if (m_toolTip) m_toolTip->setVisible(false);
  Ref<Rectangle> key = make<Rectangle>(area);
  // The table keeps older entries under a newer equal key; one entry per area is enough.
  m_toolTips->remove(key.get());
  if (text.length() == 0) return;
  m_toolTips->put(key.get(), make<String>(text).get());
}

void SolitaireCanvas::dragCardsTo(Event* e) {
  // The place of each card depends on its index in the held list and on the length of that list,
  // so the group keeps its fan while it follows the pointer.
  const int held = m_draggedCards->size();
  for (int i = 0; i < held; ++i) {
    AnimateSprite* card = m_draggedCards->elementAs<AnimateSprite>(i);
    if (card == nullptr) continue;
    const table::Place p = table::heldCardPlace(i, held, e->x, e->y, m_nCardHeight);
    card->setLocation(p.x, p.y);  // also ends a flight in progress
  }
}

// ---- The game contract's shared bodies ----------------------------------------------------

bool SolitaireCanvas::deal(bool, bool) { return false; }
int SolitaireCanvas::getScore() { return m_state ? m_state->getScore() : 0; }
bool SolitaireCanvas::dropCards(Event*) { return true; }
bool SolitaireCanvas::isConfirmShowing() { return m_nPhase == table::kConfirm; }
// Every phase but game over counts, so dealing, the open question and the won phase are in
// progress as well.
bool SolitaireCanvas::isGameInProgress() { return m_nPhase != table::kGameOver; }
// A table without a state counts as over, so callers need no test of their own.
bool SolitaireCanvas::isGameOver() { return !m_state || m_state->isFinished(); }
void SolitaireCanvas::autoPlay() {}

void SolitaireCanvas::showScore(int score) {
  if (NumberSprite* n = spriteAs<NumberSprite>(kScoreSprite)) n->setValue(score);
}

void SolitaireCanvas::showGameOverSprite() {
  if (Sprite* s = spriteAs<Sprite>(m_nGameOverSprite)) {
    // The first value is the opacity, which tickFlow later changes while the sign fades. The sound
    // plays even if the table has no such sprite.
    s->setTint(128, 128, 128, 128);
    s->setVisible(true);
    showAllCards();
  }
  playGameOver();
}

void SolitaireCanvas::hideGameOverSprite() {
  if (Sprite* s = spriteAs<Sprite>(m_nGameOverSprite)) s->setVisible(false);
}

// The yes and no buttons sit in the two slots after the box, as putConfirmBox lays them out. A
// negative index means that the table has no box.
void SolitaireCanvas::hideConfirmBox() {
  if (m_flow.confirmBox < 0) return;
  if (Sprite* box = spriteAs<Sprite>(m_flow.confirmBox)) box->setVisible(false);
  for (int i = m_flow.confirmBox + 1; i <= m_flow.confirmBox + 2; ++i) {
    if (ButtonSprite* b = spriteAs<ButtonSprite>(i)) b->showState(ButtonSprite::DISABLED);
  }
}

// ---- Cards ---------------------------------------------------------------------------------

std::vector<CardSprite*> SolitaireCanvas::raiseGroup(int pile, int from) {
  // Moves the cards of a pile from a given position up to the end of the card slots, so they are
  // drawn above the rest. Both groups keep their order: with B and C held, slots A B C D become A
  // D B C.
  std::vector<CardSprite*> held;
  if (!hasCardRange()) return held;
  SyncLock lock(this, true);
  SpriteArray* sprites = getSprites();
  if (sprites == nullptr) return held;
  const int last = std::min(m_nLastCard, sprites->length - 1);
  std::vector<Sprite*> kept, taken;
  for (int i = m_nFirstCard; i <= last; ++i) {
    CardSprite* card = cardAt(i);
    const bool isHeld = card != nullptr && card->getPile() == pile && card->getPosition() >= from;
    (isHeld ? taken : kept).push_back(sprites->at(i));
  }
  int at = m_nFirstCard;
  // Every pointer goes back into the array exactly once, so the references that the array holds
  // stay balanced.
  for (Sprite* s : kept) sprites->set(at++, s);
  for (Sprite* s : taken) sprites->set(at++, s);
  for (Sprite* s : taken) held.push_back(static_cast<CardSprite*>(s));
  // The held list runs up the pile, whatever the drawing order was.
  std::stable_sort(held.begin(), held.end(),
                   [](CardSprite* a, CardSprite* b) { return a->getPosition() < b->getPosition(); });
  return held;
}

// Grows the base rectangle by the pile's visible cards. Held cards are left out, so a pile does
// not reach out to where its own cards are being dragged.
Rectangle SolitaireCanvas::pileExtent(int pile, const Rectangle& base) const {
  Rectangle area(base);
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) {
    CardSprite* card = cardAt(i);
    if (card == nullptr || !card->isVisible() || card->getPile() != pile) continue;
    if (m_draggedCards->indexOf(card) >= 0) continue;
    const int w = m_nCardWidth > 0 ? m_nCardWidth : card->getWidth();
    const int h = m_nCardHeight > 0 ? m_nCardHeight : card->getHeight();
    // Card places are centres, and the target is used so that a card in flight counts where it
    // will land. A card of 70 by 100 bound for (200, 150) adds a box with its corner at (165,
    // 100).
    area.add(Rectangle(card->getTargetX() - w / 2, card->getTargetY() - h / 2, w, h));
  }
  return area;
}

CardSprite* SolitaireCanvas::cardAt(int index) const {
  if (!hasCardRange() || index < m_nFirstCard || index > m_nLastCard) return nullptr;
  SyncLock lock(const_cast<SolitaireCanvas*>(this), true);  // bringToFront reorders the cards
  SpriteArray* sprites = getSprites();
  if (sprites == nullptr || index >= sprites->length) return nullptr;
  // Not by the type name: the deck picture answers to the card's name too.
  return dynamic_cast<CardSprite*>(sprites->at(index));
}

void SolitaireCanvas::setScheme(int n) {
  SyncLock lock(this, true);
  if (!m_background || !scheme::isScheme(n)) return;
  // Kept before the later early return, since cards and decks made afterwards take their back from
  // this number.
  m_nScheme = n;
  {
    SyncLock felt(m_background.get());
    if (m_bFeltGone) return;
    // From the untinted picture each time, so that tints never compound.
    m_background->unload();
    if (!showsFelt()) return;
    m_background->ensureLoaded();
    scheme::tintFelt(m_background.get(), n);
    if (m_overlay && m_background->isLoaded()) {
      m_overlay->ensureLoaded();
      if (Ref<GraphicsI> g = m_background->getGraphics())
        g->drawImage(m_overlay.get(), m_nOverlayX, m_nOverlayY);
      // Once in the felt the marks are needed again only for another scheme: decoded anew then.
      if (m_overlay->getName().length() > 0) m_overlay->unload();
    }
  }
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) {
    CardSprite* card = cardAt(i);
    // Column 0 holds the backs, so only cards that lie face down change; faces look the same in
    // every scheme.
    if (card != nullptr && card->getColumn() == 0) card->setCard(n % scheme::kCount, 0);
  }
  if (m_deck) m_deck->setVariant(n);
  repaintRect(nullptr);
}

Ref<CardSprite> SolitaireCanvas::createCardSprite(bool small) {
  Ref<RotateCardSprite> card = make<RotateCardSprite>();
  User* settings = getSettings();
  Ref<ImageHandle> strip = make<ImageHandle>(settings, small ? "+ismcards" : "+icards");
  Ref<ImageHandle> backs = make<ImageHandle>(settings, small ? "@ismcardbks" : "@icardbacks");
  Ref<ImageHandle> face = make<ImageHandle>(settings, small ? "+ismcardface" : "+icardface");
  card->setImage(strip->get());
  card->setBackImage(backs->get());
  card->setFaceImage(face->get());
  card->buildShadow(false);
  card->buildHighlights();
  // The card stays hidden until setCardFace gives it a value.
  card->setVisible(false);
  card->setClipRect(&kCardClip);
  // The size is remembered for the whole table: dragging and pileExtent use it. A later call with
  // the other card size replaces it.
  m_nCardWidth = card->getWidth();
  m_nCardHeight = card->getHeight();
  return card;
}

// Gives a sprite its picture and also clears the highlight left by a lost game and makes the card
// visible. The scheme is passed along because a face-down card needs the back of the current
// colour.
void SolitaireCanvas::setCardFace(CardSprite* sprite, int card) {
  if (sprite == nullptr) return;
  const table::Cell cell = table::cardCell(card, m_nScheme);
  sprite->setHighlighted(false);
  sprite->setCard(cell.row, cell.column);
  sprite->setVisible(true);
}

void SolitaireCanvas::setCardSpriteFace(int spriteIndex, int card) {
  setCardFace(spriteAs<CardSprite>(spriteIndex), card);
}

// Highlights every card of the range, as the game-over display wants; hidden cards stay hidden.
void SolitaireCanvas::showAllCards() {
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) {
    if (CardSprite* card = cardAt(i)) card->setHighlighted(true);
  }
}

CardSprite* SolitaireCanvas::findCardSprite(int pile, int index) {
  // Searches from the last slot down, so of several matches the one drawn on top is returned. An
  // index of -1 accepts any position, which gives the topmost drawn card of the pile.
  for (int i = m_nLastCard; hasCardRange() && i >= m_nFirstCard; --i) {
    CardSprite* card = cardAt(i);
    if (card != nullptr && card->getPile() == pile && (index == -1 || card->getPosition() == index))
      return card;
  }
  return nullptr;
}

// Shifts the cards above one slot down and puts the sprite last: with B raised, A B C D becomes A
// C D B. A range that does not fit the array is left alone, as is a sprite outside the range.
void SolitaireCanvas::bringToFront(CardSprite* sprite) {
  SyncLock lock(this, true);
  SpriteArray* sprites = getSprites();
  if (sprite == nullptr || sprites == nullptr || !hasCardRange() || m_nLastCard >= sprites->length) return;
  for (int i = m_nFirstCard; i <= m_nLastCard; ++i) {
    if (sprites->at(i) != sprite) continue;
    for (int j = i; j < m_nLastCard; ++j) sprites->set(j, sprites->at(j + 1));
    sprites->set(m_nLastCard, sprite);
    return;
  }
}

void SolitaireCanvas::playWinAnimation() {
  if (m_dealButton) m_dealButton->showState(ButtonSprite::DISABLED);
  // Cutting off the fraction gives each pattern the same chance: with a random number of 0.5 and 4
  // patterns, the result would be pattern 2.
  const int pattern = static_cast<int>(Math::random() * winanim::kPatterns);
  for (int i = m_nFirstCard, k = 0; hasCardRange() && i <= m_nLastCard; ++i, ++k) {
    CardSprite* card = cardAt(i);
    if (card == nullptr) continue;
    card->setCard(m_nScheme, 0);
    card->setShadow(0, 0, 0, 0);
    // Setting a card to the place where it already is ends a flight in progress, so the new one
    // starts from there.
    card->setLocation(card->getX(), card->getY());
    card->setVisible(true);
    // k follows the slot, not the number of cards found, so an empty slot does not change the
    // flight of the others.
    const winanim::Flight f = winanim::flightOf(pattern, k);
    card->moveTo(f.x, f.y, f.steps);
  }
}

// ---- Sounds --------------------------------------------------------------------------------

void SolitaireCanvas::playClip(int index) {
  if (index >= 0 && index < kClipCount) playSound(m_clips[index].get());
}

void SolitaireCanvas::playClick() { playClip(kClickClip); }
void SolitaireCanvas::playDeal() {
  // Goes round the four dealing slots, 3 being followed by 0, so that quick cards do not all
  // restart the same clip.
  m_nDealClip = (m_nDealClip + 1) % 4;
  playClip(kFirstDealClip + m_nDealClip);
}
void SolitaireCanvas::playCardSound() { playClip(kFirstDealClip); }
void SolitaireCanvas::playTurn() { playClip(kTurnClip); }
void SolitaireCanvas::playBell() { playClip(kBellClip); }
void SolitaireCanvas::playKing() { playClip(kKingClip); }
void SolitaireCanvas::playGameOver() { playClip(kOverClip); }
void SolitaireCanvas::playShuffle() { playClip(kShuffleClip); }

void SolitaireCanvas::playWinner() {
  // Loaded at the first win and kept, so a table where nobody wins never reads it.
  if (!m_winnerClip) m_winnerClip = loadedClip("+swinner");
  playSound(m_winnerClip.get());
}

void SolitaireCanvas::playHighScore() {
  if (!m_highScoreClip) m_highScoreClip = loadedClip("+shscore");
  playSound(m_highScoreClip.get());
}

// ---- Music ---------------------------------------------------------------------------------

bool SolitaireCanvas::isMusicFile(const String& name) { return music::isMusicFile(name); }

void SolitaireCanvas::scanMusicFolder() { music::scanFolder(getFolder(), m_musicFiles.get()); }

// Loads a track but does not play it; setMusicPlaying(true) does that. With an empty list the
// present clip is left as it is, while the choice of no music stops and unloads it.
void SolitaireCanvas::startMusic() {
  const int count = m_musicFiles->size();
  if (count == 0) return;
  if (m_nMusicChoice == music::kNoMusic) {
    m_musicClip->stop();
    m_musicClip->unload();
    return;
  }
  const int index = music::chooseTrack(m_nMusicChoice, count, Math::random());
  // A track the sound system refuses (a file that is not a playable track, said on stderr)
  // gives way to the next one of the list; without sound nothing loads and one try is enough.
  for (int tried = 0; tried < count; ++tried) {
    // The index wraps round: with five tracks and a start at 3 the order is 3, 4, 0, 1, 2, so each
    // is tried once at most.
    if (String* path = m_musicFiles->elementAs<String>((index + tried) % count)) playMusicFile(*path);
    if (m_musicClip->isLoaded() || !AudioClip::isSoundReady()) break;
  }
}

// The old track is stopped and unloaded before the clip is used again, and the stored volume is
// applied after each load.
void SolitaireCanvas::playMusicFile(const String& path) {
  m_musicClip->stop();
  m_musicClip->unload();
  m_musicClip->load(path, music::isModuleFile(path) ? AudioClip::MODULE : AudioClip::STREAM);
  m_musicClip->setVolume(options::musicVolume(m_settings.get()));
}

void SolitaireCanvas::setMusicPlaying(bool on) {
  SyncLock lock(this, true);
  // With the sound off a pause is skipped too, since setSound has already stopped the clip.
  if (m_nMusicChoice == music::kNoMusic || !isSoundOn()) return;
  if (on)
    m_musicClip->loop();
  else
    m_musicClip->pause();
  // Any explicit start or pause ends a running sample, so the tick cannot pause music that now
  // belongs to a game.
  m_nMusicPreview = 0;
}

// ---- Dialogs -------------------------------------------------------------------------------

void SolitaireCanvas::createTableBuffer() {
  const Dimension& size = getSize();
  // Before the canvas has been given a size, the buffer falls back to 640 by 480.
  createBackBuffer(size.width > 0 ? size.width : 640, size.height > 0 ? size.height : 480);
}

void SolitaireCanvas::refreshScore() {
  // The digits are set only when the score differs from the one last shown, so this can be called
  // after any move.
  if (!m_state || m_state->getScore() == m_nShownScore) return;
  m_nShownScore = m_state->getScore();
  showScore(m_nShownScore);
}

// A null sprite or a slot outside the array is ignored, so pictures and dialogs that could not be
// made need no special case. Adding the new reference before releasing the old one keeps a sprite
// alive that is put into its own slot again.
void SolitaireCanvas::putSprite(int index, Sprite* sprite) {
  SpriteArray* sprites = getSprites();
  if (sprite == nullptr || index < 0 || index >= sprites->length) return;
  SyncLock lock(this, true);
  sprite->addRef();  // the array holds one reference, released with the canvas
  if (Sprite* old = sprites->at(index)) old->release();
  sprites->set(index, sprite);
}

bool SolitaireCanvas::adoptState(Ref<SolitaireState> state) {
  m_bGameInProgress = false;
  m_state = std::move(state);
  m_nShownScore = m_state ? m_state->getScore() : 0;
  // The class name forces the shared body. A plain call would reach a game's override, and one
  // that calls adoptState would then never come to an end.
  return SolitaireCanvas::createState();
}

void SolitaireCanvas::putBackgroundSprite() {
  Ref<Sprite> background = make<Sprite>();
  // The sprite shares the image that setScheme tints, so a new colour shows without replacing the
  // sprite.
  background->setImage(m_background.get());
  background->setLocation(0, 0);
  putSprite(kBackgroundSprite, background.get());
}

void SolitaireCanvas::putGameName(int gameIndex, NamePlace nameX) {
  // initTable has usually cut the name out already; it is made again only if it is missing or
  // belongs to another game.
  if (!m_gameName || gameIndex != m_nGameIndex) m_gameName = makeGameName(gameIndex);
  m_nGameIndex = gameIndex;
  if (!m_gameName) return;
  // The lower edge lies at y 440: a name 30 high is put at 410. Its x comes from the game's own
  // function, which is given the width.
  m_gameName->setLocation(nameX(m_gameName->getWidth()), 440 - m_gameName->getHeight());
  putSprite(kNameSprite, m_gameName.get());
}

// The overlay is not a sprite: setScheme draws it into the felt. Like the other put methods this
// one moves image and number on past what it used, so the calls must follow the order of the data.
void SolitaireCanvas::putOverlay(ImageArray* images, int& image, int& number) {
  m_overlay.reset(imageOrNull(images, image++));
  m_nOverlayX = layoutInt(number++);
  m_nOverlayY = layoutInt(number++);
}

void SolitaireCanvas::putPicture(int index, ImageArray* images, int& image, int& number) {
  Ref<Sprite> picture = make<Sprite>();
  picture->setImage(imageOrNull(images, image++));
  // Read in two statements because the order in which function arguments are evaluated is not
  // fixed, and x comes before y in the data.
  const int x = layoutInt(number++);
  const int y = layoutInt(number++);
  picture->setLocation(x, y);
  putSprite(index, picture.get());
}

void SolitaireCanvas::putMenu(int menuButton, int popup, ImageArray* images, int& image, int& number) {
  m_menuButton = putButton(menuButton, 2, true, images, image, number);
  if (m_menu) {
    m_menu->setVisible(false);
    putSprite(popup, m_menu.get());
  }
}

// Reads the part of the layout with which the tables begin. The order of the calls is the order of
// the data: leaving one out would shift every number and picture after it.
void SolitaireCanvas::putTableHead(int gameIndex, NamePlace nameX, int menuButton, int popup,
                                   ImageArray* images, int& image, int& number) {
  putBackgroundSprite();
  putGameName(gameIndex, nameX);
  putOverlay(images, image, number);
  putPicture(kPictureSprite, images, image, number);
  putMenu(menuButton, popup, images, image, number);
  number += 2;  // a pair no table reads
  // Three pairs that later steps use: where dealt cards start, where old cards gather before a
  // deal, and where the deck rests while it deals.
  m_nDealX = layoutInt(number++);
  m_nDealY = layoutInt(number++);
  m_nGatherX = layoutInt(number++);
  m_nGatherY = layoutInt(number++);
  m_nDeckX = layoutInt(number++);
  m_nDeckY = layoutInt(number++);
}

Ref<ButtonSprite> SolitaireCanvas::putButton(int index, int rows, bool enabled, ImageArray* images,
                                             int& image, int& number) {
  Ref<ButtonSprite> button = make<ButtonSprite>(imageOrNull(images, image++), rows, 1, 0, -1);
  const int x = layoutInt(number++);
  const int y = layoutInt(number++);
  button->setLocation(x, y);
  button->setEnabled(enabled);
  putSprite(index, button.get());
  return button;
}

void SolitaireCanvas::putScore(int index, ImageArray* images, int& image, int& number) {
  Ref<NumberSprite> score = make<NumberSprite>();
  ObjectArray objects(1);
  objects[0] = imageOrNull(images, image++);
  IntArray ints(4);
  ints[0] = layoutInt(number++);
  ints[1] = layoutInt(number++);
  ints[2] = NumberSprite::CENTER;
  // A score restored with a saved game is shown from the start.
  ints[3] = m_nShownScore;
  score->init(objects, ints);
  objects[0] = nullptr;  // borrowed: the array must not release it
  putSprite(index, score.get());
}

// Fills three neighbouring slots: the box, then yes, then no. The code that shows, hides and tests
// the question finds the buttons by that order. All three start out of use until askConfirmBox.
void SolitaireCanvas::putConfirmBox(int index, ImageArray* images, int& image, int& number) {
  Ref<AnimateSprite> box = make<AnimateSprite>(imageOrNull(images, image++), 1, table::kBoxFrames);
  const int x = layoutInt(number++);
  const int y = layoutInt(number++);
  box->setLocation(x, y);
  box->setVisible(false);
  putSprite(index, box.get());
  Image* yesNo = imageOrNull(images, image++);
  const int cells[2][2] = {{1, 0}, {3, 2}};  // hover and normal cells: yes, then no
  for (int i = 0; i < 2; ++i) {
    Ref<ButtonSprite> button = make<ButtonSprite>(yesNo, 4, cells[i][0], cells[i][1], -1);
    const int dx = layoutInt(number++);
    const int dy = layoutInt(number++);
    // The buttons' numbers are offsets from the box: a box at (200, 150) and an offset of (30, 60)
    // give (230, 210).
    button->setLocation(x + dx, y + dy);
    button->setEnabled(false);
    putSprite(index + 1 + i, button.get());
  }
}

void SolitaireCanvas::putDeck(int index, ImageArray* images, int& image) {
  if (images == nullptr || image + 3 > images->length) {
    // The index still moves on by three, so the pictures that follow stay in step with their
    // readers.
    image += 3;
    return;
  }
  m_deck = make<DeckSprite>(*images, &image);
  // At y 480 the deck waits below a table of 480 lines; dealFlow slides it up for the deal and
  // back down afterwards.
  m_deck->setLocation(m_nDeckX, 480);
  m_deck->setVariant(m_nScheme);
  putSprite(index, m_deck.get());
}

void SolitaireCanvas::putCardSprites(int first, int last) {
  Ref<CardSprite> card = createCardSprite(false);
  putSprite(first, card.get());
  // One sprite loads the pictures and the rest are clones of it. Each clone's own reference ends
  // with the statement, so the one taken by putSprite keeps it alive.
  for (int i = first + 1; i <= last; ++i) putSprite(i, card->clone().get());
}

void SolitaireCanvas::putGameOver(int index, ImageArray* images, int& image, int& number) {
  Ref<SuperWave> over = make<SuperWave>(imageOrNull(images, image++));
  const int x = layoutInt(number++);
  const int y = layoutInt(number++);
  over->setLocation(x, y);
  // Hidden until showGameOverSprite needs it.
  over->setVisible(false);
  putSprite(index, over.get());
}

void SolitaireCanvas::putDialogs(int instructions, int highScores, int options, const String& tableKey,
                                 ImageArray* images, int& image, int& number) {
  // Only the instructions take pictures and numbers from the table's data, so only they receive
  // the two indices.
  putSprite(instructions, createInstructDialog(images, &image, &m_layoutInts, &number));
  putSprite(highScores, createHighScoreSprite(tableKey));
  putSprite(options, createOptionsSprite());
}

TableInstructions* SolitaireCanvas::createInstructDialog(ImageArray* images, int* imageIndex, IntArray* ints,
                                                         int* intIndex) {
  // Dialogs come from installed makers, so this code depends on their interfaces alone. A maker
  // that is not set gives a null dialog, which is why the rest of the canvas tests each dialog
  // before use.
  const TableDialogMakers& makers = TableDialogMakers::installed();
  m_instructions = makers.instructions ? makers.instructions(images, imageIndex, ints, intIndex,
                                                             getGameIndex(), getSettings())
                                       : Ref<TableInstructions>();
  if (m_instructions) m_instructions->setVisible(false);
  return m_instructions.get();
}

TableHighScores* SolitaireCanvas::createHighScoreSprite(const String& tableKey) {
  const TableDialogMakers& makers = TableDialogMakers::installed();
  m_highScores = makers.highScores ? makers.highScores(getSettings(), tableKey, getParent(), getGameIndex())
                                   : Ref<TableHighScores>();
  if (m_highScores) m_highScores->setVisible(false);
  return m_highScores.get();
}

TableOptions* SolitaireCanvas::createOptionsSprite() {
  const TableDialogMakers& makers = TableDialogMakers::installed();
  // The dialog borrows the two clips and the music list, which therefore have to outlive it. The
  // bell clip serves as its test sound.
  m_options = makers.options ? makers.options(getSettings(), m_musicClip.get(), m_clips[kBellClip].get(),
                                              getParent(), m_musicFiles.get(), "1.10", getGameIndex())
                             : Ref<TableOptions>();
  if (m_options) m_options->setVisible(false);
  return m_options.get();
}

}  // namespace lang

// ---- The game flow the ten games share ----------------------------------------------------

namespace lang {

bool SolitaireCanvas::initTable(int gameIndex, const String& folder, User* settings, const String& dataName) {
  SolitaireCanvas::init(folder, settings, dataName, 0);
  const table::TableValues* v = table::valuesOf(gameIndex);
  // An unknown game stops here, before any slot or data is set up.
  if (v == nullptr) return false;
  if (m_dataName.length() == 0) m_dataName = v->looseDataFile;
  {
    SyncLock lock(this, true);
    // The array gets its full size before the data is loaded, because putSprite drops a sprite
    // whose slot lies beyond the end.
    m_sprites->setSize(v->sprites);
  }
  m_nFirstCard = v->firstCard;
  m_nLastCard = v->lastCard;
  m_nGameOverSprite = v->gameOverSprite;
  m_flow.confirmBox = v->confirmBox;
  m_flow.winCountdown = v->winCountdown;
  m_flow.lossCountdown = v->lossCountdown;
  m_flow.undoButton = v->undoButton;
  m_flow.replayCountsLoss = v->replayCountsLoss;
  // A table with a win countdown of zero does not use the shared flow step, and tick skips it.
  m_bFlowTick = v->winCountdown > 0;
  m_nGameIndex = gameIndex;
  m_gameName = makeGameName(gameIndex);
  loadData(folder);
  return true;
}

void SolitaireCanvas::tickFlow() {
  SyncLock lock(this, true);
  if (m_nPhase == table::kWon) {
    // The deal is queued and not run here: it waits for flights that only later ticks can finish,
    // so a tick that dealt would wait for itself. The equality makes the event go out once, even
    // though the counter runs on below zero.
    if (--m_nCountdown == 0) postEvent(make<Event>(this, Event::ACTION, make<String>("NEWDEAL").get()).get());
  } else if (m_nPhase == table::kGameOver) {
    // Only the last 63 ticks fade the sign. With a countdown of 100 the first 37 leave it as it
    // is.
    if (m_nCountdown > 0 && m_nCountdown < 64) {
      if (Sprite* s = spriteAs<Sprite>(m_nGameOverSprite))
        s->setTint(table::gameOverAlpha(m_nCountdown), 128, 128, 128);
    }
    // The counter stops at zero here, so the high-score step is asked for once per loss.
    if (m_nCountdown > 0 && --m_nCountdown == 0) {
      postEvent(make<Event>(this, Event::ACTION, make<String>("HIGHSCORES").get()).get());
    }
  } else if (m_nPhase == table::kDealing) {
    // Cards flying as one stack (each within a few pixels of one drawn above it) cast one
    // shadow, the top card's: fifty translucent shadows on one another would draw a black slab.
    constexpr int kStacked = 8;
    std::vector<std::pair<int, int>> flying;  // places of the cards in flight drawn above
    // From the top card down, so that each card is compared only with those drawn above it.
    for (int i = m_nLastCard; hasCardRange() && i >= m_nFirstCard; --i) {
      CardSprite* card = cardAt(i);
      if (card == nullptr) continue;
      if (card->isBusy() && card->isVisible()) {
        const int x = card->getX(), y = card->getY();
        const bool under = std::any_of(flying.begin(), flying.end(), [&](const std::pair<int, int>& p) {
          // Both distances must be within 8: a card at (100, 100) lies under one at (105, 108),
          // but not under one at (105, 109).
          return std::abs(p.first - x) <= kStacked && std::abs(p.second - y) <= kStacked;
        });
        // A card that gets no shadow is still remembered, since it may cover the next one further
        // down.
        flying.emplace_back(x, y);
        if (under) {
          card->setShadow(0, 0, 0, 0);
          continue;
        }
        const int dx = card->getTargetX() - card->getX(), dy = card->getTargetY() - card->getY();
        // The shadow follows the distance left to fly: 30 across and 40 down give 50. The products
        // are made as doubles, so they cannot overflow an int.
        const int s =
            table::flightShadow(static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + 1.0 * dy * dy)));
        card->setShadow(s, s, 0, 0);
      } else {
        // A card that has landed or is hidden loses its shadow at the next tick.
        card->setShadow(0, 0, 0, 0);
      }
    }
  }
}

void SolitaireCanvas::followUndo() {
  // Called after anything that may change what can be undone. Once a game is won the button stays
  // off, even if the state could still step back.
  if (ButtonSprite* undo = spriteAs<ButtonSprite>(m_flow.undoButton))
    undo->setEnabled(m_state && m_state->canUndo() && m_nPhase != table::kWon);
  followHiddenHover();
}

// Returns true for any hit on the button, even when there was nothing to undo, so the press does
// not reach the cards behind it. The sound and the redraw follow only a real step back.
bool SolitaireCanvas::undoPressed(const Event* e) {
  ButtonSprite* undo = spriteAs<ButtonSprite>(m_flow.undoButton);
  if (undo == nullptr || !m_state || !undo->isHit(e->x, e->y)) return false;
  if (m_state->undo()) {
    playTurn();
    showState();
  }
  followUndo();
  return true;
}

void SolitaireCanvas::showDealButton(bool inGame) {
  if (!m_dealButton) return;
  // Cells 3 and 2 are the button's look for giving up, 1 and 0 its look for dealing, hover before
  // normal. Which action a press takes depends on the phase, so the look has to be changed along
  // with it.
  if (inGame)
    m_dealButton->setFrames(3, 2, -1, -1, -1);
  else
    m_dealButton->setFrames(1, 0, -1, -1, -1);
  m_dealButton->setEnabled(true);
}

// For a table that has just opened: a restored game can go on at once, otherwise the first page of
// the instructions is shown beside the button that deals.
void SolitaireCanvas::showDealOrInstructions() {
  if (isGameInProgress()) {
    showDealButton(true);
    return;
  }
  if (m_instructions) {
    m_instructions->showPage(0, false);
    m_instructions->setVisible(true);
  }
  showDealButton(false);
}

void SolitaireCanvas::gatherCards(bool animate) {
  SyncLock lock(this, true);
  m_nPhase = table::kReset;
  // Raised before the flights begin, so that the wait in dealFlow lasts until the tick has found
  // no card busy.
  m_bAnimating = true;
  for (int i = m_nFirstCard; hasCardRange() && i <= m_nLastCard; ++i) {
    CardSprite* card = cardAt(i);
    if (card == nullptr) continue;
    // Hidden cards are turned to their backs as well, but only visible ones move.
    card->setCard(m_nScheme, 0);
    if (!card->isVisible()) continue;
    if (animate)
      card->moveTo(m_nGatherX, m_nGatherY, 12);
    else
      card->setLocation(m_nGatherX, m_nGatherY);
  }
}

// The shared table deals nothing; a game overrides this and calls dealCardSprite for each of its
// cards.
void SolitaireCanvas::dealCardSprites() {}

void SolitaireCanvas::startDeckAnimation() {
  SyncLock lock(this, true);
  if (m_deck) m_deck->startAnimation();
}

CardSprite* SolitaireCanvas::dealCardSprite(int card, int pile, int index, int x, int y) {
  // The sprites are used up in slot order from the first card, where dealFlow sets the counter.
  // When they run out the call returns null and shows nothing.
  CardSprite* sprite = cardAt(m_nNextDealSprite);
  if (sprite == nullptr) return nullptr;
  ++m_nNextDealSprite;
  setCardFace(sprite, card);
  sprite->setPlace(pile, index);
  sprite->setLocation(m_nDealX, m_nDealY);
  // The number of steps comes from the distance, so near and far piles are reached at a similar
  // pace.
  sprite->moveTo(x, y, table::moveSteps(x - m_nDealX, y - m_nDealY));
  startDeckAnimation();
  playDeal();
  // Holds this thread until the next card may start: 2 frames of 40 ms make 80 ms. The ticks run
  // on meanwhile, so several cards can be in the air.
  pauseFor(m_nDealPauseFrames * getFramePeriod());
  return sprite;
}

void SolitaireCanvas::pauseFor(int ms) {
  if (ms <= 0) return;
  // On the canvas's monitor rather than a plain sleep: stopping the canvas (a screen switch,
  // the exit) wakes it at once, so the frame is not kept waiting for the rest of a deal.
  const uint32_t end = plat::tickCount() + static_cast<uint32_t>(ms);
  SyncLock lock(this, true);
  while (!m_bStopping) {
    // The unsigned difference stays right when the tick counter wraps: 100 ms from 0xFFFFFFF0 ends
    // at 0x54, and at 0x10 there are 0x44, or 68 ms, left. The loop is needed because the tick
    // also wakes this monitor whenever flights end.
    const int left = static_cast<int>(end - plat::tickCount());
    if (left <= 0) break;
    wait(left);
  }
}

// Runs a whole deal on the calling thread: gather the old cards, ask the state for the new ones,
// shuffle, deal and open the table for play. It sleeps between the steps, so it must not run on
// the thread that ticks.
bool SolitaireCanvas::dealFlow(bool fresh, bool sameDeal) {
  if (!m_state) return false;
  {
    SyncLock lock(this, true);
    m_nPhase = table::kGameOver;
    m_bHighScoreDue = false;
    hideGameOverSprite();
    if (ButtonSprite* undo = spriteAs<ButtonSprite>(m_flow.undoButton)) undo->setEnabled(false);
  }
  gatherCards(true);
  showScore(m_nShownScore);
  m_bGameInProgress = true;
  // sameDeal lays out the last deal again, and fresh is then not used.
  const bool dealt = sameDeal ? m_state->restartDeal() : m_state->newGame(fresh);
  DeckSprite* deck = m_deck.get();
  if (!dealt) {
    m_bGameInProgress = false;
    // No cards came, so the deck goes back below the table and the caller learns that nothing was
    // dealt.
    if (deck) deck->moveTo(m_nDeckX, 480, 5);
    showScore(m_nShownScore);
    return false;
  }
  if (m_dealButton) m_dealButton->setEnabled(false);
  m_nShownScore = m_state->getScore();
  showScore(m_nShownScore);
  startMusic();
  // The old cards must have arrived before the shuffle is heard and the deck comes up.
  waitWhileAnimating();
  playShuffle();
  pauseFor(m_nShufflePauseMs);
  if (deck) deck->moveTo(m_nDeckX, m_nDeckY, 15);
  // The tick lowers this flag as soon as nothing moves, so it has to be raised again before each
  // wait.
  m_bAnimating = true;
  waitWhileAnimating();
  // From here on tickFlow gives the flying cards their shadows.
  m_nPhase = table::kDealing;
  m_nNextDealSprite = m_nFirstCard;
  dealCardSprites();
  for (int i = 0; i < 2; ++i) {
    m_bAnimating = true;
    waitWhileAnimating();
  }
  if (deck) deck->moveTo(m_nDeckX, 480, 5);
  plat::giveBackFreeMemory();  // the turned pictures of the flights, let go of as the cards landed
  // Dropped before play opens: a press meant for the moving cards would otherwise act on the
  // finished layout.
  dropQueuedPresses();  // presses made while the cards flew
  m_nPhase = table::kPlaying;
  // The buttons follow the phase, so they are set after it: undo for the new position, and the
  // deal button to its look for giving up.
  followUndo();
  showDealButton(true);
  setMusicPlaying(true);
  return true;
}

void SolitaireCanvas::askConfirmBox() {
  if (AnimateSprite* box = spriteAs<AnimateSprite>(m_flow.confirmBox)) {
    // The picture depends on the pending command and on whether the game can be saved. Without a
    // settings store it is treated as one that can.
    box->setFrame(table::confirmFrame(m_nPendingCommand, m_settings == nullptr || m_settings->canSave()));
    box->setVisible(true);
  }
  for (int i = m_flow.confirmBox + 1; m_flow.confirmBox >= 0 && i <= m_flow.confirmBox + 2; ++i) {
    if (ButtonSprite* b = spriteAs<ButtonSprite>(i)) b->setEnabled(true);
  }
  // In this phase isConfirmShowing is true, which keeps the popup and the deal button from taking
  // presses.
  m_nPhase = table::kConfirm;
}

// While the question is open every press counts as taken, even one beside the buttons. Yes runs
// the pending command; no restores the phase that the caller names.
bool SolitaireCanvas::confirmBoxPressed(Event* e, int returnPhase) {
  if (m_nPhase != table::kConfirm || m_flow.confirmBox < 0) return false;
  ButtonSprite* yes = spriteAs<ButtonSprite>(m_flow.confirmBox + 1);
  ButtonSprite* no = spriteAs<ButtonSprite>(m_flow.confirmBox + 2);
  if (yes && yes->isHit(e->x, e->y)) {
    playClick();
    hideConfirmBox();
    doCommand();
  } else if (no && no->isHit(e->x, e->y)) {
    playClick();
    hideConfirmBox();
    // Restored before followUndo, which looks at the phase to decide about the button.
    m_nPhase = returnPhase;
    followUndo();
    setMusicPlaying(true);
  }
  return true;
}

void SolitaireCanvas::runCommand() {
  switch (m_nPendingCommand) {
    case table::kReplay:
      if (m_flow.replayCountsLoss && m_state) m_state->forfeit();  // an unfinished deal counts lost
      deal(true, true);
      break;
    case table::kMainMenu:
      setMusicPlaying(false);
      // The event carries the canvas as its argument, and the parent carries out the change of
      // screen.
      if (Component* parent = getParent()) parent->handleEvent(make<Event>(this, Event::ACTION, this).get());
      break;
    case table::kExit:
      setMusicPlaying(false);
      quit();
      break;
    case table::kGiveUp:
      // The loss is recorded before the end is shown, since endGame asks the state whether the
      // game was won.
      if (m_state) m_state->forfeit();
      gameEnded();
      break;
    default:
      break;
  }
}

// Gives each card sprite the value that the state shows at its pile and position, without moving
// it. A sprite whose place no longer exists in the state is skipped, so nothing is read beyond a
// pile.
void SolitaireCanvas::showCardFaces() {
  if (!m_state) return;
  for (int i = m_nLastCard; hasCardRange() && i >= m_nFirstCard; --i) {
    CardSprite* card = cardAt(i);
    if (card == nullptr || card->getPile() < 0 || card->getPile() >= m_state->pileCount()) continue;
    const CardPile& pile = m_state->pile(card->getPile());
    if (card->getPosition() < 0 || card->getPosition() >= pile.count()) continue;
    const table::Cell cell = table::cardCell(pile.visible(card->getPosition()), m_nScheme);
    card->setCard(cell.row, cell.column);
  }
}

void SolitaireCanvas::endGame() {
  SyncLock lock(this, true);
  setMusicPlaying(false);
  // The sprites are brought in line with the state first, so a lost table shows its true last
  // position.
  showCardFaces();
  if (m_state && m_state->isWon()) {
    // Nothing is left to undo once the cards fly: the button goes with the deal.
    if (ButtonSprite* undo = spriteAs<ButtonSprite>(m_flow.undoButton)) undo->setEnabled(false);
    followHiddenHover();
    playWinner();
    playWinAnimation();
    // tickFlow counts this down while the cards fly and then queues the next deal.
    m_nCountdown = m_flow.winCountdown;
    m_nPhase = table::kWon;
    return;
  }
  showGameOverSprite();
  if (ButtonSprite* undo = spriteAs<ButtonSprite>(m_flow.undoButton)) undo->setEnabled(false);
  m_nPhase = table::kGameOver;
  m_nCountdown = m_flow.lossCountdown;
  // Locks both a new deal and a replay until the loss countdown has queued the high-score step,
  // which clears the flag and unlocks the deal button.
  m_bHighScoreDue = true;
  if (m_dealButton) m_dealButton->setEnabled(false);
}

}  // namespace lang
