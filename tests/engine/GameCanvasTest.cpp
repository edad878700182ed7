/*
 * Tests the canvas in three settings. The Canvas fixture calls tick() and renderDirty() itself,
 * without starting the canvas, so that dirty areas, paint order and back buffer pixels can be
 * checked step by step. The plain GameCanvas tests cover input, waiting and the handover of loaded
 * clips, and one of them starts the canvas and waits for it to handle events. CanvasData loads
 * layout data from real files in a temporary folder, with a fake window system that counts message
 * boxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CanvasTestKit.h"
#include "base/ByteArrayInputStream.h"
#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"
#include "engine/GameCanvas.h"
#include "engine/LayoutData.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "platform/FakeBackend.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"

using canvaskit::mouseEvent;
using canvaskit::TestCanvas;
using lang::Event;
using lang::Image;
using lang::make;
using lang::Rectangle;
using lang::Ref;
using lang::Sprite;
using lang::String;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGrey = 0xFF808080u;

Ref<Image> solid(int w, int h, uint32_t argb) {
  Ref<Image> img = make<Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) img->getPixels()[i] = argb;
  return img;
}

// Pixels are stored row by row, and there is no range check: x and y must lie inside the image.
uint32_t pixel(Image* img, int x, int y) { return img->getPixels()[y * img->getWidth() + x]; }

// A sprite that notes its updates and paints in a shared order.
class NotingSprite : public Sprite {
 public:
  // The name must be a lower-case letter, because paint() shifts it to upper case. In the shared
  // string 'b' then means sprite b was updated and 'B' that it was painted. The string is borrowed
  // and has to outlive the sprite.
  NotingSprite(std::string* order, char name) : m_order(order), m_name(name) {}
  bool update(int frame, Rectangle* dirty, lang::Region* region) override {
    *m_order += m_name;
    frames.push_back(frame);
    return Sprite::update(frame, dirty, region);
  }
  void paint(lang::Graphics* g) override {
    *m_order += static_cast<char>(m_name - 'a' + 'A');
    Sprite::paint(g);
  }
  // The frame numbers passed to update(), oldest first.
  std::vector<int> frames;

 private:
  std::string* m_order;
  char m_name;
};

// A canvas of 64x48 with three sprites in slots 0, 2 and 3 (slot 1 empty), the back buffer
// grey: a 10x10 red square at (4, 4), a blue one at (30, 20) and a green one on top of the red
// at (8, 8).
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas->getSprites()->setSize(4);
    add(0, 'a', solid(10, 10, kRed), 4, 4);
    add(2, 'b', solid(10, 10, kBlue), 30, 20);
    add(3, 'c', solid(4, 4, kGreen), 8, 8);
    canvas->createBackBuffer(64, 48);
    // Tick before render: the tick gathers the areas of the newly placed sprites and the render
    // clears them again. The tests therefore start with nothing dirty.
    canvas->tick();  // takes the sprites' first changes
    canvas->renderDirty();
    Image* back = canvas->getBackBuffer();
    // Painted over only after that render, so a pixel that is still grey in a test was not painted
    // by it.
    for (int i = 0; i < 64 * 48; ++i) back->getPixels()[i] = kGrey;
    // Drops the letters noted during this set-up.
    order.clear();
  }
  void TearDown() override { canvaskit::disposeWithSprites(canvas.get()); }
  NotingSprite* add(int slot, char name, const Ref<Image>& image, int x, int y) {
    auto* s = new NotingSprite(&order, name);
    s->setImage(image.get());
    s->setLocation(x, y);
    canvas->getSprites()->set(slot, s);
    return s;
  }
  // The cast is unchecked, so it fits only the slots filled by add(): 0, 2 and 3.
  NotingSprite* sprite(int slot) { return static_cast<NotingSprite*>(canvas->getSprites()->at(slot)); }

  // Declared before the canvas and so destroyed after it, because the sprites keep a pointer to
  // this string.
  std::string order;
  Ref<TestCanvas> canvas = make<TestCanvas>();
};

}  // namespace

TEST_F(Canvas, MarkingDirty) {
  struct Case {
    const char* name;
    std::vector<Rectangle> marks;  // width -1 stands for a null rectangle
    bool dirty;
    Rectangle expected;
  };
  const Case kCases[] = {
      {"a rectangle of width 0 changes nothing", {Rectangle(5, 5, 0, 9)}, false, Rectangle()},
      {"null marks the whole canvas", {Rectangle(0, 0, -1, 0)}, true, Rectangle(0, 0, 64, 48)},
      {"the first rectangle is copied", {Rectangle(3, 4, 5, 6)}, true, Rectangle(3, 4, 5, 6)},
      {"later ones grow the union",
       {Rectangle(3, 4, 5, 6), Rectangle(20, 1, 2, 2)},
       true,
       Rectangle(3, 1, 19, 9)},
      {"null after a rectangle",
       {Rectangle(3, 4, 5, 6), Rectangle(0, 0, -1, 0)},
       true,
       Rectangle(0, 0, 64, 48)},
  };
  for (const Case& c : kCases) {
    // Rendering clears what the previous case marked, so the cases do not depend on each other.
    canvas->renderDirty();  // starts clean
    // Each r is a copy that is gone after its pass, so the rectangle compared below has to be the
    // canvas's own. For the union case, (3,4) to (8,10) and (20,1) to (22,3) span x 3 to 22 and y
    // 1 to 10, which is 19x9.
    for (Rectangle r : c.marks) canvas->repaintRect(r.width == -1 ? nullptr : &r);
    EXPECT_EQ(canvas->isDirty(), c.dirty) << c.name;
    const Rectangle& d = canvas->getDirtyRect();
    EXPECT_TRUE(d.x == c.expected.x && d.y == c.expected.y && d.width == c.expected.width &&
                d.height == c.expected.height)
        << c.name << ": " << d.x << "," << d.y << " " << d.width << "x" << d.height;
  }
  // Null replaces the region by the one rectangle of the canvas.
  Rectangle small(1, 1, 2, 2);
  canvas->repaintRect(&small);
  canvas->repaintRect(nullptr);
  // The region is checked apart from the dirty rectangle. This spot is far from the small mark, so
  // it is covered only if null really put the whole canvas into the region.
  EXPECT_TRUE(canvas->m_dirtyRegion.intersects(Rectangle(60, 40, 1, 1)));
}

TEST_F(Canvas, TickAdvancesEverySpriteInOrderAndCollectsTheirChanges) {
  // Taken before the first tick, as the base for the counter checks here and at the end.
  const int frame = canvas->getFrame();
  canvas->tick();
  EXPECT_EQ(order, "abc") << "the empty slot is skipped";
  EXPECT_EQ(canvas->getFrame(), frame + 1);
  EXPECT_FALSE(canvas->isDirty()) << "nothing moved";

  sprite(2)->setLocation(40, 30);
  sprite(3)->setLocation(0, 0);
  canvas->tick();
  EXPECT_TRUE(canvas->isDirty());
  const Rectangle& d = canvas->getDirtyRect();
  // Old and new places of both: (0,0)-(4,4), (8,8)-(12,12), (30,20)-(40,30), (40,30)-(50,40).
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(d.width, 50);
  EXPECT_EQ(d.height, 40);
  // The first tick passed the old counter value and this second one passed one more, so the
  // counter goes up after the sprites have been updated.
  EXPECT_EQ(sprite(0)->frames.back(), frame + 1) << "sprites see the frame counter";
}

TEST_F(Canvas, RenderPaintsOnlyTheSpritesInTheDirtyAreaIntoTheBackBuffer) {
  Image* back = canvas->getBackBuffer();
  Rectangle area(0, 0, 20, 20);  // the red and the green square, not the blue one
  canvas->repaintRect(&area);
  // Only the paints of the next render should be in the string.
  order.clear();
  canvas->renderDirty();
  EXPECT_EQ(order, "AC") << "index order, sprites outside the area left out";
  EXPECT_EQ(pixel(back, 5, 5), kRed);
  EXPECT_EQ(pixel(back, 9, 9), kGreen) << "higher indices lie on top";
  EXPECT_EQ(pixel(back, 35, 25), kGrey) << "the blue square was not in the area";
  EXPECT_FALSE(canvas->isDirty());
  EXPECT_TRUE(canvas->getDirtyRect().isEmpty());

  // The clip holds the paint to the dirty area even for a sprite that reaches out of it.
  for (int i = 0; i < 64 * 48; ++i) back->getPixels()[i] = kGrey;
  // Red covers 4 to 13 both ways, so this area cuts through it: (5,5) is inside the area, while
  // (7,7) belongs to the sprite but not to the area.
  Rectangle corner(0, 0, 6, 6);
  canvas->repaintRect(&corner);
  canvas->renderDirty();
  EXPECT_EQ(pixel(back, 5, 5), kRed);
  EXPECT_EQ(pixel(back, 7, 7), kGrey) << "outside the dirty area";

  // A whole-canvas mark paints everything.
  canvas->repaintRect(nullptr);
  // The corner render noted its paints too, so they are removed before the full one is checked.
  order.clear();
  canvas->renderDirty();
  EXPECT_EQ(order, "ABC");
  EXPECT_EQ(pixel(back, 35, 25), kBlue);
}

TEST_F(Canvas, AShownMessageIsABlackBoxInTheMiddle) {
  canvas->showMessage(String("Paused"));
  canvas->repaintRect(nullptr);
  canvas->renderDirty();
  Image* back = canvas->getBackBuffer();
  // On 64x48 the box starts at (16,12) and measures 32x24, which makes (47,35) its last pixel and
  // (48,36) the first one outside.
  EXPECT_EQ(pixel(back, 16, 12), 0xFF000000u) << "the box's corner: a quarter in";
  EXPECT_EQ(pixel(back, 47, 35), 0xFF000000u);
  EXPECT_NE(pixel(back, 48, 36), 0xFF000000u) << "half the size";
  // The sprites are still painted around the box.
  EXPECT_EQ(pixel(back, 5, 5), kRed);
  EXPECT_STREQ(canvas->getStatus().c_str(), "Paused");
}

TEST_F(Canvas, TheBackBufferIsReplacedOnlyForANewSize) {
  Image* before = canvas->getBackBuffer();
  canvas->createBackBuffer(64, 48);
  EXPECT_EQ(canvas->getBackBuffer(), before);
  canvas->createBackBuffer(0, 48);
  EXPECT_EQ(canvas->getBackBuffer(), before) << "a size of 0 is ignored";
  canvas->createBackBuffer(32, 48);
  ASSERT_NE(canvas->getBackBuffer(), nullptr);
  // The width is checked and not the address, since a new image could be placed where the old one
  // was.
  EXPECT_EQ(canvas->getBackBuffer()->getWidth(), 32);
}

// The area must stay marked when a flush has no window to copy to. If it were cleared, the first
// picture would be lost until something else marked it.
TEST_F(Canvas, FlushBeforeTheFirstWindowPaintKeepsTheAreaDirty) {
  canvas->repaintRect(nullptr);
  canvas->flush();
  EXPECT_TRUE(canvas->isDirty()) << "nothing to copy to yet";
}

TEST(GameCanvas, MouseInputIsQueuedOnlyWhileRunning) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  // An empty handler, so the events in this test have no further effect.
  canvas->onAction = [](Event*) {};
  Ref<Event> early = mouseEvent(canvas.get(), Event::MOUSE_DOWN, 1);
  EXPECT_FALSE(canvas->mouseDown(early.get(), 1, 0)) << "before start";
  EXPECT_FALSE(canvas->keyDown(nullptr, 's')) << "'s' before start does nothing";
  EXPECT_TRUE(canvas->isSoundOn());

  canvas->start();
  // Waits for one complete pass before sending input. That is why the list of handled entries can
  // be expected to begin with a pass that had no event.
  EXPECT_TRUE(canvas->waitFor([&] { return !canvas->handled.empty(); }));
  Ref<Event> down = mouseEvent(canvas.get(), Event::MOUSE_DOWN, 2);
  Ref<Event> up = mouseEvent(canvas.get(), Event::MOUSE_UP, 3);
  EXPECT_TRUE(canvas->mouseDown(down.get(), 2, 0));
  EXPECT_TRUE(canvas->mouseUp(up.get(), 3, 0));
  // Input is handled later than the mouse call returns, so the test waits for the last event
  // before it reads the lists. 1002 stands for the press at x 2 and 3003 for the release at x 3.
  EXPECT_TRUE(canvas->waitFor([&] { return canvas->hasHandled(3003); }));
  EXPECT_EQ(canvas->handledSoFar().front(), 0) << "a first pass without an event";
  EXPECT_EQ(canvas->eventsSoFar(), (std::vector<int>{1002, 3003})) << "then the events in order";

  EXPECT_TRUE(canvas->keyDown(nullptr, 's'));
  EXPECT_FALSE(canvas->isSoundOn());
  // Either case of the letter switches the sound, so the second key press turns it on again.
  // Another key is left unhandled and returns false.
  EXPECT_TRUE(canvas->keyDown(nullptr, 'S'));
  EXPECT_TRUE(canvas->isSoundOn());
  EXPECT_FALSE(canvas->keyDown(nullptr, 'x'));

  canvas->stop();
  Ref<Event> late = mouseEvent(canvas.get(), Event::MOUSE_MOVE, 4);
  EXPECT_FALSE(canvas->mouseMove(late.get(), 4, 0)) << "after stop: not handled";
  EXPECT_EQ(canvas->getEventQueue()->size(), 0) << "not queued after stop";
  canvas->dispose();
}

TEST(GameCanvas, RemoveEventsDropsOneKind) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  lang::Vector* queue = canvas->getEventQueue();
  // Filled directly, without starting the canvas, so nothing takes events out meanwhile. One move
  // is at the front and one between the others: both must go, and the remaining two must keep
  // their order.
  for (int id : {Event::MOUSE_MOVE, Event::MOUSE_DOWN, Event::MOUSE_MOVE, Event::MOUSE_UP})
    queue->addElement(mouseEvent(canvas.get(), id, 0).get());
  canvas->removeEvents(Event::MOUSE_MOVE);
  ASSERT_EQ(queue->size(), 2);
  EXPECT_EQ(queue->elementAs<Event>(0)->id, Event::MOUSE_DOWN);
  EXPECT_EQ(queue->elementAs<Event>(1)->id, Event::MOUSE_UP);
  queue->removeAllElements();
}

TEST(GameCanvas, WaitingForAnimationEndsWithTheFlagOrAtStop) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  canvas->setAnimating(true);
  std::thread tick([&] {
    // The flag is cleared and the waiters are woken under the canvas's lock. The test holds
    // whichever thread comes first: if the flag is already false, the wait has nothing to wait
    // for, and otherwise the notify ends it.
    lang::SyncLock lock(canvas.get());
    canvas->setAnimating(false);
    canvas->notifyAll();
  });
  canvas->waitWhileAnimating();
  tick.join();
  EXPECT_FALSE(canvas->isAnimating());

  canvas->setAnimating(true);
  // Stopping comes before the wait and leaves the flag set, so the wait can return only because of
  // the stop. If it did not, this test would hang instead of failing.
  canvas->stop();
  canvas->waitWhileAnimating();  // returns at once: stopping
  EXPECT_TRUE(canvas->isAnimating());
}

TEST(GameCanvas, SetUpKeepsTheClipsAndLetsTheNamesGo) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  // Four lists, each led by its count: two image names, two sound names, one int (7) and one
  // string (hello).
  std::string text = "2 +ia +ib 2 +sa \"\" 1 7 1 hello";
  auto stream = make<lang::ByteArrayInputStream>(reinterpret_cast<const lang::byte*>(text.data()),
                                                 static_cast<int>(text.size()));
  Ref<lang::StreamTokenizer> tok = lang::LayoutData::makeTokenizer(stream.get());
  lang::LayoutData::read(tok.get(), &canvas->m_imageNames, &canvas->m_soundNames, &canvas->m_layoutInts,
                         &canvas->m_layoutStrings);
  Ref<lang::AudioClip> clip = make<lang::AudioClip>();
  lang::ObjectArray sounds(2);
  // The second place stays null, which is why getSound(1) is expected to be null although it is
  // within the list.
  sounds[0] = clip.get();
  canvas->setup(nullptr, &sounds);
  EXPECT_TRUE(canvas->isLoaded());
  EXPECT_EQ(canvas->getSoundCount(), 2);
  EXPECT_EQ(canvas->getSound(0), clip.get());
  EXPECT_EQ(canvas->getSound(1), nullptr);
  EXPECT_EQ(canvas->getSound(2), nullptr) << "outside the list";
  // One reference is the local Ref and one the canvas's. The ObjectArray is still alive but adds
  // none, so after the canvas is released the count is back to 1.
  EXPECT_EQ(clip->refCount(), 2) << "the canvas holds its own reference";
  EXPECT_EQ(canvas->getImageNames().length, 0);
  EXPECT_EQ(canvas->getSoundNames().at(0), nullptr) << "released, not left dangling";
  // The ints and strings must outlast setup(), unlike the names, because they are still asked for
  // afterwards. An index outside the list gives 0 or an empty string.
  EXPECT_EQ(canvas->layoutInt(0), 7);
  EXPECT_EQ(canvas->layoutInt(1), 0) << "past the end";
  EXPECT_EQ(canvas->layoutInt(-1), 0);
  EXPECT_STREQ(canvas->layoutString(0).c_str(), "hello");
  EXPECT_STREQ(canvas->layoutString(5).c_str(), "");
  canvas->playSound(7);  // outside the list: nothing
  canvas->setSound(false);
  canvas.reset();
  EXPECT_EQ(clip->refCount(), 1);
}

namespace {

// Layout data from files and from the resource library; the window system's fake stands in
// for the message box.
class CanvasData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed first, so that a failed load opens no real message box and can be counted instead.
    fake = &plat::FakeBackend::install();
    plat::ResourceLibraryWriter writer;
    // One image name, one sound name, the two ints 3 and 4, and one string. The quotes keep "Main
    // menu" together as a single entry.
    const std::string menu = "1 +ibg 1 +sclick 2 3 4 1 \"Main menu\"";
    writer.addFile("MENUDAT", std::vector<uint8_t>(menu.begin(), menu.end()));
    fixtures::writeFile(dir.file("tovrin.dll"), writer.build());
    lang::setResourceLibraryName(String(dir.file("tovrin.dll").c_str()));
    // No images, no sounds, the single int -12 and no strings, so this also covers empty lists and
    // a negative number.
    const std::string loose = "0 0 1 -12 0";
    fixtures::writeFile(dir.file("accord.dat"), std::vector<uint8_t>(loose.begin(), loose.end()));
  }
  void TearDown() override {
    // The library name is set globally, so it is reset to keep it from reaching later tests.
    lang::setResourceLibraryName(String());
    plat::shutdownWindowSystem();
  }
  fixtures::TempDir dir{"canvasdata"};
  // Built from dir, so it has to be declared after it: members are initialised in the order of
  // declaration.
  String folder{dir.file("").c_str()};
  plat::FakeBackend* fake = nullptr;
};

}  // namespace

TEST_F(CanvasData, LayoutDataFromTheLibraryOrTheProgramFolder) {
  Ref<TestCanvas> menu = make<TestCanvas>();
  // The plus sign sends the lookup to the library instead of the folder, and the entry is found
  // although it was written in capitals.
  menu->init(folder, nullptr, String("+menudat"), 0);
  menu->loadData(folder);
  ASSERT_EQ(menu->getImageNames().length, 1);
  EXPECT_STREQ(menu->getImageNames().at(0)->c_str(), "+ibg");
  EXPECT_EQ(menu->layoutInt(1), 4);
  EXPECT_STREQ(menu->layoutString(0).c_str(), "Main menu");

  Ref<TestCanvas> game = make<TestCanvas>();
  game->init(folder, nullptr, String("accord.dat"), 0);
  game->loadData(folder);
  EXPECT_EQ(game->layoutInt(0), -12);
  // Neither load reported an error.
  EXPECT_EQ(fake->nativeBoxes(), 0);
}

TEST_F(CanvasData, AMissingFileIsReportedOnceAndLeavesEmptyLists) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  canvas->init(folder, nullptr, String("missing.dat"), 0);
  canvas->loadData(folder);
  EXPECT_EQ(fake->nativeBoxes(), 1);
  // The message has to name the file that could not be found.
  EXPECT_NE(fake->lastNativeBoxText().find("missing.dat"), std::string::npos) << fake->lastNativeBoxText();
  EXPECT_EQ(canvas->getImageNames().length, 0);
  // Reading from the canvas still works after the failed load and gives the same 0 as an index
  // past the end.
  EXPECT_EQ(canvas->layoutInt(0), 0);
}
