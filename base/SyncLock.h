#pragma once
#include "base/Object.h"

namespace lang {

// Holds an object's monitor for a block. A strong guard also keeps the object alive for
// the block; a weak one (the containers' guard on themselves) takes no reference.
class SyncLock {
 public:
  explicit SyncLock(ObjectI* obj) : SyncLock(obj, false) {}
  SyncLock(ObjectI* obj, bool weak) : m_obj(obj), m_weak(weak) {
    if (m_obj == nullptr) return;
    if (!m_weak) m_obj->addRef();
    m_obj->sync();
  }
  ~SyncLock() {
    if (m_obj == nullptr) return;
    m_obj->unsync();
    if (!m_weak) m_obj->release();
  }
  SyncLock(const SyncLock&) = delete;
  SyncLock& operator=(const SyncLock&) = delete;

 private:
  ObjectI* m_obj;
  bool m_weak;
};

}  // namespace lang
