// Costs the tables pay after every click in the games whose rules do the most
// work per move: Lucky rebuilds its whole move table, Blitz keeps a snapshot
// of the position for undo and reads one back.
#include <benchmark/benchmark.h>

#include "games/blitz/BlitzState.h"
#include "games/lucky/LuckyState.h"

namespace {

void BM_LuckyComputeMoves(benchmark::State& state) {
  LuckyState lucky(nullptr);
  lucky.seedDeck(static_cast<int>(state.range(0)));
  lucky.newGame(true);
  for (auto _ : state) benchmark::DoNotOptimize(lucky.computeMoves());
}
BENCHMARK(BM_LuckyComputeMoves)->ArgName("seed")->Arg(1)->Arg(2)->Arg(3);

// One placement (with its snapshot) and its undo (reading the snapshot back).
void BM_BlitzPlaceAndUndo(benchmark::State& state) {
  BlitzState blitz(nullptr);
  blitz.seedDeck(5);
  blitz.newGame(true);
  for (auto _ : state) {
    blitz.placeCard(1, 2);
    blitz.undo();
  }
}
BENCHMARK(BM_BlitzPlaceAndUndo);

}  // namespace
