/*
 * Turns piles of cards into bytes and back, and refuses any image that breaks the rules of a real
 * deck. A writer puts out a count and then the cards; its reader checks the count against a limit,
 * passes each card through a tally of what the packs hold, and tests how the faces lie. A failure
 * sticks to the reader, so later reads fail too and one test at the end is enough. One tally
 * shared by the piles of an image also catches a card that appears in two of them.
 */
#include "shell/SavedGame.h"

#include <cstring>

#include "shell/Card.h"

namespace saved {

namespace {

constexpr int kFaceDownByte = 255;

const Format kFormats[] = {
    {"SPIDER", 1, 2}, {"LUCKY", 1, 1},     {"CIRCLE", 2, 1},   {"BLITZ", 3, 1},   {"PROPELLER", 1, 2},
    {"MONTE", 1, 1},  {"ACCORDION", 2, 1}, {"CANFIELD", 1, 1}, {"RUSSIAN", 1, 1}, {"CROSS", 1, 1},
};

// Reads a count byte and checks it against the pile's limit.
int readCount(Reader& in, int maxCount) {
  const int n = in.u8();
  if (n < 0 || n > maxCount) {
    in.fail();
    // With -1 the callers' loops make no turn, and their closing test of in.ok() reports the
    // failure.
    return -1;
  }
  return n;
}

}  // namespace

const Format* formatOf(const char* key) {
  for (const Format& f : kFormats) {
    if (std::strcmp(f.key, key) == 0) return &f;
  }
  return nullptr;
}

int Reader::u8() {
  if (!m_ok) return -1;
  const int b = m_in.read();
  if (b < 0) {
    m_ok = false;
  } else {
    ++m_consumed;
  }
  return b;
}

int32_t Reader::i32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const int b = u8();
    if (b < 0) return 0;
    // The lowest byte comes first: 0x10, 0x27, 0, 0 gives 0x2710, which is 10000. Unsigned
    // arithmetic keeps the shift by 24 defined when the top bit is set.
    v |= static_cast<uint32_t>(b) << (8 * i);
  }
  return static_cast<int32_t>(v);
}

// The test takes a byte from the stream if one is left, without counting it, so it belongs after
// the last read.
bool Reader::atEnd() { return m_ok && m_in.read() < 0; }

void Writer::u8(int value) { m_out.write(value & 0xFF); }

void Writer::i32(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) u8(static_cast<int>((v >> (8 * i)) & 0xFF));
}

bool CardTally::add(int value) {
  if (!card::isCard(value) || m_seen[value] >= m_packs) return false;
  ++m_seen[value];
  ++m_total;
  return true;
}

void writeFaceUpPile(Writer& out, const CardPile& pile) {
  out.u8(pile.count());
  for (int i = 0; i < pile.count(); ++i) out.u8(pile.actual(i));
}

bool readFaceUpPile(Reader& in, CardPile& pile, int maxCount, CardTally& tally) {
  pile.clear();
  const int n = readCount(in, maxCount);
  for (int i = 0; i < n; ++i) {
    const int value = in.u8();
    if (!tally.add(value)) return false;
    pile.addFaceUp(value);
  }
  return in.ok();
}

void writeTwoFacePile(Writer& out, const CardPile& pile) {
  out.u8(pile.count());
  for (int i = 0; i < pile.count(); ++i) {
    out.u8(pile.actual(i));
    out.u8(pile.faceUp(i) ? pile.actual(i) : kFaceDownByte);
  }
}

bool readTwoFacePile(Reader& in, CardPile& pile, Shape shape, int maxCount, CardTally& tally) {
  pile.clear();
  const int n = readCount(in, maxCount);
  for (int i = 0; i < n; ++i) {
    const int value = in.u8();
    const int seen = in.u8();
    if (!in.ok() || !tally.add(value)) return false;
    // The visible byte is the card itself or the face-down mark, nothing else.
    if (seen != value && seen != kFaceDownByte) return false;
    pile.add(value, seen == value);
  }
  return in.ok() && hasShape(pile, shape);
}

bool hasShape(const CardPile& pile, Shape shape) {
  const int n = pile.count();
  const int first = pile.firstFaceUp();
  int up = 0;
  for (int i = 0; i < n; ++i) up += pile.faceUp(i) ? 1 : 0;
  switch (shape) {
    case Shape::FaceUp:
      return up == n;
    case Shape::FaceDown:
      return up == 0;
    case Shape::Column:
      // With five cards and the first face-up one at 3, two must be up. Faces up at 1 and 4 only
      // also make two, but four would be needed from 1 on, so that pile is refused.
      return n == 0 || (up == n - first && pile.faceUp(n - 1));
    case Shape::TopUp:
      return n == 0 || (up == 1 && pile.faceUp(n - 1));
  }
  return false;
}

bool checkDeckPart(Reader& in, int packs, bool& emptyStart) {
  const int next = in.u8();
  const int n = in.u8();
  // next may equal n, which means that the whole deck has been dealt.
  if (n != packs * card::kPerPack || next < 0 || next > n) return false;
  CardTally current(packs);
  for (int i = 0; i < n; ++i) {
    // No test for completeness is needed: n cards with none over its limit can only be the full
    // deck.
    if (!current.add(in.u8())) return false;
  }
  const int m = in.u8();
  if (m != 0 && m != n) return false;
  CardTally start(packs);
  for (int i = 0; i < m; ++i) {
    if (!start.add(in.u8())) return false;
  }
  emptyStart = m == 0;
  return in.ok();
}

}  // namespace saved
