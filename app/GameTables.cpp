#include "app/GameTables.h"

#include "base/Ref.h"
#include "shell/SolitaireCanvas.h"

// A game's table joins the menu as soon as its canvas is in the tree.
#if __has_include("games/spider/SpiderCanvas.h")
#include "games/spider/SpiderCanvas.h"
#define QB_SPIDER lang::SpiderCanvas
#endif
#if __has_include("games/lucky/LuckyCanvas.h")
#include "games/lucky/LuckyCanvas.h"
#define QB_LUCKY lang::LuckyCanvas
#endif
#if __has_include("games/circle/CircleCanvas.h")
#include "games/circle/CircleCanvas.h"
#define QB_CIRCLE lang::CircleCanvas
#endif
#if __has_include("games/blitz/BlitzCanvas.h")
#include "games/blitz/BlitzCanvas.h"
#define QB_BLITZ lang::BlitzCanvas
#endif
#if __has_include("games/propeller/PropellerCanvas.h")
#include "games/propeller/PropellerCanvas.h"
#define QB_PROPELLER lang::PropellerCanvas
#endif
#if __has_include("games/monte/MonteCanvas.h")
#include "games/monte/MonteCanvas.h"
#define QB_MONTE lang::MonteCanvas
#endif
#if __has_include("games/accordion/AccordianCanvas.h")
#include "games/accordion/AccordianCanvas.h"
#define QB_ACCORDION lang::AccordianCanvas
#endif
#if __has_include("games/canfield/CanfieldCanvas.h")
#include "games/canfield/CanfieldCanvas.h"
#define QB_CANFIELD lang::CanfieldCanvas
#endif
#if __has_include("games/russian/RussianCanvas.h")
#include "games/russian/RussianCanvas.h"
#define QB_RUSSIAN lang::RussianCanvas
#endif
#if __has_include("games/cross/CrossCanvas.h")
#include "games/cross/CrossCanvas.h"
#define QB_CROSS lang::CrossCanvas
#endif

namespace {
template <class T>
lang::Ref<lang::SolitaireCanvas> makeTable() {
  return lang::make<T>();
}
}  // namespace

#define QB_TABLE(game) makeTable<game>

lang::CanvasFactory::Tables gameTables() {
  lang::CanvasFactory::Tables tables{};
#ifdef QB_SPIDER
  tables[0] = QB_TABLE(QB_SPIDER);
#endif
#ifdef QB_LUCKY
  tables[1] = QB_TABLE(QB_LUCKY);
#endif
#ifdef QB_CIRCLE
  tables[2] = QB_TABLE(QB_CIRCLE);
#endif
#ifdef QB_BLITZ
  tables[3] = QB_TABLE(QB_BLITZ);
#endif
#ifdef QB_PROPELLER
  tables[4] = QB_TABLE(QB_PROPELLER);
#endif
#ifdef QB_MONTE
  tables[5] = QB_TABLE(QB_MONTE);
#endif
#ifdef QB_ACCORDION
  tables[6] = QB_TABLE(QB_ACCORDION);
#endif
#ifdef QB_CANFIELD
  tables[7] = QB_TABLE(QB_CANFIELD);
#endif
#ifdef QB_RUSSIAN
  tables[8] = QB_TABLE(QB_RUSSIAN);
#endif
#ifdef QB_CROSS
  tables[9] = QB_TABLE(QB_CROSS);
#endif
  return tables;
}
