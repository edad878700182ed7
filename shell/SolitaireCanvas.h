#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/AudioClip.h"
#include "base/Hashtable.h"
#include "base/Image.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/String.h"
#include "base/Vector.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/CardSprite.h"
#include "engine/GameCanvas.h"
#include "engine/SpriteArray.h"
#include "shell/SolitaireState.h"
#include "shell/TableDialogs.h"
#include "shell/TableRules.h"

namespace lang {

class ToolTipSprite;

// The table every game (and the main menu) is played on. It owns what the ten games share:
// the phase, the pending menu command, the shared background and menu popup, the three
// dialogs, the game state, the held cards, tool tips, sounds, music and colour schemes. A
// press is offered to the popup, the dialogs and the deal button before the game sees it; a
// release drops held cards only when it is not part of a click (see table::releaseDrops).
// Each game derives from it and implements the flow of its deal, moves and game end.
class SolitaireCanvas : public GameCanvas {
 public:
  // Indices of the table's own clips.
  enum Clip {
    kClickClip = 0,
    kFirstDealClip = 1,  // 1..4: the same sound, so that quick deals overlap
    kTurnClip = 5,
    kBellClip = 6,
    kKingClip = 7,
    kOverClip = 8,
    kShuffleClip = 9,
    kClipCount = 10,
  };
  static constexpr int kScoreSprite = 5;
  static constexpr int kMusicPreviewTicks = 100;

  SolitaireCanvas();
  ~SolitaireCanvas() override;
  static const char* className() { return "SolitaireCanvas"; }
  bool instanceOf(const char* name) const override;

  // Window thread: a press is queued and counted until the input thread has handled it.
  bool mouseDown(Event* e, int x, int y) override;
  // Window thread: a release is queued while cards are held or a press that may pick some
  // up is still on its way, so that no drag loses its release.
  bool mouseUp(Event* e, int x, int y) override;
  // Window thread: keys go to the high-score name entry; space asks for an automatic move.
  bool keyDown(Event* e, int key) override;
  void init(const String& folder, User* settings, const String& dataName, int unused) override;
  // After the game made its state: the music list and its first track; phase 0.
  bool createState() override;
  void dispose() override;
  void setSound(bool on) override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  void tick() override;
  bool handleAction() override;

  // What every game implements.
  virtual bool deal(bool fresh, bool sameDeal);
  virtual int getScore();
  virtual bool dropCards(Event* e);
  virtual bool mouseReleased(Event* e);
  virtual bool mousePressed(Event* e);
  virtual bool mouseMoved(Event* e);
  virtual bool isConfirmShowing();
  virtual bool isGameInProgress();
  virtual void doCommand() = 0;
  virtual void askConfirm() = 0;
  virtual bool isGameOver();
  virtual void gameEnded() = 0;
  virtual void autoPlay();
  // Lays the table out as the state stands: after set-up, a restored game and an undo.
  virtual void showState() {}

  void dragCardsTo(Event* e);
  void setToolTip(const Rectangle& area, const String& text);
  void showScore(int score);
  using GameCanvas::setBackground;  // the window's colour, beside the table's picture
  void setBackground(Image* background);
  void setMenu(TablePopup* menu);
  void showGameOverSprite();
  void hideGameOverSprite();
  // The box at the game's confirmation-box index hidden, its yes and no buttons disabled.
  void hideConfirmBox();

  // Cards.
  // The table's colours: the felt tinted from the untinted picture, the card backs turned.
  void setScheme(int n);
  // Whether this screen shows the table background; one that does not (the main menu) leaves
  // the shared picture undecoded for the table that will.
  virtual bool showsFelt() const { return true; }
  Ref<CardSprite> createCardSprite(bool small);
  void setCardFace(CardSprite* sprite, int card);
  void setCardSpriteFace(int spriteIndex, int card);
  void showAllCards();
  CardSprite* findCardSprite(int pile, int index);
  void bringToFront(CardSprite* sprite);
  void playWinAnimation();

  // Sounds; nothing sounds while the sound is off.
  void playClick();
  void playDeal();
  void playCardSound();
  void playTurn();
  void playBell();
  void playKing();
  void playGameOver();
  void playShuffle();
  void playWinner();
  void playHighScore();

