#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ResourceLibrary.h"
#include "platform/ResourceLibraryWriter.h"

namespace {

// A library the size of the shipped one: a few hundred named files and the strings.
std::vector<uint8_t> libraryOf(int files) {
  plat::ResourceLibraryWriter w;
  for (int i = 0; i < files; ++i) w.addFile("iasset" + std::to_string(i), std::vector<uint8_t>(64, 7));
  for (unsigned id = 1001; id <= 1004; ++id) w.addString(id, u"Quillbrook Solitaire");
  return w.build();
}

// Every image and sound of a screen is found by name while the screen loads.
void BM_FindFileByName(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const std::vector<uint8_t> image = libraryOf(files);
  auto lib = plat::ResourceLibrary::fromBytes(image);
  const std::string last = "IASSET" + std::to_string(files - 1);
  for (auto _ : state) benchmark::DoNotOptimize(lib->findFile(last).data());
}
BENCHMARK(BM_FindFileByName)->Arg(32)->Arg(256);

void BM_LoadString(benchmark::State& state) {
  const std::vector<uint8_t> image = libraryOf(256);
  auto lib = plat::ResourceLibrary::fromBytes(image);
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(lib->loadString(1004, text));
}
BENCHMARK(BM_LoadString);

}  // namespace

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "base/ByteArrayInputStream.h"
#include "base/ResourceLibrary.h"

namespace {

// Opening a resource stream while the program holds the library, as every image and
// sound of a screen does: the path is resolved and the shared mapping found again.
void BM_OpenResourceStream(benchmark::State& state) {
  const std::vector<uint8_t> image = libraryOf(256);
  const std::string path = "/tmp/qb_bench_tovrin_" + std::to_string(getpid()) + ".dll";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  lang::setResourceLibraryName(lang::String(path.c_str()));
  auto held = lang::loadResourceLibrary();
  for (auto _ : state) {
    lang::ByteArrayInputStream in{lang::String("+iasset200")};
    benchmark::DoNotOptimize(in.read());
  }
  held.reset();
  lang::setResourceLibraryName(lang::String());
  std::remove(path.c_str());
}
BENCHMARK(BM_OpenResourceStream);

// The program's start: the whole library read into memory and its checksum verified, for a
// library of the shipped size (1.7 MB).
void BM_LoadLibraryFromFile(benchmark::State& state) {
  plat::ResourceLibraryWriter w;
  for (int i = 0; i < 220; ++i) w.addFile("iasset" + std::to_string(i), std::vector<uint8_t>(8000, static_cast<uint8_t>(i)));
  const std::vector<uint8_t> image = w.build();
  const std::string path = "/tmp/qb_bench_load_" + std::to_string(getpid()) + ".dll";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  for (auto _ : state) {
    auto lib = plat::ResourceLibrary::load(path);  // nobody holds it: read afresh each time
    benchmark::DoNotOptimize(lib->findFile("iasset7").data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLibraryFromFile);

}  // namespace
