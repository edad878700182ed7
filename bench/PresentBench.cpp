// The cost of getting pictures to the screen: a drag frame's dirty rectangles through the SDL
// backend to the window's own framebuffer (windowed, drawn straight into it and only the
// rectangles sent; full screen, from a copy of the picture and scaled), and the scaler alone. SDL runs on its dummy video driver unless SDL_VIDEODRIVER names another
// (SDL_VIDEODRIVER=x11 with a DISPLAY measures the real X path).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ClipArea.h"
#include "platform/DrawContext.h"
#include "platform/PictureScaler.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"

namespace {

// A card of 58 x 80 dragged 6 pixels a frame: each frame changes where it was and where it is.
void BM_PresentDragFrame(benchmark::State& state) {
  // Started once for the run: SDL's X11 driver does not start a second time in one process.
  static const bool started = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<plat::WindowBackend> sdl = plat::makeSdlBackend();
    if (!sdl) return false;
    plat::installWindowBackend(std::move(sdl));
    plat::registerClass({0, plat::defWindowProc, "PRESENTWND"});
    return true;
  }();
  if (!started) {
    state.SkipWithError("SDL video cannot start");
    return;
  }
  const plat::WindowHandle w =
      plat::createWindow(0, "PRESENTWND", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 640, 480, 0, nullptr);
  const bool scaled = state.range(0) != 0;
  if (scaled) {
    const plat::DisplayMode mode{640, 480, 32, 60, 0};
    plat::changeDisplaySettings(&mode, plat::CDS_FULLSCREEN);
  }
  auto back = plat::Bitmap::createDIBSection(640, 480);
  for (int i = 0; i < 640 * 480; ++i) back->bits()[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  plat::DrawContext* src = plat::createCompatibleDC(nullptr);
  src->selectBitmap(back.get());
  plat::DrawContext* dc = plat::getDC(w);
  // The first present sends the whole picture; the frames after it only what changed.
  dc->bitBlt(0, 0, 640, 480, src, 0, 0);
  plat::pumpMessages();
  int x = 40;
  for (auto _ : state) {
    plat::ClipArea dirty(plat::IntRect{x, 200, 58, 80});
    x = x >= 500 ? 40 : x + 6;
    dirty.unite(plat::IntRect{x, 200, 58, 80});
    dc->selectClip(&dirty);
    dc->bitBlt(0, 0, 640, 480, src, 0, 0);
    plat::pumpMessages();
  }
  state.SetItemsProcessed(state.iterations());
  dc->selectClip(nullptr);
  plat::releaseDC(w, dc);
  plat::deleteDC(src);
  if (scaled) plat::changeDisplaySettings(nullptr, 0);
  plat::destroyWindow(w);
  plat::pumpMessages();
}
BENCHMARK(BM_PresentDragFrame)->ArgName("fullScreen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The full-screen scaler alone: the whole picture onto a desktop (a window exposed, a switch),
// and the part a dragged card alters.
void BM_ScalePicture(benchmark::State& state) {
  const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
  const bool whole = state.range(2) != 0;
  std::vector<uint32_t> picture(640 * 480, 0xFF2A7F3Cu);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] ^= static_cast<uint32_t>(i * 40503u) & 0x00FFFFFFu;
  std::vector<uint32_t> surface(static_cast<size_t>(sw) * sh);
  const plat::PictureScaler scaler(640, 480, sw, sh);
  const plat::IntRect d = whole ? scaler.placement() : scaler.affected(plat::IntRect{300, 200, 64, 80});
  for (auto _ : state) {
    scaler.scale(picture.data(), 640, d, surface.data() + static_cast<size_t>(d.y) * sw + d.x, sw);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{d.w} * d.h);
}
BENCHMARK(BM_ScalePicture)
    ->ArgNames({"w", "h", "whole"})
    ->Args({1024, 768, 1})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
