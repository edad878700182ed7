// Every table the program offers, built from this build's resource library: the sprites of
// its bar (deal button, Undo, score, menu button, game name) never cover one another.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/GameTables.h"
#include "base/Image.h"
#include "base/ImageArray.h"
#include "base/ResourceLibrary.h"
#include "base/String.h"
#include "engine/AssetNames.h"
#include "engine/NumberSprite.h"
#include "platform/FakeBackend.h"
#include "shell/CanvasFactory.h"
#include "shell/SolitaireCanvas.h"
#include "shell/TestSettings.h"

namespace {

// One visible bar sprite: the label a failure prints and the area it takes up on the table.
struct Placed {
  std::string name;
  lang::Rectangle area;
};

// A rectangle at x 10, y 20, 30 wide and 40 high reads "(10, 20, 30 x 40)".
std::string describe(const lang::Rectangle& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

class BarLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::FakeBackend::install();
    lang::setResourceLibraryName(lang::String(QB_BIN_DIR "/tovrin.dll"));
  }
  // Runs even when an ASSERT has left the test body early, so the library name and window system
  // are not carried into the next test.
  void TearDown() override {
    lang::setResourceLibraryName(lang::String());
    plat::shutdownWindowSystem();
  }
  TestSettings settings;
};

TEST_F(BarLayout, NoTwoBarSpritesOfATableOverlap) {
  const lang::CanvasFactory factory(gameTables());
  int tables = 0;
  for (int game = 0; game < lang::CanvasFactory::kGames; ++game) {
    const lang::TableMaker maker = factory.maker(game);
    if (maker == nullptr) continue;  // a game the program does not offer yet
    SCOPED_TRACE(lang::CanvasFactory::dataName(game));
    lang::Ref<lang::SolitaireCanvas> table = maker();
    table->setBackground(lang::make<lang::Image>(lang::String("+ibg")).get());
    table->init("", settings.get(), lang::CanvasFactory::dataName(game), 0);
    // A failed ASSERT returns from the whole test, so the games after this one go unchecked; the
    // overlap check below uses EXPECT and reports every bad pair.
    ASSERT_TRUE(table->createState());
    lang::StringArray& names = table->getImageNames();
    ASSERT_GT(names.length, 0) << "the layout data was read";
    // Holds a reference to each picture until the end of this pass, while the array handed to
    // setup is emptied right after the call.
    std::vector<lang::Ref<lang::Image>> pictures;
    lang::ImageArray images(names.length);
    for (int i = 0; i < names.length; ++i) {
      pictures.push_back(lang::assets::loadImage(settings.get(), "", *names.at(i)));
      images.set(i, pictures.back().get());
    }
    table->setup(&images, nullptr);
    for (int i = 0; i < images.length; ++i) images.set(i, nullptr);  // borrowed

    std::vector<Placed> bar;
    // A button the table lacks, or one with no width, takes no room and is left out of the
    // comparison.
    const auto add = [&](const char* name, lang::Sprite* s) {
      if (s == nullptr || s->getWidth() <= 0) return;
      bar.push_back({name, lang::Rectangle(s->getX(), s->getY(), s->getWidth(), s->getHeight())});
    };
    add("the deal button", table->getDealButton());
    add("Undo", table->getUndoButton());
    add("the menu button", table->getMenuButton());
    add("the game name", table->getGameNameSprite());
    // The name is the game's own row of the names' strip, and only that row is kept.
    {
      lang::Ref<lang::Image> strip = lang::make<lang::Image>(lang::String("+inames"));
      ASSERT_NE(table->getGameNameSprite(), nullptr);
      lang::Image* name = table->getGameNameSprite()->getImage();
      ASSERT_TRUE(strip->isLoaded() && name != nullptr && name->isLoaded());
      // The strip stacks 13 rows of equal height, one per game index.
      ASSERT_EQ(name->getHeight(), strip->getHeight() / 13);
      ASSERT_EQ(name->getWidth(), strip->getWidth());
      const size_t cell = static_cast<size_t>(name->getWidth()) * name->getHeight();
      EXPECT_TRUE(std::equal(name->getPixels(), name->getPixels() + cell,
                             strip->getPixels() + static_cast<size_t>(table->getGameIndex()) * cell));
    }
    // The score at the width of a long run's score.
    table->showScore(99999);
    lang::SpriteArray* sprites = table->getSprites();
    ASSERT_NE(sprites, nullptr);
    // Measured only after showScore, so the bounds are those of the five digits.
    if (auto* score = lang::cast<lang::NumberSprite>(sprites->at(lang::SolitaireCanvas::kScoreSprite)))
      bar.push_back({"the score", score->getBounds()});
    // With too few sprites collected, the pair loop would pass while comparing little or nothing.
    ASSERT_GE(bar.size(), 3u) << "a bar of the deal button, the score and the menu button at least";
    for (size_t i = 0; i < bar.size(); ++i) {
      // Starting at i + 1 takes each pair once and never a sprite with itself: five sprites give
      // ten comparisons.
      for (size_t j = i + 1; j < bar.size(); ++j) {
        EXPECT_FALSE(bar[i].area.intersects(bar[j].area))
            << bar[i].name << " " << describe(bar[i].area) << " covers " << bar[j].name << " "
            << describe(bar[j].area);
      }
    }
    table->dispose();
    ++tables;
  }
  // Games without a maker are skipped silently, so this count keeps the test from passing with
  // hardly a table built.
  EXPECT_GE(tables, 9);
}

}  // namespace
