/*
 * Shows a game's score list and takes the player's name for a new result. createSprites makes the
 * lasting parts once; buildView then assembles either the table or the entry view from them and
 * fresh text sprites. show stores a qualifying result at once under a provisional name, and
 * storeEntry later renames that row and returns to the table. m_bEntryMode tells which view is
 * active and ensures that a name is stored only once. Window, input and render threads can all
 * arrive here, so changes of view are made under the object's lock.
 */
#include "shell/HighScoreSprite.h"

#include <algorithm>

#include "base/Color.h"
#include "base/Component.h"
#include "base/Event.h"
#include "base/FontMetrics.h"
#include "base/SyncLock.h"
#include "base/Toolkit.h"
#include "engine/User.h"
#include "platform/Window.h"
#include "shell/DialogParts.h"
#include "shell/DialogRules.h"

using lang::ButtonSprite;
using lang::Image;
using lang::make;
using lang::Ref;
using lang::Sprite;
using lang::String;
using lang::TextSprite;

namespace {

constexpr int kTitleFrame = 12;  // "High Scores" in the game-name strip
constexpr int kNameY = 34;
constexpr int kTableWidth = 640;
constexpr int kTop = 4;
constexpr int kButtonGap = 10;
constexpr int kLevelColumn = 150;
constexpr int kScoreColumn = 300;
constexpr int kMessageTop = 300;
constexpr const char* kLastNameKey = "MRUHSNAME";
constexpr const char* kUnderline = "__________";

Ref<Image> picture(const char* name) { return make<Image>(String(name)); }

Ref<Sprite> pictureSprite(Image* img) {
  Ref<Sprite> s = make<Sprite>();
  s->setImage(img);
  return s;
}

}  // namespace

HighScoreSprite::HighScoreSprite(lang::User* settings, const String& tableKey, lang::Component* owner)
    : TableHighScores(0, 0), m_pSettings(settings), m_tableKey(tableKey), m_pOwner(owner) {
  const char* face = lang::Toolkit::getDefaultFontName();
  m_pNormalFont = make<lang::Font>(face, lang::Font::PLAIN, 12, 1);
  m_pHighlightFont = make<lang::Font>(face, lang::Font::BOLD, 12, 1);
  m_pMessageFont = make<lang::Font>(face, lang::Font::BOLD, 14, 1);
  Ref<lang::FontMetrics> metrics = m_pNormalFont->getFontMetrics();
  // The normal font sets the row pitch for highlighted rows too. At the fallback of 14, the last
  // row stands at 114 + 9 * 14 = 240.
  m_nLineHeight = metrics ? metrics->getHeight() : 14;
}

HighScoreSprite::~HighScoreSprite() = default;

bool HighScoreSprite::instanceOf(const char* className) const {
  return lang::classNameIs(className, HighScoreSprite::className()) || TableHighScores::instanceOf(className);
}

// Centre of the first of three columns, each 150 wide, that are centred as a block: a background
// 600 wide gives 150, 300 and 450, the middle one on the background's own centre.
int HighScoreSprite::referenceColumn() const { return (m_nBackgroundWidth - 450) / 2 + 75; }

