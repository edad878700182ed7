// The dialogs with this build's pictures and layout: every control they show lies inside
// the dialog, and the dialog inside the table above its bar.
#include <gtest/gtest.h>

#include <string>

#include "base/IntArray.h"
#include "base/Vector.h"
#include "shell/HighScoreSprite.h"
#include "shell/InstructDialog.h"
#include "shell/OptionsSprite.h"
#include "tests/shell/DialogTestKit.h"

using lang::make;
using lang::Ref;

namespace {

// Adds one check to the dialog bench. Child bounds are relative to the dialog, so they are
// compared with its width and height, while the dialog's own position is compared with the table.
class DialogLayout : public dialogkit::DialogTest {
 protected:
  void expectInside(lang::FancyContainer* d, const char* name) {
    EXPECT_GE(d->getX(), 0) << name;
    EXPECT_GE(d->getY(), 0) << name;
    EXPECT_LE(d->getX() + d->getWidth(), 640) << name;
    // y + height is the first row below the dialog, so a value of exactly 438 still fits.
    EXPECT_LE(d->getY() + d->getHeight(), 438) << name << ": above the bar";
    // Without children the loop below would pass having checked nothing. ASSERT leaves only this
    // helper; the calling test goes on with its next dialog.
    ASSERT_GT(d->childCount(), 0) << name;
    for (int i = 0; i < d->childCount(); ++i) {
      lang::Sprite* s = d->childAt(i);
      // Hidden children, and those without width skipped below, draw nothing outside the dialog,
      // so their position does not count.
      if (!s->isVisible()) continue;
      const lang::Rectangle& b = s->getBounds();
      if (b.width <= 0) continue;
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= d->getWidth() && b.y + b.height <= d->getHeight())
          << name << ": child " << i << " at (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height
          << ") in " << d->getWidth() << " x " << d->getHeight();
    }
  }
};

}  // namespace

TEST_F(DialogLayout, EveryControlInsideItsDialog) {
  dialogkit::CountingClip music, bell;
  Ref<lang::Vector> files = make<lang::Vector>(10);
  files->addElement(make<lang::String>("/music/A rather long track name.ogg").get());
  // Choice 1 is the first file of the list, which makes the long track name the text that has to
  // fit.
  settings->setInt("MUSIC", 1);
  for (int game : {0, 7}) {
    Ref<OptionsSprite> options =
        make<OptionsSprite>(settings.get(), &music, &bell, nullptr, files.get(), "1.10");
    options->build(game);
    expectInside(options.get(), "options");
    // The press on reset brings up a question inside the dialog, so the bounds are checked again
    // with its controls in place.
    options->handleClick(dialogkit::pressOn(options.get(), options->getResetButton()).get());
    expectInside(options.get(), "options with its question");
  }

  // Ten falling scores, 9876543 down to 9876534, fill the list with wide numbers.
  for (int i = 0; i < 10; ++i) settings->addScore("Someone", "SP", 123456, 9876543 - i, 0);
  Ref<HighScoreSprite> scores = make<HighScoreSprite>(settings.get(), "SP", nullptr);
  scores->createSprites(0);
  scores->showTable();
  expectInside(scores.get(), "high scores");
  settings->setString("MRUHSNAME", "Wwwwwww");
  // 9876549 beats the stored best of 9876543, so the dialog opens its name entry, with the wide
  // name set above on offer.
  scores->show(123456, 9876549);
  expectInside(scores.get(), "high-score entry");

  for (int game = 0; game < 10; ++game) {
    // The array and the index are passed by address; a fresh pair for each game keeps one dialog's
    // use of them from reaching the next.
    lang::IntArray ints(1);
    ints[0] = 2;
    int at = 0;
    Ref<InstructDialog> instructions =
        make<InstructDialog>(nullptr, nullptr, &ints, &at, game, settings.get());
    expectInside(instructions.get(), ("instructions " + std::to_string(game)).c_str());
  }
}
