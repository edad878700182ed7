/*
 * Two range-checked lookups share one game index, so the data names below and the makers handed to
 * the constructor must stand in the same order.
 */
#include "shell/CanvasFactory.h"

namespace lang {

namespace {
const char* const kDataNames[CanvasFactory::kGames] = {
    "+spiderdat", "+luckydat",  "+circledat",   "+blitzdat",   "+propellerdat",
    "+montedat",  "+accorddat", "+canfielddat", "+russiandat", "+crossdat",
};
}  // namespace

const char* CanvasFactory::dataName(int game) {
  if (game < 0 || game >= kGames) return nullptr;
  return kDataNames[game];
}

TableMaker CanvasFactory::maker(int game) const {
  if (game < 0 || game >= kGames) return nullptr;
  return m_tables[game];
}

}  // namespace lang