// Must run before any view is shown, since showTable and showEntry give up while the close button
// is missing. The sprites made here are kept in members and added to the container by buildView. A
// background that fails to load counts as 0 by 0, and the rest is still built.
void HighScoreSprite::createSprites(int gameIndex) {
  Ref<Image> backgroundImage = picture("+iodlg");
  const int w = backgroundImage->isLoaded() ? backgroundImage->getWidth() : 0;
  const int h = backgroundImage->isLoaded() ? backgroundImage->getHeight() : 0;
  m_nBackgroundWidth = w;
  m_nBackgroundHeight = h;
  Ref<Sprite> background = pictureSprite(backgroundImage.get());
  background->setLocation(0, kBand);

  m_pCloseButton = dialogButton("+ibclose");
  m_pCloseButton->setLocation((w - m_pCloseButton->getWidth()) / 2,
                              h + kBand - m_pCloseButton->getHeight() - kButtonGap);
  m_pEnterButton = dialogButton("+ibenter");
  // ENTER shares CLOSE's place; buildView adds only one of the two and disables the other.
  m_pEnterButton->setLocation(m_pCloseButton->getX(), m_pCloseButton->getY());
  m_pClearButton = dialogButton("+ibclear");
  // CLEAR's lower edge meets CLOSE's upper edge, because both heights and the same gap are taken
  // off the foot.
  m_pClearButton->setLocation(
      (w - m_pClearButton->getWidth()) / 2,
      h + kBand - m_pClearButton->getHeight() - m_pCloseButton->getHeight() - kButtonGap);

  const int x0 = referenceColumn();
  const char* heads[3] = {"+ihsplayer", "+ihslevel", "+ihsscore"};
  Ref<Sprite> headSprites[3];
  for (int i = 0; i < 3; ++i) {
    Ref<Image> img = picture(heads[i]);
    headSprites[i] = pictureSprite(img.get());
    const int centre = x0 + i * kLevelColumn;
    // The heads differ in height, so they are aligned by their lower edges.
    headSprites[i]->setLocation(centre - headSprites[i]->getWidth() / 2,
                                kHeadsFoot - headSprites[i]->getHeight());
  }

  const DialogHeading heading = makeDialogHeading(m_pSettings.get(), w, gameIndex, kTitleFrame, kNameY);

  // buildView adds these in index order, starting with the background. The name and title stay
  // null when their strip is missing, and are then skipped.
  m_pFixed[0] = background;
  for (int i = 0; i < 3; ++i) m_pFixed[1 + i] = headSprites[i];
  m_pFixed[4] = heading.logo;
  m_pFixed[5] = heading.name;
  m_pFixed[6] = heading.title;

  setSize(w, h + kBand);
  dropBuffer();
  // Centred across the table: a dialog 500 wide starts at (640 - 500) / 2 = 70.
  setLocation((kTableWidth - w) / 2, kTop);
}

Ref<TextSprite> HighScoreSprite::text(bool highlighted, const String& s, int alignment, int x, int y) {
  Ref<TextSprite> t =
      highlighted
          ? make<TextSprite>(m_pHighlightFont.get(), lang::Color::yellow, lang::Color::black, false, false)
          : make<TextSprite>(m_pNormalFont.get(), lang::Color::white, lang::Color::black, false, false);
  t->setAlignment(alignment);
  t->setText(s);
  t->setLocation(x, y);
  return t;
}