  // Music.
  void scanMusicFolder();
  static bool isMusicFile(const String& name);
  virtual void playMusicFile(const String& path);
  void startMusic();
  void setMusicPlaying(bool on);

  // The back buffer at the canvas's size, 640x480 until the window has one.
  void createTableBuffer();
  // Shows the state's score when it differs from the one shown.
  void refreshScore();
  // Puts a sprite into the array at `index` (out of range: nothing), releasing what was there.
  void putSprite(int index, Sprite* sprite);

  // Where every table keeps the first sprites of its array.
  static constexpr int kBackgroundSprite = 0;
  static constexpr int kNameSprite = 1;
  static constexpr int kPictureSprite = 2;
  // Where the game's name stands above the bar, from the width of its picture.
  using NamePlace = int (*)(int width);
  static int nameCentred(int width) { return (640 - width) / 2; }
  static int nameRight(int width) { return 640 - width; }
  // The head every table's set-up starts with, the layout's first pictures and numbers: the
  // shared background, the game's name just above the bar, the overlay drawn into the
  // background and its place, the table's picture and its place, the menu button (its
  // picture and place) with the popup hidden at `popup`; then, past a pair of numbers no
  // table reads, the deal point, the gather point and the deck's place.
  void putTableHead(int gameIndex, NamePlace nameX, int menuButton, int popup, ImageArray* images, int& image,
                    int& number);
  // The pieces of that head, for a table whose layout orders them its own way.
  void putBackgroundSprite();
  void putGameName(int gameIndex, NamePlace nameX);
  // A sprite of that game's name alone; null when the names' picture is missing.
  static Ref<AnimateSprite> makeGameName(int gameIndex);
  void putOverlay(ImageArray* images, int& image, int& number);
  // A plain picture at its place.
  void putPicture(int index, ImageArray* images, int& image, int& number);
  void putMenu(int menuButton, int popup, ImageArray* images, int& image, int& number);
  // Set-up helpers shared by the game tables. Each takes the next picture(s) of the layout
  // data at `image` and the next numbers at `number` (a place each), advances both cursors
  // and puts its sprite(s) into the array at `index`.
  // A button of `rows` cells (normal, hover, ...).
  Ref<ButtonSprite> putButton(int index, int rows, bool enabled, ImageArray* images, int& image, int& number);
  // The score in the digit strip, centred on its place.
  void putScore(int index, ImageArray* images, int& image, int& number);
  // The confirmation box (hidden) with its yes and no buttons at the two following indices,
  // placed relative to the box.
  void putConfirmBox(int index, ImageArray* images, int& image, int& number);

  // The deck picture (three pictures), placed below the table at the deck's column.
  void putDeck(int index, ImageArray* images, int& image);
  // The card sprites of the range first..last, all alike until the table deals.
  void putCardSprites(int first, int last);
  // The game-over picture, hidden until a deal is lost.
  void putGameOver(int index, ImageArray* images, int& image, int& number);
  // The three dialogs at their indices; the instructions read their pages from the layout.
  void putDialogs(int instructions, int highScores, int options, const String& tableKey, ImageArray* images,
                  int& image, int& number);

  // Dialogs, made by the game's set-up through the installed makers.
  TableInstructions* createInstructDialog(ImageArray* images, int* imageIndex, IntArray* ints, int* intIndex);
  TableHighScores* createHighScoreSprite(const String& tableKey);
  TableOptions* createOptionsSprite();

  // The values of the shared game flow that differ between the games.
  struct GameFlow {
    int confirmBox = 68;  // the box; its yes and no buttons follow it
    int undoButton = -1;  // -1: the game has none
    int winCountdown = 100;
    int lossCountdown = 124;
    bool replayCountsLoss = false;
  };

