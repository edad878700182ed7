/*
 * Drives the options dialog with presses, drags and releases at the middle of its controls and
 * compares three things: the result code of handleClick, the look of the controls, and what the
 * settings store holds. Settings are read when the dialog is built or faded in again, changed by
 * clicks and knob releases, and written once more on closing. Clips that count their calls stand
 * in for the sound. The tests at the end feed the dialog missing or damaged layouts and settings
 * out of range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/AudioClip.h"
#include "base/ByteArrayInputStream.h"
#include "base/Vector.h"
#include "platform/ResourceLibraryWriter.h"
#include "shell/OptionsSprite.h"
#include "support/ImageFixtures.h"
#include "tests/shell/DialogTestKit.h"

using dialogkit::CountingClip;
using dialogkit::pressAt;
using dialogkit::pressOn;
using dialogkit::TestFrame;
using lang::make;
using lang::Ref;
using lang::String;

namespace {

class OptionsDialog : public dialogkit::DialogTest {
 protected:
  // A dialog as a table makes it: built for the game, the music clip registered, hidden,
  // then shown.
  Ref<OptionsSprite> open(int gameIndex, lang::Frame* frame = nullptr) {
    Ref<OptionsSprite> d =
        make<OptionsSprite>(settings.get(), &music, &bell, frame, musicFiles.get(), "1.10");
    // The order matters: hiding the dialog applies the stored volumes, so the music clip must be
    // registered before that to receive its own.
    d->build(gameIndex);
    d->addMusicClip(&music);
    d->setVisible(false);
    d->setVisible(true);
    return d;
  }
  // Adds track1.ogg to trackn.ogg under a made-up folder. The files do not exist, as the dialog
  // needs only their names for its label.
  void addMusicFiles(int n) {
    for (int i = 1; i <= n; ++i)
      musicFiles->addElement(make<String>(String("/game/music/track") + i + ".ogg").get());
  }
  // The layout as the resource library holds it.
  lang::IntArray layout() {
    lang::IntArray values;
    Ref<lang::ByteArrayInputStream> in = make<lang::ByteArrayInputStream>(String("+optiondat"));
    EXPECT_TRUE(OptionsSprite::readLayout(in.get(), &values));
    return values;
  }
  Ref<lang::Event> moveTo(int x, int y) { return dialogkit::eventAt(lang::Event::MOUSE_DRAG, x, y); }
  Ref<lang::Event> releaseAt(int x, int y) { return dialogkit::eventAt(lang::Event::MOUSE_UP, x, y); }

  // Two separate clips show which of them a control used. Their counts run on over all the dialogs
  // a test opens.
  CountingClip music;
  CountingClip bell;
  Ref<lang::Vector> musicFiles = make<lang::Vector>(10);
};

}  // namespace

TEST_F(OptionsDialog, BuiltFromItsLayoutAndTheSettings) {
  settings->setInt("VOLUMEFX", 200);
  settings->setInt("VOLUMEMUSIC", 60);
  settings->setInt("SCHEME", 3);
  Ref<OptionsSprite> d = open(0);
  const lang::IntArray L = layout();
  ASSERT_GE(L.length, 36);
  // The dialog is centred in a width of 640. Most controls stand 26 rows below the value in the
  // layout, while the version text takes its row as it is. A knob stands one pixel further right
  // for each step of volume, so an effects volume of 200 puts it at L[10] + 200.
  EXPECT_EQ(d->getX(), (640 - d->getWidth()) / 2);
  EXPECT_EQ(d->getY(), 4);
  EXPECT_EQ(d->getCloseButton()->getX(), L[14]);
  EXPECT_EQ(d->getCloseButton()->getY(), L[15] + 26);
  EXPECT_EQ(d->getEffectsKnob()->getX(), L[10] + 200);
  EXPECT_EQ(d->getMusicKnob()->getX(), L[12] + 60);
  EXPECT_EQ(d->getMusicKnob()->getY(), L[13] + 26);
  EXPECT_EQ(d->getYesButton()->getX(), L[28] + L[30]) << "YES is placed from the box, without the band";
  EXPECT_EQ(d->getYesButton()->getY(), L[29] + 26 + L[31]);
  EXPECT_EQ(d->getVersionText()->getX(), L[34]);
  EXPECT_EQ(d->getVersionText()->getY(), L[35]);
  EXPECT_STREQ(d->getVersionText()->getText().c_str(), "1.10");
  EXPECT_EQ(d->getSwatch()->getFrame(), 3);
  EXPECT_EQ(d->getAutoGameOverBox()->getFrame(), 1) << "on by default";
  EXPECT_EQ(d->getFullScreenBox()->getFrame(), 0) << "no frame: windowed";
  ASSERT_NE(d->getSuitsSelector(), nullptr);
  // The frames 0, 1 and 2 stand for one, two and four suits.
  EXPECT_EQ(d->getSuitsSelector()->getFrame(), 2) << "four suits by default";
  EXPECT_EQ(d->getSuitsSelector()->getX(), L[37]);
  EXPECT_EQ(d->getSuitsSelector()->getY(), L[38] + 26);
  EXPECT_TRUE(d->getMessageImage()->isVisible());
  EXPECT_FALSE(d->isQuestionOpen());
  EXPECT_EQ(d->getYesButton()->getState(), lang::ButtonSprite::DISABLED);
}

TEST_F(OptionsDialog, OnlySpiderHasTheSuits) {
  for (int game = 1; game < 10; ++game) {
    Ref<OptionsSprite> d = open(game);
    EXPECT_EQ(d->getSuitsSelector(), nullptr) << game;
    EXPECT_FALSE(d->getMessageImage()->isVisible()) << game;
  }
}

TEST_F(OptionsDialog, SuitsCycleOneTwoFour) {
  Ref<OptionsSprite> d = open(0);
  // The default is four suits, so the first click wraps round to 1, and the fourth click lands
  // there again.
  std::vector<int> written;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getSuitsSelector()).get()), kOptionsInside);
    written.push_back(settings->getInt("SPSUITS", -1));
  }
  EXPECT_EQ(written, (std::vector<int>{1, 2, 4, 1}));
  EXPECT_EQ(d->getSuitsSelector()->getFrame(), 0);
}

TEST_F(OptionsDialog, MusicButtonCyclesAndWritesTheChoice) {
  addMusicFiles(3);
  Ref<OptionsSprite> d = open(2);
  EXPECT_STREQ(d->getMusicLabel()->getText().c_str(), "Random");
  std::vector<std::string> labels;
  // The stored numbers are -1 for random, 0 for off and from 1 up for a track. Three files
  // therefore give the cycle -1, 0, 1, 2, 3 and back to -1. The fallback of 99 would show a key
  // that was never written.
  std::vector<int> stored;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getMusicButton()).get()), kOptionsMusic);
    labels.push_back(d->getMusicLabel()->getText().c_str());
    stored.push_back(settings->getInt("MUSIC", 99));
  }
  // The label drops the folder and the ending: "/game/music/track1.ogg" shows as "track1".
  EXPECT_EQ(labels, (std::vector<std::string>{"Off", "track1", "track2", "track3", "Random"}));
  EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 3, -1}));
}

// With nothing in the music folder the label says so, and the button has nothing to choose:
// a click must not turn the music off behind the player's back (it would stay off once tracks
// are added).
TEST_F(OptionsDialog, MusicWithoutFilesSaysSoAndKeepsTheChoice) {
  for (int storedChoice : {-1, 2}) {
    settings->setInt("MUSIC", storedChoice);
    Ref<OptionsSprite> d = open(2);
    EXPECT_STREQ(d->getMusicLabel()->getText().c_str(), "No music in the music folder");
    for (int i = 0; i < 3; ++i) {
      // The result is that of a press on bare dialog, not kOptionsMusic, so the caller is not told
      // of a change that did not happen.
      EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getMusicButton()).get()), kOptionsInside);
      EXPECT_EQ(settings->getInt("MUSIC", 99), storedChoice);
      EXPECT_STREQ(d->getMusicLabel()->getText().c_str(), "No music in the music folder");
    }
    d->setVisible(false);
    EXPECT_EQ(settings->getInt("MUSIC", 99), storedChoice) << "closing keeps the choice too";
  }
}

TEST_F(OptionsDialog, AutomaticGameOverBox) {
  struct Case {
    const char* name;
    int stored;
    int frame;
    int afterClick;
  };
  // Only a stored 1 counts as on. A click on the box that holds 7 therefore writes 1, as it does
  // for 0, and the store is back to a known value.
  const Case kCases[] = {
      {"on", 1, 1, 0},
      {"off", 0, 0, 1},
      {"any other value shows off", 7, 0, 1},
  };
  for (const Case& c : kCases) {
    settings->setInt("AUTOGAMEOVER", c.stored);
    Ref<OptionsSprite> d = open(4);
    EXPECT_EQ(d->getAutoGameOverBox()->getFrame(), c.frame) << c.name;
    EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getAutoGameOverBox()).get()), kOptionsAutoGameOver)
        << c.name;
    EXPECT_EQ(settings->getInt("AUTOGAMEOVER", -1), c.afterClick) << c.name;
    EXPECT_EQ(d->getAutoGameOverBox()->getFrame(), c.afterClick) << c.name;
  }
}

TEST_F(OptionsDialog, ColourButtonStepsThroughTheFiveSchemes) {
  settings->setInt("SCHEME", 3);
  Ref<OptionsSprite> d = open(1);
  // There are five schemes, numbered 0 to 4, so the step after 4 is 0.
  for (int expected : {4, 0, 1}) {
    EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getColorButton()).get()), kOptionsScheme);
    EXPECT_EQ(settings->getInt("SCHEME", -1), expected);
    EXPECT_EQ(d->getSwatch()->getFrame(), expected);
  }
}

TEST_F(OptionsDialog, ResetAsksFirst) {
  Ref<OptionsSprite> d = open(0);
  const int scheme = settings->getInt("SCHEME", 0);
  // The pointer is put on the reset button first, so that opening the question has a hover look to
  // take away.
  EXPECT_TRUE(d->handleMouseMove(pressOn(d.get(), d->getResetButton()).get()));
  ASSERT_EQ(d->getResetButton()->getState(), lang::ButtonSprite::HOVER);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getResetButton()).get()), kOptionsInside);
  ASSERT_TRUE(d->isQuestionOpen());
  // While the question is open only its buttons follow the pointer: the reset button must
  // not stay lit behind it.
  EXPECT_EQ(d->getResetButton()->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_NE(d->getYesButton()->getState(), lang::ButtonSprite::DISABLED);

  // While the question is open nothing else reacts, and a press elsewhere leaves it open.
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getColorButton()).get()), kOptionsInside);
  EXPECT_EQ(settings->getInt("SCHEME", 0), scheme);
  // The result still says that the press was outside, so the caller can't take that code to mean
  // that the question has gone.
  EXPECT_EQ(d->handleClick(pressAt(0, 470).get()), kOptionsOutside);
  EXPECT_TRUE(d->isQuestionOpen());

  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getNoButton()).get()), kOptionsInside) << "NO: no reset";
  EXPECT_FALSE(d->isQuestionOpen());
  EXPECT_EQ(d->getNoButton()->getState(), lang::ButtonSprite::DISABLED);
  EXPECT_FALSE(d->getNoButton()->isVisible());

  d->handleClick(pressOn(d.get(), d->getResetButton()).get());
  // The code for the reset comes from the press on YES alone; the press on the reset button before
  // it answered kOptionsInside.
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getYesButton()).get()), kOptionsResetStats);
  EXPECT_FALSE(d->isQuestionOpen());
  EXPECT_FALSE(d->getYesButton()->isVisible());
}

// The dialog closed by another popup command while the reset question is open: the question
// goes with it (no reset), so it isn't waiting for a stray click when Options is opened again.
TEST_F(OptionsDialog, HidingTheDialogClosesTheResetQuestion) {
  Ref<OptionsSprite> d = open(0);
  ASSERT_EQ(d->handleClick(pressOn(d.get(), d->getResetButton()).get()), kOptionsInside);
  ASSERT_TRUE(d->isQuestionOpen());
  d->setVisible(false);
  d->setVisible(true);
  EXPECT_FALSE(d->isQuestionOpen());
  EXPECT_FALSE(d->getYesButton()->isVisible());
  EXPECT_FALSE(d->getNoButton()->isVisible());
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getColorButton()).get()), kOptionsScheme)
      << "the other controls answer again";
}

TEST_F(OptionsDialog, EffectsKnobDragIsClampedAndRingsTheBell) {
  Ref<OptionsSprite> d = open(0);
  lang::Sprite* knob = d->getEffectsKnob();
  // The knob is grabbed at its middle and then moves by as much as the pointer does. It starts at
  // the default volume of 255, the right end of its track.
  const int grabX = dialogkit::middleX(d.get(), knob);
  const int grabY = dialogkit::middleY(d.get(), knob);
  EXPECT_EQ(d->handleClick(pressAt(grabX, grabY).get()), kOptionsInside) << "a drag has no result of its own";

  EXPECT_TRUE(d->handleMouseMove(moveTo(grabX + 400, grabY).get()));
  EXPECT_EQ(knob->getX() - d->getEffectsOrigin(), 255) << "past the right end";
  EXPECT_GE(bell.plays, 1) << "the bell sounds while dragging";
  // 600 to the left would give 255 - 600 = -345, which is held at 0.
  d->handleMouseMove(moveTo(grabX - 600, grabY).get());
  EXPECT_EQ(knob->getX(), d->getEffectsOrigin()) << "past the left end";

  const int playsBefore = bell.plays;
  // The position is worked out from the point of the grab, not from where the knob was last held:
  // 255 - 100 = 155, although the knob had been stopped at the left end.
  d->handleMouseUp(releaseAt(grabX - 100, grabY).get());
  EXPECT_EQ(knob->getX() - d->getEffectsOrigin(), 155);
  EXPECT_EQ(bell.plays, playsBefore + 1) << "and once more at the release";
  EXPECT_EQ(settings->getInt("VOLUMEFX", -1), 155) << "stored at the release: a kill keeps it";

  // The release ends the drag, so later moves must leave the knob and the stored volume alone.
  const int knobX = knob->getX();
  d->handleMouseMove(moveTo(grabX + 50, grabY).get());
  EXPECT_EQ(knob->getX(), knobX) << "a move after the release finds no drag";
  d->setVisible(false);
  EXPECT_EQ(settings->getInt("VOLUMEFX", -1), 155);
}

TEST_F(OptionsDialog, MusicKnobDragPlaysTheMusicWhileItMoves) {
  Ref<OptionsSprite> d = open(0);
  lang::Sprite* knob = d->getMusicKnob();
  const int grabX = dialogkit::middleX(d.get(), knob);
  const int grabY = dialogkit::middleY(d.get(), knob);
  d->handleClick(pressAt(grabX, grabY).get());
  // The press itself starts the loop, before the knob has moved, and the release stops it again.
  // The music volume starts at its default of 120, so the moves by 30 and 40 give 150 and 160.
  EXPECT_EQ(music.loops, 1) << "the music starts so the volume can be heard";
  d->handleMouseMove(moveTo(grabX + 30, grabY).get());
  EXPECT_EQ(music.lastVolume, 150);
  d->handleMouseUp(releaseAt(grabX + 40, grabY).get());
  EXPECT_EQ(music.lastVolume, 160);
  EXPECT_EQ(settings->getInt("VOLUMEMUSIC", -1), 160) << "stored at the release: a kill keeps it";
  EXPECT_EQ(music.stops, 1);
  EXPECT_EQ(bell.plays, 0);
}

TEST_F(OptionsDialog, ClosingWritesEverySettingEvenUnchanged) {
  Ref<OptionsSprite> d = open(5);
  // The keys are removed after the dialog has read them. Whatever is in the store after the close
  // was therefore written by the close, and here those are the defaults the dialog holds.
  for (const char* key : {"VOLUMEFX", "VOLUMEMUSIC", "SCHEME", "MUSIC"}) settings->remove(key);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getCloseButton()).get()), kOptionsClosed);
  EXPECT_TRUE(d->isFading());
  EXPECT_EQ(settings->getInt("VOLUMEFX", -5), 255);
  EXPECT_EQ(settings->getInt("VOLUMEMUSIC", -5), 120);
  EXPECT_EQ(settings->getInt("SCHEME", -5), 0);
  EXPECT_EQ(settings->getInt("MUSIC", -5), -1);
  EXPECT_EQ(music.lastVolume, 120) << "the registered music clip follows the slider";

  // The fade ends by hiding the dialog, which unloads its pictures but keeps its controls.
  lang::Rectangle dirty;
  // The limit of 20 frames makes a fade that never ends fail the check below instead of looping
  // for ever.
  for (int frame = 0; frame < 20 && d->isVisible(); ++frame) d->update(frame, &dirty, nullptr);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->isBuilt());
  // The knob keeps its image object while hidden, and only the pixels are given up. fadeIn has to
  // load them again before the dialog can be drawn.
  ASSERT_NE(d->getEffectsKnob()->getImage(), nullptr);
  EXPECT_FALSE(d->getEffectsKnob()->getImage()->isLoaded());
  d->fadeIn();
  EXPECT_TRUE(d->isBuilt());
  EXPECT_TRUE(d->getEffectsKnob()->getImage()->isLoaded());
}

TEST_F(OptionsDialog, StoredVolumesOffTheTrackAreHeldToIt) {
  // The largest and smallest int are among the cases because adding the track's origin to the raw
  // value could overflow, so the volume has to be held to 0 to 255 first. The smallest is written
  // as a subtraction, since 2147483648 does not fit an int literal.
  const struct {
    int stored, shown;
  } kCases[] = {{2147483647, 255}, {300, 255}, {-1, 0}, {-2147483647 - 1, 0}, {77, 77}};
  for (const auto& c : kCases) {
    settings->setInt("VOLUMEFX", c.stored);
    settings->setInt("VOLUMEMUSIC", c.stored);
    Ref<OptionsSprite> d = open(4);
    EXPECT_EQ(d->getEffectsKnob()->getX(), d->getEffectsOrigin() + c.shown) << c.stored;
    EXPECT_EQ(d->getMusicKnob()->getX(), d->getMusicOrigin() + c.shown) << c.stored;
    d->handleClick(pressOn(d.get(), d->getCloseButton()).get());
    EXPECT_EQ(settings->getInt("VOLUMEFX", -5), c.shown) << c.stored;
    EXPECT_EQ(settings->getInt("VOLUMEMUSIC", -5), c.shown) << c.stored;
  }
}

TEST_F(OptionsDialog, OpeningAgainShowsWhatAnotherCopyStoredAndClosingKeepsIt) {
  addMusicFiles(2);
  Ref<OptionsSprite> d = open(0);
  d->handleClick(pressOn(d.get(), d->getCloseButton()).get());
  lang::Rectangle dirty;
  // The first fade has to run out, so that fadeIn below opens a hidden dialog again.
  for (int frame = 0; frame < 20 && d->isVisible(); ++frame) d->update(frame, &dirty, nullptr);
  ASSERT_FALSE(d->isVisible());
  // Another running copy changes every option meanwhile.
  settings->setInt("VOLUMEFX", 10);
  settings->setInt("VOLUMEMUSIC", 20);
  settings->setInt("SCHEME", 2);
  settings->setInt("MUSIC", 0);
  settings->setInt("SPSUITS", 1);
  settings->setInt("AUTOGAMEOVER", 0);
  // fadeIn must read the store anew. If the controls kept their old values, the close below would
  // write them over what the other copy had stored.
  d->fadeIn();
  EXPECT_EQ(d->getEffectsKnob()->getX(), d->getEffectsOrigin() + 10);
  EXPECT_EQ(d->getMusicKnob()->getX(), d->getMusicOrigin() + 20);
  EXPECT_EQ(d->getSwatch()->getFrame(), 2);
  EXPECT_STREQ(d->getMusicLabel()->getText().c_str(), "Off");
  EXPECT_EQ(d->getSuitsSelector()->getFrame(), 0);
  EXPECT_EQ(d->getAutoGameOverBox()->getFrame(), 0);
  d->handleClick(pressOn(d.get(), d->getCloseButton()).get());
  EXPECT_EQ(settings->getInt("VOLUMEFX", -5), 10);
  EXPECT_EQ(settings->getInt("VOLUMEMUSIC", -5), 20);
  EXPECT_EQ(settings->getInt("SCHEME", -5), 2);
  EXPECT_EQ(settings->getInt("MUSIC", -5), 0);
}

TEST_F(OptionsDialog, PressesInsideAndOutside) {
  Ref<OptionsSprite> d = open(0);
  // Near the bottom left corner there is no control, but the press is still within the dialog. The
  // next press is one pixel left of its edge and so outside.
  EXPECT_EQ(d->handleClick(pressAt(d->getX() + 3, d->getY() + d->getHeight() - 3).get()), kOptionsInside);
  EXPECT_EQ(d->handleClick(pressAt(d->getX() - 1, d->getY()).get()), kOptionsOutside);
  EXPECT_EQ(d->handleClick(pressAt(5, 475).get()), kOptionsOutside);
}

TEST_F(OptionsDialog, PointerOverControls) {
  Ref<OptionsSprite> d = open(0);
  // Moves the pointer to the middle of a control and passes on the answer, which is true over a
  // control and false over bare dialog.
  auto move = [&](lang::Sprite* s) {
    return d->handleMouseMove(moveTo(dialogkit::middleX(d.get(), s), dialogkit::middleY(d.get(), s)).get());
  };
  EXPECT_TRUE(move(d->getCloseButton()));
  EXPECT_EQ(d->getCloseButton()->getState(), lang::ButtonSprite::HOVER);
  EXPECT_TRUE(move(d->getSuitsSelector()));
  // Moving on to another control has to take the hover look away from the one before.
  EXPECT_EQ(d->getCloseButton()->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_FALSE(d->handleMouseMove(moveTo(d->getX() + 3, d->getY() + d->getHeight() - 3).get()));
}

TEST_F(OptionsDialog, FullScreenBoxSwitchesTheFrame) {
  Ref<TestFrame> framePtr = make<TestFrame>();
  TestFrame& frame = *framePtr;
  Ref<OptionsSprite> d = open(0, &frame);
  EXPECT_EQ(d->getFullScreenBox()->getFrame(), 0);
  EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getFullScreenBox()).get()), kOptionsInside);
  EXPECT_TRUE(frame.isFullScreen());
  EXPECT_EQ(settings->getInt("FULLSCREEN", -1), 1);
  EXPECT_EQ(d->getFullScreenBox()->getFrame(), 1);
  d->handleClick(pressOn(d.get(), d->getFullScreenBox()).get());
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_EQ(settings->getInt("FULLSCREEN", -1), 0);

  // A switch that fails leaves the box showing the frame as it is; the setting keeps the wish.
  frame.canSwitch = false;
  d->handleClick(pressOn(d.get(), d->getFullScreenBox()).get());
  // The count includes the attempt that failed. The setting now says 1 while the box shows 0,
  // because the box asks the frame and not the store.
  EXPECT_EQ(frame.switches, 3);
  EXPECT_EQ(settings->getInt("FULLSCREEN", -1), 1);
  EXPECT_EQ(d->getFullScreenBox()->getFrame(), 0);

  // Every frame the box follows the frame, however it was switched.
  frame.canSwitch = true;
  // This switch goes past the dialog, so only update can bring the box into line.
  frame.setFullScreen(true, false);
  lang::Rectangle dirty;
  d->update(1, &dirty, nullptr);
  EXPECT_EQ(d->getFullScreenBox()->getFrame(), 1);
}

TEST_F(OptionsDialog, HidingAfterTheBuildAppliesTheStoredVolumes) {
  // Sound has to be started before the dialog is opened, because opening it here includes the hide
  // that applies the volumes.
  ASSERT_TRUE(lang::AudioClip::initSound(0, -1, false)) << "the dummy audio driver is expected";
  settings->setInt("VOLUMEMUSIC", 77);
  settings->setInt("VOLUMEFX", 100);
  Ref<OptionsSprite> d = open(3);
  EXPECT_EQ(music.lastVolume, 77);
  EXPECT_EQ(plat::sound::effectsVolume(), 100) << "the effects volume of every channel";
  // The sound state is shared by the whole process, so the test sets the master volume to full and
  // closes the sound before it ends.
  lang::AudioClip::setMasterVolume(255);
  lang::AudioClip::closeSound();
}

TEST(OptionsLayout, ReadsACountAndThatManyIntegers) {
  struct Case {
    const char* name;
    const char* text;
    bool read;
    std::vector<int> values;
  };
  // The first number is the count and the values follow it. "3 5" asks for three values and has
  // one, so the result is 5, 0, 0. A semicolon hides the rest of its line, and a word takes up a
  // place with the value 0.
  const Case kCases[] = {
      {"comments and line ends", "3 ; count\r\n 10 20\r\n30 ; rest", true, {10, 20, 30}},
      {"fractions toward zero, words as 0", "4 2.9 -2.9 word \"7\"", true, {2, -2, 0, 0}},
      {"short data reads 0", "3 5", true, {5, 0, 0}},
      {"a negative count is empty", "-4 1 2", true, {}},
      {"nothing at all", "", false, {}},
  };
  for (const Case& c : kCases) {
    lang::ByteArrayInputStream in(reinterpret_cast<const lang::byte*>(c.text),
                                  static_cast<int>(std::strlen(c.text)));
    // The array starts with one known element, so that a failed read, which leaves it alone, can
    // be told from a count of zero or less, which empties it and still succeeds.
    lang::IntArray values(1);
    values[0] = 42;
    EXPECT_EQ(OptionsSprite::readLayout(&in, &values), c.read) << c.name;
    if (!c.read) {
      EXPECT_EQ(values.length, 1) << c.name << ": untouched";
      continue;
    }
    ASSERT_EQ(values.length, static_cast<int>(c.values.size())) << c.name;
    for (int i = 0; i < values.length; ++i) EXPECT_EQ(values[i], c.values[i]) << c.name << " " << i;
  }
  // The length has to come from the limit and not from the text, or a damaged file could ask for
  // two thousand million values.
  const char* huge = "2000000000 1 2 3";
  lang::ByteArrayInputStream in(reinterpret_cast<const lang::byte*>(huge),
                                static_cast<int>(std::strlen(huge)));
  lang::IntArray values;
  EXPECT_TRUE(OptionsSprite::readLayout(&in, &values));
  EXPECT_EQ(values.length, OptionsSprite::kMaxLayoutValues) << "a wild count is held";
}

TEST(OptionsLayout, ADialogWithoutItsResourcesStillWorks) {
  // No resource library at all: no pictures, no layout. Nothing is read that is not there.
  lang::setResourceLibraryName(String("/nonexistent/tovrin.dll"));
  TestSettings settings;
  CountingClip music;
  CountingClip bell;
  // The frame and the list of music files are null as well, so the dialog has to do without those
  // too.
  Ref<OptionsSprite> d = make<OptionsSprite>(settings.get(), &music, &bell, nullptr, nullptr, "1.10");
  d->build(0);
  d->setVisible(false);
  d->setVisible(true);
  // Without pictures and layout the dialog does not reach the middle of the window, so the press
  // counts as outside.
  EXPECT_EQ(d->handleClick(pressAt(320, 200).get()), kOptionsOutside);
  d->handleMouseMove(pressAt(320, 4).get());
  d->setVisible(false);
  // Hiding writes the settings even in this state, and the effects volume is stored with its
  // default.
  EXPECT_EQ(settings->getInt("VOLUMEFX", -1), 255);
  lang::setResourceLibraryName(String());
}

TEST(OptionsLayout, DamagedLayoutsReadNothingTheyDoNotHave) {
  struct Case {
    const char* name;
    const char* text;
    int game;
    int suitsX;  // where Spider's selector lands; -1 for another game
  };
  // Each game's block in the layout begins with its own count. Added to an index, 2147483647 could
  // overflow it and -7 would lead backwards, so neither may be followed as it stands. In the last
  // case the count 2 is followed by 77, which becomes the x of Spider's selector. A layout that is
  // too short leaves the selector at 0.
  const Case kCases[] = {
      {"too short for the controls", "3 1 2 3", 0, 0},
      {"a block count running off the end",
       "38 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2147483647 5", 9, -1},
      {"a negative block count",
       "40 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -7 1 2", 3, -1},
      {"Spider's block present",
       "39 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 77", 0, 77},
  };
  for (const Case& c : kCases) {
    fixtures::TempDir dir("options");
    plat::ResourceLibraryWriter writer;
    // The library holds the layout and nothing else, so the controls are made without any
    // pictures.
    writer.addFile("OPTIONDAT", std::vector<uint8_t>(c.text, c.text + std::strlen(c.text)));
    fixtures::writeFile(dir.file("tovrin.dll"), writer.build());
    lang::setResourceLibraryName(String(dir.file("tovrin.dll").c_str()));
    TestSettings settings;
    CountingClip music, bell;
    Ref<OptionsSprite> d = make<OptionsSprite>(settings.get(), &music, &bell, nullptr, nullptr, "1.10");
    d->build(c.game);
    if (c.suitsX >= 0) {
      ASSERT_NE(d->getSuitsSelector(), nullptr) << c.name;
      EXPECT_EQ(d->getSuitsSelector()->getX(), c.suitsX) << c.name;
    } else {
      EXPECT_EQ(d->getSuitsSelector(), nullptr) << c.name;
    }
    // Closing has to work with the damaged layout too, and it happens while the library is still
    // the one in use.
    d->setVisible(false);
    lang::setResourceLibraryName(String());
  }
}

// Values no build of the program writes (by hand, another version, a damaged store) are read
// as the nearest the dialog knows, shown so, and written back so when it closes.
TEST_F(OptionsDialog, StoredValuesOutsideTheirRangeAreReadInside) {
  struct Case {
    const char* key;
    int stored, read;
  };
  // Values are not all treated alike. A volume goes to the nearer end of 0 to 255, but scheme 7
  // becomes 0 and not the last scheme, 4. Three suits are read as four, and a music choice of -9
  // as random.
  const Case kCases[] = {
      {"SCHEME", 7, 0},       {"SCHEME", -3, 0},          {"VOLUMEFX", 999, 255}, {"VOLUMEFX", -40, 0},
      {"VOLUMEMUSIC", 300, 255}, {"VOLUMEMUSIC", -1, 0},  {"MUSIC", -9, -1},      {"SPSUITS", 3, 4},
  };
  for (const Case& c : kCases) {
    settings->setInt(c.key, c.stored);
    Ref<OptionsSprite> d = open(0);
    const std::string key = c.key;
    if (key == "SCHEME") {
      EXPECT_EQ(d->getSwatch()->getFrame(), c.read) << c.stored;
    }
    if (key == "SPSUITS") {
      EXPECT_EQ(d->getSuitsSelector()->getFrame(), 2) << "four suits";
    }
    EXPECT_EQ(d->handleClick(pressOn(d.get(), d->getCloseButton()).get()), kOptionsClosed) << c.key;
    if (key != "SPSUITS") {
      EXPECT_EQ(settings->getInt(c.key, 12345), c.read) << c.key << " stored as " << c.stored;
    }
    // The key is taken out so that the next case starts from the defaults for everything but its
    // own value.
    settings->remove(c.key);
  }
}
