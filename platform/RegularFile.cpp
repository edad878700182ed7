/*
 * Opens the path without blocking, checks the type on the open descriptor and only then wraps it
 * in a stdio stream, so the file checked is the file read.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {
namespace {

FILE* refuse(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
  return nullptr;
}

}  // namespace

FILE* openRegularFile(const std::string& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refuse(why, std::strerror(errno));
  // Closes the descriptor on each refusal after the open; once fdopen succeeds, the returned
  // stream owns it.
  const auto fail = [&](const char* text) {
    ::close(fd);
    return refuse(why, text);
  };
  struct stat info {};
  if (fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("a folder");
  if (S_ISFIFO(info.st_mode)) return fail("a pipe, not a file");
  if (!S_ISREG(info.st_mode)) return fail("a device or other special file");
  // Non-blocking mode served only the open, so it is cleared before stdio reads.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) return fail(std::strerror(errno));
  return file;
}

}  // namespace plat
