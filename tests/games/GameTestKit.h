#pragma once
// What the game tests share: building positions card by card, the checks every
// saved-game reader must pass, and a seeded random player that checks invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "base/ByteArray.h"
#include "base/Ref.h"
#include "engine/User.h"
#include "games/common/Action.h"
#include "shell/Card.h"
#include "shell/SolitaireState.h"

namespace kit {

// rank 1 (Ace) .. 13 (King), suit 0..3.
constexpr int c(int rank, int suit) { return suit * 13 + rank - 1; }

// The cards first..last, in order.
inline std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// Exposes the piles of a game so that a test can lay out a position.
template <class State>
class Open : public State {
 public:
  explicit Open(lang::User* settings) : State(settings) {}
  CardPile& at(int pile) { return this->pileAt(pile); }
  // Replaces a pile: cards from the bottom, the first `down` of them face down.
  void lay(int pile, const std::vector<int>& cards, int down = 0) {
    at(pile).clear();
    for (size_t i = 0; i < cards.size(); ++i) at(pile).add(cards[i], static_cast<int>(i) >= down);
  }
  void clearAll() {
    for (int p = 0; p < this->pileCount(); ++p) at(p).clear();
  }
};

// A game test's fixture: settings of its own, in memory.
class StateTest : public ::testing::Test {
 protected:
  lang::Ref<lang::User> settings = lang::User::createInMemory();
};

inline std::vector<uint8_t> bytesOf(const lang::ByteArray& a) { return {a.data, a.data + a.length}; }

inline std::vector<int> sortedCards(const SolitaireState& s) {
  std::vector<int> cards;
  for (int p = 0; p < s.pileCount(); ++p) {
    for (int i = 0; i < s.pile(p).count(); ++i) cards.push_back(s.pile(p).actual(i));
  }
  std::sort(cards.begin(), cards.end());
  return cards;
}

inline std::vector<CardPile> pilesOf(const SolitaireState& s) {
  std::vector<CardPile> piles;
  for (int p = 0; p < s.pileCount(); ++p) piles.push_back(s.pile(p));
  return piles;
}

inline bool noDeal(const SolitaireState& s) {
  if (!s.isEnded() || s.deck() != nullptr || s.getScore() != 0) return false;
  for (int p = 0; p < s.pileCount(); ++p) {
    if (!s.pile(p).empty()) return false;
  }
  return true;
}

// A legal action of a game whose every action is a move of cards.
template <class State>
bool moveCards(State& s, const Action& a) {
  return s.move(a.from, a.to, a.count);
}

// A legal action of a game that moves one card or pile onto another.
template <class State>
bool moveOnto(State& s, const Action& a) {
  return s.move(a.from, a.to);
}

// A legal action of a game whose stock turns onto a waste: the turn, or the move.
template <class State>
bool stockOrMove(State& s, const Action& a) {
  return a.kind == Action::Kind::Stock ? s.dealStock() : s.move(a.from, a.to, a.count);
}

// Which of the legal actions a scripted play takes at step `i`, `n` of them offered.
using Pick = std::function<size_t(int i, size_t n)>;
inline size_t firstOffered(int, size_t) { return 0; }
inline size_t lastOffered(int, size_t n) { return n - 1; }
// Steps through the offers `stride` at a time.
inline Pick everyNth(int stride) {
  return [stride](int i, size_t n) { return static_cast<size_t>(i * stride) % n; };
}

// Deals from `seed`, then plays up to `steps` legal actions, each the one `pick` names, until
// the deal ends or offers none.
template <class State>
void playFromDeal(State& s, int seed, int steps, const Pick& pick,
                  const std::function<bool(State&, const Action&)>& perform) {
  s.seedDeck(seed);
  s.newGame(true);
  ActionList actions;
  for (int i = 0; i < steps && !s.isEnded(); ++i) {
    s.legalActions(actions);
    if (actions.empty()) break;
    ASSERT_TRUE(perform(s, actions[pick(i, actions.size())])) << "step " << i;
  }
}

// Every truncation refused with nothing restored; single-byte changes refused the
// same way, or accepted with the cards still a whole deck.
template <class State>
void expectDamageHandled(const std::vector<uint8_t>& image, const std::vector<int>& wholeDeck) {
  for (size_t n = 0; n < image.size(); ++n) {
    State s(nullptr);
    ASSERT_FALSE(s.readImage(image.data(), static_cast<int>(n))) << "truncated at " << n;
    ASSERT_TRUE(noDeal(s));
  }
  for (size_t i = 0; i < image.size(); ++i) {
    for (int delta : {1, 0x80}) {
      std::vector<uint8_t> m = image;
      m[i] = static_cast<uint8_t>(m[i] + delta);
      State s(nullptr);
      if (s.readImage(m.data(), static_cast<int>(m.size()))) {
        ASSERT_EQ(sortedCards(s), wholeDeck) << "byte " << i;
      } else {
        ASSERT_TRUE(noDeal(s)) << "byte " << i;
      }
    }
  }
}

// The position saved and opened by a fresh state: the same piles and score, and `opened` checks
// what else the game keeps; then both restart the deal and show the same piles again, and
// `restarted` checks the opened one further.
template <class State>
void expectSavedAndReopened(lang::User* settings, State& s, const std::function<void(State&)>& opened = {},
                            const std::function<void(State&)>& restarted = {}) {
  ASSERT_FALSE(s.isEnded()) << "the play before leaves the deal open";
  s.save();
  State back(settings);
  ASSERT_FALSE(back.isEnded());
  EXPECT_EQ(pilesOf(back), pilesOf(s));
  EXPECT_EQ(back.getScore(), s.getScore());
  if (opened) opened(back);
  s.restartDeal();
  back.restartDeal();
  EXPECT_EQ(pilesOf(back), pilesOf(s));
  if (restarted) restarted(back);
}

// Plays up to `steps` legal actions from a fresh deal, then undoes them all: the
// deal's position and score come back exactly.
template <class State>
void expectUndoToDeal(State& s, int seed, int steps,
                      const std::function<bool(State&, const Action&)>& perform) {
  s.seedDeck(seed);
  s.newGame(true);
  const std::vector<CardPile> dealt = pilesOf(s);
  const int score = s.getScore();
  ActionList actions;
  for (int i = 0; i < steps && !s.isEnded(); ++i) {
    s.legalActions(actions);
    if (actions.empty()) break;
    ASSERT_TRUE(perform(s, actions[static_cast<size_t>(i * 7 + 3) % actions.size()]));
  }
  ASSERT_GT(s.historySize(), 0);
  if (s.isEnded()) {
    ASSERT_TRUE(s.undo());  // reopens the deal
  }
  while (s.canUndo()) ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.historySize(), 0);
  EXPECT_EQ(pilesOf(s), dealt);
  EXPECT_EQ(s.getScore(), score);
  EXPECT_EQ(s.getWins() + s.getLosses(), 0);
}

