/*
 * Builds and runs the options dialog of a table. build reads the layout numbers and places the
 * sprites by them; clicks, moves and releases are then tested in the dialog's own coordinates.
 * Pressing a volume knob starts a drag, which handleMouseMove follows and handleMouseUp ends by
 * storing the volume. setVisible ties this to the settings: reopening reloads the pictures and
 * shows the stored values, and hiding saves what the sprites show before the pictures are
 * unloaded.
 */
#include "shell/OptionsSprite.h"

#include <algorithm>

#include "base/ByteArrayInputStream.h"
#include "base/Event.h"
#include "base/Exception.h"
#include "base/Font.h"
#include "base/Frame.h"
#include "base/StreamTokenizer.h"
#include "base/Toolkit.h"
#include "engine/LayoutData.h"
#include "engine/User.h"
#include "shell/DialogParts.h"
#include "shell/DialogRules.h"
#include "shell/StoredOptions.h"

using lang::AnimateSprite;
using lang::ButtonSprite;
using lang::Image;
using lang::make;
using lang::Ref;
using lang::Sprite;
using lang::String;

namespace {

// Layout indices of "+optiondat".
constexpr int kOver = 0;
// Each index here is the x of a pair, with the y right after it.
constexpr int kFullScreenBox = 2;
constexpr int kFullScreenLabel = 4;
constexpr int kAutoBox = 6;
constexpr int kAutoLabel = 8;
constexpr int kEffectsSlider = 10;
constexpr int kMusicSlider = 12;
constexpr int kClose = 14;
constexpr int kColorButton = 16;
constexpr int kSwatch = 18;
constexpr int kReset = 20;
constexpr int kMusicButton = 22;
constexpr int kMusicLabel = 24;
constexpr int kMessage = 26;
constexpr int kYesNoBox = 28;
constexpr int kYes = 30;
constexpr int kNo = 32;
constexpr int kVersion = 34;
constexpr int kGameBlocks = 36;

constexpr int kTitleFrame = 11;  // "Options" in the game-name strip
constexpr int kTableWidth = 640;
constexpr int kTop = 4;
constexpr int kNameY = 34;

Ref<Image> picture(const char* name) { return make<Image>(String(name)); }

}  // namespace

OptionsSprite::OptionsSprite(lang::User* settings, lang::AudioClip* musicClip, lang::AudioClip* testSound,
                             lang::Frame* frame, lang::Vector* musicFiles, const String& versionText)
    : TableOptions(1, 1),
      m_pSettings(settings),
      m_pMusicClip(musicClip),
      m_pTestSound(testSound),
      m_pFrame(frame),
      m_pLayout(make<lang::IntArray>(0)),
      m_pMusicFiles(musicFiles) {
  // Made here and not in build, so the text is set once and the same sprite is added again after
  // build's removeAll.
  Ref<lang::Font> font = make<lang::Font>(lang::Toolkit::getDefaultFontName(), lang::Font::PLAIN, 12);
  m_pVersionText = make<lang::TextSprite>(font.get(), lang::Color::white, lang::Color::black, false, false);
  m_pVersionText->setText(versionText);
}

OptionsSprite::~OptionsSprite() = default;

bool OptionsSprite::instanceOf(const char* className) const {
  return lang::classNameIs(className, OptionsSprite::className()) || TableOptions::instanceOf(className);
}

int OptionsSprite::readInt(lang::StreamTokenizer* tok) { return lang::LayoutData::readInt(tok); }

// The first token is the number of values that follow. An empty stream fails, but a first token
// that is not a number counts as 0 and gives an empty layout. The count is clamped so that damaged
// data cannot ask for a huge array, and the caller's layout is replaced only after the values have
// been read.
bool OptionsSprite::readLayout(lang::InputStream* stream, lang::IntArray* layout) {
  if (stream == nullptr || layout == nullptr) return false;
  Ref<lang::StreamTokenizer> tok = lang::LayoutData::makeTokenizer(stream);
  const int first = tok->nextToken();
  if (first == lang::StreamTokenizer::TT_EOF) return false;
  const int count = first == lang::StreamTokenizer::TT_NUMBER ? lang::LayoutData::toInt(tok->nval) : 0;
  const int n = std::clamp(count, 0, kMaxLayoutValues);
  lang::IntArray values(n);
  for (int i = 0; i < n; ++i) values[i] = readInt(tok.get());
  *layout = values;
  return true;
}

