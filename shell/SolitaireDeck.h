#pragma once
#include <vector>

#include "base/IntArray.h"
#include "base/Object.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "base/SyncLock.h"

namespace lang {
class InputStream;
class OutputStream;
}  // namespace lang

// The shuffled order of one game's cards: one pack (52) or two (104), card
// values 0..51 (suit = value / 13, rank = value % 13, 0 the ace), each value
// once per pack. A deal depends on its seed alone: reset(seed) always gives the
// same order, and the start order is kept so the deal can be replayed.
class SolitaireDeck : public lang::Object {
 public:
  static const char* className() { return "SolitaireDeck"; }
  static constexpr int kCardsPerPack = 52;
  static constexpr int kSwaps = 30000;  // with the draw order, fixes the deal a seed gives

  // Already shuffled from a fresh seed, dealing from its first card, start marked.
  explicit SolitaireDeck(int packs);

  void reset(int seed);
  void shuffle();
  // Deals the next card; past the last one it first shuffles the order as it
  // stands and starts again.
  int nextCard();
  void markStart();
  // Back to the marked start; a start order that is not a whole deck (from a
  // saved image) cannot be replayed, so the deck then shuffles afresh and marks that.
  void rewind();

  // Tests of the games deal a chosen order: it replaces the current order when it
  // has the deck's size, and dealing starts from its first card.
  void setOrderForTests(const std::vector<int>& order);

  // The deck's part of a saved game: next index, n, n cards, m, m start cards, a byte each.
  bool write(lang::OutputStream* out) const;
  // Refuses an image of another deck size, a missing index, a start count outside
  // 0..520, a current order that is not a whole deck of this size, and a start
  // order of that size that is not one. A refused image leaves the deck as it was.
  bool read(lang::InputStream* in);

  int size() const { return m_current.length; }
  int getNextIndex() const { return m_nextIndex; }
  const lang::IntArray& currentOrder() const { return m_current; }
  const lang::IntArray& startOrder() const { return m_start; }

  bool instanceOf(const char* name) const override;

 private:
  bool isWholeDeck(const lang::IntArray& order) const;

  lang::IntArray m_start;
  lang::IntArray m_current;
  int m_nextIndex = 0;
  lang::Ref<lang::Random> m_generator;
  int m_packs;
};
