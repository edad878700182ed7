/*
 * Deals, shuffles, rewinds, saves and restores decks, and compares the cards with pinned lists,
 * with a second deck or with counts per card. A deck holds a current order, which nextCard walks
 * through with an index, and a start order, which markStart sets and rewind brings back. Tests
 * that need a known deal call reset with a seed first, then markStart where the start order
 * matters, and only then draw cards. The later tests turn a deck into bytes with image and feed
 * bytes to a deck with readInto.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/ByteArrayOutputStream.h"
#include "base/Ref.h"
#include "platform/Clock.h"
#include "shell/SolitaireDeck.h"

namespace {

// Draws through nextCard, so the deck's index moves on by n, and asking for more cards than are
// left sets off a reshuffle inside the deck.
std::vector<int> deal(SolitaireDeck& deck, int n) {
  std::vector<int> cards;
  for (int i = 0; i < n; ++i) cards.push_back(deck.nextCard());
  return cards;
}

// Copies the cards out, so a snapshot taken before a shuffle keeps its values and two orders
// compare element by element.
std::vector<int> order(const lang::IntArray& a) { return std::vector<int>(a.data, a.data + a.length); }

// Uses a new deck for each call, so the result rests on packs and seed alone; drawing exactly 52 *
// packs cards stops just short of a reshuffle.
std::vector<int> dealOfSeed(int packs, int seed) {
  auto deck = lang::make<SolitaireDeck>(packs);
  deck->reset(seed);
  return deal(*deck, 52 * packs);
}

}  // namespace

// Pinned deals: a saved seed or a shared deal number must give these cards on
// every machine and in every release.
TEST(SolitaireDeck, GoldenDeals) {
  struct Case {
    int packs;
    int seed;
    std::vector<int> cards;
  };
  const Case kCases[] = {
      {1, 0, {3,  6,  8,  38, 44, 16, 19, 32, 30, 37, 5,  15, 20, 46, 41, 22, 48, 34,
              7,  36, 43, 49, 42, 1,  2,  33, 50, 35, 21, 26, 0,  40, 24, 28, 51, 39,
              12, 25, 45, 27, 9,  10, 31, 14, 23, 13, 11, 4,  18, 47, 17, 29}},
      {1, 1, {13, 31, 1,  24, 43, 6,  7,  14, 21, 16, 38, 40, 42, 26, 28, 3,  36, 37,
              17, 27, 25, 5,  50, 12, 22, 46, 0,  20, 2,  48, 49, 8,  34, 47, 39, 30,
              23, 11, 33, 45, 10, 32, 9,  41, 44, 4,  18, 19, 29, 35, 51, 15}},
      {1, 12345, {27, 51, 6,  46, 13, 40, 11, 31, 23, 28, 18, 12, 19, 29, 7,  10, 26, 36,
                  20, 32, 34, 44, 39, 4,  8,  5,  9,  14, 0,  41, 48, 30, 37, 16, 33, 35,
                  3,  42, 50, 17, 43, 38, 25, 45, 21, 47, 49, 24, 1,  22, 15, 2}},
      // The runtime generator never looks at bit 31 of its seed: -1 deals as 0x7FFFFFFF.
      {1, -1, {6,  48, 36, 17, 10, 32, 23, 11, 21, 5,  39, 33, 40, 8,  47, 2,  19, 12,
               0,  45, 13, 3,  27, 4,  29, 1,  26, 15, 16, 41, 43, 50, 30, 38, 9,  51,
               44, 35, 22, 14, 28, 34, 42, 18, 24, 46, 31, 20, 25, 7,  49, 37}},
      {1, 0x7FFFFFFF, {6,  48, 36, 17, 10, 32, 23, 11, 21, 5,  39, 33, 40, 8,  47, 2,  19, 12,
                       0,  45, 13, 3,  27, 4,  29, 1,  26, 15, 16, 41, 43, 50, 30, 38, 9,  51,
                       44, 35, 22, 14, 28, 34, 42, 18, 24, 46, 31, 20, 25, 7,  49, 37}},
      {2, 42, {21, 42, 50, 13, 50, 36, 19, 11, 28, 22, 5,  6,  37, 44, 23, 13, 1,  43, 10, 1,  31,
               24, 16, 47, 51, 2,  42, 26, 33, 29, 47, 30, 40, 34, 20, 0,  49, 30, 35, 38, 43, 40,
               21, 44, 3,  17, 49, 25, 32, 41, 38, 41, 29, 46, 34, 12, 27, 20, 24, 48, 16, 11, 45,
               8,  5,  27, 6,  8,  32, 2,  39, 28, 39, 15, 37, 45, 35, 7,  22, 17, 0,  12, 36, 31,
               18, 14, 7,  33, 4,  10, 51, 48, 3,  19, 9,  26, 14, 4,  23, 18, 25, 46, 9,  15}},
      {2, 12345, {36, 22, 35, 17, 32, 17, 30, 27, 7,  0,  11, 37, 45, 44, 49, 40, 47, 36, 50, 2,  38,
                  5,  28, 16, 11, 1,  10, 37, 10, 30, 9,  3,  21, 6,  27, 20, 28, 41, 31, 19, 8,  39,
                  48, 24, 25, 18, 1,  50, 21, 15, 29, 39, 19, 24, 33, 15, 13, 16, 38, 26, 12, 22, 43,
                  40, 34, 51, 26, 5,  34, 44, 3,  48, 31, 32, 47, 45, 25, 49, 41, 46, 43, 35, 8,  20,
                  51, 42, 33, 18, 2,  46, 23, 29, 4,  12, 0,  9,  13, 42, 14, 6,  14, 23, 7,  4}},
  };
  for (const Case& c : kCases) EXPECT_EQ(dealOfSeed(c.packs, c.seed), c.cards) << c.packs << " " << c.seed;
}

// Both packs of a double deck use the same numbers 0 to 51, so with two packs each number has to
// turn up twice.
TEST(SolitaireDeck, EveryCardOncePerPack) {
  for (int packs : {1, 2}) {
    auto deck = lang::make<SolitaireDeck>(packs);
    EXPECT_EQ(deck->size(), 52 * packs);
    EXPECT_EQ(deck->getNextIndex(), 0);
    // A new deck already has a start order equal to its current one, without a call to markStart.
    EXPECT_EQ(order(deck->startOrder()), order(deck->currentOrder()));
    int count[52] = {};
    for (int card : deal(*deck, 52 * packs)) {
      // These two checks end the test on a bad value, because the card is used as an index into
      // count right after them.
      ASSERT_GE(card, 0);
      ASSERT_LT(card, 52);
      ++count[card];
    }
    for (int c : count) EXPECT_EQ(c, packs);
  }
}

// Every thread builds its own deck and fills its own element of got, which is not resized while
// they run. The deals can only agree if one deck's random draws do not disturb another's.
TEST(SolitaireDeck, OneSeedOneDealOnEveryThread) {
  const std::vector<int> expected = dealOfSeed(2, 777);
  std::vector<std::vector<int>> got(6);
  std::vector<std::thread> threads;
  for (auto& g : got) threads.emplace_back([&g] { g = dealOfSeed(2, 777); });
  for (auto& t : threads) t.join();
  for (const auto& g : got) EXPECT_EQ(g, expected);
  // The neighbouring seed must give another deal; otherwise a deck that ignored its seed would
  // pass the comparison above.
  EXPECT_NE(dealOfSeed(2, 778), expected);
}

TEST(SolitaireDeck, ResetForgetsWhatCameBefore) {
  auto deck = lang::make<SolitaireDeck>(1);
  // Seventy cards from a 52-card deck cross the end once, so the order has been reshuffled and the
  // index stands at 18 before the next shuffle. Since shuffle works on the order as it stands,
  // reset has to go back to a fixed order first to match a new deck.
  deal(*deck, 70);
  deck->shuffle();
  deck->reset(2024);
  EXPECT_EQ(deal(*deck, 52), dealOfSeed(1, 2024));
}

TEST(SolitaireDeck, DefaultSeedingFollowsTheClock) {
  uint32_t now = 5000;
  // The lambda reads now by reference, so assigning 5001 later moves the clock. Decks a and b are
  // made at 5000 and must agree; c is made one tick later and must differ.
  plat::setClockForTests([&] { return now; });
  auto a = lang::make<SolitaireDeck>(1);
  auto b = lang::make<SolitaireDeck>(1);
  now = 5001;
  auto c = lang::make<SolitaireDeck>(1);
  // Replaces the lambda before the test returns, because it refers to a local variable that is
  // gone afterwards.
  plat::setClockForTests({});
  EXPECT_EQ(order(a->currentOrder()), order(b->currentOrder()));
  EXPECT_NE(order(a->currentOrder()), order(c->currentOrder()));
}

// The twin gets the same seed and so the same order and the same random sequence. Its explicit
// shuffle can only match the deck's automatic one if drawing the 52 cards in between uses up no
// random numbers.
TEST(SolitaireDeck, DealingPastTheEndReshufflesTheCurrentOrder) {
  auto deck = lang::make<SolitaireDeck>(1);
  auto twin = lang::make<SolitaireDeck>(1);
  deck->reset(55);
  deck->markStart();
  twin->reset(55);
  const std::vector<int> start = order(deck->startOrder());
  deal(*deck, 52);
  // After the last card the index rests one past the end; the reshuffle waits until another card
  // is asked for.
  EXPECT_EQ(deck->getNextIndex(), 52);
  twin->shuffle();  // what the 53rd card does to the order as it stands
  EXPECT_EQ(deck->nextCard(), twin->currentOrder()[0]);
  EXPECT_EQ(deck->getNextIndex(), 1);
  EXPECT_EQ(order(deck->currentOrder()), order(twin->currentOrder()));
  EXPECT_EQ(order(deck->startOrder()), start);
}

// Rewinds once from the very end, after 104 cards, and once from the middle, after 20. Both must
// put the index back to 0 and restore the marked order.
TEST(SolitaireDeck, RewindReplaysTheMarkedDeal) {
  auto deck = lang::make<SolitaireDeck>(2);
  deck->reset(9);
  deck->markStart();
  const std::vector<int> first = deal(*deck, 104);
  deck->rewind();
  deal(*deck, 20);
  deck->rewind();
  EXPECT_EQ(deck->getNextIndex(), 0);
  EXPECT_EQ(deal(*deck, 104), first);
}

// The start order has to be a copy: if it shared storage with the current order, the shuffle would
// change both and rewind would have nothing to return to.
TEST(SolitaireDeck, ShufflingAfterTheMarkKeepsTheStart) {
  auto deck = lang::make<SolitaireDeck>(1);
  deck->markStart();
  const std::vector<int> start = order(deck->startOrder());
  deck->shuffle();
  EXPECT_NE(order(deck->currentOrder()), start);
  EXPECT_EQ(order(deck->startOrder()), start);
  deck->rewind();
  EXPECT_EQ(order(deck->currentOrder()), start);
}

TEST(SolitaireDeck, TypeTest) {
  auto deck = lang::make<SolitaireDeck>(1);
  EXPECT_TRUE(deck->instanceOf("solitairedeck"));
  EXPECT_TRUE(deck->instanceOf("Object"));
  EXPECT_FALSE(deck->instanceOf("Random"));
}

TEST(SolitaireDeck, ChosenOrderForTests) {
  auto deck = lang::make<SolitaireDeck>(1);
  std::vector<int> chosen(52);
  for (int i = 0; i < 52; ++i) chosen[i] = 51 - i;
  // Moves the index to 3 first, so setOrderForTests must also set it back to 0. If it did not, the
  // next card would be chosen[3], which is 48, instead of 51.
  deal(*deck, 3);
  deck->setOrderForTests(chosen);
  EXPECT_EQ(deal(*deck, 52), chosen);
  deck->setOrderForTests({1, 2, 3});  // not this deck's size: ignored
  EXPECT_EQ(order(deck->currentOrder()), chosen);
}

namespace {

// Takes only the first count bytes, since the stream's buffer can be larger than what was written.
// A helper that returns a value cannot use ASSERT, so a failed write is recorded and the copy
// still made.
std::vector<lang::byte> image(const SolitaireDeck& deck) {
  lang::ByteArrayOutputStream out(1000);
  EXPECT_TRUE(deck.write(&out));
  return std::vector<lang::byte>(out.buffer.data, out.buffer.data + out.count);
}

bool readInto(SolitaireDeck& deck, const std::vector<lang::byte>& bytes) {
  lang::ByteArrayInputStream in(bytes.data(), static_cast<int>(bytes.size()));
  return deck.read(&in);
}

}  // namespace

// The image is the next index, a count, the current order, a second count and the start order, one
// byte each. For one pack that puts the second count at 2 + 52 = 54 and the first start card at
// 55, 107 bytes in all.
TEST(SolitaireDeck, SavedImageLayout) {
  auto deck = lang::make<SolitaireDeck>(1);
  deck->reset(3);
  deck->markStart();
  deal(*deck, 7);
  const std::vector<lang::byte> bytes = image(*deck);
  ASSERT_EQ(bytes.size(), 1u + 1 + 52 + 1 + 52);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1], 52);
  EXPECT_EQ(bytes[2], deck->currentOrder()[0]);
  EXPECT_EQ(bytes[54], 52);
  EXPECT_EQ(bytes[55], deck->startOrder()[0]);
}

TEST(SolitaireDeck, ImageReadBackDealsTheSameCardsAndReplays) {
  for (int packs : {1, 2}) {
    auto deck = lang::make<SolitaireDeck>(packs);
    deck->reset(1000 + packs);
    deck->markStart();
    deal(*deck, 11);
    auto restored = lang::make<SolitaireDeck>(packs);
    ASSERT_TRUE(readInto(*restored, image(*deck)));
    EXPECT_EQ(restored->getNextIndex(), 11);
    EXPECT_EQ(order(restored->currentOrder()), order(deck->currentOrder()));
    EXPECT_EQ(order(restored->startOrder()), order(deck->startOrder()));
    // The image holds no random generator state, so the two decks are only compared up to card 11
    // + 30 = 41, before either could reshuffle.
    EXPECT_EQ(deal(*restored, 30), deal(*deck, 30));
    restored->rewind();
    deck->rewind();
    EXPECT_EQ(deal(*restored, 52 * packs), deal(*deck, 52 * packs));
  }
}

// A refused read must change nothing, so the whole image has to be checked before any of it is
// stored. The target deck has another seed and index than the source, which makes a half-finished
// read show up in the comparison of images.
TEST(SolitaireDeck, RefusedImagesLeaveTheDeckAsItWas) {
  auto source = lang::make<SolitaireDeck>(1);
  source->reset(17);
  source->markStart();
  const std::vector<lang::byte> good = image(*source);
  // Changes a copy of the good image, so each case differs from it in one way only.
  auto edit = [&](const std::function<void(std::vector<lang::byte>&)>& change) {
    std::vector<lang::byte> bytes = good;
    change(bytes);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<lang::byte> bytes;
  };
  // Offsets follow the layout above: cutting to 30 bytes leaves 28 of 52 cards, cutting to 80
  // leaves 25 start cards, and byte 60 is the sixth start card.
  const Case kCases[] = {
      {"empty", {}},
      {"only the index", {0}},
      {"two-pack size in a one-pack deck", edit([](auto& b) { b[1] = 104; })},
      {"truncated cards", edit([](auto& b) { b.resize(30); })},
      {"card value 52", edit([](auto& b) { b[2] = 52; })},
      {"a card twice", edit([](auto& b) { b[3] = b[2]; })},
      {"start count missing", edit([](auto& b) { b.resize(54); })},
      {"start order of the deck's size with a bad card", edit([](auto& b) { b[60] = 200; })},
      {"start order cut short", edit([](auto& b) { b.resize(80); })},
  };
  for (const Case& c : kCases) {
    auto deck = lang::make<SolitaireDeck>(1);
    deck->reset(99);
    deck->markStart();
    deal(*deck, 5);
    const std::vector<lang::byte> before = image(*deck);
    EXPECT_FALSE(readInto(*deck, c.bytes)) << c.name;
    EXPECT_EQ(image(*deck), before) << c.name;
  }
}

// A start order whose length differs from the deck's size is read and kept without checking its
// cards. With m = 10 the last values are 56 and 63, which no card has, and the image is still
// accepted.
TEST(SolitaireDeck, AStartOrderThatIsNoWholeDeckIsReplacedAtTheReplay) {
  auto source = lang::make<SolitaireDeck>(1);
  std::vector<lang::byte> bytes = image(*source);
  for (int m : {0, 10, 200}) {
    // Keeps the index, the count and the 52 current cards, and drops the start part left by the
    // round before.
    bytes.resize(54);
    bytes.push_back(static_cast<lang::byte>(m));
    for (int i = 0; i < m; ++i) bytes.push_back(static_cast<lang::byte>(i * 7));
    auto deck = lang::make<SolitaireDeck>(1);
    ASSERT_TRUE(readInto(*deck, bytes)) << m;
    EXPECT_EQ(deck->startOrder().length, m);
    // Nothing to replay: the replay is a fresh shuffle of the cards, marked as the new start.
    deck->rewind();
    EXPECT_EQ(deck->getNextIndex(), 0);
    EXPECT_EQ(order(deck->startOrder()), order(deck->currentOrder()));
    int count[52] = {};
    for (int card : deal(*deck, 52)) ++count[card];
    for (int c : count) EXPECT_EQ(c, 1) << m;
  }
}
