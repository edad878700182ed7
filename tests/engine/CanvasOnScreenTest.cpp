// The whole road on the headless window system: a frame with a running canvas paints its
// sprites through the back buffer into the window, and a click on the window reaches the
// canvas's handler on its input thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "CanvasTestKit.h"
#include "base/Frame.h"
#include "engine/ButtonSprite.h"
#include "engine/CardSprite.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "platform/FakeBackend.h"
#include "platform/FreeMemory.h"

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

Ref<lang::Image> imageOf(int w, int h, uint32_t argb) {
  Ref<lang::Image> image = make<lang::Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) image->getPixels()[i] = argb;
  return image;
}

lang::Sprite* spriteOf(int w, int h, uint32_t argb, int x, int y) {
  Ref<lang::Image> image = imageOf(w, h, argb);
  auto* sprite = new lang::Sprite();
  sprite->setImage(image.get());
  sprite->setLocation(x, y);
  return sprite;
}

// Counts the renders into its back buffer.
class CountingCanvas : public TestCanvas {
 public:
  void renderDirty() override {
    ++renders;
    TestCanvas::renderDirty();
  }
  std::atomic<int> renders{0};
};

class CanvasOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &plat::FakeBackend::install();
    frame = make<PlainFrame>();
    ASSERT_TRUE(frame->create(nullptr, lang::Rectangle(0, 0, 640, 480)));
    canvas = make<CountingCanvas>();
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
    canvaskit::disposeWithSprites(canvas.get());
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
  // Puts s (referenced) at index i of the canvas's sprites, growing the array.
  void put(int i, lang::Sprite* s) {
    lang::SpriteArray* sprites = canvas->getSprites();
    if (i >= sprites->length) {
      const int old = sprites->length;
      sprites->setSize(i + 1);
      for (int k = old; k <= i; ++k) sprites->data[k] = nullptr;
    }
    s->addRef();
    sprites->set(i, s);
  }
  int presents() {
    const plat::FakeBackend::NativeWindow* w = fake->window(native);
    return w == nullptr ? 0 : w->presents;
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
  Ref<CountingCanvas> canvas;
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

// Once every sprite has come to rest, frames go by without a render or a present: the cost
// of a still screen is its ticks alone.
TEST_F(CanvasOnScreen, AnIdleCanvasRendersAndPresentsNothing) {
  native = fake->lastNative();
  canvas->m_nFramePeriod = 5;
  // One of each kind a table shows: the deck picture, a turned card, a button, a counter, a
  // dialog with a child, and a sprite that glides to its place first.
  Ref<lang::Image> deckImage = imageOf(30, 40, 0xFF202020u);
  lang::ObjectArray deckImages(3);
  for (int i = 0; i < 3; ++i) deckImages[i] = deckImage.get();
  int index = 0;
  Ref<lang::DeckSprite> deck = make<lang::DeckSprite>(deckImages, &index);
  deck->setLocation(20, 380);
  put(2, deck.get());
  Ref<lang::RotateCardSprite> card = make<lang::RotateCardSprite>();
  card->setImage(imageOf(14 * 10, 4 * 14, 0xFFF0F0F0u).get());
  card->buildShadow(false);
  card->setShadow(2, 2, 0, 0);
  card->setCard(1, 3);
  card->setAngle(30);
  card->setLocation(300, 100);
  put(3, card.get());
  Ref<lang::ButtonSprite> button = make<lang::ButtonSprite>(imageOf(40, 60, 0xFF808080u).get(), 3, 2, 1, 0);
  button->setLocation(500, 400);
  button->setEnabled(true);
  put(4, button.get());
  Ref<lang::NumberSprite> number = make<lang::NumberSprite>(lang::NumberSprite::NORMAL);
  number->setImage(imageOf(150, 10, 0xFFFFFFFFu).get());
  number->setLocation(560, 10);
  number->setValue(1234);
  put(5, number.get());
  Ref<lang::FancyContainer> dialog = make<lang::FancyContainer>(100, 80);
  dialog->setLocation(200, 250);
  dialog->add(spriteOf(20, 20, kRed, 10, 10));
  dialog->childAt(0)->release();  // the container holds it
  dialog->fadeIn();
  put(6, dialog.get());
  Ref<lang::AnimateSprite> glider = make<lang::AnimateSprite>(imageOf(16, 16, kRed).get(), 1, 1);
  glider->setLocation(10, 10);
  glider->moveTo(400, 300, 6);
  put(7, glider.get());

  canvas->start();
  ASSERT_TRUE(pumpUntil([&] { return shown(405, 305) == kRed && !glider->isBusy() && !dialog->isFading(); }));
  int ticks = 0;
  {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    ticks = canvas->ticks;
  }
  ASSERT_TRUE(pumpUntil([&] {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    return canvas->ticks >= ticks + 10;  // the last change of the glide and the fade drawn
  }));
  const int renders = canvas->renders;
  const int presented = presents();
  {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    ticks = canvas->ticks;
  }
  ASSERT_TRUE(pumpUntil([&] {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    return canvas->ticks >= ticks + 100;
  }));
  EXPECT_EQ(canvas->renders, renders) << "frames of a still screen render nothing";
  EXPECT_EQ(presents(), presented) << "and present nothing";
  EXPECT_FALSE(canvas->isDirty());
  canvas->stop();
}

// Freed heap goes back to the system once per change, a still second after it: never while
// the screen changes, and not again and again while it stays still.
TEST_F(CanvasOnScreen, FreedHeapGoesBackOnceTheScreenHasBeenStillAfterAChange) {
  native = fake->lastNative();
  canvas->m_nFramePeriod = 2;
  Ref<lang::AnimateSprite> glider = make<lang::AnimateSprite>(imageOf(16, 16, kRed).get(), 1, 1);
  glider->setLocation(10, 10);
  put(2, glider.get());
  auto ticksNow = [&] {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    return canvas->ticks;
  };
  auto stillFor = [&](int frames) {
    const int from = ticksNow();
    return pumpUntil([&] { return ticksNow() >= from + frames; });
  };
  canvas->start();
  ASSERT_TRUE(pumpUntil([&] { return shown(15, 15) == kRed; }));
  ASSERT_TRUE(stillFor(lang::GameCanvas::kStillFramesBeforeGivingBack + 10));
  const int afterStart = plat::freeMemoryGiveBacks();
  ASSERT_TRUE(stillFor(100));
  EXPECT_EQ(plat::freeMemoryGiveBacks(), afterStart) << "nothing changed, nothing to give back";
  glider->moveTo(300, 200, 20);
  ASSERT_TRUE(pumpUntil([&] { return shown(305, 205) == kRed && !glider->isBusy(); }));
  ASSERT_TRUE(stillFor(lang::GameCanvas::kStillFramesBeforeGivingBack + 10));
  EXPECT_EQ(plat::freeMemoryGiveBacks(), afterStart + 1) << "once, after the glide";
  canvas->stop();
}

// A game thread changes sprites as fast as it can while the render thread paints them: new
// images in place of painted ones (each old one let go at once), moves, hiding and showing,
// and a dialog fading in and out and dropping its buffer. The sanitizers watch the painter.
TEST_F(CanvasOnScreen, AGameThreadChangesSpritesWhileTheRenderThreadPaintsThem) {
  native = fake->lastNative();
  canvas->m_nFramePeriod = 1;
  canvas->m_bFrameSkipping = false;
  Ref<lang::AnimateSprite> mover = make<lang::AnimateSprite>(imageOf(30, 30, kRed).get(), 1, 1);
  put(2, mover.get());
  Ref<lang::RotateCardSprite> card = make<lang::RotateCardSprite>();
  card->setImage(imageOf(14 * 10, 4 * 14, 0xFFF0F0F0u).get());
  card->setLocation(200, 200);
  put(3, card.get());
  Ref<lang::FancyContainer> dialog = make<lang::FancyContainer>(120, 90);
  dialog->setLocation(300, 100);
  dialog->add(spriteOf(40, 40, kRed, 5, 5));
  dialog->childAt(0)->release();
  put(4, dialog.get());
  canvas->start();

  std::atomic<bool> done{false};
  std::thread game([&] {
    for (int i = 0; !done; ++i) {
      Ref<lang::Image> fresh = imageOf(20 + i % 30, 20 + i % 17, 0xFF000000u | static_cast<uint32_t>(i));
      canvas->getSprites()->at(1)->setImage(fresh.get());
      fresh.reset();  // the sprite holds the only reference: the old image is freed now
      mover->setImage(imageOf(30, 30, 0xFF00FF00u | static_cast<uint32_t>(i & 255)).get(), 1, 1);
      mover->moveTo(i % 600, (i * 7) % 440, 3);
      mover->setVisible(i % 5 != 0);
      card->setLocation(100 + i % 400, 200);
      card->setCard(i % 4, i % 14);
      card->setAngle(i % 90);
      card->setImage(imageOf(14 * (8 + i % 4), 4 * 14, 0xFFE0E0E0u).get());
      if (i % 3 == 0) dialog->fadeIn();
      if (i % 7 == 0) dialog->fadeOut();
      if (i % 11 == 0) dialog->setVisible(false);
      if (i % 13 == 0) dialog->dropBuffer();
      dialog->childAt(0)->setLocation(i % 80, i % 50);
      (void)mover->getX();
      (void)card->getBounds();
      (void)dialog->isFading();
    }
  });
  int ticks = 0;
  ASSERT_TRUE(pumpUntil([&] {
    std::lock_guard<std::mutex> lock(canvas->mutex);
    ticks = canvas->ticks;
    return ticks >= 300;
  }));
  done = true;
  game.join();
  canvas->stop();
  EXPECT_GT(canvas->renders, 0);
}