bool OptionsSprite::loadLayout() {
  try {
    Ref<lang::ByteArrayInputStream> stream = make<lang::ByteArrayInputStream>(String("+optiondat"));
    const bool read = readLayout(stream.get(), m_pLayout.get());
    stream->close();
    return read;
  } catch (lang::Exception* e) {
    Ref<lang::Exception> held = lang::caught(e);
    return false;
  }
}

// An index outside the data reads as 0, so a short or missing layout misplaces sprites but does
// not read beyond the array.
int OptionsSprite::at(int i) const { return i >= 0 && i < m_pLayout->length ? (*m_pLayout)[i] : 0; }

Ref<Sprite> OptionsSprite::pictureAt(const char* name, int i) {
  Ref<Sprite> s = make<Sprite>();
  Ref<Image> img = picture(name);
  s->setImage(img.get());
  // Layout positions are relative to the background picture, which itself lies kBand below the
  // dialog's top.
  s->setLocation(at(i), at(i + 1) + kBand);
  return s;
}

Ref<AnimateSprite> OptionsSprite::cellsAt(const char* name, int rows, int i) {
  Ref<Image> img = picture(name);
  Ref<AnimateSprite> s = make<AnimateSprite>(img.get(), 1, rows);
  s->setLocation(at(i), at(i + 1) + kBand);
  return s;
}

// A picture with a single row passes 0 for both hover and normal and so looks the same under the
// pointer.
Ref<ButtonSprite> OptionsSprite::buttonAt(const char* name, int rows, int hover, int normal, int i) {
  Ref<Image> img = picture(name);
  Ref<ButtonSprite> b = make<ButtonSprite>(img.get(), rows, hover, normal, -1);
  b->setLocation(at(i), at(i + 1) + kBand);
  b->setEnabled(true);
  return b;
}

// Without a frame the answer is false and the box shows unchecked.
bool OptionsSprite::frameIsFullScreen() const { return m_pFrame != nullptr && m_pFrame->isFullScreen(); }

