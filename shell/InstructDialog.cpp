/*
 * Builds a dialog whose pages are created up front and stacked in the same place, so turning a
 * page means hiding one sprite and showing another. The constructor reads its page count from the
 * table's layout numbers and lays out heading, pages and buttons from the size of the background
 * picture. Clicks and showPage both go through turnTo, which keeps the current page in range and
 * the PREV and NEXT buttons in step with it. Hiding the dialog unloads its images and showing it
 * again reloads them first, with m_bLoaded recording which state it is in.
 */
#include "shell/InstructDialog.h"

#include <algorithm>

#include "base/Color.h"
#include "base/Event.h"
#include "base/Image.h"
#include "base/IntArray.h"
#include "engine/AssetNames.h"
#include "engine/User.h"
#include "shell/DialogParts.h"
#include "shell/DialogRules.h"

using lang::ButtonSprite;
using lang::make;
using lang::Ref;
using lang::Sprite;
using lang::String;

namespace {

constexpr int kTitleFrame = 10;  // "Instructions" in the game-name strip
constexpr int kNameY = 31;
constexpr int kTableWidth = 640;
constexpr int kTableHeight = 434;  // the table above its bar
constexpr int kMargin = 10;
constexpr int kFootGap = 5;
constexpr int kFontSize = 12;

}  // namespace

InstructDialog::InstructDialog(lang::ImageArray*, int*, lang::IntArray* ints, int* intIndex, int gameIndex,
                               lang::User* settings)
    : TableInstructions(1, 1) {
  int n = 1;
  // The index moves on even when the count can't be read, so later readers of the layout stay in
  // step.
  if (intIndex != nullptr) {
    if (ints != nullptr && *intIndex >= 0 && *intIndex < ints->length) n = (*ints)[*intIndex];
    ++*intIndex;
  }
  // At least one page must exist, because m_pages[0] is used below without a check. A count of 0
  // becomes 1 and a count of 40 becomes 16.
  n = std::clamp(n, 1, kMaxPages);

  Ref<lang::ImageHandle> backgroundImage = make<lang::ImageHandle>(settings, String("@iodlg"));
  Ref<Sprite> background = make<Sprite>();
  background->setImage(backgroundImage->get());
  // The picture starts kBand below the top, which is why the full height is h + kBand throughout.
  background->setLocation(0, kBand);
  add(background.get());
  const int w = background->getWidth();
  const int h = background->getHeight();
  setSize(w, h + kBand);

  const DialogHeading heading = makeDialogHeading(settings, w, gameIndex, kTitleFrame, kNameY);
  const int logoHeight = heading.logo->getHeight();
  add(heading.logo.get());

  String ownText("+tinst");
  ownText += gameIndex;
  for (int i = 0; i < n; ++i) {
    Ref<lang::RichTextSprite> page = make<lang::RichTextSprite>(w - 2 * kMargin, h + kBand - logoHeight,
                                                                kFontSize, lang::Color::white, nullptr, true);
    page->setLocation(kMargin, logoHeight);
    page->setVisible(false);
    // With n = 3, pages 0 and 1 print the game's text and page 2 the common one; with n = 1 the
    // common page stands alone.
    page->printFile(i < n - 1 ? ownText : String("+tinst"));
    m_pages.push_back(page);
    add(page.get());
  }
  m_nCurrentPage = 0;
  m_pages[0]->setVisible(true);

  m_pCloseButton = dialogButton("+ibclose");
  m_pCloseButton->setEnabled(true);
  m_pCloseButton->setLocation((w - m_pCloseButton->getWidth()) / 2,
                              h + kBand - m_pCloseButton->getHeight() - kFootGap);
  add(m_pCloseButton.get());

  if (heading.name) {
    add(heading.name.get());
    add(heading.title.get());
  }

  if (n > 1) {
    m_pNextButton = dialogButton("+iibnext");
    m_pNextButton->setEnabled(true);
    m_pNextButton->setLocation(w - m_pNextButton->getWidth() - kMargin,
                               h + kBand - m_pNextButton->getHeight() - kFootGap);
    m_pPrevButton = dialogButton("+iibprev");
    // Page 0 is showing, so there is nothing to go back to yet.
    m_pPrevButton->setEnabled(false);
    m_pPrevButton->setLocation(kMargin, h + kBand - m_pPrevButton->getHeight() - kFootGap);
    add(m_pNextButton.get());
    add(m_pPrevButton.get());
  }

  // Centres the dialog in the table area above the bar: a total size of 400 x 334 lands at (120,
  // 50).
  setLocation((kTableWidth - w) / 2, (kTableHeight - (h + kBand)) / 2);
  m_bLoaded = true;
}

