#pragma once

namespace plat {

using ThreadProc = void (*)(void* arg);

// Starts a detached operating-system thread running proc(arg) with the default
// stack size. Nobody joins it: whoever needs to wait for it signals its own
// event. False when the system refuses (proc will then never run).
bool startDetachedThread(ThreadProc proc, void* arg);

// Suspends the calling thread; 0 or less only yields.
void sleepMilliseconds(int milliseconds);

// Tests make the next starts fail as they would when the system is out of threads.
void failThreadStartsForTests(bool fail);

}  // namespace plat
