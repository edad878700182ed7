// Throughput of the software blitter on a 640 x 480 back buffer, in pixels per
// second (items): the render threads run these loops for every sprite each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/FancyHelper.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// With opaque false the alpha is i * 7 modulo 256. As 7 is odd, any 256 pixels in a row hold each
// alpha from 0 to 255 once (pixel 1 has 7, pixel 37 has 259 - 256 = 3), so a blend meets clear,
// partial and solid pixels alike.
std::vector<uint32_t> sourcePixels(bool opaque) {
  std::vector<uint32_t> px(kW * kH);
  for (int i = 0; i < kW * kH; ++i) {
    const uint32_t alpha = opaque ? 255u : static_cast<uint32_t>((i * 7) % 256);
    // The unsigned product wraps, and the mask keeps its low 24 bits clear of the alpha: opaque
    // pixel 1 is 0xFF3779B1.
    px[i] = (alpha << 24) | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
  }
  return px;
}

// Sources and helper are set up outside the timed loop. The destination is not restored between
// passes, so each pass after the first draws over the last one's result. destinationAlpha has no
// effect when shadow is set.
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
    // Together these make the compiler treat the pixels as read, so the drawing cannot be dropped
    // as unused work.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_CopyOpaque(benchmark::State& s) { run(s, true, 128, 128, false, false); }
// The baseline: each of the other callers of run changes exactly one argument from this one, so a
// difference in time is the price of that argument.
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

// Through the drawing surface, as the render threads call it: an opaque picture
// with bitmaps takes the straight copy, a card-sized see-through one the blend.
#include "base/GraphicsI.h"
#include "base/Image.h"

namespace {

void BM_SurfaceCopyOpaqueImage(benchmark::State& state) {
  lang::Ref<lang::Image> target = lang::make<lang::Image>(kW, kH, 1, true);
  lang::Ref<lang::Image> picture = lang::make<lang::Image>(kW, kH, 1, true);
  std::fill_n(picture->getPixels(), kW * kH, 0xFF336699u);
  lang::Ref<lang::GraphicsI> g = target->getGraphics();
  for (auto _ : state) {
    g->drawImage(picture.get(), 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_SurfaceBlendCard(benchmark::State& state) {
  constexpr int kCardW = 71, kCardH = 96;
  lang::Ref<lang::Image> target = lang::make<lang::Image>(kW, kH, 1, true);
  lang::Ref<lang::Image> card = lang::make<lang::Image>(kCardW, kCardH, 1, false);
  // Columns 0, 1, 69 and 70 of each row get alpha 0x80, which is 384 of the 6816 pixels; the rest
  // are solid.
  for (int i = 0; i < kCardW * kCardH; ++i) {
    // Opaque face with soft, see-through corners.
    card->getPixels()[i] = (i % kCardW < 2 || i % kCardW > kCardW - 3) ? 0x80FFFFFFu : 0xFFF0F0F0u;
  }
  card->setTransparency(true);
  lang::Ref<lang::GraphicsI> g = target->getGraphics();
  int n = 0;
  for (auto _ : state) {
    // The remainders keep the whole card on the target: x is at most 568 and 568 + 71 = 639, y at
    // most 383 and 383 + 96 = 479. Step 20 draws at (171, 76).
    g->drawImage(card.get(), (n * 37) % (kW - kCardW), (n * 23) % (kH - kCardH));
    ++n;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCardW * kCardH);
}

}  // namespace

BENCHMARK(BM_SurfaceCopyOpaqueImage);
BENCHMARK(BM_SurfaceBlendCard);
