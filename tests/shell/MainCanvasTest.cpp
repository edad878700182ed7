/*
 * Builds the main menu from the real resource library and feeds it pointer events, then reads the
 * result from its sprites. A move over a game button chooses that game and shows its preview, and
 * a move elsewhere takes both away. A press on a game button shows the notice and freezes the menu
 * until refresh is called. Such a press waits for frames, so the helper sends it from a second
 * thread while the test thread calls tick.
 */
#include "shell/MainCanvas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "base/ImageArray.h"
#include "base/ResourceLibrary.h"
#include "engine/AssetNames.h"
#include "engine/RotateCardSprite.h"
#include "engine/TextSprite.h"
#include "shell/MenuPreview.h"
#include "support/TempFolder.h"

using lang::ButtonSprite;
using lang::Event;
using lang::MainCanvas;
using lang::make;
using lang::Ref;
using lang::RotateCardSprite;
using lang::Sprite;
using lang::String;
using lang::User;

namespace {

// Replaces the two actions that reach outside the menu with a counter and a stored string, so
// tests can see what was asked for without a program ending or a browser opening.
class TestMenu : public MainCanvas {
 public:
  void quit() override { ++quits; }
  void openWebAddress(const String& address) override { opened = address.c_str(); }
  int quits = 0;
  std::string opened;
};

// The main menu as the program builds it, on the real resource library, without a window.
struct Menu {
  // The configure step runs before init, so stored values are in place when the canvas first gets
  // the settings. It is a plain function pointer, so a lambda passed here must capture nothing.
  explicit Menu(void (*configure)(User*) = nullptr) {
    lang::setResourceLibraryName(QB_BIN_DIR "/tovrin.dll");
    settings = User::createInMemory();
    if (configure != nullptr) configure(settings.get());
    canvas = make<TestMenu>();
    canvas->init("", settings.get(), "+menudat", 0);
    // The names are there only after init, and setup needs the loaded images, which fixes the
    // order: init, load, setup.
    lang::StringArray& names = canvas->getImageNames();
    EXPECT_EQ(names.length, MainCanvas::kImageCount);
    lang::ImageArray images(names.length);
    // Keeps a reference to each loaded image until the constructor ends, so all of them outlive
    // the setup call.
    Ref<lang::Image> held[MainCanvas::kImageCount];
    // The EXPECT above reports a wrong length but does not stop, so the second bound keeps a
    // longer list from running past the end of held.
    for (int i = 0; i < names.length && i < MainCanvas::kImageCount; ++i) {
      held[i] = lang::assets::loadImage(settings.get(), "", *names.at(i));
      images.set(i, held[i].get());
    }
    lang::ObjectArray sounds;
    canvas->setup(&images, &sounds);
  }

  template <class T = Sprite>
  T* sprite(int index) const {
    // Some slots are empty, such as 1 to 7 after setup. The helpers below use the result without a
    // check, so pass them only an index the menu fills.
    return lang::cast<T>(canvas->getSprites()->at(index));
  }
  ButtonSprite* button(int index) const { return sprite<ButtonSprite>(index); }

