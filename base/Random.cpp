/*
 * Produces reproducible 32-bit numbers in batches of 256. setSeed fills the result words from the
 * runtime's rand(), initialise folds them into the state and makes the first batch, and nextInt
 * hands the words out from the top down, refilling when they run out. Seeding and refilling hold
 * the monitor; ordinary draws only decrement an atomic counter. The order of the steps decides
 * every later output.
 */
#include "base/Random.h"

#include <bit>

#include "base/Assert.h"
#include "base/SyncLock.h"
#include "platform/Clock.h"
#include "platform/RuntimeRandom.h"

namespace lang {
namespace {

constexpr uint32_t kGolden = 0x9E3779B9u;

uint32_t rotr(uint32_t x, int n) { return std::rotr(x, n); }

// The initialisation mix; the four rotations stand where the textbook mix shifts right.
void mix(uint32_t (&s)[8]) {
  uint32_t& a = s[0];
  uint32_t& b = s[1];
  uint32_t& c = s[2];
  uint32_t& d = s[3];
  uint32_t& e = s[4];
  uint32_t& f = s[5];
  uint32_t& g = s[6];
  uint32_t& h = s[7];
  a ^= b << 11;
  d += a;
  b += c;
  b ^= rotr(c, 2);
  e += b;
  c += d;
  c ^= d << 8;
  f += c;
  d += e;
  d ^= rotr(e, 16);
  g += d;
  e += f;
  e ^= f << 10;
  h += e;
  f += g;
  f ^= rotr(g, 4);
  a += f;
  g += h;
  g ^= h << 8;
  b += g;
  h += a;
  h ^= rotr(a, 9);
  c += h;
  a += b;
}

}  // namespace

Random::Random() { setSeed(static_cast<int>(plat::tickCount())); }

bool Random::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

void Random::setSeed(int seed) {
  SyncLock lock(this, true);
  uint32_t seedWords[256];
  m_a = m_b = m_c = 0;
  plat::srand(static_cast<uint32_t>(seed));
  // Skip a seed-dependent stretch of the runtime's sequence before taking the seed words.
  for (int skip = plat::rand() % 10000; skip > 0; --skip) plat::rand();
  // m_results serves as the seed input here: initialise reads these words before generateBatch
  // overwrites them.
  for (uint32_t& w : seedWords) w = static_cast<uint32_t>(plat::rand());
  m_seededAt = plat::tickCount();
  for (int i = 0; i < 256; ++i) {
    m_memory[i] = 0;
    m_results[i].store(seedWords[i], std::memory_order_relaxed);
  }
  initialise();
}

void Random::initialise() {
  uint32_t s[8];
  for (uint32_t& w : s) w = kGolden;
  // Four rounds spread the one constant over all eight words before any seed word enters.
  for (int i = 0; i < 4; ++i) mix(s);
  for (int i = 0; i < 256; i += 8) {
    for (int j = 0; j < 8; ++j) s[j] += m_results[i + j].load(std::memory_order_relaxed);
    mix(s);
    for (int j = 0; j < 8; ++j) m_memory[i + j] = s[j];
  }
  // The second pass feeds the state back through the mix, so that late seed words also affect the
  // early state words.
  for (int i = 0; i < 256; i += 8) {
    for (int j = 0; j < 8; ++j) s[j] += m_memory[i + j];
    mix(s);
    for (int j = 0; j < 8; ++j) m_memory[i + j] = s[j];
  }
  generateBatch();
  m_remaining.store(256);
}

void Random::generateBatch() {
  m_c += 1;
  m_b += m_c;
  for (int i = 0; i < 256; ++i) {
    const uint32_t x = m_memory[i];
    // The four shifts take turns by position, so i = 0, 4, 8 use the first and i = 3, 7, 11 the
    // last.
    switch (i & 3) {
      case 0:
        m_a ^= m_a << 13;
        break;
      case 1:
        m_a ^= rotr(m_a, 6);
        break;
      case 2:
        m_a ^= m_a << 2;
        break;
      default:
        m_a ^= rotr(m_a, 16);
        break;
    }
    // The partner word lies half the table away, wrapping round: i = 200 reads word 72.
    m_a += m_memory[(i + 128) & 255];
    const uint32_t y = m_memory[(x >> 2) & 255] + m_a + m_b;
    m_memory[i] = y;
    m_b = m_memory[(y >> 10) & 255] + x;
    m_results[i].store(m_b, std::memory_order_relaxed);
  }
}

uint32_t Random::nextInt() {
  // fetch_sub returns the old count: 256 gives index 255, 1 gives index 0, and 0 gives -1, which
  // leads to the refill.
  int index = m_remaining.fetch_sub(1) - 1;
  if (index < 0) {
    SyncLock lock(this, true);
    // Another thread may have refilled while this one waited for the monitor, so draw again before
    // making a batch.
    index = m_remaining.fetch_sub(1) - 1;
    if (index < 0) {
      generateBatch();
      index = 255;
      // This call takes word 255 itself, leaving 255 words for the others.
      m_remaining.store(255);
    }
  }
  return m_results[index].load(std::memory_order_relaxed);
}

int Random::nextInt(int nMax) {
  LANG_ASSERT(nMax >= 0);
  if (nMax < 1) return 0;
  const int bits = std::bit_width(static_cast<uint32_t>(nMax));
  const uint32_t mask = (1u << bits) - 1u;
  // Draws again instead of taking a remainder, which would favour small values. For nMax = 51,
  // bits is 6 and the top six bits give 0..63; 52..63 are rejected.
  for (;;) {
    const uint32_t value = (nextInt() >> (32 - bits)) & mask;
    if (value <= static_cast<uint32_t>(nMax)) return static_cast<int>(value);
  }
}

}  // namespace lang
