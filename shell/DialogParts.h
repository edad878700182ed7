#pragma once
#include "base/Ref.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"

namespace lang {
class User;
}  // namespace lang

// The pieces the table dialogs share.

// The band above a table dialog's background: the logo ("@ilogo", which the settings may
// replace) in the middle, the game's name to its left and the dialog's title to its right,
// both frames of the game-name strip "+inames". The dialog adds them in its own order.
struct DialogHeading {
  lang::Ref<lang::Sprite> logo;
  // Both null when the strip is missing.
  lang::Ref<lang::AnimateSprite> name;
  lang::Ref<lang::AnimateSprite> title;
};

// The heading of a dialog w wide for game gameIndex; titleFrame is the dialog's own frame
// of the strip, and the names stand at nameY. settings may be null.
DialogHeading makeDialogHeading(lang::User* settings, int w, int gameIndex, int titleFrame, int nameY);

// A dialog button of two looks (normal, pointer over) that hides while disabled.
lang::Ref<lang::ButtonSprite> dialogButton(const char* name);
