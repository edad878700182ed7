#pragma once

namespace plat {

// Hands the heap's free pages back to the system. A screen's load frees what it decoded and
// converted on the way; without this the allocator keeps those pages resident.
void giveBackFreeMemory();

}  // namespace plat
