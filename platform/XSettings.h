#pragma once
// The desktop's settings as an X settings manager publishes them (the XSETTINGS protocol: a
// property on the window that owns the selection _XSETTINGS_S<screen>). GNOME, Xfce, MATE and
// Cinnamon run such a manager, under X and under XWayland; a bare X server has none.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace plat {

// The integer setting `name` (such as "Net/DoubleClickTime") of the settings property's bytes;
// nothing when it is missing, of another type, or the bytes do not hold a whole settings list.
std::optional<int32_t> xsettingsInt(std::span<const uint8_t> property, std::string_view name);

// Asks the settings manager of the X display named by DISPLAY, over a connection of its own;
// nothing without a display, a manager or the setting.
std::optional<int32_t> desktopXSettingInt(std::string_view name);

}  // namespace plat
