// Opens a frame that shows text and rectangles, for a look at the window layer's drawing.
// Closes itself after the given number of seconds (default 30), or when its window is closed.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/Frame.h"
#include "base/GraphicsW.h"
#include "platform/EmbeddedArt.h"
#include "platform/WindowBackend.h"

namespace {

using namespace lang;

class DemoCanvas : public Component {
 public:
  void paint(Graphics* g) override {
    g->setColor(Color(0x0B5D2E));
    g->fillRect(0, 0, 640, 480);
    g->setColor(Color(0x083F20));
    g->fillRect(20, 60, 600, 400);
    const Color cards[] = {Color(0xFFFFFF), Color(0xB22222), Color(0x1E3A8A), Color(0xF2C14E)};
    for (int i = 0; i < 4; ++i) {
      g->setColor(Color(0x000000));
      // Each card is a black 90 x 126 rectangle with its colour laid 1 pixel inside at 88 x 124,
      // which leaves a one-pixel black edge. The step of 110 leaves 20 between cards: the last one
      // (i = 3) spans x 370 to 460.
      g->fillRect(40 + i * 110, 90, 90, 126);
      g->setColor(cards[i]);
      g->fillRect(41 + i * 110, 91, 88, 124);
    }
    g->setFont(title.get());
    g->setColor(Color::white);
    g->drawString("Quillbrook Solitaire", 40, 42);
    g->setFont(body.get());
    g->setColor(Color(0xF5F5DC));
    g->drawString("Spider  Lucky  Circle  Blitz  Propeller  Monte  Accordion  Canfield  Russian  Cross", 40,
                  260);
    g->drawStringInRect(
        "This line is far too long for its box, so it is cut at a whole word with an ellipsis",
        Rectangle(40, 280, 360, 20));
    g->setFont(small.get());
    g->setColor(Color(0xFFFF00));
    g->drawString("Arial 12 is Liberation Sans here: crisp text, the metrics of the original.", 40, 330);
    int curve[] = {0, 0, 60, -80, 120, 0};
    g->drawCurve(curve, 3, 460, 420, 1);
    int fill[] = {0, 0, 40, -60, 80, 0};
    // The points start at 0,0 and the call is given no position, so the origin is moved instead:
    // the shape's base runs from x 540 to 620 at y 440. The opposite translate must follow, or
    // later drawing would be shifted.
    g->translate(540, 440);
    g->fillCurve(fill, 3, 1);
    g->translate(-540, -440);
  }
  // Made once with the canvas, so that each paint reuses them.
  Ref<Font> title = make<Font>("Arial", Font::BOLD, 28);
  Ref<Font> body = make<Font>("Arial", Font::PLAIN, 16);
  Ref<Font> small = make<Font>("Arial", Font::PLAIN, 12);
};

class DemoFrame : public Frame {
 public:
  void quit() override { plat::postQuitMessage(0); }
  void onDestroy() override { plat::postQuitMessage(0); }
  // Closing only asks for disposal; the quit message that ends main's loop is posted from
  // onDestroy.
  void onClose() override { disposeLater(); }
  void onActivate(bool active) override { restoreFocus(active); }
};

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number gives 0, so the demo then quits at once.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  Ref<DemoFrame> frame = make<DemoFrame>();
  if (!frame->create(nullptr, Rectangle(0, 0, 640, 480))) return 1;
  plat::setWindowText(frame->getHandle(), "Quillbrook window demo");
  frame->setIcon(plat::kProgramIconGroup);
  Ref<DemoCanvas> canvas = make<DemoCanvas>();
  canvas->create(frame.get(), Rectangle(0, 0, 640, 480));
  canvas->setCursor(&Cursor::handCursor);
  frame->setVisible(true);
  canvas->setVisible(true);
  // Detached, as the window may be closed first: main then returns without waiting out the sleep.
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    plat::postQuitMessage(0);
  }).detach();
  plat::Msg m;
  while (plat::getMessage(m)) plat::dispatchMessage(m);
  // Both references are dropped, the child's before its parent's, while the window system is still
  // up.
  canvas.reset();
  frame.reset();
  plat::shutdownWindowSystem();
  return 0;
}
