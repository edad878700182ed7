#pragma once
#include <cstdint>

// The arithmetic every game table shares: the phases, the menu commands, when a release
// puts held cards down, how long a card flies, how the held cards fan out under the
// pointer, the shadow of a card in flight, the fade of the game-over picture, and which
// cell of the card pictures shows a card.
namespace table {

// The phase of a game screen.
enum Phase : int32_t {
  kStarted = 0,   // the state was just created
  kGameOver = 1,  // no game in progress
  kReset = 2,     // gathering the cards for a new deal
  kDealing = 3,
  kPlaying = 4,
  kDragging = 5,  // cards are held
  kMoving = 6,    // a completed move is settling
  kConfirm = 7,   // the confirmation box is shown
  kWon = 8,       // waiting for the next deal
};

// The pending menu command; the popup offers 1 to 7 in this order, the deal button gives 8.
enum Command : int32_t {
  kNoCommand = 0,
  kSoundSwitch = 1,
  kReplay = 2,
  kHighScores = 3,
  kInstructions = 4,
  kOptions = 5,
  kMainMenu = 6,
  kExit = 7,
  kGiveUp = 8,
};

// The confirmation box's frames: replay, leave, give up, and the leave box of a session
// whose settings can't be saved, which tells that the game is kept only until the program ends.
constexpr int kBoxFrames = 4;
int confirmFrame(int command, bool canSave);

constexpr int kClickMs = 250;
constexpr int kClickPixels = 18;
constexpr int kStepPixels = 40;

// A release drops held cards when more than 250 ms (on the wrapping tick clock) or more than
// 18 pixels (horizontal plus vertical) lie between the pick-up and the release; otherwise the
// cards stay held and the next press puts them down.
bool releaseDrops(uint32_t pressTime, int pressX, int pressY, uint32_t releaseTime, int x, int y);

// Animation steps of a card that moves by (dx, dy): the whole part of the distance / 40 + 2.
int moveSteps(int dx, int dy);

// The shadow offset of a card in flight still `distance` pixels from its target: / 10,
// held to 2..20.
int flightShadow(int distance);

// The game-over picture's alpha (128 = opaque) while the loss countdown runs: it fades out
// over the last 63 ticks.
int gameOverAlpha(int countdown);

// Where held card i sits under the pointer (its centre): the cards fan downwards by 16
// pixels, or 10 when eight or more are held.
struct Place {
  int x, y;
};
Place heldCardPlace(int i, int held, int x, int y, int cardHeight);

// The picture cell of a card: column 0 is the back in the scheme's row; a card v shows
// column v % 13 + 1 in its suit's row. Anything that is not a card shows the back.
struct Cell {
  int row, column;
};
Cell cardCell(int value, int scheme);

}  // namespace table
