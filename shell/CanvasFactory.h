#pragma once
#include <array>

#include "base/Ref.h"

namespace lang {

class SolitaireCanvas;

// Makes one game's table, not yet initialised.
using TableMaker = Ref<SolitaireCanvas> (*)();

// Which screen follows which: after the main menu the table of the chosen game (menu order:
// Spider, Lucky, Circle, Blitz, Propeller, Monte, Accordion, Canfield, Russian, Cross) with
// its layout data, after a game the main menu. The shell knows no game: the program's entry
// hands over the makers, and a game without one is treated like a choice outside the menu.
class CanvasFactory {
 public:
  static constexpr int kGames = 10;
  static constexpr const char* kMenuData = "+menudat";
  using Tables = std::array<TableMaker, kGames>;

  CanvasFactory() = default;
  explicit CanvasFactory(const Tables& tables) : m_tables(tables) {}

  // The layout data of game g's table ("+spiderdat", ...); null outside 0-9.
  static const char* dataName(int game);
  // The maker of game g's table; null outside 0-9 or for a game the program lacks, where the
  // main menu stays and is refreshed.
  TableMaker maker(int game) const;

 private:
  Tables m_tables{};
};

}  // namespace lang
