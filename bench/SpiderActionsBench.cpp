// The cost of listing every legal action of a full Spider position: the tables'
// hit tests and the players ask for it after every move.
#include <benchmark/benchmark.h>

#include "games/spider/SpiderState.h"

namespace {

// Every row dealt: all 104 cards on the columns, many face up.
void BM_SpiderLegalActions(benchmark::State& state) {
  SpiderState spider(nullptr);
  spider.seedDeck(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_SpiderLegalActions)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
