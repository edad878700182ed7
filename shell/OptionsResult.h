#pragma once

// What a press on the options dialog tells its table. Every value but kOutside means the
// press was the dialog's; the table reads "SCHEME" again for each of them.
enum OptionsResult : int {
  kOptionsOutside = 0,      // not on the dialog
  kOptionsInside = 1,       // on the dialog, nothing for the table to do
  kOptionsClosed = 2,       // settings saved, fading out
  kOptionsMusic = 3,        // "MUSIC" changed: play the new choice as a preview
  kOptionsAutoGameOver = 4, // "AUTOGAMEOVER" toggled
  kOptionsScheme = 5,       // "SCHEME" changed
  kOptionsResetStats = 6,   // the player confirmed resetting the game's record
};
