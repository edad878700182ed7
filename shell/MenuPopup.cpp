#include "shell/MenuPopup.h"

#include <cstring>

namespace lang {

namespace {
Image* imageAt(ImageArray* images, int index) {
  if (images == nullptr || images->length != MenuPopup::kImages) return nullptr;
  return images->at(index);
}

// Bounds are kept from the last frame; a press may come before the first one.
bool spriteContains(Sprite* s, int x, int y) {
  s->getBounds();
  return s->contains(x, y);
}
}  // namespace

MenuPopup::MenuPopup(ImageArray* images)
    : TablePopup(imageAt(images, 0) ? imageAt(images, 0)->getWidth() : 1,
                 imageAt(images, 0) ? imageAt(images, 0)->getHeight() : 1) {
  if (imageAt(images, 0) == nullptr) return;
  m_background = make<Sprite>();
  m_background->setImage(imageAt(images, 0));
  m_background->setLocation(0, 0);
  m_background->setVisible(true);
  add(m_background.get());

  m_check = make<Sprite>();
  m_check->setImage(imageAt(images, 1));
  m_check->setLocation(kCheckX, kCheckY);
  m_check->setVisible(false);

  for (int j = 0; j < kEntries; ++j) {
    // Normal look in cell 0, hover in cell 1; a disabled entry has no look and hides.
    m_entries[j] = make<ButtonSprite>(imageAt(images, 2 + j), 1, 2, 1, 0, -1, -1, -1);
    m_entries[j]->showState(ButtonSprite::NORMAL);
    m_entries[j]->setLocation(kEntryX, kFirstEntryY + kEntryStep * j);
    add(m_entries[j].get());
  }
  add(m_check.get());  // on top of the entries
}

MenuPopup::~MenuPopup() = default;

bool MenuPopup::instanceOf(const char* name) const {
  return classNameIs(name, className()) || TablePopup::instanceOf(name);
}

ButtonSprite* MenuPopup::entry(int index) const {
  if (index < 0 || index >= kEntries) return nullptr;
  return m_entries[index].get();
}

int MenuPopup::entryAt(int x, int y) const {
  for (int j = 0; j < kEntries; ++j) {
    ButtonSprite* b = m_entries[j].get();
    if (b != nullptr && b->getState() != ButtonSprite::DISABLED && spriteContains(b, x, y)) return j;
  }
  return -1;
}

int MenuPopup::getSelection(Event* e) {
  if (e == nullptr) return 0;
  const int j = entryAt(e->x - getX(), e->y - getY());
  if (j < 0) return 0;
  setVisible(false);  // closes at once: the chosen command takes over the table
  return j + 1;
}

void MenuPopup::showCheck(bool on) {
  if (m_check) m_check->setVisible(on);
}

void MenuPopup::resetButtons(bool replayAllowed) {
  for (const Ref<ButtonSprite>& b : m_entries) {
    if (b && b->getState() != ButtonSprite::DISABLED) b->showState(ButtonSprite::NORMAL);
  }
  if (ButtonSprite* replay = entry(kReplayEntry)) {
    replay->showState(replayAllowed ? ButtonSprite::NORMAL : ButtonSprite::DISABLED);
  }
}

bool MenuPopup::handleMouseMove(Event* e) {
  if (e == nullptr) return false;
  if (!spriteContains(this, e->x, e->y)) {
    fadeOut();
    return false;
  }
  // Back over the popup while it fades out: it comes back (a fade in goes on as it is).
  if (isFading()) fadeIn();
  const int hit = entryAt(e->x - getX(), e->y - getY());
  for (int j = 0; j < kEntries; ++j) {
    ButtonSprite* b = m_entries[j].get();
    if (b == nullptr || b->getState() == ButtonSprite::DISABLED) continue;
    b->showState(j == hit ? ButtonSprite::HOVER : ButtonSprite::NORMAL);
  }
  return hit >= 0;
}

}  // namespace lang
