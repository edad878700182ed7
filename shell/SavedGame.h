#pragma once
#include <array>
#include <cstdint>

#include "base/InputStream.h"
#include "base/OutputStream.h"
#include "shell/CardPile.h"

// The saved-game image: the pieces every game's reader and writer share.
namespace saved {

// Readers refuse anything longer; exactly this many bytes are still read.
constexpr int kMaxImageBytes = 1024;
// The buffer a writer starts with; images are far smaller.
constexpr int kWriterCapacity = 1000;

// Version byte and deck size of each game's image.
struct Format {
  const char* key;
  int version;
  int packs;
};
// The format stored under a game's settings key; null for an unknown key.
const Format* formatOf(const char* key);

// Reads the image strictly: every number read past the end, and every later
// one, fails the reader, so a truncated image can never look complete.
class Reader {
 public:
  explicit Reader(lang::InputStream& in) : m_in(in) {}

  int u8();       // 0..255, or -1 once the reader has failed
  int32_t i32();  // little-endian; 0 once failed
  bool ok() const { return m_ok; }
  void fail() { m_ok = false; }
  // True when every byte was used; a writer never leaves bytes behind.
  bool atEnd();
  // Bytes read so far.
  int consumed() const { return m_consumed; }

 private:
  lang::InputStream& m_in;
  bool m_ok = true;
  int m_consumed = 0;
};

class Writer {
 public:
  explicit Writer(lang::OutputStream& out) : m_out(out) {}
  void u8(int value);
  void i32(int32_t value);
  lang::OutputStream& stream() { return m_out; }

 private:
  lang::OutputStream& m_out;
};

// How the faces of a pile may lie; a reader refuses any other arrangement,
// since no sequence of moves produces it.
enum class Shape {
  FaceUp,    // every card face up (foundations, wastes, sequence piles)
  FaceDown,  // every card face down (stocks)
  Column,    // face-down cards under face-up ones, the top face up
  TopUp,     // face down but for the top card (a reserve)
};

// Counts the cards read so far against what the deck can hold.
class CardTally {
 public:
  explicit CardTally(int packs) : m_packs(packs) {}
  // False when the value is no card or appears more often than the packs allow.
  bool add(int value);
  int total() const { return m_total; }
  int countOf(int value) const { return value >= 0 && value < 52 ? m_seen[value] : 0; }
  // Every card exactly once per pack.
  bool complete() const { return m_total == m_packs * 52; }

 private:
  int m_packs;
  int m_total = 0;
  std::array<int, 52> m_seen{};
};

// A pile of face-up cards: a count byte, then one card byte per card from the bottom.
void writeFaceUpPile(Writer& out, const CardPile& pile);
bool readFaceUpPile(Reader& in, CardPile& pile, int maxCount, CardTally& tally);

// A pile with faces: a count byte, then per card from the bottom the actual value
// and the visible value (255 for a face-down card).
void writeTwoFacePile(Writer& out, const CardPile& pile);
bool readTwoFacePile(Reader& in, CardPile& pile, Shape shape, int maxCount, CardTally& tally);

// Whether a pile's faces lie as `shape` allows.
bool hasShape(const CardPile& pile, Shape shape);

// Checks the deck's part of an image (next index, n, the current order, m, the
// start order) without building a deck: n is the deck of `packs`, the current
// order holds every card once per pack, the next index lies within it, and the
// start order is whole too or empty (which stands for a copy of the current
// order, so that a replay never reads outside the order).
bool checkDeckPart(Reader& in, int packs, bool& emptyStart);

}  // namespace saved
