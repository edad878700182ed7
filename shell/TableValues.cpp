/*
 * Keeps one constant row per game and hands out pointers into it, which stay valid for the whole
 * run.
 */
#include "shell/TableValues.h"

namespace table {
namespace {

// The row's position is the game index, so rows can't be reordered. An omitted row would be
// zero-filled silently, giving a null file name.
constexpr TableValues kValues[kGames] = {
    {"spider.dat", 126, 8, 111, 112, 113, 120, 100, 124, 125, false},
    {"lucky.dat", 74, 8, 59, 60, 61, 68, 200, 124, 73, true},
    {"circle.dat", 74, 8, 59, 60, 61, 68, 100, 124, 73, true},
    {"blitz.dat", 102, 22, 73, -1, 90, 97, 0, 100, 87, false},
    {"propeller.dat", 126, 8, 111, 112, 113, 120, 100, 120, 125, true},
    {"monte.dat", 76, 8, 59, 61, 62, 69, 100, 124, 74, true},
    {"accord.dat", 74, 8, 59, 60, 61, 68, 100, 124, 73, false},
    {"Canfield.dat", 82, 16, 67, 68, 69, 76, 100, 124, 81, false},
    {"russian.dat", 74, 8, 59, 60, 61, 68, 100, 124, 73, false},
    {"cross.dat", 82, 16, 67, 68, 69, 76, 100, 124, 81, false},
};

}  // namespace

const TableValues* valuesOf(int gameIndex) {
  return gameIndex >= 0 && gameIndex < kGames ? &kValues[gameIndex] : nullptr;
}

}  // namespace table
