#pragma once
#include <cstdint>

struct SDL_Window;

namespace plat {

// How the program meets the X server's errors. Called before the video subsystem starts (SDL
// chains its own handler to it); once per process.
//
// SDL ends a wait of the window thread by sending an event, over a connection of its own, to one of
// our windows. When that window is destroyed at that moment, the X server refuses the event and
// Xlib's default handler ends the program (from whichever thread sent it). The wake-up was for a wait
// that is over by then, so these refusals are dropped; every other X error is handled as before.
//
// A connection to the server that breaks (the server ended, the session closed) ends the program
// at once with one line on stderr and status 1. Xlib's own handler calls exit(), whose static
// destructors then ask the dead server to take the windows down and wait for ever for its answer.
// Nothing can be drawn or asked any more, and every move is in the store already.
void installX11ErrorHandlers();

// The program's own top-level windows. One destroyed by another client (no window manager does
// that) makes SDL's next request about it fail with BadWindow, which Xlib's handler would answer
// by ending the program with status 1: such errors are dropped instead, and `gone` is called
// once, on the thread that met the error, with the window's tag; it must not block or call Xlib.
// Returns the window's X id (0 on another video driver).
unsigned long watchWindow(SDL_Window* window, uint32_t tag);
// After the window is destroyed by the program itself. A window that was gone stays known, so
// that the requests of its own destruction fail quietly too.
void forgetWindow(unsigned long window);
void onWindowGone(void (*gone)(uint32_t tag));

}  // namespace plat
