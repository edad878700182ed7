/*
 * Runs the menu screen: setup fills a fixed sprite array from the image list and the layout
 * numbers, and the mouse handlers then work on those sprites by index. Moving the pointer picks a
 * game and showPreview rebuilds its miniature and record text. Pressing a game button stores the
 * choice in m_nGameIndex, shows the notice and sends the parent an action event. While the notice
 * is visible both mouse handlers ignore input, until refresh hides it again.
 */
#include "shell/MainCanvas.h"

#include <algorithm>

#include "base/Color.h"
#include "base/Cursor.h"
#include "base/Event.h"
#include "base/Font.h"
#include "base/SyncLock.h"
#include "base/Toolkit.h"
#include "engine/ButtonSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/TextSprite.h"
#include "platform/WebBrowser.h"
#include "shell/MenuPreview.h"
#include "shell/MenuText.h"

namespace lang {

namespace {
// Both tables are indexed by game number, in the order of the game buttons and of the preview
// records. The keys also prefix the stored win and loss counts, so changing one would lose sight
// of a player's existing record.
const char* const kGameKeys[10] = {"SPIDER", "LUCKY",     "CIRCLE",   "BLITZ",   "PROPELLER",
                                   "MONTE",  "ACCORDION", "CANFIELD", "RUSSIAN", "CROSS"};
const char* const kDifficulties[10] = {"Very Hard", "Easy", "Easy",     "Increasing", "Medium",
                                       "Medium",    "Hard", "Hard",     "Very Hard",  "Medium"};
constexpr int kButtons = 12;
constexpr int kPreviewLeft = 239;  // the miniature's origin in the menu's preview window
constexpr int kPreviewTop = 210;
constexpr int kFadeFrames = 10;

// The link is on unless the setting exists with a value other than 1; missing settings count as
// wanted.
bool linkWanted(User* settings) { return settings == nullptr || settings->getInt("SHOWLINK", 1) == 1; }
}  // namespace

MainCanvas::MainCanvas() = default;
MainCanvas::~MainCanvas() = default;

bool MainCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || SolitaireCanvas::instanceOf(name);
}

const char* MainCanvas::gameKey(int game) { return game >= 0 && game < 10 ? kGameKeys[game] : nullptr; }
const char* MainCanvas::difficulty(int game) { return game >= 0 && game < 10 ? kDifficulties[game] : nullptr; }

void MainCanvas::init(const String& folder, User* settings, const String& dataName, int unused) {
  GameCanvas::init(folder, settings, dataName.length() == 0 ? String(kLooseData) : dataName, unused);
  // The array needs its full size before setup runs, because place drops a sprite whose index lies
  // outside it.
  getSprites()->setSize(kSpriteCount);
  loadData(folder);
}

bool MainCanvas::createState() { return true; }

void MainCanvas::dispose() { GameCanvas::dispose(); }

void MainCanvas::place(int index, Ref<Sprite> s) {
  SpriteArray* sprites = getSprites();
  if (index < 0 || index >= sprites->length) return;
  // The sprite already in the slot is released first, then detach hands the new reference to the
  // array without another count. A sprite refused above is let go when s goes out of scope.
  safeRelease(sprites->data[index]);
  sprites->data[index] = s.detach();
}

void MainCanvas::setup(ImageArray* images, ObjectArray* sounds) {
  createBackBuffer(getSize().width, getSize().height);
  m_recordFormat = String::loadString(1003);
  m_difficultyFormat = String::loadString(1004);
  // A short image list (a damaged layout) leaves the missing sprites without a picture.
  auto image = [images](int i) -> Image* {
    return images != nullptr && i < images->length ? images->at(i) : nullptr;
  };

  Ref<Sprite> background = make<Sprite>();
  background->setImage(image(0));
  background->setLocation(0, 0);
  place(kBackground, background);

  Ref<Sprite> frame = make<Sprite>();
  frame->setImage(image(1));
  frame->setVisible(false);
  place(kPreviewFrame, frame);

  for (int n = 0; n < kButtons; ++n) {
    // Each button takes seven layout numbers: five for its constructor and two for its position.
    // Button 3 reads entries 21 to 27, and the twelve buttons end at 83, just before the notice's
    // pair at 84. The first two are held to at least 1, so a damaged layout can't pass zero.
    const int at = 7 * n;
    Ref<ButtonSprite> b = make<ButtonSprite>(image(2 + n), std::max(1, layoutInt(at)), std::max(1, layoutInt(at + 1)),
                                             layoutInt(at + 2), layoutInt(at + 3), layoutInt(at + 4), -1, -1);
    b->setLocation(layoutInt(at + 5), layoutInt(at + 6));
    b->showState(ButtonSprite::NORMAL);
    place(kFirstGameButton + n, b);
  }

  Ref<Sprite> notice = make<Sprite>();
  notice->setImage(image(14));
  notice->setVisible(false);
  notice->setLocation(layoutInt(84), layoutInt(85));
  place(kNotice, notice);

  Ref<Font> font = make<Font>(Toolkit::getDefaultFontName(), Font::BOLD, 12, 1, 0, 0);
  for (int i = 0; i < 2; ++i) {
    Ref<TextSprite> text = make<TextSprite>(font.get(), Color(255, 255, 255), Color(0, 0, 0), false, false);
    text->setVisible(false);
    // The record text reads entries 86 and 87, the difficulty text 88 and 89.
    text->setLocation(layoutInt(86 + 2 * i), layoutInt(87 + 2 * i));
    place(kRecordText + i, text);
  }

  Ref<RotateCardSprite> card = make<RotateCardSprite>();
  card->setImage(image(15));
  card->setVisible(false);
  // The copies fill slots 1 to 69 of the miniature; the card they were cloned from takes slot 0
  // below.
  for (int i = 1; i < kPreviewCardCount; ++i) {
    Ref<Sprite> copy = card->clone();
    copy->setVisible(false);
    place(kFirstPreviewCard + i, copy);
  }
  place(kFirstPreviewCard, card);

  if (ButtonSprite* link = sprite<ButtonSprite>(kLinkButton)) link->setEnabled(linkWanted(getSettings()));
  // From here on the layout holds one x, y pair for each game, used to place the preview frame.
  m_nPreviewFrameBase = 90;
  GameCanvas::setup(images, sounds);
}

