/*
 * Builds a playable table without a window or threads. A test constructs FakeTable on a settings
 * user, sets the phase or the fakes' answers, and passes events to handle(), which runs the shared
 * canvas code at once. That code calls back into the overrides, which note the call and mostly
 * forward to the shared flow, so a test checks both the record and the real effect. The
 * constructor itself installs only the popup; a test that needs the other dialogs puts them in
 * through the members opened by the using lines.
 */
#pragma once
// A game table for the table tests: the shared kit on a tiny game state (FakeGame), with
// fake dialogs and popup that record what the table asks of them, and clips that record
// how they are played. Events are handed to the table directly, as its input thread would.
#include <string>
#include <vector>

#include "FakeGame.h"
#include "TableEvents.h"
#include "TestSettings.h"
#include "base/AudioClip.h"
#include "base/Event.h"
#include "base/Image.h"
#include "base/ImageArray.h"
#include "engine/ButtonSprite.h"
#include "engine/CardSprite.h"
#include "shell/SolitaireCanvas.h"

namespace tablekit {

// A clip that writes one letter per call: P play, L loop, Z pause, S stop.
class RecordingClip : public lang::AudioClip {
 public:
  void play() override { log += 'P'; }
  void loop() override { log += 'L'; }
  void pause() override { log += 'Z'; }
  void stop() override { log += 'S'; }
  // Grows over the clip's whole life, so the order of calls can be compared as one string; a test
  // clears it to look at a later stretch alone.
  std::string log;
};

inline lang::Ref<lang::Image> blank(int width, int height) {
  lang::Ref<lang::Image> img = lang::make<lang::Image>(width, height, 0, false);
  uint32_t* p = img->getPixels();
  for (int i = 0; i < width * height; ++i) p[i] = 0xFF808080u;
  return img;
}

// A sprite placed where hit tests find it.
template <class S>
void place(S* s, int x, int y) {
  // The result of getBounds() is dropped on purpose: the call is made for its effect on the
  // sprite, so it has to follow the move.
  s->setLocation(x, y);
  s->getBounds();
}

class FakePopup : public lang::TablePopup {
 public:
  // Covers x from 499 and y from 250 at 100 by 180, so a press at 520,300 lands on it while it is
  // visible.
  FakePopup() : TablePopup(100, 180) { place(this, 499, 250); }
  int getSelection(lang::Event*) override {
    log += "sel ";
    // Only a real choice closes the popup; 0 leaves it open. The selection is not cleared, so a
    // later call returns the same command until the test changes it.
    if (selection != 0) setVisible(false);
    return selection;
  }
  void showCheck(bool on) override { check = on; }
  void resetButtons(bool replay) override {
    log += "reset ";
    replayOffered = replay;
  }
  bool handleMouseMove(lang::Event*) override {
    log += "move ";
    return true;
  }
  int selection = 0;
  bool check = false;
  bool replayOffered = false;
  std::string log;
};

class FakeOptions : public lang::TableOptions {
 public:
  FakeOptions() : TableOptions(100, 100) { place(this, 200, 100); }
  int handleClick(lang::Event*) override { return result; }
  bool handleMouseMove(lang::Event*) override { return true; }
  void handleMouseUp(lang::Event*) override { ++mouseUps; }
  int result = kOptionsInside;
  int mouseUps = 0;
};

class FakeHighScores : public lang::TableHighScores {
 public:
  FakeHighScores() : TableHighScores(100, 100) { place(this, 200, 100); }
  int handleClick(lang::Event*) override { return result; }
  bool handleMouseMove(lang::Event*) override { return true; }
  // The level is ignored. With the default of 1 a score of 0 does not qualify and a score of 1
  // does.
  bool qualifies(int, int score) override { return score >= qualifyingScore; }
  // Keeps the last call only: level 3 with score 250 leaves "3:250".
  void show(int level, int score) override { shown = std::to_string(level) + ":" + std::to_string(score); }
  void keyPressed(lang::Event* e) override { keys += static_cast<char>(e->key); }
  int result = 0;
  int qualifyingScore = 1;
  std::string shown;
  std::string keys;
};

class FakeInstructions : public lang::TableInstructions {
 public:
  FakeInstructions() : TableInstructions(100, 100) { place(this, 200, 100); }
  int handleClick(lang::Event*) override { return result; }
  bool handleMouseMove(lang::Event*) override { return false; }
  // Calls are appended in order: page 2 with close, then page 3 without, give "2c 3n ".
  void showPage(int page, bool close) override { pages += std::to_string(page) + (close ? "c " : "n "); }
  int result = 0;
  std::string pages;
};

// Sprite places of the fake table (those of most game tables).
constexpr int kMenuButton = 3;
constexpr int kDealButton = 7;
constexpr int kFirstCard = 8;
// Places 8 to 59 are the 52 card sprites, both ends included.
constexpr int kLastCard = 59;
constexpr int kDeck = 60;
constexpr int kGameOver = 61;
// The two places after the box, 69 and 70, belong to its buttons, which is why the undo button
// starts at 71.
constexpr int kBox = 68;
constexpr int kUndo = 71;
constexpr int kSprites = 74;

class FakeTable : public lang::SolitaireCanvas {
 public:
  explicit FakeTable(lang::User* settings) {
    init("", settings, "", 0);
    m_state = lang::make<FakeGame>(settings, false);
    m_sprites->setSize(kSprites);
    m_nFirstCard = kFirstCard;
    m_nLastCard = kLastCard;
    m_nGameOverSprite = kGameOver;
    m_flow.confirmBox = kBox;
    m_flow.undoButton = kUndo;
    // Both pauses are zero so that a deal in a test does not spend time on them.
    m_nShufflePauseMs = 0;
    m_nDealPauseFrames = 0;
    m_nGatherX = 320;
    m_nGatherY = 200;
    m_nDealX = 320;
    m_nDealY = 480;
    m_nDeckX = 300;
    m_nDeckY = 400;
    // Recording clips go into every slot, which is what makes the unchecked casts in music() and
    // clip() valid.
    m_musicClip = lang::make<RecordingClip>();
    for (auto& c : m_clips) c = lang::make<RecordingClip>();

    m_menuButton = button(kMenuButton, 600, 450, 2);
    m_dealButton = button(kDealButton, 10, 450, 4);
    m_dealButton->setEnabled(true);
    for (int i = kFirstCard; i <= kLastCard; ++i) {
      lang::Ref<lang::CardSprite> card = lang::make<lang::CardSprite>();
      // A sheet of 14 columns and 4 rows with cells of 8 by 10: the backs in column 0 and thirteen
      // ranks beside them, as table::cardCell() counts them.
      card->setImage(blank(14 * 8, 4 * 10).get());
      card->setVisible(false);
      put(i, card.get());
    }
    lang::Ref<lang::AnimateSprite> over = lang::make<lang::AnimateSprite>(blank(50, 20).get(), 1, 1);
    over->setVisible(false);
    put(kGameOver, over.get());
    lang::Ref<lang::AnimateSprite> box = lang::make<lang::AnimateSprite>(blank(100, 80).get(), 1, table::kBoxFrames);
    box->setVisible(false);
    put(kBox, box.get());
    // The box's first button covers 250,250 to 289,269, so a press at 260,260 answers yes.
    button(kBox + 1, 250, 250, 4);
    button(kBox + 2, 330, 250, 4);
    button(kUndo, 100, 450, 2);
    lang::ImageArray deckImages(3);
    lang::Ref<lang::Image> deckPictures[3] = {blank(60, 80), blank(60, 160), blank(60, 400)};
    for (int i = 0; i < 3; ++i) deckImages.set(i, deckPictures[i].get());
    int next = 0;
    m_deck = lang::make<lang::DeckSprite>(deckImages, &next);
    place(m_deck.get(), m_nDeckX, 480);
    put(kDeck, m_deck.get());
    m_menu = lang::make<FakePopup>();
    m_menu->setVisible(false);
    m_bRunning = true;  // queued events land in the queue; no threads run
  }

