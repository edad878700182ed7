// One frame of a game table on the render thread: a 640 x 480 back buffer under a table
// picture and 52 card-sized sprites. The frame budget is 40 ms; these say how much of it
// the canvas's own tick and dirty-rectangle render take.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/Image.h"
#include "engine/GameCanvas.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"

namespace {

lang::Ref<lang::Image> solid(int w, int h, uint32_t argb) {
  lang::Ref<lang::Image> img = lang::make<lang::Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) img->getPixels()[i] = argb;
  return img;
}

class Table : public lang::GameCanvas {
 public:
  Table() {
    m_size = lang::Dimension(640, 480);
    createBackBuffer(640, 480);
    lang::Ref<lang::Image> felt = solid(640, 480, 0xFF106030u);
    lang::Ref<lang::Image> card = solid(71, 96, 0xFFF8F8F0u);
    m_sprites->setSize(53);
    for (int i = 0; i < 53; ++i) {
      auto* s = new lang::Sprite();
      s->setImage(i == 0 ? felt.get() : card.get());
      if (i > 0) s->setLocation(10 + (i % 13) * 48, 10 + (i / 13) * 110);
      m_sprites->set(i, s);
    }
    tick();
    renderDirty();
  }
  ~Table() override {
    for (int i = 0; i < m_sprites->length; ++i) lang::safeRelease(m_sprites->data[i]);
    m_sprites->setSize(0);
  }
  lang::Sprite* card(int i) { return m_sprites->at(i); }
};

// Every pixel afresh: the first frame of a screen, or a window paint.
void BM_RenderWholeTable(benchmark::State& state) {
  lang::Ref<Table> table = lang::make<Table>();
  for (auto _ : state) {
    table->repaintRect(nullptr);
    table->renderDirty();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderWholeTable)->Unit(benchmark::kMicrosecond);

// The common frame: one card flying across the table, everything else still.
void BM_FrameWithOneMovingCard(benchmark::State& state) {
  lang::Ref<Table> table = lang::make<Table>();
  int step = 0;
  for (auto _ : state) {
    table->card(52)->setLocation(20 + (step % 400), 200 + (step % 150));
    ++step;
    table->tick();
    table->renderDirty();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithOneMovingCard)->Unit(benchmark::kMicrosecond);

}  // namespace
