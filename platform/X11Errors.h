#pragma once

namespace plat {

// SDL ends a wait of the window thread by sending an event, over a connection of its own, to one of
// our windows. When that window is destroyed at that moment, the X server refuses the event and
// Xlib's default handler ends the program (from whichever thread sent it). The wake-up was for a wait
// that is over by then, so these refusals are dropped; every other X error is handled as before.
// Called before the video subsystem starts (SDL chains its own handler to it); once per process.
void dropRefusedWakeUps();

}  // namespace plat