// Makes the whole dialog anew for one game. The background is added first and the question box
// with its buttons last, so that the question lies over the rest. A failed layout read does not
// stop the build, because at answers for missing values.
void OptionsSprite::build(int gameIndex) {
  removeAll();
  m_nGameIndex = gameIndex;
  loadLayout();

  Ref<Sprite> background = make<Sprite>();
  Ref<Image> backgroundImage = picture("+iodlg");
  background->setImage(backgroundImage.get());
  background->setLocation(0, kBand);
  add(background.get());
  // A background that did not load counts as 0 by 0, so the sizes below never come from a picture
  // that is not there.
  const int w = backgroundImage->isLoaded() ? backgroundImage->getWidth() : 0;
  const int h = backgroundImage->isLoaded() ? backgroundImage->getHeight() : 0;

  const DialogHeading heading = makeDialogHeading(m_pSettings.get(), w, gameIndex, kTitleFrame, kNameY);
  if (heading.name) {
    add(heading.name.get());
    add(heading.title.get());
  }

  add(pictureAt("+ioover1", kOver).get());
  add(heading.logo.get());

  m_pFullScreenBox = cellsAt("+iocheck", 2, kFullScreenBox);
  m_pFullScreenBox->setFrame(frameIsFullScreen() ? 1 : 0);
  add(m_pFullScreenBox.get());
  add(pictureAt("+iofs", kFullScreenLabel).get());

  m_pAutoGameOverBox = cellsAt("+iocheck", 2, kAutoBox);
  m_pAutoGameOverBox->setFrame(options::autoGameOver(m_pSettings.get()) ? 1 : 0);
  add(m_pAutoGameOverBox.get());
  add(pictureAt("+iogameend", kAutoLabel).get());

  // A stored volume off the track (another program's value, a damaged store) puts the knob
  // at the track's end, and that is what closing writes back.
  m_nEffectsOrigin = at(kEffectsSlider);
  m_pEffectsKnob = make<Sprite>();
  m_pEffectsKnob->setImage(picture("+iovolume").get());
  // One volume step is one pixel: a stored 40 puts the knob 40 to the right of the origin, and
  // saveSettings gets the 40 back by subtracting the origin.
  m_pEffectsKnob->setLocation(m_nEffectsOrigin + options::effectsVolume(m_pSettings.get()),
                              at(kEffectsSlider + 1) + kBand);
  add(m_pEffectsKnob.get());
  m_nMusicOrigin = at(kMusicSlider);
  m_pMusicKnob = make<Sprite>();
  m_pMusicKnob->setImage(picture("+iovolume").get());
  m_pMusicKnob->setLocation(m_nMusicOrigin + options::musicVolume(m_pSettings.get()),
                            at(kMusicSlider + 1) + kBand);
  add(m_pMusicKnob.get());

  m_pCloseButton = buttonAt("+ibclose", 2, 1, 0, kClose);
  add(m_pCloseButton.get());

  m_pColorButton = buttonAt("+iobcolor", 1, 0, 0, kColorButton);
  add(m_pColorButton.get());
  m_pSwatch = cellsAt("+iocolors", 5, kSwatch);
  m_pSwatch->setFrame(options::scheme(m_pSettings.get()));
  add(m_pSwatch.get());

  m_pResetButton = buttonAt("+iobreset", 3, 1, 0, kReset);
  add(m_pResetButton.get());

  m_pMusicButton = buttonAt("+iobmusic", 1, 0, 0, kMusicButton);
  add(m_pMusicButton.get());

  Ref<lang::Font> labelFont = make<lang::Font>(lang::Toolkit::getDefaultFontName(), lang::Font::BOLD, 12);
  m_pMusicLabel =
      make<lang::TextSprite>(labelFont.get(), lang::Color::white, lang::Color::white, false, false);
  m_pMusicLabel->setAlignment(lang::TextSprite::CENTER);
  m_pMusicLabel->setLocation(at(kMusicLabel), at(kMusicLabel + 1) + kBand);
  m_nMusicChoice = options::musicChoice(m_pSettings.get());
  updateMusicLabel();
  add(m_pMusicLabel.get());

  m_pMessageImage = pictureAt("+iomsg", kMessage);
  add(m_pMessageImage.get());

  m_pYesNoBox = pictureAt("+ioyndlg", kYesNoBox);
  m_pYesNoBox->setVisible(false);
  Ref<Image> yesNo = picture("+ibyesno");
  // Yes and no share one picture of four rows: yes uses rows 0 and 1, no uses rows 2 and 3. Their
  // layout positions are offsets from the question box, whose y already includes the band. Both
  // start disabled because the question starts hidden.
  m_pYesButton = make<ButtonSprite>(yesNo.get(), 4, 1, 0, -1);
  m_pYesButton->setLocation(m_pYesNoBox->getX() + at(kYes), m_pYesNoBox->getY() + at(kYes + 1));
  m_pYesButton->setEnabled(false);
  Ref<Image> yesNoToo = picture("+ibyesno");
  m_pNoButton = make<ButtonSprite>(yesNoToo.get(), 4, 3, 2, -1);
  m_pNoButton->setLocation(m_pYesNoBox->getX() + at(kNo), m_pYesNoBox->getY() + at(kNo + 1));
  m_pNoButton->setEnabled(false);

  m_pVersionText->setLocation(at(kVersion), at(kVersion + 1));
  add(m_pVersionText.get());

  // Skip the blocks of the games before this one; a count that runs off the data ends the walk.
  int index = kGameBlocks;
  // A block is a count followed by that many values. With a count of 2 at index 36, game 1's block
  // starts at 39 and its values, past its own count, at 40. The clamp keeps a negative count from
  // walking backward and a huge one from overflowing the index.
  for (int g = 0; g < gameIndex && index < m_pLayout->length; ++g) index += std::clamp(at(index), 0, m_pLayout->length) + 1;
  ++index;

  // Cleared so that a rebuild for another game does not keep the old selector; inside treats the
  // null as a miss.
  m_pSuitsSelector.reset();
  if (gameIndex == 0) {
    m_pSuitsSelector = cellsAt("+iosuits", 3, index);
    m_pSuitsSelector->setFrame(dialogs::suitsFrame(options::spiderSuits(m_pSettings.get())));
    add(m_pSuitsSelector.get());
  } else {
    m_pMessageImage->setVisible(false);
  }

  add(m_pYesNoBox.get());
  add(m_pYesButton.get());
  add(m_pNoButton.get());

  setSize(w, h + kBand);
  dropBuffer();
  // Centred across the table: a dialog 400 wide starts at x = 120.
  setLocation((kTableWidth - w) / 2, kTop);
  m_bBuilt = true;
}

