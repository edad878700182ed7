// Blitz played on a real X server: chosen from the main menu, dealt by its deal button, two
// cards placed by clicks into the grid, and the line totals read back from screenshots by
// matching the table's own total digits against the wells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramSession.h"

namespace {

using namespace screen;
using BlitzScreen = ProgramRunTest;

// The table's places (assets/layouts/blitz.dat).
constexpr int kGridX = 30, kGridY = 22, kCellW = 66, kCellH = 86;
constexpr int kColumnTotalX = 59, kColumnTotalY = 371, kRowTotalX = 316, kRowTotalY = 53;
constexpr int kDigitW = 12, kDigitH = 18;
constexpr int kTopCardX = 575, kTopCardY = 40;  // inside the pile's top card, right of the instructions

// A grey picture read from ImageMagick's plain PGM; empty when it could not be read.
struct Grey {
  int w = 0, h = 0;
  std::vector<double> v;  // 0..1
  double at(int x, int y) const { return v[y * w + x]; }
};

Grey readPgm(const std::string& command) {
  std::istringstream in(screen::run(command));
  std::string magic;
  Grey g;
  int maxValue = 0;
  in >> magic >> g.w >> g.h >> maxValue;
  if (magic != "P2" || g.w <= 0 || g.h <= 0 || maxValue <= 0) return {};
  g.v.resize(static_cast<size_t>(g.w) * g.h);
  for (double& p : g.v) {
    int n = 0;
    if (!(in >> n)) return {};
    p = static_cast<double>(n) / maxValue;
  }
  return g;
}

// The ten digits of the totals strip as they look in a well: light faces, dark rims.
std::array<Grey, 10> digitMasks() {
  const Grey strip = readPgm(
      std::string("convert ") + kBinDir +
      "/../gen/ibltotals.png -background '#203a40' -flatten -colorspace Gray -depth 8 -compress none pgm:- "
      "2>/dev/null");
  std::array<Grey, 10> masks{};
  if (strip.w != 10 * kDigitW || strip.h != kDigitH) return masks;
  for (int d = 0; d < 10; ++d) {
    masks[d].w = kDigitW;
    masks[d].h = kDigitH;
    for (int y = 0; y < kDigitH; ++y)
      for (int x = 0; x < kDigitW; ++x) masks[d].v.push_back(strip.at(d * kDigitW + x, y));
  }
  return masks;
}

// How well a cell of the screenshot shows a digit: the correlation of their grey levels.
double match(const Grey& shot, int left, const Grey& mask) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  const int n = kDigitW * kDigitH;
  for (int y = 0; y < kDigitH; ++y)
    for (int x = 0; x < kDigitW; ++x) {
      const int sx = left + x;
      const double a = mask.at(x, y), b = sx >= 0 && sx < shot.w ? shot.at(sx, y) : 0;
      sa += a;
      sb += b;
      saa += a * a;
      sbb += b * b;
      sab += a * b;
    }
  const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
  return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// The number a total shows, centred on x with its top at y: one or two digits, whichever
// reads best; -1 when nothing reads as digits.
int readTotal(const std::string& shot, const std::array<Grey, 10>& masks, int x, int y) {
  const int left = kLeft + x - kDigitW, top = kTop + y;
  const Grey cell = readPgm("convert " + shot + " -crop " + std::to_string(2 * kDigitW) + "x" +
                            std::to_string(kDigitH) + "+" + std::to_string(left) + "+" + std::to_string(top) +
                            " +repage -colorspace Gray -depth 8 -compress none pgm:- 2>/dev/null");
  if (cell.w != 2 * kDigitW || cell.h != kDigitH || masks[0].v.empty()) return -1;
  auto best = [&](int at, double& score) {
    int digit = -1;
    score = -1;
    for (int d = 0; d < 10; ++d) {
      const double m = match(cell, at, masks[d]);
      if (m > score) {
        score = m;
        digit = d;
      }
    }
    return digit;
  };
  double one = 0, tens = 0, units = 0;
  const int single = best(kDigitW / 2, one);
  const int high = best(0, tens), low = best(kDigitW, units);
  if (std::min(tens, units) > one && high > 0) return std::min(tens, units) > 0.6 ? high * 10 + low : -1;
  return one > 0.6 ? single : -1;
}

int columnTotal(const std::string& shot, const std::array<Grey, 10>& m, int c) {
  return readTotal(shot, m, kColumnTotalX + c * kCellW, kColumnTotalY);
}
int rowTotal(const std::string& shot, const std::array<Grey, 10>& m, int r) {
  return readTotal(shot, m, kRowTotalX, kRowTotalY + r * kCellH);
}
double cellPatch(const std::string& shot, int c, int r) {
  return areaMean(shot, kLeft + kGridX + kCellW * c + 8, kTop + kGridY + kCellH * r + 10, 40, 60, 85);
}

TEST_F(BlitzScreen, ChosenFromTheMenuDealtAndTheTotalsFollowTheClicks) {
  const std::array<Grey, 10> masks = digitMasks();
  ASSERT_FALSE(masks[9].v.empty()) << "the totals' digits are read from the build's pictures";
  ASSERT_NO_FATAL_FAILURE(startOnMenu());

  // Blitz is the fourth game button of the left column; its table shows the empty grid with the
  // instructions over it, the first column's total beside them reading 0.
  pointAt(24 + 92, 128 + 3 * 58 + 21, "click 1");
  const double title = titleBand(menu);
  std::string table;
  ASSERT_TRUE(waitFor(
      [&] {
        table = shoot(dir, "table.png");
        return std::abs(titleBand(table) - title) > 0.05 && columnTotal(table, masks, 0) == 0;
      },
      30000))
      << "the table with its totals";
  ASSERT_TRUE(program->running());

  // The deal button on the bar fans the draw pile out, its top card face up (a court card
  // shows its picture, less white than a pip card but far from the felt's none). A table
  // that has just been drawn may not take clicks yet: tried again until it does.
  ASSERT_TRUE(waitFor(
      [&] {
        pointAt(14 + 50, 446 + 13, "click 1");
        return waitFor(
            [&] {
              return areaMean(shoot(dir, "dealt.png"), kLeft + kTopCardX, kTop + kTopCardY, 30, 40, 85) >
                     0.15;
            },
            8000);
      },
      60000))
      << "the deal lays the pile out";

  // A click into cell (0, 0) puts the top card there; its value stands under its column and
  // beside its row. The table takes clicks once the pile has settled: tried again until then.
  int first = -1;
  ASSERT_TRUE(waitFor(
      [&] {
        pointAt(kGridX + 29, kGridY + 40, "click 1");
        return waitFor(
            [&] {
              const std::string shot = shoot(dir, "first.png");
              if (cellPatch(shot, 0, 0) < 0.3) return false;
              first = columnTotal(shot, masks, 0);
              return first >= 2 && first <= 11 && rowTotal(shot, masks, 0) == first &&
                     columnTotal(shot, masks, 1) == 0 && rowTotal(shot, masks, 1) == 0;
            },
            6000);
      },
      60000))
      << "the first card's total, read " << first;

  // The second card beside it adds to the row and stands alone in its column (two aces count
  // 12; a row of 21 is cleared at once and every total goes back to 0).
  pointAt(kGridX + kCellW + 29, kGridY + 40, "click 1");
  int second = -1, row = -1;
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string shot = shoot(dir, "second.png");
        second = columnTotal(shot, masks, 1);
        row = rowTotal(shot, masks, 0);
        const int col0 = columnTotal(shot, masks, 0);
        if (second == 0 && row == 0 && col0 == 0) return cellPatch(shot, 0, 0) < 0.05;  // a 21, cleared
        if (second < 2 || second > 11 || col0 != first) return false;
        const int sum = first + second;
        return row == (sum > 21 ? sum - 10 : sum) && sum != 21;
      },
      20000))
      << "first " << first << ", second " << second << ", row " << row;
  EXPECT_TRUE(program->running());
}

}  // namespace
