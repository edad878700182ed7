/*
 * Checks that installDialogMakers() fills the set of functions from which a table gets its
 * instructions, high-score and options dialogs, and that each returns a dialog ready for use. A
 * table knows just the base types, so the test calls the makers as a table would and then casts to
 * the concrete classes to look inside.
 */
#include <gtest/gtest.h>

#include "base/IntArray.h"
#include "base/Vector.h"
#include "shell/DialogMakers.h"
#include "shell/HighScoreSprite.h"
#include "shell/InstructDialog.h"
#include "shell/OptionsSprite.h"
#include "tests/shell/DialogTestKit.h"

using lang::make;
using lang::Ref;

namespace {

class DialogMakers : public dialogkit::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // installed() refers to one set shared by the whole program, so it is copied before the next
    // line overwrites it. TearDown assigns the copy back, and tests that run later find the set
    // unchanged.
    saved = lang::TableDialogMakers::installed();
    installDialogMakers();
  }
  void TearDown() override {
    lang::TableDialogMakers::installed() = saved;
    DialogTest::TearDown();
  }
  lang::TableDialogMakers saved;
};

}  // namespace

TEST_F(DialogMakers, TablesGetTheirThreeDialogsBuiltForTheGame) {
  const lang::TableDialogMakers& makers = lang::TableDialogMakers::installed();
  ASSERT_TRUE(makers.instructions && makers.highScores && makers.options);

  lang::IntArray ints(1);
  ints[0] = 2;
  int intIndex = 0;
  Ref<lang::TableInstructions> instructions =
      makers.instructions(nullptr, nullptr, &ints, &intIndex, 6, settings.get());
  ASSERT_TRUE(instructions);
  EXPECT_TRUE(instructions->instanceOf("InstructDialog"));
  // Two pages, matching the 2 put into ints[0]. The cast relies on the class name checked just
  // above.
  EXPECT_EQ(static_cast<InstructDialog*>(instructions.get())->getPageCount(), 2);

  Ref<lang::TableHighScores> scores = makers.highScores(settings.get(), "AC", nullptr, 6);
  ASSERT_TRUE(scores);
  EXPECT_TRUE(scores->instanceOf("HighScoreSprite"));
  EXPECT_TRUE(scores->instanceOf("FancyContainer"));
  EXPECT_GT(scores->childCount(), 0) << "its table view is up before the table hides it";

  // The maker gets bare pointers to these clips, so they are declared before the dialog and
  // outlive it.
  dialogkit::CountingClip music, bell;
  Ref<lang::Vector> files = make<lang::Vector>(10);
  Ref<dialogkit::TestFrame> frame = make<dialogkit::TestFrame>();
  Ref<lang::TableOptions> options =
      makers.options(settings.get(), &music, &bell, frame.get(), files.get(), "1.10", 0);
  ASSERT_TRUE(options);
  auto* dialog = static_cast<OptionsSprite*>(options.get());
  EXPECT_TRUE(dialog->isBuilt());
  EXPECT_NE(dialog->getSuitsSelector(), nullptr);
  options->setVisible(false);
  // lastVolume starts at -1, so 120 can only come from a setVolume() call on this very clip.
  EXPECT_EQ(music.lastVolume, 120) << "the music clip is registered";
  // The frame is switched without the dialog taking part; the next update() has to bring its check
  // box into line, frame 1 being the ticked one.
  frame->setFullScreen(true, false);
  lang::Rectangle dirty;
  options->update(1, &dirty, nullptr);
  EXPECT_EQ(dialog->getFullScreenBox()->getFrame(), 1) << "the frame it switches is the table's parent";
}
