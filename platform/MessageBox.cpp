/*
 * Lays out, draws and runs message boxes inside the program's own windows. Requests from other
 * threads are queued and served on the main thread, where messageBox chooses between an overlay on
 * a visible frame, a window of its own and the backend's native box. The first two share one event
 * loop, which draws the box into a bitmap, copies that into the presentation's overlay and
 * presents it again when its look changes. That loop counts itself in modalDepth_, so queued
 * requests wait until no box is up.
 */
#include "platform/MessageBox.h"

#include <algorithm>

#include "platform/Bitmap.h"
#include "platform/DrawContext.h"
#include "platform/FontFace.h"
#include "platform/WindowSystem.h"

namespace plat {
namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 12;

// Both fonts are made at the first call and shared by layout and drawing, so measured text wraps
// as it is drawn. Either may be null when no font can be made.
FontFace* boxFont(bool bold) {
  static std::unique_ptr<FontFace> regular = FontFace::create({"Liberation Sans", 14, false, false, false});
  static std::unique_ptr<FontFace> heavy = FontFace::create({"Liberation Sans", 14, true, false, false});
  return bold ? heavy.get() : regular.get();
}

}  // namespace

// The box is placed in client coordinates, but title, text and buttons are relative to the box.
// With Yes/No, a short text and caption and a 640x480 client, the width is the minimum 220 and the
// height 24+16+16+16+26+16 = 114, so the box lies at (210, 183) and its buttons at x 20 and 116, y
// 72.
MessageBoxLayout layoutMessageBox(const IntRect& client, const std::string& text, const std::string& caption,
                                  uint32_t type) {
  MessageBoxLayout l;
  // The low four bits choose the button set; a set not listed here gets a single OK.
  switch (type & 0xF) {
    case MB_OKCANCEL:
      l.labels = {"OK", "Cancel"};
      l.answers = {IDOK, IDCANCEL};
      l.cancelAnswer = IDCANCEL;
      break;
    case MB_YESNO:
      l.labels = {"Yes", "No"};
      l.answers = {IDYES, IDNO};
      l.cancelAnswer = IDNO;
      break;
    default:
      l.labels = {"OK"};
      l.answers = {IDOK};
      l.cancelAnswer = IDOK;
      break;
  }
  l.defaultAnswer = l.answers.front();

  FontFace* font = boxFont(false);
  FontFace* bold = boxFont(true);
  const int buttonsWidth =
      static_cast<int>(l.labels.size()) * kButtonWidth + (static_cast<int>(l.labels.size()) - 1) * kButtonGap;
  const int maxText = std::max(120, client.w - 2 * kMargin - 40);
  int textWidth = 0, textHeight = 0;
  if (font) {
    auto dc = DrawContext::createMemory();
    dc->selectFont(font);
    // DT_CALCRECT draws nothing: it wraps the text at maxText, returns the height and leaves the
    // width used in r.
    IntRect r{0, 0, maxText, 0};
    textHeight = dc->drawText(text.c_str(), static_cast<int>(text.size()), r,
                              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    textWidth = r.w;
  }
  const int captionWidth =
      bold ? bold->textWidth(caption.data(), static_cast<int>(caption.size())) + 2 * 8 : 0;
  int w = std::max({textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, captionWidth, 220});
  // Keeps the box 8 pixels narrower than the client, but at least 120 wide even for an empty
  // client. A caption that no longer fits is cut with an ellipsis when drawn.
  w = std::min(w, std::max(client.w - 8, 120));
  const int h = kTitleHeight + kMargin + std::max(textHeight, 16) + kMargin + kButtonHeight + kMargin;
  l.box = {client.x + (client.w - w) / 2, client.y + (client.h - h) / 2, w, h};
  l.title = {0, 0, w, kTitleHeight};
  l.text = {kMargin, kTitleHeight + kMargin, w - 2 * kMargin, std::max(textHeight, 16)};
  int bx = (w - buttonsWidth) / 2;
  const int by = h - kMargin - kButtonHeight;
  for (size_t i = 0; i < l.labels.size(); ++i) {
    l.buttons.push_back({bx, by, kButtonWidth, kButtonHeight});
    bx += kButtonWidth + kButtonGap;
  }
  return l;
}

// Draws at the bitmap's origin and ignores the position in l.box, so the same picture serves an
// overlay and a window of its own. A pressed of -1 matches no button.
void drawMessageBox(Bitmap& target, const MessageBoxLayout& l, const std::string& text,
                    const std::string& caption, int pressed) {
  auto dc = DrawContext::createMemory();
  dc->selectBitmap(&target);
  const int w = l.box.w, h = l.box.h;
  dc->fillSolidRect({0, 0, w, h}, 0xFF404040u);
  // Inset by one pixel, so the darker fill beneath remains as the border; the buttons get theirs
  // the same way.
  dc->fillSolidRect({1, 1, w - 2, h - 2}, 0xFFECECECu);
  dc->fillSolidRect({1, 1, w - 2, l.title.h - 1}, 0xFF1F3F77u);
  dc->setBkMode(TRANSPARENT);
  dc->selectFont(boxFont(true));
  dc->setTextColor(0x00FFFFFF);
  IntRect title{8, 0, w - 16, l.title.h};
  dc->drawText(caption.c_str(), static_cast<int>(caption.size()), title,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->selectFont(boxFont(false));
  dc->setTextColor(0x00000000);
  IntRect body = l.text;
  dc->drawText(text.c_str(), static_cast<int>(text.size()), body, DT_WORDBREAK | DT_NOPREFIX);
  for (size_t i = 0; i < l.buttons.size(); ++i) {
    const IntRect& b = l.buttons[i];
    const bool down = static_cast<int>(i) == pressed;
    const bool isDefault = l.answers[i] == l.defaultAnswer;
    dc->fillSolidRect(b, isDefault ? 0xFF1F3F77u : 0xFF707070u);
    dc->fillSolidRect({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, down ? 0xFFC8C8C8u : 0xFFFAFAFAu);
    IntRect label = down ? b.translated(1, 1) : b;
    dc->drawText(l.labels[i].c_str(), static_cast<int>(l.labels[i].size()), label,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  }
}

// --- The modal loop ------------------------------------------------------------------------

int WindowSystem::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                             uint32_t type) {
  if (!onMainThread()) {
    // Carried over to the main thread, which serves it from its message loop and its waits.
    BoxRequest req{owner, text, caption, type};
    {
      std::unique_lock<std::mutex> l(boxMutex_);
      // The queue holds a pointer to this thread's stack. It stays valid because this thread
      // leaves only after done is set.
      boxRequests_.push_back(&req);
    }
    backend_->wake();
    std::unique_lock<std::mutex> l(boxMutex_);
    boxDone_.wait(l, [&] { return req.done; });
    return req.answer;
  }
  WindowHandle frame = 0;
  {
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = topLevelOf(find(owner));
    // The owner's top-level window is taken at any size if visible. Otherwise the first visible
    // top-level window of at least 160x120 serves.
    if (w && w->visible) frame = w->handle;
    for (WindowHandle h : topLevels_) {
      if (frame) break;
      Win* top = find(h);
      if (top && top->visible && top->rect.w >= 160 && top->rect.h >= 120) frame = h;
    }
  }
  // After a quit no box is shown; the layout is made only to learn which answer means cancel for
  // this type.
  if (quitAsked_) return layoutMessageBox({}, "", "", type).cancelAnswer;
  if (frame && modalDepth_ == 0) return runModalBox(frame, text, caption, type);
  if (!backend_->boxWindows()) return backend_->nativeMessageBox(text, caption, type);
  // No frame to lie over, or a box already lies over it: the box takes a window of its own. The
  // system's box would not hear a quit, and the program could not end while it waits.
  return runBoxWindow(text, caption, type);
}

void WindowSystem::servePendingBoxes() {
  // While a box is up the requests stay queued; they are served one after another once it has
  // closed.
  if (!onMainThread() || modalDepth_ > 0) return;
  while (true) {
    BoxRequest* req;
    {
      std::lock_guard<std::mutex> l(boxMutex_);
      if (boxRequests_.empty()) return;
      req = boxRequests_.front();
      boxRequests_.pop_front();
    }
    // Called without boxMutex_, so other threads can queue requests while this box waits. On the
    // main thread messageBox does not queue again.
    const int answer = messageBox(req->owner, req->text, req->caption, req->type);
    {
      std::lock_guard<std::mutex> l(boxMutex_);
      req->answer = answer;
      // Once done is set and the lock released, the waiting thread may return and its request is
      // gone, so req must not be touched after this block.
      req->done = true;
    }
    boxDone_.notify_all();
  }
}

int WindowSystem::runModalBox(WindowHandle frame, const std::string& text, const std::string& caption,
                              uint32_t type) {
  std::shared_ptr<Presentation> p;
  uint32_t native = 0;
  IntRect client;
  {
    // tree_ is held only to copy what the box needs, not while it waits for the user. The shared
    // pointer keeps the presentation alive even if the frame goes away meanwhile.
    std::lock_guard<std::recursive_mutex> t(tree_);
    Win* w = find(frame);
    p = w->presentation;
    native = w->native;
    client = {0, 0, w->rect.w, w->rect.h};
  }
  const MessageBoxLayout layout = layoutMessageBox(client, text, caption, type);
  std::unique_ptr<Bitmap> picture = Bitmap::createDIBSection(layout.box.w, layout.box.h);
  if (!picture) return backend_->nativeMessageBox(text, caption, type);
  const int answer = answerBox(native, *p, layout, *picture, text, caption);
  {
    std::lock_guard<std::mutex> l(p->mutex);
    p->overlayRect = {};
    p->overlay.clear();
    // Marks the area the box covered, so that the present below shows the frame's own picture
    // there again.
    p->dirty.unite(layout.box);
  }
  backend_->present(native, *p);
  return answer;
}

int WindowSystem::runBoxWindow(const std::string& text, const std::string& caption, uint32_t type) {
  // Laid out as over the frame, so that its text wraps as it would there, and centred on the
  // desktop.
  MessageBoxLayout layout = layoutMessageBox({0, 0, 640, 480}, text, caption, type);
  const IntRect desk = backend_->display().usable;
  const IntRect place{desk.x + (desk.w - layout.box.w) / 2, desk.y + (desk.h - layout.box.h) / 2, layout.box.w,
                      layout.box.h};
  // The window is exactly the box, so the box moves to its origin while place keeps the desktop
  // position. A 220x114 box on a usable area of 1920x1080 at (0, 0) is placed at (850, 483).
  layout.box = {0, 0, place.w, place.h};
  std::unique_ptr<Bitmap> picture = Bitmap::createDIBSection(place.w, place.h);
  const uint32_t native = picture ? backend_->createNative(place, caption) : 0;
  // Zero stands for a missing picture as well as for a window that could not be made.
  if (!native) return backend_->nativeMessageBox(text, caption, type);
  Presentation p;
  p.resize(place.w, place.h);
  backend_->setNativeTopmost(native, true);
  backend_->showNative(native, true);
  const int answer = answerBox(native, p, layout, *picture, text, caption);
  {
    // A picture lent the window's framebuffer must not outlive it.
    std::lock_guard<std::mutex> l(p.mutex);
    p.forget();
  }
  backend_->destroyNative(native);
  return answer;
}

// Runs until answer is not 0, so every button's answer must be nonzero. Both kinds of box use it;
// only the native window, the presentation and the box position differ.
int WindowSystem::answerBox(uint32_t native, Presentation& p, const MessageBoxLayout& layout, Bitmap& picture,
                            const std::string& text, const std::string& caption) {
  auto show = [&](int pressed) {
    // Drawn before the lock is taken, so the presentation is locked only for the copy.
    drawMessageBox(picture, layout, text, caption, pressed);
    {
      std::lock_guard<std::mutex> l(p.mutex);
      p.overlayRect = layout.box;
      p.overlay.assign(picture.bits(), picture.bits() + static_cast<size_t>(layout.box.w) * layout.box.h);
      p.dirty.unite(layout.box);
    }
    backend_->present(native, p);
  };

  // From here a further messageBox on this thread no longer lies over a frame, and
  // servePendingBoxes returns at once.
  ++modalDepth_;
  // The box takes the pointer: a drag in progress ends where it is.
  releaseCapture();
  setCursor(backend_->systemCursor(SystemCursor::Arrow));
  int pressed = -1;
  int answer = 0;
  show(pressed);
  // Events carry window coordinates and buttons box coordinates, hence the shift: a button at (20,
  // 72) in a box at (210, 183) is hit from (230, 255).
  auto buttonAt = [&](int x, int y) {
    for (size_t i = 0; i < layout.buttons.size(); ++i)
      if (layout.buttons[i].translated(layout.box.x, layout.box.y).contains(x, y)) return static_cast<int>(i);
    return -1;
  };
  using K = InputEvent::Kind;
  while (!answer) {
    // A quit heard by a box opened over this one answers this one too.
    if (quitAsked_) {
      answer = layout.cancelAnswer;
      break;
    }
    InputEvent e;
    // The wait is limited so that quitAsked_ is looked at again even when no event comes.
    if (!backend_->waitEvent(e, 100)) continue;
    const bool ours = e.native == native;
    switch (e.kind) {
      case K::ButtonDown:
        if (ours && e.button == 1) {
          pressed = buttonAt(e.x, e.y);
          show(pressed);
        }
        break;
      case K::ButtonUp:
        if (ours && e.button == 1) {
          const int at = buttonAt(e.x, e.y);
          // A click counts only when released on the button it was pressed on. The test for
          // pressed >= 0 is needed because a press and release beside the buttons gives -1 both
          // times.
          if (pressed >= 0 && at == pressed) answer = layout.answers[static_cast<size_t>(at)];
          pressed = -1;
          if (!answer) show(pressed);
        }
        break;
      case K::KeyDown:
        // Keys are taken whichever native window they name, unlike the mouse buttons.
        if (e.vk == VK_RETURN || e.vk == VK_SPACE)
          answer = layout.defaultAnswer;
        else if (e.vk == VK_ESCAPE)
          answer = layout.cancelAnswer;
        break;
      case K::Close:
        answer = layout.cancelAnswer;
        break;
      case K::Quit:
        // Nobody may be there to answer: the box goes and the program ends after it.
        answer = layout.cancelAnswer;
        // The quit is also passed on, as answering the box alone would swallow it.
        translate(e);
        break;
      // Dropped, so that pointer moves and typing do not reach the windows while the box is up.
      case K::MouseMove:
      case K::KeyUp:
      case K::Text:
        break;
      case K::Exposed:
      case K::Wake:
        // This loop stands in for the message loop, so it also has to keep the other windows
        // presented.
        presentAll();
        if (ours) show(pressed);
        break;
      default:
        translate(e);  // window-system news is kept for after the box
        break;
    }
  }
  --modalDepth_;
  return answer;
}

}  // namespace plat
