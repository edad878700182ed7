#include "platform/ProgramFolder.h"

#include <unistd.h>

namespace plat {

std::string programFolder() {
  char buffer[2048];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};  // a cut path names nothing
  const std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace plat
