#include "ScreenSession.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/Window.h"
#include "platform/WindowBackend.h"

namespace screen {

XServer::XServer(int depth) {
  if (!haveTool("Xvfb")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t parent = getpid();
  // Made before the fork: the child only calls what is safe in a copy of a threaded process.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = "1024x768x" + std::to_string(depth);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The server goes with the test however the test ends: a server left behind would keep the
    // test's output open, and the test runner would wait for it until its time-out.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  pid_ = pid;
  // Xvfb writes the display number once it accepts clients.
  char buf[32] = {};
  ssize_t n = 0, got;
  while (n < static_cast<ssize_t>(sizeof buf) - 1 && (got = read(fds[0], buf + n, 1)) == 1 && buf[n] != '\n')
    ++n;
  close(fds[0]);
  buf[n] = '\0';
  if (n == 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = std::string(":") + buf;
  setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() { stop(SIGTERM); }

void XServer::stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

bool haveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    plat::pumpMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

void pumpFor(int milliseconds) {
  pumpUntil([] { return false; }, milliseconds);
}

void SharedServerTest::startServer(std::initializer_list<const char*> tools) {
  for (const char* tool : tools)
    if (!haveTool(tool)) return;
  server_ = std::make_unique<XServer>();
}

void SharedServerTest::TearDownTestSuite() {
  plat::shutdownWindowSystem();
  server_.reset();
}

}  // namespace screen
