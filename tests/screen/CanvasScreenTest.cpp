// A running screen on a real X server: its sprites reach the screen through the back buffer
// and the window, and a click on a card reaches the screen's handler on its input thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ScreenSession.h"
#include "base/Frame.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "platform/WindowBackend.h"
#include "tests/engine/CanvasTestKit.h"

namespace lang {
namespace {

// The callbacks overridden here are empty, so closing or activating the window sets nothing else
// off; the fixture destroys the window itself in TearDown.
class TableFrame : public Frame {
 public:
  void quit() override {}
  void onDestroy() override {}
  void onClose() override {}
  void onActivate(bool) override {}
};

Sprite* spriteOf(int w, int h, uint32_t argb, int x, int y) {
  Ref<Image> image = make<Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) image->getPixels()[i] = argb;
  auto* sprite = new Sprite();
  sprite->setImage(image.get());
  sprite->setLocation(x, y);
  return sprite;
}

class CanvasScreenTest : public screen::SharedServerTest {
 protected:
  static void SetUpTestSuite() { startServer({"xdotool", "import"}); }
  void SetUp() override {
    if (!serverRunning()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    frame = make<TableFrame>();
    ASSERT_TRUE(frame->create(nullptr, Rectangle(0, 0, 640, 480)));
    canvas = make<canvaskit::TestCanvas>();
    canvas->paintForReal = true;
    ASSERT_TRUE(canvas->create(frame.get(), Rectangle(0, 0, 640, 480)));
    canvas->getSprites()->setSize(2);
    canvas->getSprites()->set(0, spriteOf(640, 480, 0xFF106030u, 0, 0));
    // Later sprites are expected over earlier ones: this red card covers x 100 to 170 and y 100 to
    // 195 of the green table at index 0, so a probe at (130, 150) tells whether the card is drawn.
    canvas->getSprites()->set(1, spriteOf(71, 96, 0xFFFF0000u, 100, 100));
    frame->setVisible(true);
    canvas->setVisible(true);
    screen::pumpFor(300);
  }
  // Runs after a skipped or failed SetUp too, hence the null checks. The sprites go first, then
  // the window; the short pump lets its last messages be handled while the canvas and frame
  // objects are still held.
  void TearDown() override {
    if (canvas) canvaskit::disposeWithSprites(canvas.get());
    if (frame) {
      plat::destroyWindow(frame->getHandle());
      screen::pumpFor(50);
    }
    canvas.reset();
    frame.reset();
  }
  // The colour the X server shows at a point of the canvas (the frame sits at 192, 144).
  std::string shown(int x, int y) {
    const std::string out = screen::run("import -window root -crop 1x1+" + std::to_string(192 + x) + "+" +
                                        std::to_string(144 + y) + " -depth 8 txt:- 2>/dev/null");
    // "# ImageMagick pixel enumeration: ..." then "0,0: (255,0,0)  #FF0000  red".
    const size_t line = out.find('\n');
    // The search starts at the line break because the heading line begins with a '#' of its own.
    // Without a second line the result is empty, which matches no colour, so a polling caller just
    // tries again.
    const size_t hash = line == std::string::npos ? line : out.find('#', line);
    return hash == std::string::npos ? std::string() : out.substr(hash, 7);
  }

  Ref<TableFrame> frame;
  Ref<canvaskit::TestCanvas> canvas;
};

TEST_F(CanvasScreenTest, CardsAppearAndClicksOnThemArrive) {
  canvas->start();
  EXPECT_TRUE(screen::pumpUntil([&] { return shown(130, 150) == "#FF0000"; })) << shown(130, 150);
  EXPECT_EQ(shown(20, 20), "#106030") << "the table around the card";

  screen::run("xdotool mousemove " + std::to_string(192 + 120) + " " + std::to_string(144 + 130) +
              " click 1");
  ASSERT_TRUE(screen::pumpUntil(
      [&] {
        // An event is recorded as its type times 1000 plus the x of the click on the canvas, 120
        // here and not 20 from the card's edge. Waiting for the release means the press is already
        // in the list.
        const std::vector<int> seen = canvas->eventsSoFar();
        return !seen.empty() && seen.back() == Event::MOUSE_UP * 1000 + 120;
      },
      10000));
  const std::vector<int> seen = canvas->eventsSoFar();
  // Guards the index below, as size() - 2 would wrap round on a shorter list.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], Event::MOUSE_DOWN * 1000 + 120);

  // Moved while the canvas is running; both points must be right in the same poll, so a card drawn
  // at its new place with the old one left behind does not pass.
  canvas->getSprites()->at(1)->setLocation(400, 300);
  EXPECT_TRUE(screen::pumpUntil([&] { return shown(430, 350) == "#FF0000" && shown(130, 150) == "#106030"; }))
      << "the card moved and the table shows again where it was";
  canvas->stop();
}

}  // namespace
}  // namespace lang