// These clips receive the music volume when saveSettings runs. During a drag only m_pMusicClip
// follows the knob.
void OptionsSprite::addMusicClip(lang::AudioClip* clip) {
  if (clip != nullptr) m_musicClips.addElement(clip);
}

void OptionsSprite::updateMusicLabel() {
  if (!m_pMusicLabel) return;
  m_pMusicLabel->setText(dialogs::musicLabel(m_nMusicChoice, m_pMusicFiles));
}

// The buttons are sprites of their own, not parts of the box, so hiding the box would not take
// them along. Calling this with no question open is harmless, and setVisible relies on that.
void OptionsSprite::closeQuestion() {
  if (!m_pYesNoBox || !m_pYesButton || !m_pNoButton) return;
  m_pYesNoBox->setVisible(false);
  m_pNoButton->showState(ButtonSprite::DISABLED);
  m_pYesButton->showState(ButtonSprite::DISABLED);
}

// Takes the volumes and the scheme from the sprites, not from the stored settings, so the sprites
// must be up to date before this runs. Before build there is nothing to read and nothing is
// written.
void OptionsSprite::saveSettings() {
  if (!m_pEffectsKnob || !m_pMusicKnob || !m_pSwatch) return;
  const int effects = m_pEffectsKnob->getX() - m_nEffectsOrigin;
  m_pSettings->setInt("VOLUMEFX", effects);
  lang::AudioClip::setMasterVolume(effects);
  const int music = m_pMusicKnob->getX() - m_nMusicOrigin;
  m_pSettings->setInt("VOLUMEMUSIC", music);
  for (int i = 0; i < m_musicClips.size(); ++i) {
    if (auto* clip = m_musicClips.elementAs<lang::AudioClip>(i)) clip->setVolume(music);
  }
  m_pSettings->setInt("SCHEME", m_pSwatch->getFrame());
  m_pSettings->setInt("MUSIC", m_nMusicChoice);
}

// Looks at the bounds only. A hidden sprite still counts as hit, so callers that care test
// isVisible themselves.
bool OptionsSprite::inside(Sprite* s, int x, int y) const {
  return s != nullptr && s->getBounds().contains(x, y);
}

