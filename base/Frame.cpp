/*
 * Creates the top-level window, centres it and switches it between windowed and full-screen
 * display. create turns a wanted client size into an outer rectangle; setFullScreen has
 * chooseDisplayMode pick a mode, changes the display and then places the window by m_bFullScreen.
 * That flag is the shared state: it follows what the display really did, not what was asked for.
 */
#include "base/Frame.h"

#include <cstdlib>

#include "base/WindowClass.h"
#include "platform/EmbeddedArt.h"

namespace lang {

bool Frame::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Component::instanceOf(name);
}

bool Frame::create(Component* parent, const Rectangle& client) {
  using namespace plat;
  int w = std::abs(client.width), h = std::abs(client.height);
  const IntRect work = getWorkArea();
  // The sign of the width is a request: negative means shrink to the work area. A width of -1000
  // on an 800-wide work area gives availW 796, so w becomes 796. The sign of the height changes
  // nothing.
  const bool fit = client.width < 0;
  if (fit) {
    const int availW = work.w - (work.w > 640 ? 4 : 0);
    const int availH = work.h - (work.h > 480 ? 4 : 0) - 2 * getSystemMetrics(SM_CYBORDER) -
                       2 * getSystemMetrics(SM_CYFRAME) - getSystemMetrics(SM_CYMENU);
    w = std::min(w, availW);
    h = std::min(h, availH);
  }
  const uint32_t style = kStyle | (m_bResizable ? WS_THICKFRAME : 0);
  IntRect r{0, 0, w, h};
  if (!m_bFullScreen) {
    // Centres the client area: a 640-wide client in a 1024-wide work area at 0 starts at 512 - 320
    // = 192.
    r.x = work.x + work.w / 2 - w / 2;
    r.y = work.y + work.h / 2 - h / 2;
    if (fit) r.y += getSystemMetrics(SM_CYMENU) - getSystemMetrics(SM_CYFRAME);
  }
  // From here r is the outer rectangle, borders and caption included, so the centring has to come
  // first.
  adjustWindowRect(r, style, false, 0);
  const int depth = getDesktopDepth();
  // With the flag cleared, setFullScreen(false, false) leaves both the display mode and
  // m_bFullScreen alone; only force gets through.
  if (depth != 16 && depth != 24 && depth != 32) m_bRestoreDisplayMode = false;
  // The class must exist before createWindow refers to it by name.
  gWindowClass.ensureRegistered();
  createWindow(m_bFullScreen ? WS_EX_TOPMOST : 0, gWindowClass.getName(), "", style, r.x, r.y, r.w, r.h,
               getHandle(parent), this);
  m_parent = parent;
  return m_hWnd != 0;
}

int Frame::chooseDisplayMode(const std::vector<plat::DisplayMode>& modes,
                             const std::function<bool(const plat::DisplayMode&)>& passesTest) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
    const plat::DisplayMode& m = modes[static_cast<size_t>(i)];
    if (m.width != kFullScreenWidth || m.height != kFullScreenHeight || m.bitsPerPixel < 15) continue;
    if (!passesTest(m)) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const plat::DisplayMode& b = modes[static_cast<size_t>(best)];
    const uint32_t flags = plat::DM_GRAYSCALE | plat::DM_INTERLACED;
    if ((m.flags & flags & ~b.flags) != 0) continue;
    if (b.bitsPerPixel == 24 && m.bitsPerPixel != 24) best = i;
    // best is looked up again because the line above may have just moved it. Depths 24, 16, 32 in
    // that order select 24, then 16, then 32; depths 16, 24 stay at 16. Among equal modes the
    // first one stays.
    if (m.bitsPerPixel == 32 && modes[static_cast<size_t>(best)].bitsPerPixel != 32) best = i;
  }
  return best;
}

