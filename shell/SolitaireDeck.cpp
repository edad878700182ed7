/*
 * Keeps a deck as an order of card values plus an index of the next card to deal. Seeding refills
 * the order and shuffles it, dealing moves the index, and a second order, the marked start, lets a
 * deal be replayed. Saved bytes replace this state only after both orders have been read and
 * checked.
 */
#include "shell/SolitaireDeck.h"

#include <utility>
#include <vector>

#include "base/InputStream.h"
#include "base/OutputStream.h"

using lang::SyncLock;

namespace {

constexpr int kMaxStartOrder = 520;

}  // namespace

SolitaireDeck::SolitaireDeck(int packs)
    : m_start(0), m_current(0), m_generator(lang::make<lang::Random>()), m_packs(packs < 1 ? 1 : packs) {
  // The size comes first because reset() fills only as many cards as the array holds; reset()
  // leaves the start order alone, so it is marked afterwards.
  m_current.setSize(kCardsPerPack * m_packs);
  reset(static_cast<int>(m_generator->nextInt()));
  markStart();
}

bool SolitaireDeck::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || Object::instanceOf(name);
}

void SolitaireDeck::reset(int seed) {
  SyncLock lock(this, true);
  m_generator->setSeed(seed);
  // Shuffling permutes whatever order stands, so without this refill a seed's deal would depend on
  // earlier ones. With two packs, index 60 gets 60 % 52 = 8, the same card as index 8.
  for (int i = 0; i < m_current.length; ++i) m_current[i] = i % kCardsPerPack;
  shuffle();
}

void SolitaireDeck::shuffle() {
  SyncLock lock(this, true);
  const int last = m_current.length - 1;
  for (int i = 0; i < kSwaps; ++i) {
    const int a = m_generator->nextInt(last);
    const int b = m_generator->nextInt(last);
    std::swap(m_current[a], m_current[b]);
  }
  m_nextIndex = 0;
}

int SolitaireDeck::nextCard() {
  SyncLock lock(this, true);
  // Also catches an index past the end taken from a saved image, since read() sets no upper limit.
  if (m_nextIndex < 0 || m_nextIndex >= m_current.length) shuffle();
  return m_current[m_nextIndex++];
}

void SolitaireDeck::markStart() {
  SyncLock lock(this, true);
  m_start = m_current;
}

void SolitaireDeck::rewind() {
  SyncLock lock(this, true);
  if (!isWholeDeck(m_start)) {
    shuffle();
    markStart();
    return;
  }
  m_current = m_start;
  m_nextIndex = 0;
}

void SolitaireDeck::setOrderForTests(const std::vector<int>& order) {
  SyncLock lock(this, true);
  if (static_cast<int>(order.size()) != m_current.length) return;
  for (int i = 0; i < m_current.length; ++i) m_current[i] = order[i];
  m_nextIndex = 0;
}

bool SolitaireDeck::isWholeDeck(const lang::IntArray& order) const {
  if (order.length != kCardsPerPack * m_packs) return false;
  int seen[kCardsPerPack] = {};
  for (int i = 0; i < order.length; ++i) {
    const int v = order[i];
    // With the length already matched, no value above its quota means none is missing: in one pack
    // a second 7 makes seen[7] 2 > 1.
    if (v < 0 || v >= kCardsPerPack || ++seen[v] > m_packs) return false;
  }
  return true;
}

bool SolitaireDeck::write(lang::OutputStream* out) const {
  out->write(m_nextIndex);
  out->write(m_current.length);
  for (int i = 0; i < m_current.length; ++i) out->write(m_current[i]);
  out->write(m_start.length);
  for (int i = 0; i < m_start.length; ++i) out->write(m_start[i]);
  return true;
}

bool SolitaireDeck::read(lang::InputStream* in) {
  // Into scratch orders first: the cards of an image reach the piles, so only a
  // real deck of this size is taken over.
  const int next = in->read();
  const int n = in->read();
  if (n != m_current.length || next < 0) return false;
  lang::IntArray current(n);
  for (int i = 0; i < n; ++i) current[i] = in->read();
  if (!isWholeDeck(current)) return false;
  const int m = in->read();
  if (m < 0 || m > kMaxStartOrder) return false;
  lang::IntArray start(m);
  for (int i = 0; i < m; ++i) start[i] = in->read();
  // A start order of another length is accepted unchecked; rewind() later finds it unusable and
  // shuffles instead.
  if (m == n && !isWholeDeck(start)) return false;
  m_current = current;
  m_start = start;
  m_nextIndex = next;
  return true;
}
