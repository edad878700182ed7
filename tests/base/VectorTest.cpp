#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/Exception.h"
#include "base/Integer.h"
#include "base/Ref.h"
#include "base/Vector.h"

using lang::Integer;
using lang::Ref;
using lang::Vector;

namespace {

// Builds a vector holding the values 0..n-1 (the vector's references only).
Ref<Vector> vectorOf(int n, int capacity = 10) {
  Ref<Vector> v = lang::make<Vector>(capacity);
  for (int i = 0; i < n; ++i) v->addElement(lang::make<Integer>(i).get());
  return v;
}

std::vector<int> valuesOf(Vector& v) {
  std::vector<int> values;
  for (int i = 0; i < v.size(); ++i) {
    Integer* e = v.elementAs<Integer>(i);
    values.push_back(e != nullptr ? e->value : -1);
  }
  return values;
}

std::string errorOf(std::function<void()> f) {
  try {
    f();
  } catch (lang::Exception* e) {
    Ref<lang::Exception> held = lang::caught(e);
    return held->toString().c_str();
  }
  return "";
}

}  // namespace

TEST(Vector, GrowsByHalfOrByWhatIsNeeded) {
  Ref<Vector> v = lang::make<Vector>(0);
  const int kCapacities[] = {1, 2, 3, 4, 6, 6, 9};
  for (int expected : kCapacities) {
    v->addElement(nullptr);
    EXPECT_EQ(v->capacity(), expected);
  }
}

TEST(Vector, RemovingAtTheFrontMovesNothingAndInsertingThereReusesTheSlot) {
  Ref<Vector> v = vectorOf(5);
  v->removeElementAt(0);
  EXPECT_EQ(v->firstElementSlot(), 1);
  EXPECT_EQ(valuesOf(*v), (std::vector<int>{1, 2, 3, 4}));
  Ref<Integer> nine = lang::make<Integer>(9);
  v->insertElementAt(nine.get(), 0);
  EXPECT_EQ(v->firstElementSlot(), 0);
  EXPECT_EQ(valuesOf(*v), (std::vector<int>{9, 1, 2, 3, 4}));
}

TEST(Vector, RemovalMovesTheShorterSide) {
  Ref<Vector> back = vectorOf(5);
  back->removeElementAt(3);  // the last element moves down
  EXPECT_EQ(back->firstElementSlot(), 0);
  EXPECT_EQ(valuesOf(*back), (std::vector<int>{0, 1, 2, 4}));
  Ref<Vector> front = vectorOf(5);
  front->removeElementAt(1);  // element 0 moves up
  EXPECT_EQ(front->firstElementSlot(), 1);
  EXPECT_EQ(valuesOf(*front), (std::vector<int>{0, 2, 3, 4}));
  front->removeElementAt(3);
  EXPECT_EQ(valuesOf(*front), (std::vector<int>{0, 2, 3}));
}

TEST(Vector, InsertionEverywhere) {
  Ref<Vector> v = vectorOf(4, 4);
  Ref<Integer> a = lang::make<Integer>(10), b = lang::make<Integer>(11), c = lang::make<Integer>(12);
  v->insertElementAt(a.get(), 4);  // full: grows, then appends
  v->insertElementAt(b.get(), 1);
  v->insertElementAt(c.get(), 0);
  EXPECT_EQ(valuesOf(*v), (std::vector<int>{12, 0, 11, 1, 2, 3, 10}));
  // A front gap and a full back: the front moves even for an index near the end.
  Ref<Vector> w = vectorOf(3, 3);
  w->removeElementAt(0);
  w->insertElementAt(a.get(), 2);
  EXPECT_EQ(valuesOf(*w), (std::vector<int>{1, 2, 10}));
  EXPECT_EQ(w->capacity(), 3);
  // Appending behind a front gap compacts instead of growing.
  w->removeElementAt(0);
  w->addElement(b.get());
  w->addElement(c.get());
  EXPECT_EQ(valuesOf(*w), (std::vector<int>{2, 10, 11, 12}));
}

