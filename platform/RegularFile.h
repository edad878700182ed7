#pragma once
// Opening a file named from outside (settings, the program folder) for reading. A plain
// fopen blocks for ever on a FIFO and reads a device without end; these are refused here.
#include <cstdio>
#include <string>

namespace plat {

// path opened for reading when it is a regular file (a symbolic link to one is followed),
// without blocking on whatever it is; null with *why (when given) telling in words why not:
// missing, a folder, a pipe, a device, a link loop.
FILE* openRegularFile(const std::string& path, std::string* why);

}  // namespace plat