// An open question takes the press alone. The full-screen box, the knobs and the suits selector
// have no result of their own: they do their work and fall through to the final test, which uses
// the event's untranslated position.
int OptionsSprite::handleClick(lang::Event* e) {
  if (e == nullptr) return kOptionsOutside;
  const auto finalTest = [&] { return getBounds().contains(e->x, e->y) ? kOptionsInside : kOptionsOutside; };
  if (!m_pCloseButton) return finalTest();
  // The parts are placed relative to the dialog: with the dialog at 120, a press at 200 is tested
  // at 80.
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;

  if (isQuestionOpen()) {
    const bool yes = inside(m_pYesButton.get(), x, y);
    if (yes || inside(m_pNoButton.get(), x, y)) {
      closeQuestion();
      // The record is not touched here; the table does the reset when it gets this answer. No goes
      // on to the final test.
      if (yes) return kOptionsResetStats;
    }
    return finalTest();
  }

  if (inside(m_pCloseButton.get(), x, y)) {
    saveSettings();
    fadeOut();
    return kOptionsClosed;
  }
  if (inside(m_pAutoGameOverBox.get(), x, y)) {
    const bool on = m_pAutoGameOverBox->getFrame() == 1;
    m_pSettings->setInt("AUTOGAMEOVER", on ? 0 : 1);
    m_pAutoGameOverBox->setFrame(on ? 0 : 1);
    return kOptionsAutoGameOver;
  }
  if (inside(m_pFullScreenBox.get(), x, y)) {
    // The box decides which way to switch, and the window is only asked if it is not in that state
    // already. True here also means that m_pFrame is not null, which the first branch relies on.
    const bool wasFullScreen = frameIsFullScreen();
    if (m_pFullScreenBox->getFrame() == 1) {
      m_pSettings->setInt("FULLSCREEN", 0);
      m_pFullScreenBox->setFrame(0);
      if (wasFullScreen) m_pFrame->setFullScreen(false, false);
    } else {
      m_pSettings->setInt("FULLSCREEN", 1);
      m_pFullScreenBox->setFrame(1);
      if (!wasFullScreen && m_pFrame != nullptr) m_pFrame->setFullScreen(true, false);
    }
    // A switch that failed shows as it is, whatever was written.
    m_pFullScreenBox->setFrame(frameIsFullScreen() ? 1 : 0);
  }
  if (inside(m_pEffectsKnob.get(), x, y)) {
    // Remembers where on the knob the pointer took hold, so the knob does not jump: grabbed 5
    // pixels in, its left edge stays 5 behind the pointer.
    m_nGrabOffset = x - m_pEffectsKnob->getX();
    m_nDragMinimum = m_nEffectsOrigin;
    m_nDragMaximum = m_nDragMinimum + kMaxVolume;
    // Stored last, because a move that finds a knob here goes on to use the offset and limits set
    // above.
    m_pDraggedKnob.store(m_pEffectsKnob.get());
  }
  if (m_pMusicKnob && m_pMusicKnob->isVisible() && inside(m_pMusicKnob.get(), x, y)) {
    m_nGrabOffset = x - m_pMusicKnob->getX();
    m_nDragMinimum = m_nMusicOrigin;
    m_nDragMaximum = m_nDragMinimum + kMaxVolume;
    m_pDraggedKnob.store(m_pMusicKnob.get());
    // Plays while the knob is held, so the change can be heard; handleMouseUp stops it.
    if (m_pMusicClip != nullptr) m_pMusicClip->loop();
  }
  if (m_pColorButton && m_pColorButton->isHit(x, y)) {
    // Steps through the five cells of the swatch and wraps from 4 to 0.
    const int next = (m_pSwatch->getFrame() + 1) % 5;
    m_pSwatch->setFrame(next);
    // Stored before returning, because the table reads the setting again on this answer.
    m_pSettings->setInt("SCHEME", next);
    return kOptionsScheme;
  }
  if (m_pResetButton && m_pResetButton->isHit(x, y)) {
    // Only the question follows the pointer now: the button is not left lit behind it.
    m_pResetButton->showState(ButtonSprite::NORMAL);
    m_pYesNoBox->setVisible(true);
    m_pNoButton->setEnabled(true);
    m_pYesButton->setEnabled(true);
    return kOptionsInside;
  }
  if (inside(m_pMusicButton.get(), x, y)) {
    // Nothing to choose from: the stored choice stays for when tracks are added.
    if (m_pMusicFiles == nullptr || m_pMusicFiles->size() == 0) return kOptionsInside;
    m_nMusicChoice = dialogs::nextMusicChoice(m_nMusicChoice, m_pMusicFiles ? m_pMusicFiles->size() : 0);
    updateMusicLabel();
    m_pSettings->setInt("MUSIC", m_nMusicChoice);
    return kOptionsMusic;
  }
  if (m_nGameIndex == 0 && inside(m_pSuitsSelector.get(), x, y)) {
    const int frame = dialogs::nextSuitsFrame(m_pSuitsSelector->getFrame());
    m_pSuitsSelector->setFrame(frame);
    // The setting holds the number of suits, not the frame, so the frame is translated both here
    // and when it is shown.
    m_pSettings->setInt("SPSUITS", dialogs::suitsOfFrame(frame));
  }
  return finalTest();
}

// Takes the pointer in the event's coordinates and returns the volume. With the dialog at 120, a
// grab offset of 5 and the pointer at 260, the knob goes to 135; with the track's origin at 100
// that is volume 35. A pointer beyond either end leaves the knob at that end.
int OptionsSprite::dragKnobTo(Sprite* knob, int pointerX) {
  const int knobX = std::clamp(pointerX - m_nGrabOffset - m_nX, m_nDragMinimum, m_nDragMaximum);
  knob->setLocation(knobX, knob->getY());
  return knobX - m_nDragMinimum;
}