void MainCanvas::tick() {
  // This is the lock showPreview takes, so a frame can't run while the miniature is half rebuilt.
  SyncLock lock(this, true);
  SolitaireCanvas::tick();
}

bool MainCanvas::handleAction() {
  Event* e = getCurrentEvent();
  if (e == nullptr) return true;
  switch (e->id) {
    case Event::MOUSE_DOWN:
      // Cursors through the window, which hands them to the window thread.
      Component::setCursor(&Cursor::waitCursor);
      mousePressed(e);
      Component::setCursor(&Cursor::arrowCursor);
      break;
    case Event::MOUSE_MOVE:
    case Event::MOUSE_DRAG:
      mouseMoved(e);
      break;
    default:
      break;
  }
  return true;
}

bool MainCanvas::mousePressed(Event* e) {
  Sprite* notice = sprite<Sprite>(kNotice);
  if (e == nullptr || (notice != nullptr && notice->isVisible())) return true;
  int pressed = -1;
  for (int i = kFirstGameButton; i <= kLinkButton && pressed < 0; ++i) {
    ButtonSprite* b = sprite<ButtonSprite>(i);
    if (b == nullptr || b->getState() == ButtonSprite::DISABLED) continue;
    // Called for its effect, not its result: it brings the kept bounds up to date before contains
    // tests them.
    b->getBounds();
    if (b->contains(e->x, e->y)) pressed = i;
  }
  if (pressed < 0) return true;
  playClick();
  if (pressed == kExitButton) {
    quit();
  } else if (pressed == kLinkButton) {
    // Full screen is left first, so that the browser isn't opened behind the game.
    leaveFullScreen();
    User* settings = getSettings();
    openWebAddress(settings != nullptr ? settings->getString("VISITURL", kDefaultVisitUrl) : String(kDefaultVisitUrl));
  } else {
    // Sprite index 13 gives game 4. The index must be stored before the event goes out, since the
    // receiver asks getChosenGame for it.
    m_nGameIndex = pressed - kFirstGameButton;
    if (notice != nullptr) notice->setVisible(true);
    if (ButtonSprite* exit = sprite<ButtonSprite>(kExitButton)) exit->setEnabled(false);
    if (ButtonSprite* link = sprite<ButtonSprite>(kLinkButton)) link->setEnabled(false);
    // The fade of the miniature ends first, so the notice is seen before the switch.
    setAnimating(true);
    waitWhileAnimating();
    if (Component* parent = getParent()) {
      Ref<Event> chosen = make<Event>(parent, Event::ACTION, this);
      parent->handleEvent(chosen.get());
    }
  }
  return true;
}

