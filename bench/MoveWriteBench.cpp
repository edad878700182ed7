// The write a table makes after every move: the position (Spider's, the largest image) and
// any counts, as one change of the settings store, on disk and in memory.
#include <benchmark/benchmark.h>

#include "bench/BenchSettings.h"
#include "engine/User.h"
#include "games/spider/SpiderState.h"

namespace {

using lang::make;
using lang::Ref;
using lang::User;

// Each round changes the position (its score) and writes it; "counted" also counts a lost
// deal, as the last move of a deal does.
void BM_MoveWrite(benchmark::State& state) {
  bench::BenchConfigHome home;
  const bool onDisk = state.range(0) != 0;
  const bool counted = state.range(1) != 0;
  Ref<User> user = bench::openUser(onDisk);
  SpiderState spider(user.get());
  spider.newGame(true);
  spider.persist();
  int step = 1;
  for (auto _ : state) {
    if (counted) {
      spider.restartDeal();
      spider.forfeit();  // a loss, added to the stored count with the position
    } else {
      spider.addScore(step = -step);
    }
    spider.persist();
  }
  state.counters["image_bytes"] = static_cast<double>(spider.writeImage()->length);
}
BENCHMARK(BM_MoveWrite)
    ->ArgNames({"disk", "counted"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A press that changed nothing: the look that finds the position as written.
void BM_UnchangedPositionCheck(benchmark::State& state) {
  bench::BenchConfigHome home;
  Ref<User> user = make<User>();
  user->open("quillbrook");
  SpiderState spider(user.get());
  spider.newGame(true);
  spider.persist();
  for (auto _ : state) spider.persist();
}
BENCHMARK(BM_UnchangedPositionCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
