#pragma once
#include <functional>

#include "base/String.h"
#include "engine/FancyContainer.h"
#include "shell/OptionsResult.h"

namespace lang {

class AudioClip;
class Component;
class Event;
class ImageArray;
class IntArray;
class User;
class Vector;

// What a game table asks of the panels it shows over its cards: the shared menu popup and
// its three dialogs. The popup and the dialogs derive from these and keep their own names
// (MenuPopup, OptionsSprite, HighScoreSprite, InstructDialog); the table sees only this.

// The menu popup, made once by the frame and shared by every table.
class TablePopup : public FancyContainer {
 public:
  using FancyContainer::FancyContainer;
  // The command 1..7 of the entry under the event's point, hiding the popup; 0 for none.
  virtual int getSelection(Event* e) = 0;
  // The sound entry's check mark, shown while the sound is off.
  virtual void showCheck(bool on) = 0;
  // Every entry back to its normal look; the replay entry offered or hidden.
  virtual void resetButtons(bool replayAllowed) = 0;
  // Hover looks and fading; true over an enabled entry.
  virtual bool handleMouseMove(Event* e) = 0;
};

class TableOptions : public FancyContainer {
 public:
  using FancyContainer::FancyContainer;
  virtual int handleClick(Event* e) = 0;  // an OptionsResult
  virtual bool handleMouseMove(Event* e) = 0;
  // On the window thread: ends a slider drag.
  virtual void handleMouseUp(Event* e) = 0;
};

class TableHighScores : public FancyContainer {
 public:
  using FancyContainer::FancyContainer;
  // 0 nothing, 1 closed, 2 entry stored, 3 clearing asked.
  virtual int handleClick(Event* e) = 0;
  virtual bool handleMouseMove(Event* e) = 0;
  virtual bool qualifies(int level, int score) = 0;
  // The name entry for a finished game's result.
  virtual void show(int level, int score) = 0;
  // On the window thread: a key for the name entry.
  virtual void keyPressed(Event* e) = 0;
};

class TableInstructions : public FancyContainer {
 public:
  using FancyContainer::FancyContainer;
  // -1 previous page, 1 next page, 2 closed, 0 nothing.
  virtual int handleClick(Event* e) = 0;
  virtual bool handleMouseMove(Event* e) = 0;
  virtual void showPage(int page, bool closeEnabled) = 0;
};

// How a table makes its dialogs; the program installs the makers once at start-up. Each
// maker answers a dialog built for the game index (null when it cannot make one); the table
// hides it and keeps it. A table without a maker has no such dialog.
struct TableDialogMakers {
  std::function<Ref<TableInstructions>(ImageArray* images, int* imageIndex, IntArray* ints, int* intIndex,
                                       int gameIndex, User* settings)>
      instructions;
  std::function<Ref<TableHighScores>(User* settings, const String& tableKey, Component* owner, int gameIndex)>
      highScores;
  std::function<Ref<TableOptions>(User* settings, AudioClip* musicClip, AudioClip* testSound,
                                  Component* owner, Vector* musicFiles, const String& versionText,
                                  int gameIndex)>
      options;

  static TableDialogMakers& installed();
};

}  // namespace lang
