#pragma once
// What the tests that run copies of the program in child processes share: a pipe through which
// a child and its parent wait for each other, and the wait for a child's end.
#include <sys/wait.h>
#include <unistd.h>

namespace child {

struct Pipe {
  Pipe() { (void)!pipe(fd); }
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) close(f);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void give() { (void)!write(fd[1], "t", 1); }
  // Lets the reader see the end when the only writer left dies.
  void closeWriter() {
    close(fd[1]);
    fd[1] = -1;
  }
  bool take() {
    char c;
    return read(fd[0], &c, 1) == 1;
  }
  int fd[2] = {-1, -1};
};

// The child's status once it has ended.
inline int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace child