void Frame::setFullScreen(bool on, bool force) {
  using namespace plat;
  if (m_hWnd && !isMainThread()) {
    // The screens switch from their input threads (options, exit): the window thread does it.
    Ref<Frame> self(this);
    // The task holds its own reference, so the frame stays alive while the task waits in the
    // queue.
    postTask([self, on, force] { self->setFullScreen(on, force); });
    return;
  }
  if (m_bFullScreen == on) return;
  if (on) {
    std::vector<DisplayMode> modes;
    DisplayMode mode;
    for (int i = 0; enumDisplaySettings(i, mode); ++i) modes.push_back(mode);
    const int best = chooseDisplayMode(modes, [](const DisplayMode& m) {
      return changeDisplaySettings(&m, CDS_TEST) == DISP_CHANGE_SUCCESSFUL;
    });
    if (best >= 0) {
      const DisplayMode& m = modes[static_cast<size_t>(best)];
      DisplayMode want{m.width, m.height, m.bitsPerPixel, 0, 0};
      // The flag is set only after the display has accepted the mode. A refusal leaves it false,
      // and the window is then placed as a normal one below.
      if (changeDisplaySettings(&want, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) m_bFullScreen = true;
    } else {
      messageBox(0, "Unable to switch to Fullscreen mode.", "Error", MB_OK);
    }
  } else if (m_bRestoreDisplayMode || force) {
    // A null mode puts the desktop's own settings back.
    changeDisplaySettings(nullptr, 0);
    m_bFullScreen = false;
  }
  if (!m_hWnd) return;
  if (m_bFullScreen) {
    IntRect r{0, 0, kFullScreenWidth, kFullScreenHeight};
    adjustWindowRect(r, kPlacementStyle, false, 0);
    setWindowPos(m_hWnd, HWND_TOPMOST, r.x, r.y, r.w, r.h, 0);
  } else {
    const IntRect work = getWorkArea();
    IntRect r{work.x + work.w / 2 - m_size.width / 2, work.y + work.h / 2 - m_size.height / 2,
              kFullScreenWidth, kFullScreenHeight};
    adjustWindowRect(r, kPlacementStyle, false, 0);
    setWindowPos(m_hWnd, HWND_NOTOPMOST, r.x, r.y, r.w, r.h, 0);
  }
}

void Frame::onSize() { repaint(); }

void Frame::eraseBackground(Graphics* g) {
  const Rectangle b = bounds();
  g->setColor(m_background);
  g->fillRect(0, 0, b.width, b.height);
}

void Frame::disposeLater() {
  if (m_hWnd) plat::postMessage(m_hWnd, WM_DISPOSE, 0, 0);
}

void Frame::restoreFocus(bool active) {
  if (active && gFocusWindow) plat::postMessage(gFocusWindow, WM_REQUESTFOCUS, 0, 0);
}

void Frame::beginResizeDrag(int, int) {
  if (!m_hWnd) return;
  // Pretends the bottom-right corner was pressed, which hands the resizing to the system; the
  // coordinates passed in are not used.
  plat::sendMessage(m_hWnd, plat::WM_NCLBUTTONDOWN, static_cast<uintptr_t>(plat::HTBOTTOMRIGHT), 0);
  onSize();
}

bool Frame::setIcon(int iconGroup) {
  if (!m_hWnd) return false;
  // One icon size is enough for success; a size the group lacks is skipped.
  bool any = false;
  const std::pair<int, uintptr_t> kSizes[] = {{32, plat::ICON_BIG}, {16, plat::ICON_SMALL}};
  for (const auto& [px, kind] : kSizes)
    if (const plat::ArtImage* icon = plat::embeddedIcon(iconGroup, px))
      any |= plat::setWindowIcon(m_hWnd, kind, icon->argb, icon->width, icon->height);
  return any;
}

void Frame::fillMinMaxInfo(plat::MinMaxInfo& info) {
  // The smallest client area is converted to an outer size, since the limits apply to the whole
  // window. For a resizable frame it is the lower limit and the work area the upper one.
  plat::IntRect r{0, 0, kFullScreenWidth, kFullScreenHeight};
  plat::adjustWindowRect(r, kPlacementStyle, false, 0);
  if (m_bFullScreen) info.maxPosition = {r.x, r.y};
  if (!m_bResizable) {
    info.maxSize = {r.w, r.h};
    info.minTrackSize = {0, 0};
    info.maxTrackSize = {0, 0};
  } else {
    const plat::IntRect work = plat::getWorkArea();
    info.minTrackSize = {r.w, r.h};
    info.maxPosition = {work.x, work.y};
    info.maxSize = {work.w, work.h};
    info.maxTrackSize = {work.w, work.h};
  }
}

}  // namespace lang
