#pragma once
#include <atomic>

#include "base/AudioClip.h"
#include "base/IntArray.h"
#include "base/Ref.h"
#include "base/String.h"
#include "base/Vector.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/FancyContainer.h"
#include "engine/TextSprite.h"
#include "shell/OptionsResult.h"
#include "shell/TableDialogs.h"

namespace lang {
class Event;
class Frame;
class InputStream;
class StreamTokenizer;
class User;
}  // namespace lang

// The options dialog of a game table: effects and music volume sliders, the table colour,
// the music choice, automatic game over, full screen, Spider's number of suits, a reset of
// the game's record behind a yes/no question, CLOSE and the version. Its places come from
// "+optiondat". It writes the settings store itself and tells the table what changed by
// the OptionsResult of each press. The controls live as long as the dialog; hiding it only
// unloads their pictures (and saves the settings).
class OptionsSprite : public lang::TableOptions {
 public:
  // Dialog coordinates of the background's top: the logo band above it.
  static constexpr int kBand = 26;
  static constexpr int kMaxVolume = 255;
  // "+optiondat" never needs more; a damaged count cannot make the reader allocate without end.
  static constexpr int kMaxLayoutValues = 1024;

  // settings is referenced; the clips, the frame and the music list are borrowed for the
  // dialog's life (the table owns them). frame may be null (no full-screen switching).
  OptionsSprite(lang::User* settings, lang::AudioClip* musicClip, lang::AudioClip* testSound,
                lang::Frame* frame, lang::Vector* musicFiles, const lang::String& versionText);
  ~OptionsSprite() override;

  static const char* className() { return "OptionsSprite"; }
  bool instanceOf(const char* className) const override;

  // Reads the layout and makes every control for game gameIndex (0 Spider has the suits).
  void build(int gameIndex);
  // A clip whose volume follows the music slider.
  void addMusicClip(lang::AudioClip* clip);
  bool loadLayout();
  static int readInt(lang::StreamTokenizer* tok);
  // "+optiondat"'s format from any stream: a count and that many integers. False (layout
  // untouched) when the stream holds nothing.
  static bool readLayout(lang::InputStream* stream, lang::IntArray* layout);
  // Writes "VOLUMEFX", "VOLUMEMUSIC", "SCHEME" and "MUSIC" and applies both volumes.
  void saveSettings();
  void updateMusicLabel();
  // Hides the reset question and its buttons (no reset).
  void closeQuestion();

  // An OptionsResult.
  int handleClick(lang::Event* e) override;
  bool handleMouseMove(lang::Event* e) override;
  void handleMouseUp(lang::Event* e) override;

  void setVisible(bool visible) override;
  bool update(int frame, lang::Rectangle* dirty, lang::Region* region) override;

  // For the table and tests: what the controls show.
  int getMusicChoice() const { return m_nMusicChoice; }
  bool isQuestionOpen() const { return m_pYesNoBox && m_pYesNoBox->isVisible(); }
  bool isBuilt() const { return m_bBuilt; }
  int getGameIndex() const { return m_nGameIndex; }
  lang::ButtonSprite* getCloseButton() const { return m_pCloseButton.get(); }
  lang::ButtonSprite* getColorButton() const { return m_pColorButton.get(); }
  lang::ButtonSprite* getResetButton() const { return m_pResetButton.get(); }
  lang::ButtonSprite* getMusicButton() const { return m_pMusicButton.get(); }
  lang::ButtonSprite* getYesButton() const { return m_pYesButton.get(); }
  lang::ButtonSprite* getNoButton() const { return m_pNoButton.get(); }
  lang::AnimateSprite* getSwatch() const { return m_pSwatch.get(); }
  lang::AnimateSprite* getFullScreenBox() const { return m_pFullScreenBox.get(); }
  lang::AnimateSprite* getAutoGameOverBox() const { return m_pAutoGameOverBox.get(); }
  lang::AnimateSprite* getSuitsSelector() const { return m_pSuitsSelector.get(); }
  lang::Sprite* getEffectsKnob() const { return m_pEffectsKnob.get(); }
  lang::Sprite* getMusicKnob() const { return m_pMusicKnob.get(); }
  lang::Sprite* getMessageImage() const { return m_pMessageImage.get(); }
  lang::TextSprite* getMusicLabel() const { return m_pMusicLabel.get(); }
  lang::TextSprite* getVersionText() const { return m_pVersionText.get(); }
  int getEffectsOrigin() const { return m_nEffectsOrigin; }
  int getMusicOrigin() const { return m_nMusicOrigin; }

 private:
  // Layout value i, 0 for a value the data does not have.
  int at(int i) const;
  // A picture sprite at layout pair i (with the band added).
  lang::Ref<lang::Sprite> pictureAt(const char* name, int i);
  lang::Ref<lang::AnimateSprite> cellsAt(const char* name, int rows, int i);
  lang::Ref<lang::ButtonSprite> buttonAt(const char* name, int rows, int hover, int normal, int i);
  bool frameIsFullScreen() const;
  // Sets the controls to the values in the store.
  void showStoredSettings();
  // Moves the dragged knob for pointer x (canvas coordinates); the volume it stands for.
  int dragKnobTo(lang::Sprite* knob, int pointerX);
  bool inside(lang::Sprite* s, int x, int y) const;

  lang::Ref<lang::User> m_pSettings;
  lang::Ref<lang::ButtonSprite> m_pCloseButton;
  lang::Ref<lang::ButtonSprite> m_pColorButton;
  lang::Ref<lang::ButtonSprite> m_pResetButton;
  lang::Ref<lang::Sprite> m_pYesNoBox;
  lang::Ref<lang::ButtonSprite> m_pYesButton;
  lang::Ref<lang::ButtonSprite> m_pNoButton;
  lang::Ref<lang::AnimateSprite> m_pSwatch;
  lang::Ref<lang::Sprite> m_pEffectsKnob;
  lang::Ref<lang::Sprite> m_pMusicKnob;
  lang::Ref<lang::AnimateSprite> m_pFullScreenBox;
  lang::Ref<lang::AnimateSprite> m_pAutoGameOverBox;
  lang::Ref<lang::ButtonSprite> m_pMusicButton;
  lang::Ref<lang::TextSprite> m_pMusicLabel;
  lang::Ref<lang::AnimateSprite> m_pSuitsSelector;
  lang::Ref<lang::TextSprite> m_pVersionText;
  lang::Ref<lang::Sprite> m_pMessageImage;
  lang::AudioClip* m_pMusicClip;
  lang::AudioClip* m_pTestSound;
  // Set by a press on the input thread, taken by the release on the window thread.
  std::atomic<lang::Sprite*> m_pDraggedKnob{nullptr};
  int m_nGrabOffset = 0;
  int m_nDragMinimum = 0;
  int m_nDragMaximum = 0;
  lang::Frame* m_pFrame;
  lang::Vector m_musicClips{10};
  lang::Ref<lang::IntArray> m_pLayout;
  int m_nEffectsOrigin = 0;
  int m_nMusicOrigin = 0;
  int m_nGameIndex = 0;
  bool m_bBuilt = false;
  lang::Vector* m_pMusicFiles;
  int m_nMusicChoice = -1;
};
