// Throughput of the software blitter on a 640 x 480 back buffer, in pixels per
// second (items): the render threads run these loops for every sprite each frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/FancyHelper.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

std::vector<uint32_t> sourcePixels(bool opaque) {
  std::vector<uint32_t> px(kW * kH);
  for (int i = 0; i < kW * kH; ++i) {
    const uint32_t alpha = opaque ? 255u : static_cast<uint32_t>((i * 7) % 256);
    px[i] = (alpha << 24) | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
  }
  return px;
}

void run(benchmark::State& state, bool opaque, int alpha, int tint, bool destinationAlpha, bool shadow) {
  const std::vector<uint32_t> src = sourcePixels(opaque);
  std::vector<uint32_t> dst(kW * kH, 0xFF204060u);
  lang::FancyHelper fx;
  fx.setColor(alpha, tint, 128, 128);
  fx.setSource(src.data(), kW, kH, kW);
  const lang::Rectangle clip(0, 0, kW, kH);
  for (auto _ : state) {
    if (shadow) {
      fx.drawShadow(dst.data(), kW, kH, 0, 0, clip, nullptr);
    } else {
      fx.draw(dst.data(), kW, kH, 0, 0, clip, nullptr, destinationAlpha);
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_CopyOpaque(benchmark::State& s) { run(s, true, 128, 128, false, false); }
void BM_BlendAlpha(benchmark::State& s) { run(s, false, 128, 128, false, false); }
void BM_BlendAlphaKeepTransparency(benchmark::State& s) { run(s, false, 128, 128, true, false); }
void BM_BlendFaded(benchmark::State& s) { run(s, false, 64, 128, false, false); }
void BM_BlendTinted(benchmark::State& s) { run(s, false, 128, 200, false, false); }
void BM_Shadow(benchmark::State& s) { run(s, false, 128, 128, false, true); }

void BM_FillRect(benchmark::State& state) {
  std::vector<uint32_t> dst(kW * kH);
  const lang::Rectangle all(0, 0, kW, kH);
  for (auto _ : state) {
    lang::FancyHelper::fillRect(dst.data(), kW, kH, 0xFF336699u, all);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

}  // namespace

BENCHMARK(BM_CopyOpaque);
BENCHMARK(BM_BlendAlpha);
BENCHMARK(BM_BlendAlphaKeepTransparency);
BENCHMARK(BM_BlendFaded);
BENCHMARK(BM_BlendTinted);
BENCHMARK(BM_Shadow);
BENCHMARK(BM_FillRect);
