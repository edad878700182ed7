/*
 * Checks a web address and hands it to the desktop's opener as a single argument, in a process of
 * its own.
 */
#include "platform/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace plat {

bool isSafeWebAddress(const char* address) {
  if (address == nullptr) return false;
  const size_t n = std::strlen(address);
  if (n > 2048) return false;
  const bool http = std::strncmp(address, "http://", 7) == 0 && n > 7;
  const bool https = std::strncmp(address, "https://", 8) == 0 && n > 8;
  if (!http && !https) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    // Bytes above ASCII are refused too, so such characters must arrive percent-encoded.
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

bool openWebAddress(const char* address) {
  if (!isSafeWebAddress(address)) return false;
  char opener[] = "xdg-open";
  char* argv[] = {opener, const_cast<char*>(address), nullptr};
  pid_t pid = 0;
  // True means only that the opener started; its exit status is dropped.
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped on the side: the opener may take its time, and the game does not wait for it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace plat
