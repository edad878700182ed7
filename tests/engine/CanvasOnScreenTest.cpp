// The whole road on the headless window system: a frame with a running canvas paints its
// sprites through the back buffer into the window, and a click on the window reaches the
// canvas's handler on its input thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "CanvasTestKit.h"
#include "base/Frame.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "platform/FakeBackend.h"

using canvaskit::TestCanvas;
using lang::Event;
using lang::make;
using lang::Ref;

namespace {

class PlainFrame : public lang::Frame {
 public:
  void quit() override {}
  void onDestroy() override {}
  void onClose() override {}
  void onActivate(bool) override {}
};

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kFelt = 0xFF106030u;

lang::Sprite* spriteOf(int w, int h, uint32_t argb, int x, int y) {
  Ref<lang::Image> image = make<lang::Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) image->getPixels()[i] = argb;
  auto* sprite = new lang::Sprite();
  sprite->setImage(image.get());
  sprite->setLocation(x, y);
  return sprite;
}

class CanvasOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &plat::FakeBackend::install();
    frame = make<PlainFrame>();
    ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
    canvas = make<TestCanvas>();
    canvas->paintForReal = true;
    ASSERT_TRUE(canvas->create(frame.get(), lang::Rectangle(0, 0, 640, 480)));
    // A table picture under everything, as every screen has, and a red card on it.
    canvas->getSprites()->setSize(2);
    canvas->getSprites()->set(0, spriteOf(640, 480, kFelt, 0, 0));
    canvas->getSprites()->set(1, spriteOf(20, 20, kRed, 100, 100));
    frame->setVisible(true);
    canvas->setVisible(true);
    plat::pumpMessages();
  }
  void TearDown() override {
    canvas->dispose();
    for (int i = 0; i < 2; ++i) {
      lang::safeRelease(canvas->getSprites()->data[i]);
      canvas->getSprites()->data[i] = nullptr;
    }
    canvas.reset();
    frame.reset();
    plat::shutdownWindowSystem();
  }
  // Serves the window thread until done() holds; false after the hang bound.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + canvaskit::kHangBound;
    while (std::chrono::steady_clock::now() < end) {
      plat::pumpMessages();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  uint32_t shown(int x, int y) {
    const plat::FakeBackend::NativeWindow* w = fake->window(native);
    if (w == nullptr || w->picture.empty()) return 0;
    return w->picture[static_cast<size_t>(y) * static_cast<size_t>(w->pictureWidth) + static_cast<size_t>(x)];
  }
  void press(plat::InputEvent::Kind kind, int x, int y) {
    plat::InputEvent e;
    e.kind = kind;
    e.native = native;
    e.x = x;
    e.y = y;
    e.button = 1;
    fake->push(e);
  }

  plat::FakeBackend* fake = nullptr;
  Ref<PlainFrame> frame;
  Ref<TestCanvas> canvas;
  uint32_t native = 1;  // the frame's native window: the first one made
};

}  // namespace

TEST_F(CanvasOnScreen, SpritesReachTheWindowAndClicksReachTheHandler) {
  native = fake->lastNative();
  canvas->start();
  EXPECT_TRUE(pumpUntil([&] { return shown(110, 110) == kRed; })) << "the card on the screen";
  EXPECT_EQ(shown(50, 50), kFelt) << "the table around it";

  press(plat::InputEvent::Kind::ButtonDown, 105, 107);
  press(plat::InputEvent::Kind::ButtonUp, 106, 107);
  EXPECT_TRUE(pumpUntil([&] {
    const std::vector<int> seen = canvas->eventsSoFar();
    return !seen.empty() && seen.back() == Event::MOUSE_UP * 1000 + 106;
  }));
  const std::vector<int> seen = canvas->eventsSoFar();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], Event::MOUSE_DOWN * 1000 + 105);

  // Moving the card repaints its old place with the table below it.
  canvas->getSprites()->at(1)->setLocation(300, 200);
  EXPECT_TRUE(pumpUntil([&] { return shown(305, 205) == kRed && shown(110, 110) == kFelt; }));
  canvas->stop();
}
