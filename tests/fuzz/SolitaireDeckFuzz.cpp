// Saved-game deck parts from outside: whatever is accepted must deal only real
// cards, before and after a replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/ByteArrayInputStream.h"
#include "shell/SolitaireDeck.h"

namespace {

void dealAndCheck(SolitaireDeck& deck, int n) {
  for (int i = 0; i < n; ++i) {
    const int card = deck.nextCard();
    if (card < 0 || card >= SolitaireDeck::kCardsPerPack) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return 0;  // the saved-game reader refuses larger images
  // Built once: a new deck shuffles, which would cost more than the reading itself.
  static SolitaireDeck* const decks[] = {new SolitaireDeck(1), new SolitaireDeck(2)};
  for (SolitaireDeck* deck : decks) {
    lang::ByteArrayInputStream in(data, static_cast<int>(size));
    if (!deck->read(&in)) continue;
    dealAndCheck(*deck, deck->size());
    deck->rewind();
    dealAndCheck(*deck, deck->size());
  }
  return 0;
}
