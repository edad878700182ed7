// The settings store on disk and in memory: a read, a write and a score save, the calls
// a game makes while a player waits (options closed, a deal ended).
#include <benchmark/benchmark.h>

#include "bench/BenchSettings.h"
#include "engine/User.h"

namespace {

using lang::make;
using lang::Ref;
using lang::User;

Ref<User> makeUser(bool onDisk) {
  Ref<User> user = bench::openUser(onDisk);
  for (int i = 0; i < 10; ++i) {
    user->addScore("p", "SPIDER", 1, 1000 - i, 0);
    user->addScore("p", "LUCKY", 1, 1000 - i, 0);
  }
  return user;
}

void BM_UserGetInt(benchmark::State& state) {
  bench::BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  user->setInt("VOLUMEFX", 200);
  for (auto _ : state) benchmark::DoNotOptimize(user->getInt("VOLUMEFX", 0));
}
BENCHMARK(BM_UserGetInt)->ArgName("disk")->Arg(0)->Arg(1);

void BM_UserSetInt(benchmark::State& state) {
  bench::BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  int v = 0;
  for (auto _ : state) user->setInt("VOLUMEFX", ++v);
}
BENCHMARK(BM_UserSetInt)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A qualifying score with two full lists stored: re-read, merge and rewrite all 20 rows.
void BM_UserAddScore(benchmark::State& state) {
  bench::BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  int v = 2000;
  for (auto _ : state) user->addScore("p", "SPIDER", 1, ++v, 0);
}
BENCHMARK(BM_UserAddScore)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UserOpen(benchmark::State& state) {
  bench::BenchConfigHome home;
  Ref<User> user = makeUser(true);
  for (auto _ : state) user->open("quillbrook");
}
BENCHMARK(BM_UserOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
