/*
 * Fills a table whose slots hold maker functions, so a game number picks a function and no canvas
 * exists until that function is called. Each slot is an instance of the one template below,
 * differing only in the class it makes.
 */
#include "app/GameTables.h"

#include "base/Ref.h"
#include "games/accordion/AccordianCanvas.h"
#include "games/blitz/BlitzCanvas.h"
#include "games/canfield/CanfieldCanvas.h"
#include "games/circle/CircleCanvas.h"
#include "games/cross/CrossCanvas.h"
#include "games/lucky/LuckyCanvas.h"
#include "games/monte/MonteCanvas.h"
#include "games/propeller/PropellerCanvas.h"
#include "games/russian/RussianCanvas.h"
#include "games/spider/SpiderCanvas.h"
#include "shell/SolitaireCanvas.h"

namespace {

// Returning the base Ref gives every maker the same signature, whatever T is, so all fit one table
// type.
template <class T>
lang::Ref<lang::SolitaireCanvas> makeTable() {
  return lang::make<T>();
}

}  // namespace

lang::CanvasFactory::Tables gameTables() {
  // The braces start every slot empty, so a slot left unassigned stays without a maker.
  lang::CanvasFactory::Tables tables{};
  tables[0] = makeTable<lang::SpiderCanvas>;
  tables[1] = makeTable<lang::LuckyCanvas>;
  tables[2] = makeTable<lang::CircleCanvas>;
  tables[3] = makeTable<lang::BlitzCanvas>;
  tables[4] = makeTable<lang::PropellerCanvas>;
  tables[5] = makeTable<lang::MonteCanvas>;
  tables[6] = makeTable<lang::AccordianCanvas>;
  tables[7] = makeTable<lang::CanfieldCanvas>;
  tables[8] = makeTable<lang::RussianCanvas>;
  tables[9] = makeTable<lang::CrossCanvas>;
  return tables;
}
