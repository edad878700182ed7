/*
 * Checks the lookup from a menu index to a game's data name and to the maker of its table. A
 * factory is built from a set of makers indexed by game, and maker(index) hands back the entry or
 * null, so a program may hold only some of the games. makeFake stands in for a real maker and
 * counts its calls in gMade, which separates looking a maker up from running it.
 */
#include "shell/CanvasFactory.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/SolitaireCanvas.h"

namespace {

class FakeTable : public lang::SolitaireCanvas {
 public:
  void doCommand() override {}
  void askConfirm() override {}
  void gameEnded() override {}
};

int gMade = 0;
lang::Ref<lang::SolitaireCanvas> makeFake() {
  ++gMade;
  return lang::make<FakeTable>();
}

TEST(CanvasFactory, DataNamesInMenuOrder) {
  const char* kNames[] = {"+spiderdat", "+luckydat",  "+circledat",   "+blitzdat",   "+propellerdat",
                          "+montedat",  "+accorddat", "+canfielddat", "+russiandat", "+crossdat"};
  for (int g = 0; g < lang::CanvasFactory::kGames; ++g) {
    EXPECT_EQ(std::string(lang::CanvasFactory::dataName(g)), kNames[g]);
  }
  // The ten names take indexes 0 to 9, so -1 and 10 are the nearest values outside on either side;
  // both must give null and not read beyond the names.
  EXPECT_EQ(lang::CanvasFactory::dataName(-1), nullptr);
  EXPECT_EQ(lang::CanvasFactory::dataName(10), nullptr);
}

TEST(CanvasFactory, TheChosenIndexPicksItsGamesTable) {
  // The braces leave each entry empty, which is why games 0 and 9 are expected to have no maker
  // below.
  lang::CanvasFactory::Tables tables{};
  tables[6] = makeFake;  // only Accordion is in this program
  const lang::CanvasFactory factory(tables);
  struct Case {
    int index;
    bool builds;
  };
  const Case kCases[] = {{6, true}, {0, false}, {9, false}, {-1, false}, {10, false}, {1000, false}};
  for (const Case& c : kCases) EXPECT_EQ(factory.maker(c.index) != nullptr, c.builds) << c.index;
  // Set back here so that the 1 expected below belongs to the single call of maker(6)().
  gMade = 0;
  lang::Ref<lang::SolitaireCanvas> table = factory.maker(6)();
  EXPECT_EQ(gMade, 1);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->instanceOf("SolitaireCanvas"));
  EXPECT_FALSE(table->instanceOf("MainCanvas"));
  EXPECT_EQ(std::string(lang::CanvasFactory::dataName(6)), "+accorddat");
  EXPECT_EQ(std::string(lang::CanvasFactory::kMenuData), "+menudat");
}

TEST(CanvasFactory, AnEmptyFactoryBuildsNoTable) {
  const lang::CanvasFactory factory;
  for (int g : {-1, 0, 5, 9, 10}) EXPECT_EQ(factory.maker(g), nullptr) << g;
}

}  // namespace
