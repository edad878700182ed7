// The program's picture on a 16-bit desktop: the window's framebuffer then takes another pixel
// format than the program draws in, and the picture goes through a copy of its own. It must look
// as it does at 24 bits, down to what 16 bits can show.
#include <gtest/gtest.h>

#include <string>

#include "ProgramSession.h"

namespace {

using namespace screen;
using DepthScreen = ProgramTest;

// The main menu once it has settled (two screenshots in a row alike), or "" when it never does;
// its settings in `dir`, where the screenshot is left.
std::string settledMenu(const TempFolder& dir, int depth) {
  Session s(depth);
  if (!s.server.running()) return "";
  s.start(dir.path());
  std::string previous;
  if (!waitForWindow() || !waitForMenu(s.dir, previous)) return "";
  const std::string shot = dir / ("menu" + std::to_string(depth) + ".png");
  const bool settled = waitFor(
      [&] {
        const std::string now = shoot(s.dir, "now.png");
        const bool same = run("compare -metric AE " + now + " " + previous + " null: 2>&1") == "0";
        run("cp " + now + " " + previous + " && cp " + now + " " + shot);
        return same;
      },
      20000);
  return settled ? shot : "";
}

TEST_F(DepthScreen, TheMenuAt16BitsLooksAsAt24) {
  TempFolder dir;
  const std::string at24 = settledMenu(dir, 24);
  ASSERT_FALSE(at24.empty()) << "the menu shows at 24 bits";
  const std::string at16 = settledMenu(dir, 16);
  ASSERT_FALSE(at16.empty()) << "the menu shows at 16 bits";
  // 5 or 6 bits a channel: each pixel within 1/32 of its 24-bit self.
  const std::string differing = run("compare -metric AE -fuzz 3.5% " + at24 + " " + at16 + " null: 2>&1");
  EXPECT_EQ(differing, "0") << at24 << " " << at16;
  // Not black: the comparison saw a picture.
  EXPECT_GT(titleBand(at16), 0.15);
}

}  // namespace