// Rebuilds every child from scratch. Text is first placed at provisional positions, then each
// column is shifted once its widest entry is known. Only after that are the cells added, row by
// row. It sets neither m_bEntryMode nor m_bBuilt; its callers do.
void HighScoreSprite::buildView(bool entry) {
  removeAll();
  for (auto& s : m_pFixed)
    if (s) add(s.get());
  // Cleared so that getCell and getMessage cannot return sprites of the previous view where the
  // new one has nothing.
  for (auto& column : m_pCells)
    for (auto& cell : column) cell.reset();
  for (auto& m : m_pMessages) m.reset();

  const int x0 = referenceColumn();
  lang::User* store = m_pSettings.get();
  // The new result is in the list already, under the name the field starts with; the field
  // takes its place.
  const auto isEntry = [&](int i) { return entry && i == m_nEntryRow; };
  const auto rowY = [&](int i) { return kFirstRowY + i * m_nLineHeight; };

  // Ranks and names, then the two columns moved together so the names centre near x0 + 6.
  Ref<TextSprite> underline;
  int widest = 0;
  for (int i = 0; i < kRows; ++i) {
    const bool hi = i == m_nEntryRow;
    String rank(i + 1);
    rank += ".";
    m_pCells[kRank][i] = text(hi, rank, TextSprite::RIGHT, x0 - 3, rowY(i));
    if (isEntry(i)) {
      underline = text(true, kUnderline, TextSprite::LEFT, x0, rowY(i) + 1);
      m_pNameField = text(true, m_storedName, TextSprite::LEFT, x0, rowY(i));
      m_pNameField->setEditable(true);
      m_pCells[kName][i] = m_pNameField;
      // The underline counts as well, which reserves room for typing: the column is not centred
      // again when the name grows.
      widest = std::max({widest, underline->getWidth(), m_pNameField->getWidth()});
    } else {
      m_pCells[kName][i] = text(hi, dialogs::typedName(store->getScoreName(m_tableKey, i)),
                                TextSprite::LEFT, x0, rowY(i));
      widest = std::max(widest, m_pCells[kName][i]->getWidth());
    }
  }
  // With a widest name of 80 the shift is -34, so names run from x0 - 34 to x0 + 46, centred on x0
  // + 6. The ranks move along and keep their distance.
  const int shift = 6 - widest / 2;
  if (underline) underline->translate(shift, 0);
  for (int i = 0; i < kRows; ++i) {
    m_pCells[kRank][i]->translate(shift, 0);
    m_pCells[kName][i]->translate(shift, 0);
  }

  // Levels and scores: each column ends at the first list row without a value (level below 1,
  // score below 0); the new result always shows.
  int rowCount = 0;
  for (int column = kLevel; column <= kScore; ++column) {
    const int right = x0 + (column == kLevel ? kLevelColumn : kScoreColumn);
    int columnWidest = 0;
    int shown = 0;
    for (int i = 0; i < kRows; ++i) {
      int value;
      if (isEntry(i)) {
        value = column == kLevel ? m_nNewLevel : m_nNewScore;
      } else {
        value = column == kLevel ? store->getScoreLevel(m_tableKey, i)
                                 : store->getScore(m_tableKey, i);
        if (column == kLevel ? value < 1 : value < 0) break;
      }
      String number;
      number.setNumberWithSeparators(value);
      m_pCells[column][i] = text(i == m_nEntryRow, number, TextSprite::RIGHT, right, rowY(i));
      columnWidest = std::max(columnWidest, m_pCells[column][i]->getWidth());
      ++shown;
    }
    // Numbers stay right-aligned while their widest one is centred on the column: at a width of
    // 40, the right edge moves 20 beyond the centre.
    for (int i = 0; i < shown; ++i) m_pCells[column][i]->translate(columnWidest / 2, 0);
    // Only the score column decides whether CLEAR is offered, so results without a level can still
    // be cleared.
    if (column == kScore) rowCount = shown;
  }

  for (int i = 0; i < kRows; ++i) {
    // The underline is added ahead of the row's cells, and so before the name field that shares
    // its place.
    if (isEntry(i)) add(underline.get());
    for (auto& column : m_pCells)
      if (column[i]) add(column[i].get());
  }

  const auto message = [&](int line, const char* s) {
    m_pMessages[line] =
        make<TextSprite>(m_pMessageFont.get(), lang::Color::white, lang::Color::black, false, false);
    m_pMessages[line]->setText(s);
  };
  if (entry) {
    message(0, "You qualify for a high score.");
    message(1, "Type name and click ENTER");
    placeMessages(m_pEnterButton->getY() - 4);
    m_pClearButton->setEnabled(false);
    m_pCloseButton->setEnabled(false);
    m_pEnterButton->setEnabled(true);
    add(m_pEnterButton.get());
  } else {
    if (m_bEntryDropped) {
      message(0, "Other scores filled the list meanwhile:");
      message(1, "yours no longer qualifies.");
      // The notice must clear the topmost button present: CLEAR when there are scores, otherwise
      // CLOSE.
      placeMessages((rowCount >= 1 ? m_pClearButton->getY() : m_pCloseButton->getY()) - 4);
    }
    m_pClearButton->setEnabled(rowCount >= 1);
    if (rowCount >= 1) add(m_pClearButton.get());
    m_pCloseButton->setEnabled(true);
    add(m_pCloseButton.get());
    m_pEnterButton->setEnabled(false);
  }
}

