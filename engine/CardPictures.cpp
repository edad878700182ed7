#include "engine/CardPictures.h"

#include <algorithm>

#include "base/SyncLock.h"

namespace lang {

bool CardPictures::instanceOf(const char* className) const {
  return classNameIs(className, CardPictures::className()) || Object::instanceOf(className);
}

void CardPictures::dropUnused() {
  // The entry's own reference is the last: no card shows the picture any more. Only this
  // cache hands pictures out, under its lock, so none can be taken meanwhile.
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [](const Entry& e) { return e.picture->refCount() == 1; }),
                  m_entries.end());
}

Ref<Image> CardPictures::find(const Look& look) {
  SyncLock lock(this);
  dropUnused();
  for (const Entry& e : m_entries)
    if (e.look == look) return e.picture;
  return {};
}

void CardPictures::keep(const Look& look, Image* picture) {
  if (picture == nullptr) return;
  SyncLock lock(this);
  Entry e;
  e.look = look;
  e.strip.reset(look.strip);
  e.face.reset(look.face);
  e.back.reset(look.back);
  e.shadow.reset(look.shadow);
  e.picture.reset(picture);
  m_entries.push_back(std::move(e));
}

int CardPictures::size() {
  SyncLock lock(this);
  dropUnused();
  return static_cast<int>(m_entries.size());
}

}  // namespace lang
