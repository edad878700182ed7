#include "platform/ProgramFolder.h"

#include <unistd.h>

namespace plat {

std::string programFolder() { return folderOfLink("/proc/self/exe"); }

std::string folderOfLink(const std::string& link) {
  // However deep the folder lies: a path cut at a buffer's end names another folder.
  for (size_t size = 1024; size <= (size_t{1} << 20); size *= 2) {
    std::string path(size, '\0');
    const ssize_t n = readlink(link.c_str(), path.data(), size);
    if (n <= 0) return {};
    if (static_cast<size_t>(n) >= size) continue;
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  return {};
}

}  // namespace plat
