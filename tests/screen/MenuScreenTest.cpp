// The program itself on a real X server: it shows the main menu, previews a hovered game,
// opens a game's table and comes back through the popup, and ends through its exit button.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "ScreenSession.h"
#include "support/TempFolder.h"

namespace {

// The frame lies centred on the 1024 x 768 screen.
constexpr int kLeft = 192;
constexpr int kTop = 144;

class Program {
 public:
  Program(const std::string& configHome, const std::string& display) {
#ifdef QB_BIN_DIR
    const char* bin = QB_BIN_DIR;
#else
    const char* bin = ".";
#endif
    const std::string exe = std::string(bin) + "/quillbrook";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // Software drawing: the leak checker cannot see into the GL drivers.
      setenv("SDL_RENDER_DRIVER", "software", 1);
      setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("QB_HEADLESS");
      if (chdir(bin) != 0) _exit(126);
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

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The mean of a screen area's grey levels (0 to 1), or with a threshold the share of its
// pixels brighter than that.
double areaMean(const std::string& shot, int x, int y, int w, int h, int threshold = 0) {
  std::string cmd = "convert " + shot + " -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                    std::to_string(x) + "+" + std::to_string(y) + " -colorspace Gray";
  if (threshold > 0) cmd += " -threshold " + std::to_string(threshold) + "%";
  cmd += " -format '%[fx:mean]' info: 2>/dev/null";
  const std::string out = screen::run(cmd);
  return out.empty() ? -1 : std::atof(out.c_str());
}

std::string shoot(const TempFolder& dir, const std::string& name) {
  const std::string file = dir / name;
  screen::run("import -display \"$DISPLAY\" -window root " + file + " 2>/dev/null");
  return file;
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

void pointAt(int x, int y, const char* then = "") {
  screen::run("xdotool mousemove " + std::to_string(kLeft + x) + " " + std::to_string(kTop + y) + " " + then);
}

TEST(MenuScreen, MenuPreviewTableAndBackThenExit) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveTool("xdotool") || !screen::haveTool("import") || !screen::haveTool("convert")) {
    GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  }
  screen::XServer server;
  if (!server.running()) GTEST_SKIP() << "needs Xvfb";
  TempFolder dir;
  Program program(dir.path(), server.display());

  ASSERT_TRUE(waitFor([] { return !screen::run("xdotool search --name '^Quillbrook Solitaire$'").empty(); }, 20000))
      << "the window takes its title from the resource library";
  // The menu has loaded once its picture fills the frame: the title band is far from black.
  std::string menu;
  ASSERT_TRUE(waitFor(
      [&] {
        menu = shoot(dir, "menu.png");
        return areaMean(menu, kLeft + 200, kTop + 20, 240, 60) > 0.15;
      },
      20000))
      << "the main menu appears";
  EXPECT_LT(areaMean(menu, 0, 0, 150, 150), 0.01) << "the desktop around the centred frame stays black";
  // The preview window is empty: no white card faces in it.
  const int previewX = kLeft + 232, previewY = kTop + 202, previewW = 176, previewH = 134;
  EXPECT_LT(areaMean(menu, previewX, previewY, previewW, previewH, 85), 0.01);

  // Hovering Circle (the third game button) lights it and lays its miniature out.
  pointAt(24 + 92, 244 + 21);
  std::string hovered;
  EXPECT_TRUE(waitFor(
      [&] {
        hovered = shoot(dir, "hover.png");
        return areaMean(hovered, previewX, previewY, previewW, previewH, 85) > 0.03;
      },
      20000))
      << "the cards of the preview fade in";
  EXPECT_GT(areaMean(hovered, kLeft + 24, kTop + 244, 184, 42), areaMean(menu, kLeft + 24, kTop + 244, 184, 42) + 0.02)
      << "the hovered button looks lit";
  // The record line under the preview: white text on the plaque.
  EXPECT_GT(areaMean(hovered, kLeft + 236, kTop + 350, 170, 36, 80), 0.01);

  // Moving to the exit button clears the preview.
  pointAt(512 + 52, 436 + 16);
  EXPECT_TRUE(waitFor(
      [&] { return areaMean(shoot(dir, "exit.png"), previewX, previewY, previewW, previewH, 85) < 0.01; }, 20000));

  // Spider's button opens its table: the felt covers the menu's title band.
  pointAt(24 + 92, 128 + 21, "click 1");
  std::string table;
  ASSERT_TRUE(waitFor(
      [&] {
        table = shoot(dir, "table.png");
        return std::abs(areaMean(table, kLeft + 200, kTop + 20, 240, 60) - areaMean(menu, kLeft + 200, kTop + 20, 240, 60)) >
               0.05;
      },
      20000))
      << "the game's table replaces the menu";
  ASSERT_TRUE(program.running());

  // The menu button on the table's bar opens the shared popup at (499, 250); its Main Menu
  // entry (the sixth) brings the main menu back. The table opens with its instructions up,
  // which cover the popup's left part: the panel is measured right of them.
  const double panelBefore = areaMean(table, kLeft + 572, kTop + 250, 62, 190);
  // The pointer rests on the button until the popup shows: moves the program has not read yet
  // arrive as one, and a pointer that seems never to have been on the button opens nothing.
  pointAt(542 + 42, 446 + 13);
  EXPECT_TRUE(waitFor(
      [&] {
        const double now = areaMean(shoot(dir, "popup.png"), kLeft + 572, kTop + 250, 62, 190);
        return std::abs(now - panelBefore) > 0.03;
      },
      20000))
      << "the popup opens over the table";
  pointAt(499 + 60, 250 + 139 + 11, "click 1");
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string back = shoot(dir, "back.png");
        return std::abs(areaMean(back, kLeft + 200, kTop + 20, 240, 60) - areaMean(menu, kLeft + 200, kTop + 20, 240, 60)) <
               0.01;
      },
      20000))
      << "the popup's Main Menu entry returns to the main menu";
  ASSERT_TRUE(program.running());

  pointAt(512 + 52, 436 + 16, "click 1");
  EXPECT_EQ(program.waitForExit(20000), 0) << "the exit button ends the program";
}

}  // namespace