void HighScoreSprite::placeMessages(int limit) {
  if (!m_pMessages[0] || !m_pMessages[1]) return;
  const int h1 = m_pMessages[0]->getBounds().height;
  const int h2 = m_pMessages[1]->getBounds().height;
  int first = kMessageTop + 2 * h1;
  int second = first + (4 * h2) / 3;
  // Keep both lines above the buttons on a background too short for their usual place.
  if (second > limit) {
    first -= second - limit;
    second = limit;
  }
  for (int line = 0; line < 2; ++line) {
    m_pMessages[line]->setAlignment(TextSprite::CENTER);
    m_pMessages[line]->setLocation(m_nBackgroundWidth / 2, line == 0 ? first : second);
    add(m_pMessages[line].get());
  }
}

void HighScoreSprite::showTable() {
  if (!m_pCloseButton) return;
  lang::SyncLock lock(this, true);
  // m_nEntryRow is left alone, so the row of a result just stored stays highlighted in the table.
  buildView(false);
  m_bEntryMode = false;
  m_bBuilt = true;
}

void HighScoreSprite::showEntry() {
  // Needs the row that show has set; without one there is no place for the name field.
  if (!m_pCloseButton || m_nEntryRow < 0) return;
  buildView(true);
  m_bEntryMode = true;
}

bool HighScoreSprite::qualifies(int, int score) {
  // The stored list is read afresh, so the answer does not rest on scores loaded earlier.
  m_pSettings->reloadScores();
  return dialogs::entryRow(m_pSettings.get(), m_tableKey, score) >= 0;
}

void HighScoreSprite::show(int level, int score) {
  // storeEntry and showTable take this lock again further down, so it has to admit the thread that
  // already holds it.
  lang::SyncLock lock(this, true);
  // A result still waiting for its name keeps the name typed so far.
  if (m_bEntryMode) storeEntry(false);
  m_bEntryMode = false;
  m_nEntryRow = -1;
  m_bEntryDropped = false;
  // Another running copy may have added scores since this list was read.
  m_pSettings->reloadScores();
  int row = dialogs::entryRow(m_pSettings.get(), m_tableKey, score);
  if (row >= 0) {
    // Stored at once under the name the field offers, so that a program killed or ended
    // while the name is typed keeps the result; the name typed replaces it.
    m_storedName = dialogs::typedName(m_pSettings->getString(kLastNameKey, ""));
    // entryRow only decides whether to try; the row that addScore returns is the one that counts,
    // and a negative one means the result found no place after all.
    row = m_pSettings->addScore(m_storedName, m_tableKey, level, score, 0);
    m_bEntryDropped = row < 0;
  }
  if (row >= 0) {
    m_nNewLevel = level;
    m_nEntryRow = row;
    m_bEntryMode = true;
    m_nNewScore = score;
    showEntry();
  } else {
    showTable();
  }
}

// Ends the entry mode. The caller that gets the lock first renames the row, and showTable clears
// m_bEntryMode; a later caller finds the flag cleared and gets false. reload is false where the
// view is about to be replaced or hidden.
bool HighScoreSprite::storeEntry(bool reload) {
  // The Enter key (window thread), ENTER (input thread) and the end of a fade (render
  // thread) may race: only the first stores the row.
  lang::SyncLock lock(this, true);
  if (!m_bEntryMode) return false;
  const String name = m_pNameField ? m_pNameField->getText() : String();
  // The store merges the list as stored, which may have changed since the entry view was
  // built: the row it answers is the one to highlight.
  m_nEntryRow =
      m_pSettings->renameScore(m_tableKey, m_nEntryRow, m_storedName, name, m_nNewLevel, m_nNewScore, 0);
  // Set before showTable, because buildView reads it to decide on the notice.
  m_bEntryDropped = m_nEntryRow < 0;
  // Offered as the starting name for the next result.
  m_pSettings->setString(kLastNameKey, name);
  showTable();
  if (reload) reloadImages();
  return true;
}

