#include <benchmark/benchmark.h>

#include "base/Ref.h"
#include "shell/SolitaireDeck.h"

// One deal: seeding the generator (up to 10,255 runtime draws and the
// initialisation) plus the 30000 exchanges of the shuffle.
static void BM_Deal(benchmark::State& state) {
  const int packs = static_cast<int>(state.range(0));
  auto deck = lang::make<SolitaireDeck>(packs);
  int seed = 1;
  for (auto _ : state) {
    deck->reset(seed++);
    benchmark::DoNotOptimize(deck->currentOrder()[0]);
  }
}
BENCHMARK(BM_Deal)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
