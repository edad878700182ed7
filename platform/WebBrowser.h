#pragma once

namespace plat {

// Whether the address may be handed to the desktop: http or https, printable, no spaces,
// at most 2048 bytes. The address comes from the settings, so nothing else is passed on
// (a file: address or an option-like argument would make the opener do something else).
bool isSafeWebAddress(const char* address);

// Opens a safe address in the desktop's browser (xdg-open, started without a shell and not
// waited for); false when the address is refused or the opener cannot be started.
bool openWebAddress(const char* address);

}  // namespace plat
