#pragma once
#include "base/Font.h"
#include "base/Ref.h"
#include "base/String.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/TextSprite.h"
#include "shell/TableDialogs.h"

namespace lang {
class Component;
class Event;
class User;
}  // namespace lang

// The high-score dialog of one game table: the ten best results of the game's list (its
// two-letter table key names the list in the settings store), with CLEAR (after a yes/no
// question) and CLOSE; and, after a finished game whose score enters the list, the entry
// view: the same table with the new result in its row, a name field there and ENTER.
// A hidden dialog holds no children; every show builds its view again.
class HighScoreSprite : public lang::TableHighScores {
 public:
  static constexpr int kBand = 26;
  static constexpr int kRows = 10;
  static constexpr int kFirstRowY = 114;
  static constexpr int kHeadsFoot = 100;

  // settings is referenced; owner (the frame whose window owns the question) is borrowed
  // and may be null.
  HighScoreSprite(lang::User* settings, const lang::String& tableKey, lang::Component* owner);
  ~HighScoreSprite() override;

  static const char* className() { return "HighScoreSprite"; }
  bool instanceOf(const char* className) const override;

  // The pictures, buttons and title of game gameIndex; sizes and places the dialog.
  void createSprites(int gameIndex);
  void showTable();
  void showEntry();
  // Whether a finished game's score enters the list (the level plays no part).
  bool qualifies(int level, int score) override;
  // The entry view when the score enters the list, else the table view.
  void show(int level, int score) override;
  // Asks before emptying the list; the list is emptied only on Yes.
  void confirmClear();
  bool isVisible() const override { return Sprite::isVisible(); }
  // Name entry: typed characters, Backspace, Enter (stores the row).
  void keyPressed(lang::Event* e) override;
  bool handleMouseMove(lang::Event* e) override;
  // 0 nothing, 1 closed, 2 entry stored, 3 clearing asked (whatever the answer).
  int handleClick(lang::Event* e) override;
  void setVisible(bool visible) override;

  bool isEntryMode() const { return m_bEntryMode; }
  // The row the stored result took (-1 before one is stored, or when it found no place).
  // The table view highlights it.
  int getEntryRow() const { return m_nEntryRow; }
  bool isBuilt() const { return m_bBuilt; }
  lang::ButtonSprite* getClearButton() const { return m_pClearButton.get(); }
  lang::ButtonSprite* getCloseButton() const { return m_pCloseButton.get(); }
  lang::ButtonSprite* getEnterButton() const { return m_pEnterButton.get(); }
  lang::TextSprite* getNameField() const { return m_pNameField.get(); }
  // The text sprites of the last view, by column (0 rank, 1 name, 2 level, 3 score) and
  // row; null where the column shows nothing.
  lang::TextSprite* getCell(int column, int row) const;
  // The two instruction lines of the entry view, or in the table view the line telling that
  // the result found no place after all (null when there is none).
  lang::TextSprite* getMessage(int line) const;

 private:
  enum Column { kRank = 0, kName = 1, kLevel = 2, kScore = 3, kColumns = 4 };

  // Both views: the list rows, with the new result in entryRow when entry is set.
  void buildView(bool entry);
  // ENTER, the Enter key and a hide in entry mode: the row goes into the list. False when
  // it was stored already.
  bool storeEntry(bool reload);
  lang::Ref<lang::TextSprite> text(bool highlighted, const lang::String& s, int alignment, int x, int y);
  int referenceColumn() const;
  // Places the message lines (those made) centred above the given height.
  void placeMessages(int limit);

  lang::Ref<lang::User> m_pSettings;
  lang::Ref<lang::ButtonSprite> m_pClearButton;
  lang::Ref<lang::ButtonSprite> m_pCloseButton;
  lang::Ref<lang::ButtonSprite> m_pEnterButton;
  // Background, the three column heads, logo, game name, dialog title (the last two may be null).
  lang::Ref<lang::Sprite> m_pFixed[7];
  lang::Ref<lang::TextSprite> m_pNameField;
  bool m_bEntryMode = false;
  int m_nEntryRow = -1;
  lang::String m_tableKey;
  // The name the new result was stored under when it was shown, until the name typed
  // replaces it.
  lang::String m_storedName;
  int m_nNewScore = 0;
  int m_nNewLevel = 0;
  bool m_bBuilt = false;
  // The stored result found no place: another running copy filled the list meanwhile.
  bool m_bEntryDropped = false;
  lang::Component* m_pOwner;

  lang::Ref<lang::Font> m_pNormalFont;
  lang::Ref<lang::Font> m_pHighlightFont;
  lang::Ref<lang::Font> m_pMessageFont;
  int m_nLineHeight = 0;
  int m_nBackgroundWidth = 0;
  int m_nBackgroundHeight = 0;
  lang::Ref<lang::TextSprite> m_pCells[kColumns][kRows];
  lang::Ref<lang::TextSprite> m_pMessages[2];
};