  int getPhase() const { return m_nPhase; }
  int getCountdown() const { return m_nCountdown; }
  int getShownScore() const { return m_nShownScore; }
  int getScheme() const { return m_nScheme; }
  int getPendingCommand() const { return m_nPendingCommand; }
  bool isReplayAllowed() const { return m_bReplayAllowed; }
  // The game index the game-name strip shows; 0 without it.
  int getGameIndex() const;
  SolitaireState* getState() const { return m_state.get(); }
  Vector* getMusicFiles() const { return m_musicFiles.get(); }
  Vector* getDraggedCards() const { return m_draggedCards.get(); }
  Image* getBackgroundImage() const { return m_background.get(); }
  TablePopup* getMenu() const { return m_menu.get(); }
  AudioClip* getMusicClip() const { return m_musicClip.get(); }
  int getCardWidth() const { return m_nCardWidth; }
  // The bar's sprites, null until the set-up made them (Undo: also for a game without one).
  ButtonSprite* getDealButton() const { return m_dealButton.get(); }
  ButtonSprite* getMenuButton() const { return m_menuButton.get(); }
  ButtonSprite* getUndoButton() const { return spriteAs<ButtonSprite>(m_flow.undoButton); }
  AnimateSprite* getGameNameSprite() const { return m_gameName.get(); }
  int getCardHeight() const { return m_nCardHeight; }

 protected:
  // The sprite at index as a T, null outside the array or of another type.
  template <class T>
  T* spriteAs(int index) const;
  // A card sprite of the card range; null outside it.
  CardSprite* cardAt(int index) const;
  // Moves the cards of `pile` from position `from` up to the end of the card range, so they are
  // drawn last and keep their drawing order, and returns them in pile order. Under the canvas lock.
  std::vector<CardSprite*> raiseGroup(int pile, int from);
  bool hasCardRange() const { return m_nFirstCard >= 0 && m_nLastCard >= m_nFirstCard; }
  // `base` (a pile's own place) grown to cover the pile's cards as they are laid out (each
  // card's rectangle at the end of its flight; held cards apart), so that a drop area takes
  // a drop on every part of the pile the player sees.
  Rectangle pileExtent(int pile, const Rectangle& base) const;
  // A closed dialog hands the table back: the music of a game in progress resumes, otherwise
  // the deal button offers a new deal.
  void resumeOrOfferDeal();
  // The option dialog's press (step 2 of a press).
  void optionsClicked(int result);
  // Takes the game's new state as the table's: no game in progress yet, its score shown; then
  // this table's own creation (music, phase 0).
  bool adoptState(Ref<SolitaireState> state);
  // A press on the Undo button: the last move is taken back and the table shown again; the
  // button then follows whether more can be undone. False when the press is elsewhere.
  bool undoPressed(const Event* e);
  // Records where and when the game picked cards up.
  void notePickUp(const Event* e);
  void showCursor(Cursor* cursor);
  void playClip(int index);

  // The flow every game follows; each game's overrides call these with its own values
  // (m_flow) and do what is its own around them.
  // The start every game table makes in its init: this table's init, the game's loose data
  // file when no data name is given, the sprite array sized, the card range, the flow
  // values (confirmation box, Undo, countdowns) and the game-name strip set for the game,
  // then the layout data read. False for an unknown game index (nothing is read then).
  bool initTable(int gameIndex, const String& folder, User* settings, const String& dataName);
  // The countdowns after a win and a loss, the game-over fade and the shadows of cards in
  // flight; the game's tick calls it under the canvas's monitor before this table's tick.
  void tickFlow();
  // The whole deal: gather, shuffle, deal (dealCardSprites), settle; false when the state
  // refuses a new deal.
  bool dealFlow(bool fresh, bool sameDeal);
  // Every card sprite shows the back and the visible ones fly to the gather point.
  virtual void gatherCards(bool animate);
  // Deals the state's cards onto the table, each with dealCardSprite; the game's own order.
  virtual void dealCardSprites();
  // The next card sprite of the range takes the card (face, pile, index), starts at the deal
  // origin and flies to (x, y); the deck animates and the deal sounds. Null past the range.
  CardSprite* dealCardSprite(int card, int pile, int index, int x, int y);
  virtual void startDeckAnimation();
  // Waits ms milliseconds, or less when the canvas stops meanwhile.
  void pauseFor(int ms);
  // The confirmation box for the pending command; phase 7.
  void askConfirmBox();
  // A press while the box is shown: yes runs the command, no returns to the phase it
  // interrupted (play, for every table but one that asks in other phases too).
  bool confirmBoxPressed(Event* e, int returnPhase = table::kPlaying);
  // The pending command 2, 6, 7 or 8.
  void runCommand();
  // A won or lost game's presentation.
  void endGame();
  // Every card sprite shows the visible value at its pile and index.
  virtual void showCardFaces();
  // The Undo button follows whether the state can undo; a won deal offers none.
  void followUndo();
  // The hovered button is forgotten once it is hidden or disabled, and the cursor shows what
  // is under the pointer then.
  void followHiddenHover();
  // Drops the presses still queued (made while cards flew).
  void dropQueuedPresses();
  // The deal button's looks during a game (give up) or without one (deal), enabled.
  void showDealButton(bool inGame);
  // The end of every redisplay: with a game in progress the deal button offers to give up;
  // without one the instructions open at their first page and the button offers a deal.
  void showDealOrInstructions();

