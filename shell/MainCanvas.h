#pragma once
#include <atomic>

#include "base/String.h"
#include "shell/SolitaireCanvas.h"

namespace lang {

// The first screen and the one between games: ten game buttons, an exit and a link button
// on the menu's picture. Hovering a game button shows its preview (a glow behind the button,
// a miniature of the game's table whose small turned cards fade in, the player's record and
// the game's difficulty); pressing one shows the notice, disables exit and link and hands
// the frame an action event, on which the frame's factory reads the chosen game. The menu
// has no game state, no sounds, no music, no popup and no dialogs.
class MainCanvas : public SolitaireCanvas {
 public:
  static constexpr int kSpriteCount = 94;
  static constexpr int kBackground = 0;
  static constexpr int kPreviewFrame = 8;
  static constexpr int kFirstGameButton = 9;
  static constexpr int kExitButton = 19;
  static constexpr int kLinkButton = 20;
  static constexpr int kFirstPreviewCard = 21;
  static constexpr int kPreviewCardCount = 70;
  static constexpr int kNotice = 91;
  static constexpr int kRecordText = 92;
  static constexpr int kDifficultyText = 93;
  static constexpr int kImageCount = 16;
  static constexpr const char* kLooseData = "mainmenu.dat";
  static constexpr const char* kDefaultVisitUrl = "https://www.kestavane.com/quillbrook/";

  MainCanvas();
  ~MainCanvas() override;
  static const char* className() { return "MainCanvas"; }
  bool instanceOf(const char* name) const override;

  // As a screen's init, without the table's (no clips, no music, no sound setting).
  void init(const String& folder, User* settings, const String& dataName, int unused) override;
  bool createState() override;
  bool showsFelt() const override { return false; }
  void dispose() override;
  void setup(ImageArray* images, ObjectArray* sounds) override;
  void tick() override;
  bool handleAction() override;
  // The menu holds no cards: its presses need no count for their releases.
  bool mouseDown(Event* e, int x, int y) override { return GameCanvas::mouseDown(e, x, y); }
  int getScore() override { return 0; }
  bool mousePressed(Event* e) override;
  bool mouseMoved(Event* e) override;
  bool isConfirmShowing() override { return false; }
  bool isGameInProgress() override { return false; }
  void doCommand() override {}
  void askConfirm() override {}
  void gameEnded() override {}

  // g 0-9 shows that game's preview, -1 hides it; the preview that shows is not restarted.
  void showPreview(int game);
  // Back to browsing after a choice that built nothing.
  void refresh();
  // The game whose preview shows, and after a press the chosen game; -1 for none.
  int getChosenGame() const { return m_nGameIndex; }

  // The menu's settings key of game g ("SPIDER", ...), the prefix of its record; null outside 0-9.
  static const char* gameKey(int game);
  // "Very Hard", "Easy", ...; null outside 0-9.
  static const char* difficulty(int game);

 protected:
  // Opens the address in the desktop's browser; unsafe addresses are refused there.
  virtual void openWebAddress(const String& address);

 private:
  template <class T>
  T* sprite(int index) const {
    return spriteAs<T>(index);
  }
  // Stores s at index; the array holds one reference.
  void place(int index, Ref<Sprite> s);

  String m_recordFormat;
  String m_difficultyFormat;
  std::atomic<int> m_nGameIndex{-1};
  int m_nPreviewFrameBase = 90;
};

}  // namespace lang
