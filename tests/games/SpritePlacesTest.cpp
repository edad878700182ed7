// The sprite places a table builds its sprites at and the values the shared flow reads for
// the same game (card range, deck, game-over picture, question, Undo) are written down
// twice, once in each table and once in the table of game values: they must agree.
#include <gtest/gtest.h>

#include "games/accordion/AccordianCanvas.h"
#include "games/canfield/CanfieldCanvas.h"
#include "games/circle/CircleCanvas.h"
#include "games/cross/CrossCanvas.h"
#include "games/lucky/LuckyCanvas.h"
#include "games/monte/MonteCanvas.h"
#include "games/propeller/PropellerCanvas.h"
#include "games/russian/RussianCanvas.h"
#include "games/spider/SpiderCanvas.h"
#include "shell/TableValues.h"

namespace {

template <class Table>
void expectPlacesAgree(const char* name) {
  SCOPED_TRACE(name);
  const table::TableValues* v = table::valuesOf(Table::kGameIndex);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Table::kFirstCardSprite, v->firstCard);
  EXPECT_EQ(Table::kLastCardSprite, v->lastCard);
  EXPECT_EQ(Table::kDeckSprite, v->deckSprite);
  EXPECT_EQ(Table::kGameOverSprite, v->gameOverSprite);
  EXPECT_EQ(Table::kConfirmSprite, v->confirmBox);
  EXPECT_EQ(Table::kUndoSprite, v->undoButton);
  EXPECT_LT(Table::kUndoSprite, v->sprites);
}

TEST(SpritePlaces, EveryPileTableAgreesWithItsGameValues) {
  expectPlacesAgree<lang::AccordianCanvas>("Accordion");
  expectPlacesAgree<lang::CanfieldCanvas>("Canfield");
  expectPlacesAgree<lang::CircleCanvas>("Circle");
  expectPlacesAgree<lang::CrossCanvas>("Cross");
  expectPlacesAgree<lang::LuckyCanvas>("Lucky");
  expectPlacesAgree<lang::MonteCanvas>("Monte");
  expectPlacesAgree<lang::PropellerCanvas>("Propeller");
  expectPlacesAgree<lang::RussianCanvas>("Russian");
  expectPlacesAgree<lang::SpiderCanvas>("Spider");
}

}  // namespace