  Ref<Event> eventAt(int id, int x, int y) {
    Ref<Event> e = make<Event>(canvas.get(), id, nullptr);
    e->x = x;
    e->y = y;
    return e;
  }
  // The middle of button i.
  void moveTo(int i) {
    Ref<Event> e = eventAt(Event::MOUSE_MOVE, button(i)->getX() + button(i)->getWidth() / 2,
                           button(i)->getY() + button(i)->getHeight() / 2);
    canvas->mouseMoved(e.get());
  }
  void moveTo(int x, int y) { canvas->mouseMoved(eventAt(Event::MOUSE_MOVE, x, y).get()); }
  // A press on button i; a game button's press waits for the render thread, played here.
  void press(int i) {
    Ref<Event> e = eventAt(Event::MOUSE_DOWN, button(i)->getX() + 3, button(i)->getY() + button(i)->getHeight() / 2);
    std::atomic<bool> done{false};
    // On the test thread this call would block for good on a game button, since nothing would be
    // left to call tick. The flag is atomic because both threads use it.
    std::thread input([&] {
      canvas->mousePressed(e.get());
      done = true;
    });
    // Ends as soon as the press returns. Up to 2000 ticks with a pause of at least 1 ms each give
    // it about two seconds or more.
    for (int frames = 0; !done && frames < 2000; ++frames) {
      canvas->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread uses e and done by reference, so it must finish before they go out of scope;
    // destroying a thread that was not joined would also end the program.
    input.join();
  }
  int visibleCards() const {
    int n = 0;
    // Each visible card adds 1. The loop covers every preview slot, so cards left over from a
    // larger preview would be counted too.
    for (int i = 0; i < MainCanvas::kPreviewCardCount; ++i) n += sprite(MainCanvas::kFirstPreviewCard + i)->isVisible();
    return n;
  }

  // Declared before canvas and therefore released after it, as init was given only the raw
  // pointer.
  Ref<User> settings;
  Ref<TestMenu> canvas;
};

TEST(MainCanvas, OpensBrowsingWithEveryButtonInItsNormalLook) {
  Menu m;
  for (int i = MainCanvas::kFirstGameButton; i <= MainCanvas::kLinkButton; ++i) {
    // Stops the test at a missing button, before the next lines would use a null pointer.
    ASSERT_NE(m.button(i), nullptr) << i;
    EXPECT_EQ(m.button(i)->getState(), ButtonSprite::NORMAL) << i;
    EXPECT_TRUE(m.button(i)->isVisible()) << i;
  }
  EXPECT_FALSE(m.sprite(MainCanvas::kPreviewFrame)->isVisible());
  EXPECT_FALSE(m.sprite(MainCanvas::kNotice)->isVisible());
  EXPECT_FALSE(m.sprite(MainCanvas::kRecordText)->isVisible());
  EXPECT_EQ(m.visibleCards(), 0);
  // -1 stands for no game chosen.
  EXPECT_EQ(m.canvas->getChosenGame(), -1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(m.canvas->getSprites()->at(i), nullptr) << i;
}

TEST(MainCanvas, HoveringAGameShowsItsPreviewAndRecord) {
  Menu m([](User* u) {
    // Two counts that share no digit, so finding '4' in the record cannot be an accident of
    // finding 17.
    u->setInt("CROSSW", 4);
    u->setInt("CROSSL", 17);
  });
  m.moveTo(MainCanvas::kFirstGameButton + 9);
  EXPECT_EQ(m.button(MainCanvas::kFirstGameButton + 9)->getState(), ButtonSprite::HOVER);
  EXPECT_EQ(m.button(MainCanvas::kFirstGameButton)->getState(), ButtonSprite::NORMAL);
  EXPECT_EQ(m.canvas->getChosenGame(), 9);
  Sprite* frame = m.sprite(MainCanvas::kPreviewFrame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->getX(), m.canvas->layoutInt(90 + 18));
  EXPECT_EQ(frame->getY(), m.canvas->layoutInt(91 + 18));
  EXPECT_EQ(m.visibleCards(), 52);
  const std::string record = m.sprite<lang::TextSprite>(MainCanvas::kRecordText)->getText().c_str();
  EXPECT_NE(record.find('4'), std::string::npos) << record;
  EXPECT_NE(record.find("17"), std::string::npos) << record;
  const std::string level = m.sprite<lang::TextSprite>(MainCanvas::kDifficultyText)->getText().c_str();
  EXPECT_NE(level.find("Medium"), std::string::npos) << level;
  // The cards fade in from fully transparent.
  EXPECT_EQ(m.sprite<RotateCardSprite>(MainCanvas::kFirstPreviewCard)->getCardAlpha(), 0);

  // Exit and link look hovered too, but show no preview.
  m.moveTo(MainCanvas::kExitButton);
  EXPECT_EQ(m.button(MainCanvas::kExitButton)->getState(), ButtonSprite::HOVER);
  EXPECT_EQ(m.button(MainCanvas::kFirstGameButton + 9)->getState(), ButtonSprite::NORMAL);
  EXPECT_FALSE(frame->isVisible());
  // The choice made by hovering follows the pointer: leaving the game button for exit clears it
  // along with the preview.
  EXPECT_EQ(m.canvas->getChosenGame(), -1);
  EXPECT_EQ(m.visibleCards(), 0);
  EXPECT_FALSE(m.sprite(MainCanvas::kRecordText)->isVisible());
  // A point over no button, which must also take the hover look off the exit button.
  m.moveTo(2, 2);
  EXPECT_EQ(m.button(MainCanvas::kExitButton)->getState(), ButtonSprite::NORMAL);
}

// Counts a damaged store holds beyond what play reaches are shown within it.
TEST(MainCanvas, TheRecordShowsCountsWithinTheirBounds) {
  Menu m([](User* u) {
    // One count below zero and one at the top of a 32-bit int, to try both ends of the range.
    u->setInt("CROSSW", -5);
    u->setInt("CROSSL", 2147483647);
  });
  m.moveTo(MainCanvas::kFirstGameButton + 9);
  const std::string record = m.sprite<lang::TextSprite>(MainCanvas::kRecordText)->getText().c_str();
  // Any hyphen fails this, so the record's wording must not contain one of its own.
  EXPECT_EQ(record.find('-'), std::string::npos) << record;
  EXPECT_EQ(record.find("2147483647"), std::string::npos) << record;
  EXPECT_NE(record.find(std::to_string(SolitaireState::kMaxCount)), std::string::npos) << record;
}

TEST(MainCanvas, APreviewThatShowsIsNotRestartedAndANewGameReplacesIt) {
  Menu m;
  m.moveTo(MainCanvas::kFirstGameButton + 2);  // Circle: turned cards
  RotateCardSprite* first = m.sprite<RotateCardSprite>(MainCanvas::kFirstPreviewCard + 1);
  EXPECT_EQ(first->getAngle(), 330);
  // The alpha of 128 serves as a marker. A new preview starts at 0, so a restart by the next move,
  // which stays on the same button, would wipe it out.
  first->setTint(128, 128, 128, 128);
  m.moveTo(m.button(MainCanvas::kFirstGameButton + 2)->getX() + 5, m.button(MainCanvas::kFirstGameButton + 2)->getY() + 5);
  EXPECT_EQ(first->getCardAlpha(), 128);  // still the same preview

  m.moveTo(MainCanvas::kFirstGameButton + 1);  // Lucky: 54 cards
  EXPECT_EQ(m.visibleCards(), 54);
  // Lucky fills slots 0 to 53, so slot 54 is the first that must stay hidden.
  EXPECT_FALSE(m.sprite(MainCanvas::kFirstPreviewCard + 54)->isVisible());
  // Going back through Circle leaves turned cards behind, such as slot 1 at 330, so the zero
  // angles checked below show that Spider's preview resets them.
  m.moveTo(MainCanvas::kFirstGameButton + 2);
  m.moveTo(MainCanvas::kFirstGameButton);  // Spider lays its cards straight
  EXPECT_EQ(m.visibleCards(), 55);
  for (int i = 0; i < 55; ++i) EXPECT_EQ(m.sprite<RotateCardSprite>(MainCanvas::kFirstPreviewCard + i)->getAngle(), 0) << i;
  // Its first entry is a back at (20 + 5 + 239, 10 + 10 + 210).
  RotateCardSprite* stock = m.sprite<RotateCardSprite>(MainCanvas::kFirstPreviewCard);
  EXPECT_EQ(stock->getColumn(), 0);
  EXPECT_EQ(stock->getX(), 264);
  EXPECT_EQ(stock->getY(), 230);
}

TEST(MainCanvas, PressingAGameChoosesItAndFreezesTheMenuUntilRefreshed) {
  struct Case {
    int button;
    int game;
  };
  // The game number is the button's distance from kFirstGameButton. Each case gets a new menu, so
  // the count of quits starts from 0 both times.
  for (const Case c : {Case{MainCanvas::kFirstGameButton, 0}, Case{MainCanvas::kFirstGameButton + 9, 9}}) {
    Menu m;
    m.moveTo(c.button);
    m.press(c.button);
    EXPECT_EQ(m.canvas->getChosenGame(), c.game);
    EXPECT_TRUE(m.sprite(MainCanvas::kNotice)->isVisible());
    EXPECT_EQ(m.button(MainCanvas::kExitButton)->getState(), ButtonSprite::DISABLED);
    EXPECT_EQ(m.button(MainCanvas::kLinkButton)->getState(), ButtonSprite::DISABLED);
    EXPECT_FALSE(m.canvas->isAnimating());

    // While the notice shows, moves and presses do nothing.
    m.moveTo(MainCanvas::kFirstGameButton + 4);
    EXPECT_EQ(m.canvas->getChosenGame(), c.game);
    EXPECT_NE(m.button(MainCanvas::kFirstGameButton + 4)->getState(), ButtonSprite::HOVER);
    m.press(MainCanvas::kFirstGameButton + 4);
    EXPECT_EQ(m.canvas->getChosenGame(), c.game);

    // Only now does the menu answer again: exit and link return to normal, and the exit press
    // below is counted.
    m.canvas->refresh();
    EXPECT_FALSE(m.sprite(MainCanvas::kNotice)->isVisible());
    EXPECT_EQ(m.button(MainCanvas::kExitButton)->getState(), ButtonSprite::NORMAL);
    EXPECT_EQ(m.button(MainCanvas::kLinkButton)->getState(), ButtonSprite::NORMAL);
    m.press(MainCanvas::kExitButton);
    EXPECT_EQ(m.canvas->quits, 1);
  }
}

TEST(MainCanvas, ExitQuitsAndTheLinkOpensTheStoredAddress) {
  Menu m;
  m.press(MainCanvas::kExitButton);
  EXPECT_EQ(m.canvas->quits, 1);
  // The link still answers after the exit press, because quit only counts here. With no address
  // stored, the default is opened.
  m.press(MainCanvas::kLinkButton);
  EXPECT_EQ(m.canvas->opened, MainCanvas::kDefaultVisitUrl);
  EXPECT_EQ(m.canvas->getChosenGame(), -1);
  EXPECT_FALSE(m.sprite(MainCanvas::kNotice)->isVisible());

  Menu stored([](User* u) { u->setString("VISITURL", "https://example.org/cards"); });
  stored.press(MainCanvas::kLinkButton);
  EXPECT_EQ(stored.canvas->opened, "https://example.org/cards");
}

TEST(MainCanvas, WithoutShowLinkTheLinkCannotBePressedOrHovered) {
  Menu m([](User* u) { u->setInt("SHOWLINK", 0); });
  ButtonSprite* link = m.button(MainCanvas::kLinkButton);
  EXPECT_EQ(link->getState(), ButtonSprite::DISABLED);
  m.moveTo(MainCanvas::kLinkButton);
  EXPECT_EQ(link->getState(), ButtonSprite::DISABLED);
  m.press(MainCanvas::kLinkButton);
  EXPECT_TRUE(m.canvas->opened.empty());
  // In a menu that shows its link, refresh sets this button back to normal; here it has to leave
  // it disabled.
  m.canvas->refresh();
  EXPECT_EQ(link->getState(), ButtonSprite::DISABLED);
}

TEST(MainCanvas, OnlyPressesAndMovesReachTheMenu) {
  Menu m;
  EXPECT_TRUE(m.canvas->handleAction());  // no current event
  EXPECT_FALSE(m.canvas->isGameInProgress());
  EXPECT_FALSE(m.canvas->isConfirmShowing());
  EXPECT_EQ(m.canvas->getScore(), 0);
  EXPECT_TRUE(m.canvas->createState());
}

// A loose layout file that lists far less than the menu reads: the menu comes up without
// the missing pictures and places, and the pointer and presses find nothing to break.
TEST(MainCanvas, AShortLooseLayoutLeavesAMenuThatStillAnswers) {
  TempFolder folder;
  {
    // The inner block closes the stream, so the whole file is on disk before init reads it.
    std::ofstream out(folder / MainCanvas::kLooseData);
    // After the first line, each list starts with its count: two image names, an empty list, five
    // integers and another empty list.
    out << "; short\r\n2 \"+imainbg\" \"+imainglow\"\r\n0\r\n5 1 3 1 0 2\r\n0\r\n";
  }
  lang::setResourceLibraryName(QB_BIN_DIR "/tovrin.dll");
  Ref<User> settings = User::createInMemory();
  Ref<TestMenu> canvas = make<TestMenu>();
  // With an empty data name the canvas takes the loose file from the folder. The slash is added
  // because the folder is given as a prefix.
  canvas->init(String(folder.path().c_str()) + "/", settings.get(), "", 0);
  EXPECT_EQ(std::string(canvas->getDataName().c_str()), MainCanvas::kLooseData);
  EXPECT_EQ(canvas->getImageNames().length, 2);
  lang::ImageArray images(2);
  Ref<lang::Image> held[2];
  for (int i = 0; i < 2; ++i) {
    held[i] = lang::assets::loadImage(settings.get(), "", *canvas->getImageNames().at(i));
    images.set(i, held[i].get());
  }
  lang::ObjectArray sounds;
  canvas->setup(&images, &sounds);
  // Sweeps the pointer over a 16 by 12 grid, 192 moves in all, so that positions across the whole
  // 640 by 480 area are tried.
  for (int y = 0; y < 480; y += 40) {
    for (int x = 0; x < 640; x += 40) {
      Ref<Event> e = make<Event>(canvas.get(), Event::MOUSE_MOVE, nullptr);
      e->x = x;
      e->y = y;
      canvas->mouseMoved(e.get());
    }
  }
  // Asks for a game whose layout entries are not in the short file, then for no game, and then
  // runs a frame. The test passes if none of this crashes.
  canvas->showPreview(3);
  canvas->showPreview(-1);
  canvas->tick();
  SUCCEED();
}

}  // namespace