// Returns true while a knob is dragged or the pointer is over a part that can be pressed. An open
// question gets the moves alone, so nothing behind it lights up.
bool OptionsSprite::handleMouseMove(lang::Event* e) {
  if (e == nullptr || !m_pCloseButton) return false;
  const int x = e->x - m_nX;
  const int y = e->y - m_nY;
  if (isQuestionOpen()) {
    // Both buttons are tracked before the answers are joined. Joining the calls directly would
    // skip the second one when the first is hit, and it could stay lit.
    const bool overYes = m_pYesButton->track(x, y);
    const bool overNo = m_pNoButton->track(x, y);
    return overYes || overNo;
  }
  bool result = false;
  if (Sprite* knob = m_pDraggedKnob.load()) {
    const int volume = dragKnobTo(knob, e->x);
    if (knob == m_pMusicKnob.get()) {
      if (m_pMusicClip != nullptr) m_pMusicClip->setVolume(volume);
    } else {
      lang::AudioClip::setMasterVolume(volume);
      // Started again only once it has ended, so a long drag repeats the sound instead of cutting
      // it off at every move.
      if (m_pTestSound != nullptr && !m_pTestSound->isPlaying()) m_pTestSound->play();
    }
    result = true;
  }
  const bool overClose = m_pCloseButton->track(x, y);
  const bool overReset = m_pResetButton->track(x, y);
  result = result || overClose || overReset;
  if (inside(m_pFullScreenBox.get(), x, y) || inside(m_pAutoGameOverBox.get(), x, y) ||
      inside(m_pEffectsKnob.get(), x, y) || inside(m_pColorButton.get(), x, y) ||
      inside(m_pMusicButton.get(), x, y) || inside(m_pSuitsSelector.get(), x, y) ||
      (m_pMusicKnob->isVisible() && inside(m_pMusicKnob.get(), x, y)))
    return true;
  return result;
}

void OptionsSprite::handleMouseUp(lang::Event* e) {
  // Takes the knob and clears it in one step, so the drag ends even when there is no event; in
  // that case no volume is stored here.
  Sprite* knob = m_pDraggedKnob.exchange(nullptr);
  if (knob == nullptr || e == nullptr) return;
  const int volume = dragKnobTo(knob, e->x);
  // Stored at once, as every other choice of the dialog is: a kill before the dialog closes
  // keeps it.
  if (knob == m_pEffectsKnob.get()) {
    m_pSettings->setInt("VOLUMEFX", volume);
    lang::AudioClip::setMasterVolume(volume);
    if (m_pTestSound != nullptr) m_pTestSound->play();
  } else {
    m_pSettings->setInt("VOLUMEMUSIC", volume);
    if (m_pMusicClip != nullptr) {
      m_pMusicClip->setVolume(volume);
      m_pMusicClip->stop();
    }
  }
}

bool OptionsSprite::update(int frame, lang::Rectangle* dirty, lang::Region* region) {
  // Follows the window's real state, so a switch made outside the dialog shows in the box as well.
  if (m_pFullScreenBox) m_pFullScreenBox->setFrame(frameIsFullScreen() ? 1 : 0);
  return TableOptions::update(frame, dirty, region);
}

// Brings the existing sprites to the stored values without a rebuild. The full-screen box is left
// out because update sets it from the window. The selector is tested apart from the others since
// only game 0 has one.
void OptionsSprite::showStoredSettings() {
  if (!m_pEffectsKnob || !m_pMusicKnob || !m_pSwatch || !m_pAutoGameOverBox) return;
  lang::User* settings = m_pSettings.get();
  m_pAutoGameOverBox->setFrame(options::autoGameOver(settings) ? 1 : 0);
  m_pEffectsKnob->setLocation(m_nEffectsOrigin + options::effectsVolume(settings), m_pEffectsKnob->getY());
  m_pMusicKnob->setLocation(m_nMusicOrigin + options::musicVolume(settings), m_pMusicKnob->getY());
  m_pSwatch->setFrame(options::scheme(settings));
  m_nMusicChoice = options::musicChoice(settings);
  updateMusicLabel();
  if (m_pSuitsSelector) m_pSuitsSelector->setFrame(dialogs::suitsFrame(options::spiderSuits(settings)));
}

void OptionsSprite::setVisible(bool visible) {
  // False after a hide has unloaded the pictures. The first showing after build skips this, as
  // build has just loaded them and read the settings.
  if (visible && !m_bBuilt) {
    dropBuffer();
    reloadImages();
    // Closing writes what the dialog shows: it must show what is stored now, not what was
    // stored when the table opened (another running copy may have changed it since).
    showStoredSettings();
    m_bBuilt = true;
  }
  Sprite::setVisible(visible);
  if (visible) return;
  // A question left open when another command closed the dialog is answered no: it must not
  // be waiting for a stray click when the dialog opens again.
  closeQuestion();
  saveSettings();
  if (m_bBuilt) {
    unloadImages();
    dropBuffer();
    m_bBuilt = false;
  }
}
