#pragma once
#include "base/Enumeration.h"
#include "base/Object.h"
#include "base/Ref.h"

namespace lang {

class String;

// A chained hash table keyed by hashCode and equals, holding one reference to every
// key and value. put never replaces: the newest entry of equal keys shadows the older
// ones until it is removed. Every operation locks the table's own monitor.
class Hashtable : public Object {
 public:
  Hashtable();
  ~Hashtable() override;
  Hashtable(const Hashtable&) = delete;
  Hashtable& operator=(const Hashtable&) = delete;

  // A null key is refused (nothing is stored); a null value is allowed.
  void put(Object* key, Object* value);
  // Stores a new String copy of key.
  void put(const String& key, Object* value);
  // The value of the newest entry whose key equals key (key's own test); no reference
  // is added; null when none.
  Object* get(const Object* key);
  bool containsKey(const Object* key);
  // Drops the newest entry for key; an older equal key becomes visible again.
  void remove(const Object* key);
  // A snapshot of every key, bucket by bucket, in chain order.
  Ref<Enumeration> keys();
  void clear();

  // Read under the table's own lock: another thread may be changing it.
  int size() const;
  int bucketCount() const;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "Hashtable"; }

 private:
  struct Entry {
    Object* key;
    Object* value;
    Entry* next;
  };
  int bucketOf(const Object* key) const;
  Entry** find(const Object* key);
  void rehash();

  int m_bucketCount = 100;
  Entry** m_buckets;
  int m_count = 0;
};

}  // namespace lang
