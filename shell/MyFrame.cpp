/*
 * Runs the application window and the change from one screen to the next. create shows the main
 * menu, starts its loading and then makes the popup; a finished screen calls action, which posts a
 * message, so nextCanvas runs from handleMessage and not inside the old screen's call. The
 * background and the popup are made once in create and handed to whichever table opens next.
 */
#include "shell/MyFrame.h"

#include "base/Color.h"
#include "base/Cursor.h"
#include "base/Event.h"
#include "base/Graphics.h"
#include "base/ImageArray.h"
#include "base/SyncLock.h"
#include "platform/EmbeddedArt.h"
#include "platform/Window.h"
#include "shell/MainCanvas.h"
#include "shell/StoredOptions.h"

namespace lang {

namespace {
const char* const kPopupImages[MenuPopup::kImages] = {
    "+imenu",        "+imuteck",   "+ibmute",     "+ibreplay", "+ibhighscores",
    "+ibinstruct",   "+ibsettings", "+ibmainmenu", "+ibexit",
};
const Rectangle kScreen(0, 0, 640, 480);
}  // namespace

String MyFrame::titleText;

MyFrame::MyFrame(const CanvasFactory& factory) : m_factory(factory) {}

MyFrame::~MyFrame() = default;

bool MyFrame::instanceOf(const char* name) const {
  return classNameIs(name, className()) || LoaderFrame::instanceOf(name);
}

bool MyFrame::create(Component* parent, const Rectangle& client) {
  // Set before the base class makes the window, because eraseBackground paints this text as soon
  // as an erase arrives.
  titleText = "Quillbrook Solitaire is setting up the tables...";
  if (!LoaderFrame::create(parent, client)) return false;
  plat::setWindowText(getHandle(), String::loadString(kTitleString).c_str());
  setIcon(plat::kProgramIconGroup);

  Ref<MainCanvas> menu = make<MainCanvas>();
  menu->create(this, kScreen);
  init(menu.get(), CanvasFactory::kMenuData, kProduct);
  setVisible(true);

  m_background = loadImage("@ibg");
  menu->setBackground(m_background.get());
  menu->setScheme(options::scheme(getSettings()));

  startLoading();
  menu->requestFocus();
  // The table popup's pictures are nothing the main menu shows: they are read while the
  // loader reads the menu's.
  Ref<Image> images[MenuPopup::kImages];
  ImageArray array(MenuPopup::kImages);
  for (int i = 0; i < MenuPopup::kImages; ++i) {
    images[i] = loadImage(kPopupImages[i]);
    array.set(i, images[i].get());
  }
  m_menu = make<MenuPopup>(&array);
  m_menu->setLocation(kPopupX, kPopupY);
  m_menu->setVisible(false);  // until a table's menu button is hovered
  return true;
}

void MyFrame::eraseBackground(Graphics* g) {
  // Nothing here clears the flag again, so the notice belongs to the first load only and later
  // screen changes do not paint it.
  if (m_bLoaded || g == nullptr) return;
  if (!m_noticeFont) {
    m_noticeFont = make<Font>("Arial", Font::PLAIN, 12);
    m_noticeMetrics = m_noticeFont->getFontMetrics();
  }
  g->setColor(Color(0, 0, 0));
  g->fillRect(0, 0, 640, 480);
  g->setColor(Color(255, 255, 255));
  g->setFont(m_noticeFont.get());
  g->drawString(titleText, 10, 480 - (m_noticeMetrics ? m_noticeMetrics->getHeight() : 12));
}

void MyFrame::update(Graphics*) {
  // The screen's own window covers the client area; the monitor orders this with a switch.
  SyncLock lock(static_cast<Object*>(this), true);
}

void MyFrame::onLoaded() {
  // Set before the base class runs, so an erase it causes no longer paints the notice.
  m_bLoaded = true;
  LoaderFrame::onLoaded();
}

bool MyFrame::action(Event* e) {
  if (e != nullptr && e->arg != nullptr && e->arg->instanceOf(GameCanvas::className())) {
    plat::postMessage(getHandle(), WM_NEXTCANVAS, 0, 0);
  }
  // True for other events as well; they are dropped here.
  return true;
}

intptr_t MyFrame::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == WM_NEXTCANVAS) {
    nextCanvas();
    return 0;
  }
  return LoaderFrame::handleMessage(msg, wParam, lParam);
}

void MyFrame::nextCanvas() {
  Cursor::waitCursor.set();
  // This reference keeps the old screen alive past setCanvas, since its window handle is needed
  // for the last line.
  Ref<GameCanvas> old(getCanvas());
  if (!old) return;
  Ref<SolitaireCanvas> next;
  String dataName;
  if (MainCanvas* menu = cast<MainCanvas>(old.get())) {
    const int game = menu->getChosenGame();
    const TableMaker maker = m_factory.maker(game);
    if (maker != nullptr) next = maker();
    // Reached with no maker or with a maker that returned nothing. The menu is still the current
    // canvas, so it only has to be refreshed.
    if (!next) {
      menu->refresh();
      return;
    }
    next->create(this, kScreen);
    next->setBackground(m_background.get());
    next->setMenu(m_menu.get());
    dataName = CanvasFactory::dataName(game);
  } else {
    next = make<MainCanvas>();
    next->create(this, kScreen);
    dataName = CanvasFactory::kMenuData;
  }
  next->init(getProgramFolder(), getSettings(), dataName, 0);
  setCanvas(next.get());  // the old screen stops here; a game saves its position
  startLoading();
  next->requestFocus();
  next.reset();
  plat::destroyWindow(old->getHandle());
}

}  // namespace lang
