#include "platform/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>

namespace plat {
namespace {

XErrorHandler g_next = nullptr;

int onXError(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return g_next ? g_next(display, e) : 0;
}

}  // namespace

void dropRefusedWakeUps() {
  static std::once_flag once;
  std::call_once(once, [] { g_next = XSetErrorHandler(onXError); });
}

}  // namespace plat
