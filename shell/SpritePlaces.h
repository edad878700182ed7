#pragma once

namespace table {

// The sprite places of a table laid out as most are: the shared head (background 0, name 1,
// picture 2, score 5, the deal button 7), the card sprites first..last, and after them,
// from `Tail` on: the deck, the game-over picture, the three dialogs four places further, the
// question with its yes and no buttons, the popup, the menu button and Undo.
template <int FirstCard, int LastCard, int Tail = LastCard + 1>
struct SpritePlaces {
  enum : int {
    kDecorationSprite = 2,
    kFirstCardSprite = FirstCard,
    kLastCardSprite = LastCard,
    kDeckSprite = Tail,
    kGameOverSprite = Tail + 1,
    kInstructionsSprite = Tail + 5,
    kHighScoreSprite = Tail + 6,
    kOptionsSprite = Tail + 7,
    kConfirmSprite = Tail + 8,
    kYesSprite = Tail + 9,
    kNoSprite = Tail + 10,
    kPopupSprite = Tail + 11,
    kMenuButtonSprite = Tail + 12,
    kUndoSprite = Tail + 13,
  };
};

}  // namespace table