TEST(Vector, SetElementAtExtendsWithNulls) {
  Ref<Vector> v = lang::make<Vector>(0);
  Ref<Integer> four = lang::make<Integer>(4);
  v->setElementAt(four.get(), 4);
  ASSERT_EQ(v->size(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v->elementAt(i), nullptr);
  EXPECT_EQ(v->elementAt(4), four.get());
  EXPECT_EQ(four->refCount(), 2);
  v->setElementAt(nullptr, 4);
  EXPECT_EQ(four->refCount(), 1);
}

TEST(Vector, SetElementAtPastTheEndNeverRevivesOldSlots) {
  Ref<Vector> v = vectorOf(5);
  v->setSize(1);
  // Slots 1-4 once held released elements; extending again must read them as nulls.
  Ref<Integer> seven = lang::make<Integer>(7);
  v->setElementAt(seven.get(), 4);
  EXPECT_EQ(valuesOf(*v), (std::vector<int>{0, -1, -1, -1, 7}));
  v->removeAllElements();
  EXPECT_EQ(v->size(), 0);
  EXPECT_EQ(seven->refCount(), 1);
}

TEST(Vector, SetSizeReleasesOrMakesRoom) {
  Ref<Integer> kept = lang::make<Integer>(1);
  Ref<Vector> v = vectorOf(5);
  v->setElementAt(kept.get(), 3);
  v->setSize(2);
  EXPECT_EQ(v->size(), 2);
  EXPECT_EQ(kept->refCount(), 1);
  v->setSize(10);
  EXPECT_EQ(v->size(), 2);
  EXPECT_GE(v->capacity(), 10);
  v->setSize(40);
  EXPECT_GE(v->capacity(), 40);
}

TEST(Vector, IndexOfUsesTheElementsEquality) {
  Ref<Vector> v = vectorOf(4);
  v->insertElementAt(nullptr, 0);
  Integer two(2), missing(42);
  EXPECT_EQ(v->indexOf(&two), 3);
  EXPECT_EQ(v->indexOf(&missing), -1);
  EXPECT_TRUE(v->removeElement(&two));
  EXPECT_FALSE(v->removeElement(&two));
  EXPECT_EQ(v->indexOf(nullptr), -1);  // null elements never match
}

TEST(Vector, BadIndicesThrowAndChangeNothing) {
  Ref<Vector> v = vectorOf(3);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* error;
  };
  const Case kCases[] = {
      {"elementAt -1", [&] { v->elementAt(-1); }, "Index out of range"},
      {"elementAt size", [&] { v->elementAt(3); }, "Index out of range"},
      {"removeElementAt size", [&] { v->removeElementAt(3); }, "Index out of range"},
      {"removeElementAt -1", [&] { v->removeElementAt(-1); }, "Index out of range"},
      {"setElementAt -1", [&] { v->setElementAt(nullptr, -1); }, "Index out of range"},
      {"insertElementAt size+1", [&] { v->insertElementAt(nullptr, 4); }, "Index out of bounds"},
      {"insertElementAt -1", [&] { v->insertElementAt(nullptr, -1); }, "Index out of bounds"},
  };
  for (const Case& c : kCases) EXPECT_EQ(errorOf(c.call), c.error) << c.name;
  EXPECT_EQ(valuesOf(*v), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(v->monitorOwner(), 0u);  // the guard was let go
}

TEST(Vector, HoldsAReferenceToEachElement) {
  Ref<Integer> card = lang::make<Integer>(12);
  {
    Ref<Vector> pile = lang::make<Vector>(2);
    pile->addElement(card.get());
    pile->addElement(card.get());
    EXPECT_EQ(card->refCount(), 3);
    pile->removeElementAt(0);
    EXPECT_EQ(card->refCount(), 2);
  }
  EXPECT_EQ(card->refCount(), 1);
}

TEST(Vector, SharedBetweenThreads) {
  Ref<Vector> v = lang::make<Vector>(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        v->addElement(lang::make<Integer>(i).get());
        if (i % 3 == 0) v->removeElementAt(0);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(v->size(), 4 * (200 - 67));
}

// The window thread asks a table's held cards for their count while the input thread picks
// cards up: the count is read under the vector's lock (ThreadSanitizer shows it).
TEST(Vector, SizeReadWhileAnotherThreadChangesIt) {
  Ref<Vector> v = lang::make<Vector>(0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      v->addElement(lang::make<Integer>(i).get());
      if (i % 2 == 0) v->removeElementAt(0);
    }
    done = true;
  });
  int largest = 0;
  while (!done) {
    largest = std::max(largest, v->size());
    // Read the slot before the capacity: the capacity only grows here, so a later read bounds
    // an earlier slot (the two reads of one comparison have no order of their own).
    int slot = v->firstElementSlot();
    EXPECT_LE(slot, v->capacity());
  }
  writer.join();
  EXPECT_LE(largest, 1000);
  EXPECT_EQ(v->size(), 1000);
}