void HighScoreSprite::confirmClear() {
  const String question = String::loadString(1001);
  const String caption = String::loadString(1002);
  const int answer = plat::messageBox(lang::Component::getHandle(m_pOwner), question.c_str(), caption.c_str(),
                                      plat::MB_YESNO);
  // Any answer other than Yes, including a box that was merely closed, leaves the list as it is.
  if (answer != plat::IDYES) return;
  m_pSettings->removeScores(m_tableKey);
  // Rebuilding also removes and disables CLEAR once no scores are left.
  showTable();
}

void HighScoreSprite::keyPressed(lang::Event* e) {
  if (e == nullptr || !m_pNameField) return;
  lang::SyncLock lock(this, true);
  // The name field outlives the entry view, so its presence alone does not mean that typing is
  // wanted.
  if (!m_bEntryMode) return;
  if (e->key == dialogs::kKeyEnter) {
    storeEntry(true);
    return;
  }
  String name = m_pNameField->getText();
  // The edit is made on a copy, and the sprite is touched only when the key changed something.
  if (dialogs::typeIntoName(name, e->key)) m_pNameField->setText(name);
}

bool HighScoreSprite::handleMouseMove(lang::Event* e) {
  if (e == nullptr) return false;
  // Button bounds are relative to the dialog: with the dialog at (70, 4), a pointer at (170, 54)
  // is tested as (100, 50).
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;
  bool over = false;
  for (ButtonSprite* b : {m_pClearButton.get(), m_pCloseButton.get(), m_pEnterButton.get()}) {
    // Skipping disabled buttons matters because CLOSE and ENTER occupy the same spot.
    if (b == nullptr || b->getState() == ButtonSprite::DISABLED) continue;
    const bool in = b->getBounds().contains(x, y);
    b->showState(in ? ButtonSprite::HOVER : ButtonSprite::NORMAL);
    over = over || in;
  }
  return over;
}

int HighScoreSprite::handleClick(lang::Event* e) {
  if (e == nullptr || !getBounds().contains(e->x, e->y) || !m_pCloseButton) return 0;
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;
  const auto hit = [&](ButtonSprite* b) {
    return b->getState() != ButtonSprite::DISABLED && b->getBounds().contains(x, y);
  };
  if (!m_bEntryMode) {
    if (hit(m_pClearButton.get())) {
      confirmClear();
      // The pointer answered the box elsewhere; the next move lights what it is over.
      if (m_pClearButton && m_pClearButton->getState() != ButtonSprite::DISABLED)
        m_pClearButton->showState(ButtonSprite::NORMAL);
      return 3;
    }
    if (hit(m_pCloseButton.get())) {
      fadeOut();
      return 1;
    }
    return 0;
  }
  // Yields 2 only if this click stored the name; if the Enter key got there first, the click
  // counts as nothing.
  if (hit(m_pEnterButton.get()) && storeEntry(true)) return 2;
  return 0;
}

// Showing builds whatever is not yet built; hiding stores an unfinished entry and then releases
// images, buffer and children. A view that is already built is shown as it stands.
void HighScoreSprite::setVisible(bool visible) {
  lang::SyncLock lock(this, true);
  if (visible && !m_bBuilt) {
    dropBuffer();
    // An entry view prepared by show must not be replaced by the table here.
    if (!m_bEntryMode) showTable();
    reloadImages();
    m_bBuilt = true;
  }
  Sprite::setVisible(visible);
  if (visible) return;
  // Has to come before the test of m_bBuilt: storing goes through showTable, which sets that flag
  // and ends the entry mode, so the block below releases the new view as well.
  if (m_bEntryMode) storeEntry(false);
  if (m_bBuilt) {
    unloadImages();
    dropBuffer();
    if (!m_bEntryMode) removeAll();
    m_bBuilt = false;
  }
  // The notice of a result that found no place lasts until the dialog is hidden, and does not
  // return at the next showing.
  m_bEntryDropped = false;
}

lang::TextSprite* HighScoreSprite::getCell(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
  return m_pCells[column][row].get();
}

lang::TextSprite* HighScoreSprite::getMessage(int line) const {
  return line >= 0 && line < 2 ? m_pMessages[line].get() : nullptr;
}
