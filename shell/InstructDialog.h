#pragma once
#include <vector>

#include "base/Ref.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/RichTextSprite.h"
#include "shell/TableDialogs.h"

namespace lang {
class Event;
class ImageArray;
class IntArray;
class User;
}  // namespace lang

// A game's instructions over its table: pages of text in consoles, the game's own text
// ("+tinst" and the game index) on every page but the last, which shows the text all games
// share ("+tinst"); PREV and NEXT when there is more than one page, and CLOSE, which the
// game leaves out when the player is meant to leave by dealing.
class InstructDialog : public lang::TableInstructions {
 public:
  static constexpr int kBand = 26;
  // The layout's page count is held to this; no game needs more.
  static constexpr int kMaxPages = 16;

  // Reads the page count at *intIndex of ints (advancing it by one) and builds the whole
  // dialog for game gameIndex. images and imageIndex are the table's set-up position in its
  // picture list, which the dialog does not use. A count below 1 (or missing) gives the
  // common page alone. settings (referenced for the call) may name a replacement picture.
  InstructDialog(lang::ImageArray* images, int* imageIndex, lang::IntArray* ints, int* intIndex,
                 int gameIndex, lang::User* settings);
  ~InstructDialog() override;

  static const char* className() { return "InstructDialog"; }
  bool instanceOf(const char* className) const override;

  // Shows page (held to the pages there are) and CLOSE when closeEnabled.
  void showPage(int page, bool closeEnabled) override;
  // -1 went back a page, 1 on a page, 2 closed, 0 nothing.
  int handleClick(lang::Event* e) override;
  bool handleMouseMove(lang::Event* e) override;
  void setVisible(bool visible) override;

  int getPageCount() const { return static_cast<int>(m_pages.size()); }
  int getCurrentPage() const { return m_nCurrentPage; }
  lang::RichTextSprite* getPage(int i) const;
  lang::ButtonSprite* getCloseButton() const { return m_pCloseButton.get(); }
  lang::ButtonSprite* getNextButton() const { return m_pNextButton.get(); }
  lang::ButtonSprite* getPrevButton() const { return m_pPrevButton.get(); }
  bool isLoaded() const { return m_bLoaded; }

 private:
  void turnTo(int page);
  void setPageButtons();

  std::vector<lang::Ref<lang::RichTextSprite>> m_pages;
  lang::Ref<lang::ButtonSprite> m_pCloseButton;
  lang::Ref<lang::ButtonSprite> m_pNextButton;
  lang::Ref<lang::ButtonSprite> m_pPrevButton;
  int m_nCurrentPage = 0;
  bool m_bLoaded = false;
};