  // The input thread changes it while the render thread's tick reads it.
  std::atomic<int32_t> m_nPhase{table::kStarted};
  Ref<Image> m_background;
  bool m_bFeltGone = false;  // disposed: the felt stays undecoded (under the image's monitor)
  Ref<Image> m_overlay;
  int m_nOverlayX = 0;
  int m_nOverlayY = 0;
  Ref<TablePopup> m_menu;
  Ref<ButtonSprite> m_menuButton;
  Ref<ButtonSprite> m_dealButton;
  Ref<TableInstructions> m_instructions;
  Ref<TableHighScores> m_highScores;
  Ref<TableOptions> m_options;
  Ref<AnimateSprite> m_gameName;  // this game's name only
  int m_nGameIndex = 0;
  Ref<DeckSprite> m_deck;
  Ref<Sprite> m_hovered;
  Ref<ToolTipSprite> m_toolTip;
  Ref<SolitaireState> m_state;
  int m_nScheme = 0;
  int32_t m_nPendingCommand = table::kNoCommand;
  Ref<Vector> m_draggedCards;
  Ref<Vector> m_musicFiles;
  Ref<Hashtable> m_toolTips;
  uint32_t m_nPressTime = 0;
  int m_nPressX = 0;
  int m_nPressY = 0;
  int m_nCardWidth = 0;
  int m_nCardHeight = 0;
  Ref<AudioClip> m_clips[kClipCount];
  Ref<AudioClip> m_winnerClip;
  Ref<AudioClip> m_highScoreClip;
  int m_nDealClip = 0;
  int m_nFirstCard = -1;
  int m_nLastCard = -1;
  int m_nMusicChoice = -1;
  Ref<AudioClip> m_musicClip;
  int m_nMusicPreview = 0;
  int m_nGameOverSprite = -1;
  bool m_bReplayAllowed = false;
  bool m_bHighScoreDue = false;  // a lost deal's high-score step has not run yet
  std::atomic<int> m_nPressesInFlight{0};  // queued or being handled by the input thread

  GameFlow m_flow;
  // Set by the table start of a game that follows the shared flow: this table's tick runs the
  // flow's countdowns, fade and flight shadows first (a game with a win flow of its own runs
  // its own tick).
  bool m_bFlowTick = false;
  int m_nCountdown = 0;
  int m_nShownScore = 0;
  int m_nGatherX = 0, m_nGatherY = 0;
  int m_nDealX = 0, m_nDealY = 0;
  int m_nDeckX = 0, m_nDeckY = 0;
  int m_nNextDealSprite = 0;     // the next card sprite dealCardSprite hands out
  int m_nShufflePauseMs = 1000;  // before the deck comes up
  int m_nDealPauseFrames = 3;    // between two dealt cards
};

template <class T>
T* SolitaireCanvas::spriteAs(int index) const {
  SpriteArray* sprites = getSprites();
  if (sprites == nullptr || index < 0 || index >= sprites->length) return nullptr;
  return cast<T>(sprites->at(index));
}

}  // namespace lang
