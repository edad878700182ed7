// The cost of listing every legal action of a full Spider position: the tables'
// hit tests and the players ask for it after every move.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/User.h"
#include "games/spider/SpiderState.h"

namespace {

// Every row dealt: all 104 cards on the columns, many face up. With one suit
// the runs grow long and more of them can move.
void BM_SpiderLegalActions(benchmark::State& state) {
  lang::Ref<lang::User> settings = lang::User::createInMemory();
  settings->setInt("SPSUITS", static_cast<int>(state.range(0)));
  SpiderState spider(settings.get());
  spider.seedDeck(static_cast<int>(state.range(1)));
  spider.newGame(true);
  while (spider.dealRow()) {
  }
  ActionList actions;
  for (auto _ : state) {
    spider.legalActions(actions);
    benchmark::DoNotOptimize(actions.data());
  }
  state.counters["actions"] = static_cast<double>(actions.size());
}
BENCHMARK(BM_SpiderLegalActions)->ArgNames({"suits", "seed"})->ArgsProduct({{1, 2, 4}, {1, 2}});

// A position played into for a while: every row dealt, the columns built into
// runs by seeded random moves that prefer the longest run.
void BM_SpiderLegalActionsPlayed(benchmark::State& state) {
  lang::Ref<lang::User> settings = lang::User::createInMemory();
  settings->setInt("SPSUITS", static_cast<int>(state.range(0)));
  SpiderState spider(settings.get());
  spider.seedDeck(7);
  spider.newGame(true);
  std::mt19937 rng(7);
  ActionList actions;
  for (int step = 0; step < 400; ++step) {
    spider.legalActions(actions);
    const Action* best = nullptr;
    for (const Action& a : actions) {
      if (a.kind == Action::Kind::Move && (!best || a.count > best->count || rng() % 4 == 0)) best = &a;
    }
    if (best) {
      spider.move(best->from, best->to, best->count);
    } else if (!spider.dealRow()) {
      break;
    }
  }
  while (spider.dealRow()) {
  }
  for (auto _ : state) {
    spider.legalActions(actions);
    benchmark::DoNotOptimize(actions.data());
  }
  state.counters["actions"] = static_cast<double>(actions.size());
}
BENCHMARK(BM_SpiderLegalActionsPlayed)->ArgNames({"suits"})->Arg(1)->Arg(4);

}  // namespace
