#include "platform/XSettings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace plat {
namespace {

// A cursor over the property's bytes in the byte order its first byte names; a read past the end
// sets failed and gives 0.
class SettingsReader {
 public:
  SettingsReader(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  bool ok() const { return !failed_; }
  uint32_t u8() { return take(1); }
  uint32_t u16() { return take(2); }
  uint32_t u32() { return take(4); }
  void skip(size_t n) {
    if (n > bytes_.size() - at_) {
      failed_ = true;
      at_ = bytes_.size();
    } else {
      at_ += n;
    }
  }
  std::string_view text(size_t n) {
    const size_t start = at_;
    skip(n);
    return failed_ ? std::string_view()
                   : std::string_view(reinterpret_cast<const char*>(bytes_.data()) + start, n);
  }

 private:
  uint32_t take(size_t n) {
    if (n > bytes_.size() - at_) {
      failed_ = true;
      at_ = bytes_.size();
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t b = bytes_[at_ + i];
      v |= bigEndian_ ? b << (8 * (n - 1 - i)) : b << (8 * i);
    }
    at_ += n;
    return v;
  }
  std::span<const uint8_t> bytes_;
  bool bigEndian_;
  size_t at_ = 0;
  bool failed_ = false;
};

size_t padded(size_t n) { return (n + 3) & ~size_t{3}; }

// Errors of our own connection (a manager that quits while it is asked) are dropped; those of
// every other connection go to the handler that was there before.
Display* g_asking = nullptr;
XErrorHandler g_before = nullptr;

int onAskError(Display* display, XErrorEvent* e) {
  if (display == g_asking) return 0;
  return g_before ? g_before(display, e) : 0;
}

}  // namespace

std::optional<int32_t> xsettingsInt(std::span<const uint8_t> property, std::string_view name) {
  enum : uint32_t { kInteger = 0, kString = 1, kColour = 2 };
  if (property.empty() || property[0] > 1) return std::nullopt;
  SettingsReader r(property, property[0] == 1);  // 0 LSBFirst, 1 MSBFirst
  r.skip(4);
  r.u32();  // serial
  const uint32_t count = r.u32();
  // Every setting takes at least 12 bytes, so a count beyond the bytes ends with them.
  for (uint32_t i = 0; i < count && r.ok(); ++i) {
    const uint32_t type = r.u8();
    r.skip(1);
    const uint32_t nameLength = r.u16();
    const std::string_view settingName = r.text(nameLength);
    r.skip(padded(nameLength) - nameLength);
    r.u32();  // the serial of its last change
    switch (type) {
      case kInteger: {
        const auto value = static_cast<int32_t>(r.u32());
        if (r.ok() && settingName == name) return value;
        break;
      }
      case kString:
        r.skip(padded(r.u32()));
        break;
      case kColour:
        r.skip(8);
        break;
      default:
        return std::nullopt;  // its length is unknown, and so is where the next one starts
    }
  }
  return std::nullopt;
}

std::optional<int32_t> desktopXSettingInt(std::string_view name) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  g_asking = display;
  g_before = XSetErrorHandler(onAskError);
  std::optional<int32_t> value;
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  const Window owner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
  if (owner != None) {
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // At most 256 KB: a desktop's settings are a few KB.
    if (XGetWindowProperty(display, owner, settings, 0, 64 * 1024, False, settings, &type, &format, &items,
                           &left, &data) == Success &&
        data != nullptr && type == settings && format == 8) {
      value = xsettingsInt(std::span<const uint8_t>(data, items), name);
    }
    if (data != nullptr) XFree(data);
  }
  XSync(display, False);
  XSetErrorHandler(g_before);
  g_asking = nullptr;
  XCloseDisplay(display);
  return value;
}

}  // namespace plat
