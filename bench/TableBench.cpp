#include <benchmark/benchmark.h>

#include "base/Image.h"
#include "base/Ref.h"
#include "shell/ColorScheme.h"

// A scheme change tints the whole felt on the input thread while the table waits: it must
// stay well inside one frame (40 ms).
static void BM_SchemeTintOfTheTable(benchmark::State& state) {
  lang::Ref<lang::Image> table = lang::make<lang::Image>(640, 480, 0, false);
  uint32_t* p = table->getPixels();
  for (int i = 0; i < 640 * 480; ++i) p[i] = 0xFF000000u | (i * 2654435761u >> 8);
  int n = 0;
  for (auto _ : state) {
    scheme::tintFelt(table.get(), n);
    n = (n + 1) % scheme::kCount;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 634 * 474);
}
BENCHMARK(BM_SchemeTintOfTheTable);