InstructDialog::~InstructDialog() = default;

bool InstructDialog::instanceOf(const char* className) const {
  return lang::classNameIs(className, InstructDialog::className()) ||
         TableInstructions::instanceOf(className);
}

lang::RichTextSprite* InstructDialog::getPage(int i) const {
  return i >= 0 && i < getPageCount() ? m_pages[static_cast<size_t>(i)].get() : nullptr;
}

void InstructDialog::setPageButtons() {
  if (m_pPrevButton) m_pPrevButton->setEnabled(m_nCurrentPage > 0);
  if (m_pNextButton) m_pNextButton->setEnabled(m_nCurrentPage + 1 < getPageCount());
}

void InstructDialog::turnTo(int page) {
  // The old page is hidden before the index changes; afterwards it could no longer be found
  // through m_nCurrentPage.
  m_pages[static_cast<size_t>(m_nCurrentPage)]->setVisible(false);
  m_nCurrentPage = dialogs::clampPage(page, getPageCount());
  m_pages[static_cast<size_t>(m_nCurrentPage)]->setVisible(true);
  setPageButtons();
}

void InstructDialog::showPage(int page, bool closeEnabled) {
  turnTo(page);
  m_pCloseButton->setEnabled(closeEnabled);
}

int InstructDialog::handleClick(lang::Event* e) {
  if (e == nullptr) return 0;
  // Button bounds are relative to the dialog, so its position is taken off the event's point
  // first.
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;
  const auto hit = [&](ButtonSprite* b) {
    return b != nullptr && b->getState() != ButtonSprite::DISABLED && b->getBounds().contains(x, y);
  };
  if (hit(m_pPrevButton.get()) && m_nCurrentPage > 0) {
    turnTo(m_nCurrentPage - 1);
    return -1;
  }
  if (hit(m_pNextButton.get()) && m_nCurrentPage + 1 < getPageCount()) {
    turnTo(m_nCurrentPage + 1);
    return 1;
  }
  if (hit(m_pCloseButton.get())) {
    fadeOut();
    return 2;
  }
  return 0;
}

bool InstructDialog::handleMouseMove(lang::Event* e) {
  if (e == nullptr) return false;
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;
  bool over = false;
  for (ButtonSprite* b : {m_pCloseButton.get(), m_pNextButton.get(), m_pPrevButton.get()}) {
    // A disabled button is passed over, since showState would replace its disabled state with the
    // normal or hover one.
    if (b == nullptr || b->getState() == ButtonSprite::DISABLED) continue;
    const bool in = b->getBounds().contains(x, y);
    b->showState(in ? ButtonSprite::HOVER : ButtonSprite::NORMAL);
    over = over || in;
  }
  return over;
}

void InstructDialog::setVisible(bool visible) {
  // Images come back before the sprite is shown and go after it is hidden, so it is not visible
  // without them. The flag makes repeated calls with the same value harmless.
  if (visible && !m_bLoaded) {
    dropBuffer();
    reloadImages();
    m_bLoaded = true;
  }
  Sprite::setVisible(visible);
  if (!visible && m_bLoaded) {
    unloadImages();
    dropBuffer();
    m_bLoaded = false;
  }
}