bool MainCanvas::mouseMoved(Event* e) {
  Sprite* notice = sprite<Sprite>(kNotice);
  if (e == nullptr || (notice != nullptr && notice->isVisible())) return true;
  int hit = -1;
  for (int i = kFirstGameButton; i <= kLinkButton; ++i) {
    ButtonSprite* b = sprite<ButtonSprite>(i);
    if (b == nullptr) continue;
    b->getBounds();
    // track comes first in the condition so that it runs for each button, even after a hit. With
    // the order swapped, buttons after the hit would not be told that the pointer has moved.
    if (b->track(e->x, e->y) && hit < 0) hit = i;
  }
  Sprite* frame = sprite<Sprite>(kPreviewFrame);
  const bool onGame = hit >= kFirstGameButton && hit < kExitButton;
  if (onGame) {
    const int g = hit - kFirstGameButton;
    // Game 3 reads its frame position from entries 96 and 97.
    if (frame != nullptr) frame->setLocation(layoutInt(m_nPreviewFrameBase + 2 * g), layoutInt(m_nPreviewFrameBase + 2 * g + 1));
    showPreview(g);
  } else {
    showPreview(-1);
  }
  if (frame != nullptr) frame->setVisible(onGame);
  Component::setCursor(hit >= 0 ? &Cursor::handCursor : &Cursor::arrowCursor);
  return true;
}

void MainCanvas::showPreview(int game) {
  SyncLock lock(this, true);
  // Mouse moves within one button arrive here repeatedly; returning early lets the running fade go
  // on instead of starting over.
  if (game == m_nGameIndex) return;
  if (game < -1 || game >= 10) game = -1;
  m_nGameIndex = game;
  if (game == -1) {
    for (int i = 0; i < kPreviewCardCount; ++i) {
      if (Sprite* s = sprite<Sprite>(kFirstPreviewCard + i)) s->setVisible(false);
    }
    if (Sprite* s = sprite<Sprite>(kRecordText)) s->setVisible(false);
    if (Sprite* s = sprite<Sprite>(kDifficultyText)) s->setVisible(false);
    return;
  }
  const menu::PreviewRecord& record = menu::previewRecord(game);
  bool stopped = false;
  for (int i = 0; i < kPreviewCardCount; ++i) {
    RotateCardSprite* card = sprite<RotateCardSprite>(kFirstPreviewCard + i);
    if (card == nullptr) continue;
    // An index past the record's storage also yields the end mark, so asking for all slots is fine
    // whatever the record's length.
    const menu::PreviewEntry entry = menu::previewEntry(record, i);
    // After the end mark the remaining slots are hidden, as a longer miniature shown earlier may
    // have left cards there. A layout of 21 cards hides slots 21 to 69.
    if (stopped || entry.card == menu::kPreviewEnd) {
      stopped = true;
      card->setVisible(false);
      continue;
    }
    // Records of kind 0 carry no angles, so a card still turned from an earlier preview is set
    // straight.
    if (record.kind != 0) {
      card->setAngle(entry.angle);
    } else if (card->getAngle() != 0) {
      card->setAngle(0);
    }
    if (entry.card == menu::kPreviewBack) {
      card->setCard(1, 0);
    } else {
      // Faces run from 1 to 52 in groups of thirteen: 27 gives group 2 and rank 1, 52 gives group
      // 3 and rank 13.
      card->setCard((entry.card - 1) / 13, (entry.card - 1) % 13 + 1);
    }
    // Three offsets add up: the entry, the record's origin and the preview window. An entry at
    // (20, 10) with origin (5, 10) lands at (264, 230).
    card->setLocation(entry.x + record.x0 + kPreviewLeft, entry.y + record.y0 + kPreviewTop);
    // The first tint value starts at 0 and fadeTo raises it to 128, so the card appears gradually
    // after it is made visible.
    card->setTint(0, 128, 128, 128);
    card->setVisible(true);
    card->fadeTo(128, kFadeFrames);
  }
  User* settings = getSettings();
  const String key(gameKey(game));
  // A damaged store's counts are shown within what play can reach.
  const int wins = settings != nullptr ? std::clamp(settings->getInt(key + "W", 0), 0, SolitaireState::kMaxCount) : 0;
  const int losses =
      settings != nullptr ? std::clamp(settings->getInt(key + "L", 0), 0, SolitaireState::kMaxCount) : 0;
  if (TextSprite* text = sprite<TextSprite>(kRecordText)) {
    text->setText(menu::formatRecord(m_recordFormat.c_str(), wins, losses).c_str());
    text->setVisible(true);
  }
  if (TextSprite* text = sprite<TextSprite>(kDifficultyText)) {
    text->setText(menu::formatDifficulty(m_difficultyFormat.c_str(), difficulty(game)).c_str());
    text->setVisible(true);
  }
}

void MainCanvas::refresh() {
  // Hiding the notice is what makes the mouse handlers respond again. Exit returns
  // unconditionally, the link by its setting.
  if (Sprite* notice = sprite<Sprite>(kNotice)) notice->setVisible(false);
  if (ButtonSprite* exit = sprite<ButtonSprite>(kExitButton)) exit->showState(ButtonSprite::NORMAL);
  if (ButtonSprite* link = sprite<ButtonSprite>(kLinkButton)) link->setEnabled(linkWanted(getSettings()));
}

void MainCanvas::openWebAddress(const String& address) { plat::openWebAddress(address.c_str()); }

}  // namespace lang
