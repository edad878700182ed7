// Text on the screens: a text sprite renders its anti-aliased image at every new text (a
// clock or a score changes it every second), and an instructions page prints its text once
// and paints it whenever it is dirty.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Color.h"
#include "base/Font.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "engine/RichTextSprite.h"
#include "engine/TextSprite.h"

namespace {

using namespace lang;

std::string pageText() {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path() / "../assets/texts/tinst0.txt";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void BM_TextSpriteSetText(benchmark::State& state) {
  Ref<Font> font = make<Font>("Arial", Font::BOLD, 16);
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::white, Color::black, false, false);
  int n = 0;
  for (auto _ : state) {
    s->setText(String(n++ % 2 ? "Time 4:59" : "Time 10:00"));
    benchmark::DoNotOptimize(s->getImage());
  }
}
BENCHMARK(BM_TextSpriteSetText);

void BM_ConsolePrintPage(benchmark::State& state) {
  const std::string text = pageText();
  for (auto _ : state) {
    state.PauseTiming();
    Ref<RichTextSprite> page = make<RichTextSprite>(480, 290, 12, Color::white, nullptr, true);
    state.ResumeTiming();
    page->print(text.c_str());
    benchmark::DoNotOptimize(page->getLineCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConsolePrintPage);

void BM_ConsolePaintPage(benchmark::State& state) {
  Ref<RichTextSprite> page = make<RichTextSprite>(480, 290, 12, Color::white, nullptr, true);
  page->print(pageText().c_str());
  Ref<Image> back = make<Image>(500, 320, 1, false);
  Ref<Graphics> g = back->getGraphics();
  for (auto _ : state) page->paint(g.get());
}
BENCHMARK(BM_ConsolePaintPage);

}  // namespace
