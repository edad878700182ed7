#include <benchmark/benchmark.h>

#include <string>

#include "base/ByteArrayInputStream.h"
#include "base/Hashtable.h"
#include "base/Integer.h"
#include "base/Ref.h"
#include "base/StreamTokenizer.h"
#include "base/String.h"
#include "base/SyncLock.h"
#include "base/Vector.h"

// Dealing takes cards off the front of a pile: that removal must move nothing.
static void BM_VectorDealFromFront(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<lang::Ref<lang::Integer>> cards;
  for (int i = 0; i < n; ++i) cards.push_back(lang::make<lang::Integer>(i));
  for (auto _ : state) {
    lang::Ref<lang::Vector> pile = lang::make<lang::Vector>(n);
    for (auto& c : cards) pile->addElement(c.get());
    while (pile->size() > 0) pile->removeElementAt(0);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorDealFromFront)->Arg(52)->Arg(104)->Arg(10000);

// A vector's size is read under the vector's own lock (the window thread counts a table's held
// cards while the input thread changes them); against it, a plain read of a count.
static void BM_VectorSizeLocked(benchmark::State& state) {
  lang::Ref<lang::Vector> held = lang::make<lang::Vector>();
  lang::Ref<lang::Integer> card = lang::make<lang::Integer>(7);
  for (int i = 0; i < 13; ++i) held->addElement(card.get());
  for (auto _ : state) benchmark::DoNotOptimize(held->size());
}
BENCHMARK(BM_VectorSizeLocked);

static void BM_VectorSizeUnlocked(benchmark::State& state) {
  int count = 13;
  int* counted = &count;
  benchmark::DoNotOptimize(counted);
  for (auto _ : state) {
    benchmark::DoNotOptimize(*counted);
    benchmark::ClobberMemory();  // read again each time, as a call would
  }
}
BENCHMARK(BM_VectorSizeUnlocked);

// Settings-style lookups by String key.
static void BM_HashtableGet(benchmark::State& state) {
  lang::Ref<lang::Hashtable> table = lang::make<lang::Hashtable>();
  for (int i = 0; i < 200; ++i) table->put(lang::String("KEY") + i, nullptr);
  lang::String key("KEY123");
  for (auto _ : state) benchmark::DoNotOptimize(table->containsKey(&key));
}
BENCHMARK(BM_HashtableGet);

// An uncontended monitor enter and leave: every container operation pays it.
static void BM_MonitorSyncUnsync(benchmark::State& state) {
  lang::Object obj;
  for (auto _ : state) {
    lang::SyncLock lock(&obj, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MonitorSyncUnsync);

// A screen's layout data: about 4 KB of names, numbers and quoted strings.
static void BM_TokenizeLayoutData(benchmark::State& state) {
  std::string text = "; layout\r\n40\r\n";
  for (int i = 0; i < 40; ++i) text += "+icard" + std::to_string(i) + " ; image\r\n";
  text += "200\r\n";
  for (int i = 0; i < 200; ++i) text += std::to_string(i * 7 - 300) + " ";
  text += "\r\n10\r\n";
  for (int i = 0; i < 10; ++i) text += "\"A quoted string; number " + std::to_string(i) + "\"\r\n";
  for (auto _ : state) {
    auto stream = lang::make<lang::ByteArrayInputStream>(reinterpret_cast<const lang::byte*>(text.data()),
                                                         static_cast<int>(text.size()));
    auto tok = lang::make<lang::StreamTokenizer>(stream.get());
    tok->eolIsSignificant(false);
    tok->commentChar(';');
    tok->quoteChar('"');
    tok->parseNumbers();
    int tokens = 0;
    while (tok->nextToken() != lang::StreamTokenizer::TT_EOF) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TokenizeLayoutData);
