#pragma once

namespace plat {

// Hands the heap's free pages back to the system. A screen's load frees what it decoded and
// converted on the way; without this the allocator keeps those pages resident.
void giveBackFreeMemory();
// How many times giveBackFreeMemory ran (for checks).
int freeMemoryGiveBacks();
// Called first in main: the threads share two heap arenas instead of one each. Every loader,
// render and input thread would otherwise leave an arena of its own holding freed pages.
void shareHeapArenas();

}  // namespace plat
