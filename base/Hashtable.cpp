/*
 * Maps keys to values through an array of singly linked chains. A lookup picks the bucket from the
 * hash and walks the chain with equals; put adds at the front, which is what makes the newest of
 * equal keys win. The private helpers take no lock and rely on the public methods holding it.
 */
#include "base/Hashtable.h"

#include <vector>

#include "base/String.h"
#include "base/SyncLock.h"

namespace lang {

Hashtable::Hashtable() : m_buckets(new Entry*[m_bucketCount]()) {}

Hashtable::~Hashtable() {
  clear();
  delete[] m_buckets;
}

int Hashtable::size() const {
  SyncLock lock(const_cast<Hashtable*>(this), true);
  return m_count;
}

int Hashtable::bucketCount() const {
  SyncLock lock(const_cast<Hashtable*>(this), true);
  return m_bucketCount;
}

int Hashtable::bucketOf(const Object* key) const {
  const int bucket = key->hashCode() % m_bucketCount;
  // The sign is dropped after the remainder, where negating cannot overflow: hash -205 with 100
  // buckets gives -5, then bucket 5.
  return bucket < 0 ? -bucket : bucket;
}

// Returns the address of the pointer that leads to the entry, so remove can unlink a chain's head
// and its later entries alike.
Hashtable::Entry** Hashtable::find(const Object* key) {
  if (key == nullptr) return nullptr;
  for (Entry** link = &m_buckets[bucketOf(key)]; *link != nullptr; link = &(*link)->next) {
    if (key->equals((*link)->key)) return link;
  }
  return nullptr;
}

void Hashtable::put(Object* key, Object* value) {
  if (key == nullptr) return;
  SyncLock lock(this, true);
  key->addRef();
  if (value != nullptr) value->addRef();
  Entry*& head = m_buckets[bucketOf(key)];
  head = new Entry{key, value, head};
  ++m_count;
  // Grows once entries exceed half the buckets: with 100 buckets the 51st entry triggers it,
  // making 204.
  if (2 * m_count > m_bucketCount) rehash();
}

void Hashtable::put(const String& key, Object* value) {
  Ref<String> copy = make<String>(key);
  put(copy.get(), value);
}

// Null can also mean a stored null value; containsKey tells the two apart.
Object* Hashtable::get(const Object* key) {
  SyncLock lock(this, true);
  Entry** link = find(key);
  return link != nullptr ? (*link)->value : nullptr;
}

bool Hashtable::containsKey(const Object* key) {
  SyncLock lock(this, true);
  return find(key) != nullptr;
}

void Hashtable::remove(const Object* key) {
  SyncLock lock(this, true);
  Entry** link = find(key);
  if (link == nullptr) return;
  Entry* entry = *link;
  *link = entry->next;
  --m_count;
  // Released only after unlinking, so the chain no longer leads to this entry if a release
  // destroys an object. The argument key may be this very object and is not read again.
  safeRelease(entry->key);
  safeRelease(entry->value);
  delete entry;
}

Ref<Enumeration> Hashtable::keys() {
  SyncLock lock(this, true);
  std::vector<Object*> all;
  all.reserve(static_cast<size_t>(m_count));
  for (int b = 0; b < m_bucketCount; ++b) {
    for (Entry* e = m_buckets[b]; e != nullptr; e = e->next) all.push_back(e->key);
  }
  return make<ArrayEnumeration>(std::move(all));
}

void Hashtable::clear() {
  SyncLock lock(this, true);
  for (int b = 0; b < m_bucketCount; ++b) {
    Entry* e = m_buckets[b];
    m_buckets[b] = nullptr;
    while (e != nullptr) {
      Entry* next = e->next;
      safeRelease(e->key);
      safeRelease(e->value);
      delete e;
      e = next;
    }
  }
  m_count = 0;
}

void Hashtable::rehash() {
  const int oldCount = m_bucketCount;
  Entry** old = m_buckets;
  m_bucketCount = m_count * 4;
  m_buckets = new Entry*[m_bucketCount]();
  // Entries keep their order within a chain (each goes behind the last one moved to
  // its new bucket): equal keys share a chain, and the newest must stay in front.
  std::vector<Entry*> tails(static_cast<size_t>(m_bucketCount), nullptr);
  for (int b = 0; b < oldCount; ++b) {
    Entry* e = old[b];
    while (e != nullptr) {
      Entry* next = e->next;
      const int nb = bucketOf(e->key);
      // The old successor may belong to another bucket, so the link is cut; next was saved above.
      e->next = nullptr;
      if (tails[static_cast<size_t>(nb)] != nullptr) {
        tails[static_cast<size_t>(nb)]->next = e;
      } else {
        m_buckets[nb] = e;
      }
      tails[static_cast<size_t>(nb)] = e;
      e = next;
    }
  }
  delete[] old;
}

bool Hashtable::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