  lang::Ref<lang::ButtonSprite> button(int index, int x, int y, int rows) {
    lang::Ref<lang::ButtonSprite> b =
        lang::make<lang::ButtonSprite>(blank(40, 20 * rows).get(), rows, 1, 0, -1);
    place(b.get(), x, y);
    put(index, b.get());
    return b;
  }
  // The array needs a count of its own, since the caller's Ref gives up its count when it goes out
  // of scope.
  void put(int index, lang::Sprite* s) {
    s->addRef();  // the canvas releases what its array holds
    m_sprites->set(index, s);
  }

  // Runs one event through the table as the input thread does.
  void handle(lang::Event* e) {
    // The event stays the caller's and must live until this returns. The pointer is cleared
    // afterwards so that the table does not keep a finished event as its current one.
    setCurrentEvent(e);
    handleAction();
    setCurrentEvent(nullptr);
  }

  // The game's side of the contract, after the shared pattern.
  bool deal(bool fresh, bool same) override {
    // Logged as "fresh" or "more", with "-same" added for a repeat of the deal. The flow then
    // waits for ticks, so a test calls this inside tickWhile() or it would not finish.
    deals.push_back(std::string(fresh ? "fresh" : "more") + (same ? "-same" : ""));
    return dealFlow(fresh, same);
  }
  // Piles stand 80 px apart and cards 10 px down: the third card of pile 1 goes to 120,120.
  void dealCardSprites() override {
    for (int p = 0; p < m_state->pileCount(); ++p) {
      for (int i = 0; i < m_state->pile(p).count(); ++i)
        dealCardSprite(m_state->pile(p).visible(i), p, i, 40 + 80 * p, 100 + 10 * i);
    }
  }
  bool mousePressed(lang::Event* e) override {
    // The shared canvas gets the press first, then the confirm box. Only a press that neither
    // takes is counted and can move a card, so gamePresses also shows what was swallowed.
    if (SolitaireCanvas::mousePressed(e)) return true;
    if (confirmBoxPressed(e)) return true;
    ++gamePresses;
    if (pressMoves) game()->move(FakeGame::kColumn, FakeGame::kFoundation);
    return false;
  }
  bool dropCards(lang::Event*) override {
    ++drops;
    // Emptied so that no card stays held after the drop; the cards are not moved to any pile.
    m_draggedCards->removeAllElements();
    return true;
  }
  void askConfirm() override { askConfirmBox(); }
  void doCommand() override {
    // Noted before runCommand(), so the entry is the command that was pending on entry.
    commands.push_back(m_nPendingCommand);
    runCommand();
  }
  void gameEnded() override { endGame(); }
  // Counts the request without playing, so no card moves by itself during a test.
  void autoPlay() override { ++autoPlays; }
  void playMusicFile(const lang::String& path) override {
    tracks.push_back(path.c_str());
    SolitaireCanvas::playMusicFile(path);
  }

