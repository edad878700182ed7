#pragma once
// The program itself on the test's X server: started as a player starts it (from bin/, beside
// tovrin.dll, with a settings folder of the test's own), screenshots of the root window and
// the pointer driven with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ScreenSession.h"
#include "support/TempFolder.h"

namespace screen {

// Where the build put the program and its resource library.
#ifdef QB_BIN_DIR
inline constexpr char kBinDir[] = QB_BIN_DIR;
#else
inline constexpr char kBinDir[] = ".";
#endif

// The frame lies centred on the 1024 x 768 screen.
constexpr int kLeft = 192;
constexpr int kTop = 144;

class Program {
 public:
  // From its build folder, or from `folder` (which holds the program and what it is to find).
  Program(const std::string& configHome, const std::string& display, const std::string& folder = "") {
    const std::string bin = folder.empty() ? std::string(kBinDir) : folder;
    const std::string exe = bin + "/quillbrook";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // Software drawing: the leak checker cannot see into the GL drivers.
      setenv("SDL_RENDER_DRIVER", "software", 1);
      setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("QB_HEADLESS");
      // As from a terminal, whatever the test runner ignores.
      ::signal(SIGHUP, SIG_DFL);
      ::signal(SIGINT, SIG_DFL);
      if (chdir(bin.c_str()) != 0) _exit(126);
      execl(exe.c_str(), "quillbrook", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status once it has ended within the time, else -1.
  int waitForExit(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  bool running() const { return pid_ > 0 && !exited_ && kill(pid_, 0) == 0; }
  void signal(int sig) {
    if (pid_ > 0 && !exited_) kill(pid_, sig);
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The mean of a screen area's grey levels (0 to 1), or with a threshold the share of its
// pixels brighter than that.
inline double areaMean(const std::string& shot, int x, int y, int w, int h, int threshold = 0) {
  std::string cmd = "convert " + shot + " -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                    std::to_string(x) + "+" + std::to_string(y) + " -colorspace Gray";
  if (threshold > 0) cmd += " -threshold " + std::to_string(threshold) + "%";
  cmd += " -format '%[fx:mean]' info: 2>/dev/null";
  const std::string out = screen::run(cmd);
  return out.empty() ? -1 : std::atof(out.c_str());
}

inline std::string shoot(const TempFolder& dir, const std::string& name) {
  const std::string file = dir / name;
  screen::run("import -display \"$DISPLAY\" -window root " + file + " 2>/dev/null");
  return file;
}

inline bool waitFor(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

inline void pointAt(int x, int y, const char* then = "") {
  screen::run("xdotool mousemove " + std::to_string(kLeft + x) + " " + std::to_string(kTop + y) + " " + then);
}

// Whether the tools that drive the program and read its screen are installed.
inline bool haveProgramTools() { return haveTool("xdotool") && haveTool("import") && haveTool("convert"); }

// The grey of the main menu's title band: far from black once the menu is drawn, and changed
// when a table's felt takes its place.
inline double titleBand(const std::string& shot) { return areaMean(shot, kLeft + 200, kTop + 20, 240, 60); }

inline bool waitForWindow(int milliseconds = 20000) {
  return waitFor([] { return !run("xdotool search --name '^Quillbrook Solitaire$'").empty(); }, milliseconds);
}

// Waits until the main menu is drawn, leaving its screenshot in `menu`.
inline bool waitForMenu(const TempFolder& dir, std::string& menu, int milliseconds = 20000) {
  return waitFor(
      [&] {
        menu = shoot(dir, "menu.png");
        return titleBand(menu) > 0.15;
      },
      milliseconds);
}

// The share of card-white pixels in the main menu's preview window: none until a game is
// previewed there.
inline double previewCards(const std::string& shot) {
  return areaMean(shot, kLeft + 232, kTop + 202, 176, 134, 85);
}

// On Spider's table once dealt: the share of card-white pixels on column 1's face-up top card,
// and where a card held at a point of the felt shows its middle (it hangs from the pointer).
inline double spiderTopCard(const std::string& shot) {
  return areaMean(shot, kLeft + 8, kTop + 200, 50, 50, 85);
}
inline double heldAt(const std::string& shot, int x, int y) {
  return areaMean(shot, kLeft + x - 20, kTop + y + 10, 40, 40, 85);
}

// Whether the frame shows the program's message box: its title bar's blue.
inline bool boxShown(const std::string& shot) {
  const std::string colours = run("convert " + shot + " -crop 640x480+" + std::to_string(kLeft) + "+" +
                                  std::to_string(kTop) + " +repage -format %c histogram:info:- 2>/dev/null");
  return colours.find("#1F3F77") != std::string::npos;
}

// One run of the program: an X server of its own (which DISPLAY then names) and a folder of
// its own for its settings and the screenshots.
struct Session {
  explicit Session(int depth = 24) : server(depth) {}
  // Starts the program with its settings in `configHome` (the session's folder when empty) and
  // from `folder` (its build folder when empty).
  Program& start(const std::string& configHome = "", const std::string& folder = "") {
    program.emplace(configHome.empty() ? dir.path() : configHome, server.display(), folder);
    return *program;
  }
  // Starts the program and waits for its window and then its main menu, leaving the menu's
  // screenshot in `menu`; a fatal failure when one of them never shows.
  void startOnMenu(const std::string& configHome = "") {
    ASSERT_TRUE(server.running()) << "the X server starts";
    start(configHome);
    ASSERT_TRUE(waitForWindow()) << "the window takes its title from the resource library";
    ASSERT_TRUE(waitForMenu(dir, menu)) << "the main menu appears";
  }
  // Waits until a table's felt has taken the place of the menu's title band (the menu's
  // screenshot in `menu`), leaving the table's screenshot in `table`.
  bool waitForTable(std::string& table, int milliseconds = 30000) {
    const double title = titleBand(menu);
    return waitFor(
        [&] {
          table = shoot(dir, "table.png");
          return std::abs(titleBand(table) - title) > 0.05;
        },
        milliseconds);
  }
  // Spider's button (the first game button) clicked, and its table awaited.
  bool openSpider() {
    pointAt(24 + 92, 128 + 21, "click 1");
    std::string table;
    return waitForTable(table);
  }

  XServer server;
  TempFolder dir;
  std::optional<Program> program;
  std::string menu;
};

// Tests of the program itself: skipped where the build has no program or the machine lacks the
// tools that run and watch it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef QB_BIN_DIR
    GTEST_SKIP() << "built without the program";
#endif
    if (!haveTool("Xvfb") || !haveProgramTools()) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  }
};

// A test of one run of the program, whose session (its X server started) the test is; skipped
// when no X server starts.
class ProgramRunTest : public ProgramTest, public Session {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (!IsSkipped() && !server.running()) GTEST_SKIP() << "needs Xvfb";
  }
};

}  // namespace screen
