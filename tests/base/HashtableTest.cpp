/*
 * Exercises a chained hash table that keeps equal keys side by side instead of replacing them. The
 * newest entry hides the older ones until it is removed, so order within a bucket is part of the
 * contract and has to survive growth. The table holds references to its keys and values, and an
 * enumeration of the keys holds its own. Growth, odd hashes, null arguments and reads during
 * another thread's changes are checked against that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "base/Hashtable.h"
#include "base/Integer.h"
#include "base/String.h"

using lang::Hashtable;
using lang::Integer;
using lang::Ref;
using lang::String;

namespace {
// Gives -1 when the object is not an Integer, a value that no test here stores, so a wrong or
// absent result fails the comparison instead of crashing it.
int valueOf(lang::Object* o) {
  Integer* i = lang::cast<Integer>(o);
  return i != nullptr ? i->value : -1;
}
}  // namespace

TEST(Hashtable, NewestEqualKeyShadowsOlderOnes) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  Ref<Integer> one = lang::make<Integer>(1), two = lang::make<Integer>(2);
  t->put(String("A"), one.get());
  t->put(String("A"), two.get());
  String a("A");
  EXPECT_EQ(valueOf(t->get(&a)), 2);
  // Both entries count towards the size, although only one can be reached. Lookups use a separate
  // String, so keys match by content and not by address.
  EXPECT_EQ(t->size(), 2);
  t->remove(&a);
  EXPECT_EQ(valueOf(t->get(&a)), 1);
  t->remove(&a);
  EXPECT_EQ(t->get(&a), nullptr);
  EXPECT_FALSE(t->containsKey(&a));
  t->remove(&a);  // nothing left: no change
  EXPECT_EQ(t->size(), 0);
}

TEST(Hashtable, RehashesWhenTwiceTheEntriesExceedTheBuckets) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  for (int i = 1; i <= 103; ++i) {
    Ref<Integer> key = lang::make<Integer>(i);
    t->put(key.get(), key.get());
    // Growth happens when twice the entries exceed the buckets, and the new count is four times
    // the entries. At 50, 100 does not exceed 100; at 51, 102 does, giving 204. At 102, 204 is
    // still within 204; at 103, 206 gives 412.
    if (i == 50) {
      EXPECT_EQ(t->bucketCount(), 100);
    }
    if (i == 51) {
      EXPECT_EQ(t->bucketCount(), 204);
    }
    if (i == 102) {
      EXPECT_EQ(t->bucketCount(), 204);
    }
  }
  EXPECT_EQ(t->bucketCount(), 412);
  // Each key has to be found again in the bucket that its hash selects under the new count.
  for (int i = 1; i <= 103; ++i) {
    Integer key(i);
    EXPECT_EQ(valueOf(t->get(&key)), i);
  }
}

TEST(Hashtable, ShadowingSurvivesARehash) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  Ref<Integer> oldValue = lang::make<Integer>(1), newValue = lang::make<Integer>(2);
  t->put(String("KEY"), oldValue.get());
  t->put(String("KEY"), newValue.get());
  // With the two entries above, the 51st entry arrives at i = 48 and triggers the rehash. Moving a
  // chain by putting each entry at the front of its new bucket would reverse it and bring the old
  // value forward.
  for (int i = 0; i < 60; ++i) t->put(String(i), nullptr);
  ASSERT_GT(t->bucketCount(), 100);
  String key("KEY");
  EXPECT_EQ(valueOf(t->get(&key)), 2);
  t->remove(&key);
  EXPECT_EQ(valueOf(t->get(&key)), 1);
}

TEST(Hashtable, KeysWithoutTheirOwnHashShareBucketZero) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  Ref<lang::Object> a = lang::make<lang::Object>(), b = lang::make<lang::Object>();
  Ref<Integer> va = lang::make<Integer>(1), vb = lang::make<Integer>(2);
  t->put(a.get(), va.get());
  t->put(b.get(), vb.get());
  EXPECT_EQ(valueOf(t->get(a.get())), 1);  // identity keys: each finds its own
  EXPECT_EQ(valueOf(t->get(b.get())), 2);
  Ref<lang::Enumeration> keys = t->keys();
  // Bucket 0 holds both, newest first.
  ASSERT_TRUE(keys->hasMoreElements());
  EXPECT_EQ(keys->nextElement(), b.get());
  EXPECT_EQ(keys->nextElement(), a.get());
  EXPECT_FALSE(keys->hasMoreElements());
  EXPECT_EQ(keys->nextElement(), nullptr);
}

TEST(Hashtable, NegativeHashesAndNullsAreSafe) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  Ref<Integer> negative = lang::make<Integer>(-7), minimum = lang::make<Integer>(INT_MIN);
  t->put(negative.get(), negative.get());
  t->put(minimum.get(), nullptr);  // a null value takes no reference
  // get() returns null both for a missing key and for a stored null, so only containsKey can tell
  // them apart here. INT_MIN is the hard case for a bucket index, because its negation does not
  // fit in an int.
  EXPECT_TRUE(t->containsKey(minimum.get()));
  EXPECT_EQ(t->get(minimum.get()), nullptr);
  EXPECT_EQ(valueOf(t->get(negative.get())), -7);
  t->put(nullptr, negative.get());  // refused
  EXPECT_EQ(t->size(), 2);
  EXPECT_EQ(t->get(nullptr), nullptr);
}

TEST(Hashtable, HoldsReferencesAndKeysAreASnapshot) {
  Ref<Integer> value = lang::make<Integer>(5);
  Ref<String> key = lang::make<String>("FULLSCREEN");
  Ref<lang::Enumeration> keys;
  {
    Ref<Hashtable> t = lang::make<Hashtable>();
    t->put(key.get(), value.get());
    // One reference is the test's own and one is the table's; the enumeration adds the third for
    // the key. Clearing gives back the table's share alone.
    EXPECT_EQ(key->refCount(), 2);
    EXPECT_EQ(value->refCount(), 2);
    keys = t->keys();
    EXPECT_EQ(key->refCount(), 3);
    t->clear();
    EXPECT_EQ(t->size(), 0);
    EXPECT_EQ(t->bucketCount(), 100);
    EXPECT_EQ(value->refCount(), 1);
  }
  // The table is cleared and gone by now, so the key can only come from the references that the
  // enumeration took.
  ASSERT_TRUE(keys->hasMoreElements());
  EXPECT_EQ(keys->nextElement(), key.get());
  keys.reset();
  EXPECT_EQ(key->refCount(), 1);
}

TEST(Hashtable, KeysCoverEveryEntry) {
  Ref<Hashtable> t = lang::make<Hashtable>();
  // By the growth rule these keys pass through three rehashes, at 51, 103 and 207 entries. The set
  // drops repeats, so 300 distinct names means that none was lost on the way.
  for (int i = 0; i < 300; ++i) t->put(String("K") + i, nullptr);
  std::set<std::string> seen;
  for (Ref<lang::Enumeration> e = t->keys(); e->hasMoreElements();) {
    seen.insert(lang::cast<String>(e->nextElement())->c_str());
  }
  EXPECT_EQ(seen.size(), 300u);
}

// Sizes are read under the table's lock while another thread puts and removes.
TEST(Hashtable, SizeReadWhileAnotherThreadChangesIt) {
  Ref<Hashtable> table = lang::make<Hashtable>();
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      Ref<Integer> key = lang::make<Integer>(i % 50);
      table->put(key.get(), key.get());
      // The key was put just before, so each remove finds an entry. That makes 2000 puts less 667
      // removes, leaving 1333 entries over 50 keys.
      if (i % 3 == 0) table->remove(key.get());
    }
    done = true;
  });
  int largest = 0;
  // The loop may run many times or not at all, depending on the threads, so the checks after it
  // are loose bounds that hold either way.
  while (!done) {
    largest = std::max(largest, table->size());
    EXPECT_GT(table->bucketCount(), 0);
  }
  writer.join();
  EXPECT_GT(table->size(), 0);
  EXPECT_LE(largest, 2000);
}
