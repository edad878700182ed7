#include <benchmark/benchmark.h>

#include "base/Font.h"
#include "base/GraphicsW.h"
#include "base/Region.h"
#include "platform/Bitmap.h"
#include "platform/FakeBackend.h"

namespace {

// The render thread's flush: the 640x480 back buffer copied to the window through a dirty region
// of a few rectangles, into the presentation buffer.
void BM_FlushBackBufferThroughRegion(benchmark::State& state) {
  plat::FakeBackend::install();
  plat::registerClass({0, plat::defWindowProc, "BENCHWND"});
  const plat::WindowHandle w =
      plat::createWindow(0, "BENCHWND", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 640, 480, 0, nullptr);
  auto back = plat::Bitmap::createDIBSection(640, 480);
  plat::DrawContext* src = plat::createCompatibleDC(nullptr);
  src->selectBitmap(back.get());
  plat::DrawContext* dc = plat::getDC(w);
  plat::ClipArea dirty;
  const int pieces = static_cast<int>(state.range(0));
  for (int i = 0; i < pieces; ++i) dirty.unite(plat::IntRect{i * 37 % 560, i * 53 % 400, 80, 80});
  dc->selectClip(&dirty);
  int64_t pixels = 0;
  for (const plat::IntRect& r : dirty.rects()) pixels += int64_t{r.w} * r.h;
  for (auto _ : state) {
    dc->bitBlt(0, 0, 640, 480, src, 0, 0);
    plat::pumpMessages();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  plat::releaseDC(w, dc);
  plat::deleteDC(src);
  plat::shutdownWindowSystem();
}
BENCHMARK(BM_FlushBackBufferThroughRegion)->Arg(1)->Arg(8)->Arg(40);

// Text into an image-sized buffer, as the notice and the text sprites without smoothing draw it.
void BM_DrawString(benchmark::State& state) {
  auto bitmap = plat::Bitmap::createDIBSection(640, 480);
  plat::DrawContext* hdc = plat::createCompatibleDC(nullptr);
  hdc->selectBitmap(bitmap.get());
  lang::Ref<lang::CDC> dc = lang::Ref<lang::CDC>::adopt(new lang::CDC(0, hdc));
  lang::Ref<lang::Font> font = lang::make<lang::Font>("Arial", lang::Font::PLAIN, 12);
  lang::GraphicsW g(dc.get());
  g.setFont(font.get());
  g.setColor(lang::Color::white);
  const lang::String text("Score 12,345   Time 03:21   Moves 87");
  for (auto _ : state) g.drawString(text, 10, 400);
  state.SetItemsProcessed(state.iterations() * text.length());
}
BENCHMARK(BM_DrawString);

}  // namespace
