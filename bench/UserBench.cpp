// The settings store on disk and in memory: a read, a write and a score save, the calls
// a game makes while a player waits (options closed, a deal ended).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/User.h"
#include "platform/MemorySettingsStore.h"

namespace {

using lang::make;
using lang::Ref;
using lang::User;

// A private configuration folder for the run.
class BenchConfigHome {
 public:
  BenchConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~BenchConfigHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

Ref<User> makeUser(bool onDisk) {
  Ref<User> user = onDisk ? make<User>() : make<User>(std::make_shared<plat::MemorySettingsStore>());
  user->open("quillbrook");
  for (int i = 0; i < 10; ++i) {
    user->addScore("p", "SPIDER", 1, 1000 - i, 0);
    user->addScore("p", "LUCKY", 1, 1000 - i, 0);
  }
  return user;
}

void BM_UserGetInt(benchmark::State& state) {
  BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  user->setInt("VOLUMEFX", 200);
  for (auto _ : state) benchmark::DoNotOptimize(user->getInt("VOLUMEFX", 0));
}
BENCHMARK(BM_UserGetInt)->ArgName("disk")->Arg(0)->Arg(1);

void BM_UserSetInt(benchmark::State& state) {
  BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  int v = 0;
  for (auto _ : state) user->setInt("VOLUMEFX", ++v);
}
BENCHMARK(BM_UserSetInt)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A qualifying score with two full lists stored: re-read, merge and rewrite all 20 rows.
void BM_UserAddScore(benchmark::State& state) {
  BenchConfigHome home;
  Ref<User> user = makeUser(state.range(0) != 0);
  int v = 2000;
  for (auto _ : state) user->addScore("p", "SPIDER", 1, ++v, 0);
}
BENCHMARK(BM_UserAddScore)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UserOpen(benchmark::State& state) {
  BenchConfigHome home;
  Ref<User> user = makeUser(true);
  for (auto _ : state) user->open("quillbrook");
}
BENCHMARK(BM_UserOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
