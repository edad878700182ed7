#pragma once
// What the tests of the games that take cards off the table (Monte, Circle)
// share: the kit's random player and damage checks assume every card stays on
// the table, these check instead that the cards left are distinct cards of the
// pack and that a score and the count of cards left agree.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <vector>

#include "games/GameTestKit.h"

namespace removal {

// The cards left on the table are distinct cards of one pack.
inline void expectDistinctCards(const SolitaireState& s) {
  const std::vector<int> cards = kit::sortedCards(s);
  const std::set<int> distinct(cards.begin(), cards.end());
  ASSERT_EQ(distinct.size(), cards.size()) << "a card twice";
  for (int v : cards) ASSERT_TRUE(card::isCard(v));
}

// Cards no longer on the table.
inline int cardsGone(const SolitaireState& s) { return 52 - static_cast<int>(kit::sortedCards(s).size()); }

// Every truncation refused with nothing restored; single-byte changes refused
// the same way, or accepted as a sound position.
template <class State>
void expectDamageHandled(const std::vector<uint8_t>& image) {
  for (size_t n = 0; n < image.size(); ++n) {
    State s(nullptr);
    ASSERT_FALSE(s.readImage(image.data(), static_cast<int>(n))) << "truncated at " << n;
    ASSERT_TRUE(kit::noDeal(s));
  }
  for (size_t i = 0; i < image.size(); ++i) {
    for (int delta : {1, 0x80, 0xFF}) {
      std::vector<uint8_t> m = image;
      m[i] = static_cast<uint8_t>(m[i] + delta);
      State s(nullptr);
      if (s.readImage(m.data(), static_cast<int>(m.size()))) {
        expectDistinctCards(s);
        ASSERT_FALSE(s.isWon()) << "byte " << i;
      } else {
        ASSERT_TRUE(kit::noDeal(s)) << "byte " << i;
      }
    }
  }
}

// The head of a saved image's own part, which starts at `own`: a level of 0, a negative
// score, an ended or a won flag of 2 are refused with nothing restored, and a stored win
// does not survive a read.
template <class State>
void expectHeadChecked(const std::vector<uint8_t>& image, int own) {
  struct Case {
    const char* name;
    int offset;
    int value;
  };
  const Case kCases[] = {
      {"level 0", own - 4, 0},
      {"a negative score", own - 9, 0x80},
      {"an ended flag of 2", own, 2},
      {"a won flag of 2", own + 1, 2},
  };
  for (const Case& k : kCases) {
    std::vector<uint8_t> m = image;
    m[k.offset] = static_cast<uint8_t>(k.value);
    State bad(nullptr);
    EXPECT_FALSE(bad.readImage(m.data(), static_cast<int>(m.size()))) << k.name;
    EXPECT_TRUE(kit::noDeal(bad)) << k.name;
  }
  std::vector<uint8_t> won = image;
  won[own + 1] = 1;
  State forced(nullptr);
  ASSERT_TRUE(forced.readImage(won.data(), static_cast<int>(won.size())));
  EXPECT_FALSE(forced.isWon()) << "a stored win does not survive a read";
}

// Random legal actions, undos, replays and new deals; after each step the cards
// left are distinct, the score is what the cards taken off earned (`points`,
// plus the bonus of a win), the counters moved at most once per deal and the
// position survives a save and restore.
template <class State>
void randomPlay(State& s, unsigned seed, int steps, const std::function<int(const State&)>& points,
                const std::function<bool(State&, const Action&)>& perform) {
  std::mt19937 rng(seed);
  s.seedDeck(static_cast<int>(seed));
  s.newGame(true);
  int counted = s.getWins() + s.getLosses();
  ActionList actions;
  for (int step = 0; step < steps; ++step) {
    const int roll = static_cast<int>(rng() % 100);
    s.legalActions(actions);
    ASSERT_EQ(actions.empty(), !s.hasMove()) << "step " << step;
    if (s.isEnded() || actions.empty() || roll < 2) {
      if (roll % 2 == 0) {
        s.restartDeal();
        ASSERT_EQ(kit::sortedCards(s).size(), 52u);
      } else {
        s.newGame(roll % 4 == 1);
      }
      counted = s.getWins() + s.getLosses();
      continue;
    }
    if (roll < 15) {
      const bool had = s.historySize() > 0;
      ASSERT_EQ(s.undo(), had);
    } else {
      const Action& a = actions[rng() % actions.size()];
      ASSERT_TRUE(perform(s, a)) << "step " << step;
    }
    expectDistinctCards(s);
    ASSERT_EQ(s.getScore() - s.getStartScore(), points(s) + (s.isWon() ? 100 : 0)) << "step " << step;
    const int now = s.getWins() + s.getLosses();
    ASSERT_TRUE(now == counted || now == counted + 1) << "step " << step;
    if (step % 40 == 0 && !s.isFinished()) {
      lang::Ref<lang::ByteArray> image = s.writeImage();
      State back(nullptr);
      ASSERT_TRUE(back.readImage(image->data, image->length)) << "step " << step;
      ASSERT_EQ(kit::pilesOf(back), kit::pilesOf(s));
      ASSERT_EQ(back.getScore(), s.getScore());
      ASSERT_EQ(back.isEnded(), s.isEnded());
    }
  }
}

}  // namespace removal