// Plays `steps` random legal actions (and now and then an undo, a replay or a new
// deal), checking after each that the cards are conserved, the position survives
// a save and restore, `check` holds, and the counters moved at most once per deal.
template <class State>
void randomPlay(State& s, unsigned seed, int steps, const std::function<void(const State&)>& check,
                const std::function<bool(State&, const Action&)>& perform) {
  std::mt19937 rng(seed);
  s.seedDeck(static_cast<int>(seed));
  s.newGame(true);
  std::vector<int> deck = sortedCards(s);
  int counted = s.getWins() + s.getLosses();
  ActionList actions;
  for (int step = 0; step < steps; ++step) {
    const int roll = static_cast<int>(rng() % 100);
    s.legalActions(actions);
    if (s.isEnded() || actions.empty() || roll < 2) {
      if (roll % 2 == 0) {
        s.restartDeal();
      } else {
        s.newGame(roll % 4 == 1);
      }
      deck = sortedCards(s);
      counted = s.getWins() + s.getLosses();
      continue;
    }
    if (roll < 12) {
      const bool had = s.historySize() > 0;
      ASSERT_EQ(s.undo(), had);
    } else {
      const Action& a = actions[rng() % actions.size()];
      ASSERT_TRUE(perform(s, a)) << "step " << step;
    }
    ASSERT_EQ(sortedCards(s), deck) << "step " << step;
    const int now = s.getWins() + s.getLosses();
    ASSERT_TRUE(now == counted || now == counted + 1) << "step " << step;
    check(s);
    if (step % 50 == 0 && !s.isFinished()) {
      lang::Ref<lang::ByteArray> image = s.writeImage();
      State back(nullptr);
      ASSERT_TRUE(back.readImage(image->data, image->length)) << "step " << step;
      ASSERT_EQ(pilesOf(back), pilesOf(s));
      ASSERT_EQ(back.getScore(), s.getScore());
    }
  }
}

}  // namespace kit
