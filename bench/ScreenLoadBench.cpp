// The program's own screens loaded from the resource library beside the benchmarks, on the
// headless window system: the frame made with its first screen (the main menu) up to the menu
// running, and the switch from the menu to Spider's table up to the table running.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/Event.h"
#include "base/ResourceLibrary.h"
#include "games/spider/SpiderCanvas.h"
#include "platform/FakeBackend.h"
#include "platform/Window.h"
#include "shell/MainCanvas.h"
#include "shell/MyFrame.h"

namespace {

using lang::make;
using lang::Ref;

// Settings of the benchmarks' own, in a fresh folder; the library beside the benchmarks.
void prepare() {
  static std::string folder = [] {
    char name[] = "/tmp/qb-bench-XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  lang::setResourceLibraryName("tovrin.dll");
  plat::FakeBackend::install();
}

bool pumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    plat::pumpMessages();
    if (done()) return true;
    std::this_thread::yield();
  }
  return false;
}

lang::CanvasFactory spiderOnly() {
  lang::CanvasFactory::Tables tables{};
  tables[0] = [] { return Ref<lang::SolitaireCanvas>(make<lang::SpiderCanvas>()); };
  return lang::CanvasFactory(tables);
}

bool running(lang::MyFrame* frame, const char* kind) {
  lang::GameCanvas* canvas = frame->getCanvas();
  return canvas != nullptr && canvas->instanceOf(kind) && canvas->isRunning();
}

void close(Ref<lang::MyFrame>& frame) {
  plat::destroyWindow(frame->getHandle());
  plat::pumpMessages();
  frame.reset();
}

// Exec to the first screen less the process's own start and the display: the frame, its
// settings, the menu's pictures and set-up, until the menu's threads run.
void BM_LoadMainMenu(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    Ref<lang::MyFrame> frame = make<lang::MyFrame>(spiderOnly());
    if (!frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)) ||
        !pumpUntil([&] { return running(frame.get(), lang::MainCanvas::className()); })) {
      state.SkipWithError("the main menu did not load");
      break;
    }
    state.PauseTiming();
    close(frame);
    state.ResumeTiming();
  }
  plat::shutdownWindowSystem();
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// A game button pressed on the menu until Spider's table runs (its old game or a new deal).
void BM_SwitchMenuToSpider(benchmark::State& state) {
  prepare();
  Ref<lang::MyFrame> frame = make<lang::MyFrame>(spiderOnly());
  if (!frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)) ||
      !pumpUntil([&] { return running(frame.get(), lang::MainCanvas::className()); })) {
    state.SkipWithError("the main menu did not load");
    return;
  }
  auto handOver = [&] {
    Ref<lang::Event> e =
        make<lang::Event>(frame.get(), lang::Event::ACTION, static_cast<lang::Object*>(frame->getCanvas()));
    std::thread input([&] { frame->handleEvent(e.get()); });
    input.join();
  };
  for (auto _ : state) {
    if (lang::MainCanvas* menu = lang::cast<lang::MainCanvas>(frame->getCanvas())) menu->showPreview(0);
    handOver();
    if (!pumpUntil([&] { return running(frame.get(), lang::SpiderCanvas::className()); })) {
      state.SkipWithError("the table did not load");
      break;
    }
    state.PauseTiming();
    handOver();
    pumpUntil([&] { return running(frame.get(), lang::MainCanvas::className()); });
    state.ResumeTiming();
  }
  close(frame);
  plat::shutdownWindowSystem();
}
BENCHMARK(BM_SwitchMenuToSpider)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