  // Picks up the first card sprite, as a game's press does.
  void pickUp(lang::Event* e) {
    // Goes around mousePressed(), so gamePresses does not change; the event given here is the one
    // the later release is measured from.
    m_draggedCards->addElement(m_sprites->at(kFirstCard));
    notePickUp(e);
    m_nPhase = table::kDragging;
  }

  // The casts here are unchecked: a test that replaces the state, popup or clips must put in the
  // fake type again.
  FakeGame* game() { return static_cast<FakeGame*>(m_state.get()); }
  FakePopup* popup() { return static_cast<FakePopup*>(m_menu.get()); }
  RecordingClip* music() { return static_cast<RecordingClip*>(m_musicClip.get()); }
  RecordingClip* clip(int i) { return static_cast<RecordingClip*>(m_clips[i].get()); }
  lang::ButtonSprite* buttonAt(int i) { return spriteAs<lang::ButtonSprite>(i); }
  lang::CardSprite* card(int i) { return spriteAs<lang::CardSprite>(i); }

  using SolitaireCanvas::dropQueuedPresses;
  using SolitaireCanvas::followUndo;
  using SolitaireCanvas::initTable;
  using SolitaireCanvas::m_bAnimating;
  using SolitaireCanvas::m_bGameInProgress;
  using SolitaireCanvas::m_bSoundOn;
  using SolitaireCanvas::m_deck;
  using SolitaireCanvas::m_highScores;
  using SolitaireCanvas::m_instructions;
  using SolitaireCanvas::m_nCountdown;
  using SolitaireCanvas::m_nFirstCard;
  using SolitaireCanvas::m_nLastCard;
  using SolitaireCanvas::m_nMusicChoice;
  using SolitaireCanvas::m_nMusicPreview;
  using SolitaireCanvas::m_nPendingCommand;
  using SolitaireCanvas::m_nPhase;
  using SolitaireCanvas::m_nShufflePauseMs;
  using SolitaireCanvas::m_options;
  using SolitaireCanvas::m_overlay;
  using SolitaireCanvas::m_state;
  using SolitaireCanvas::m_toolTip;
  using SolitaireCanvas::spriteAs;
  using SolitaireCanvas::tickFlow;

  std::vector<std::string> deals;
  std::vector<int> commands;
  std::vector<std::string> tracks;
  int gamePresses = 0;
  bool pressMoves = false;  // a press on the table moves the column's top card home
  int drops = 0;
  int autoPlays = 0;
};

}  // namespace tablekit
