/*
 * Fills the three dialog hooks of the one shared TableDialogMakers record. Nothing is built at
 * installation: each hook makes a new dialog whenever it is called. The high-score and options
 * hooks also run the dialog's set-up steps, so their callers receive it already populated.
 */
#include "shell/DialogMakers.h"

#include "base/Frame.h"
#include "shell/HighScoreSprite.h"
#include "shell/InstructDialog.h"
#include "shell/OptionsSprite.h"
#include "shell/TableDialogs.h"

void installDialogMakers() {
  // Held by reference, so the assignments below change the installed record itself.
  lang::TableDialogMakers& makers = lang::TableDialogMakers::installed();
  makers.instructions = [](lang::ImageArray* images, int* imageIndex, lang::IntArray* ints, int* intIndex,
                           int gameIndex, lang::User* settings) -> lang::Ref<lang::TableInstructions> {
    return lang::make<InstructDialog>(images, imageIndex, ints, intIndex, gameIndex, settings);
  };
  makers.highScores = [](lang::User* settings, const lang::String& tableKey, lang::Component* owner,
                         int gameIndex) -> lang::Ref<lang::TableHighScores> {
    lang::Ref<HighScoreSprite> dialog = lang::make<HighScoreSprite>(settings, tableKey, owner);
    // createSprites has to come first: showTable returns without doing anything while the buttons
    // do not exist.
    dialog->createSprites(gameIndex);
    dialog->showTable();
    return dialog;
  };
  makers.options = [](lang::User* settings, lang::AudioClip* musicClip, lang::AudioClip* testSound,
                      lang::Component* owner, lang::Vector* musicFiles, const lang::String& versionText,
                      int gameIndex) -> lang::Ref<lang::TableOptions> {
    // The table's parent is the application frame, whose full screen the dialog switches.
    lang::Ref<OptionsSprite> dialog = lang::make<OptionsSprite>(
        settings, musicClip, testSound, lang::cast<lang::Frame>(owner), musicFiles, versionText);
    dialog->build(gameIndex);
    dialog->addMusicClip(musicClip);
    return dialog;
  };
}
