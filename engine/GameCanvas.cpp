/*
 * Runs one screen: it holds the sprites, the back buffer, the event queue and the sounds, and the
 * two threads that work on them. tick updates the sprites and collects the changed area;
 * paintFrame calls flush, which redraws that area in the back buffer and copies it to the window.
 * Mouse events go through postEvent into the queue, which has its own monitor, while the canvas's
 * monitor guards the drawing state. loadData reads the layout and setup takes over the sounds.
 * start makes the threads, and stop must end them before what they use is released.
 */
#include "engine/GameCanvas.h"

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/FileInputStream.h"
#include "base/Font.h"
#include "base/Frame.h"
#include "base/GraphicsI.h"
#include "base/SyncLock.h"
#include "engine/InputThread.h"
#include "engine/LayoutData.h"
#include "engine/RenderThread.h"
#include "engine/Sprite.h"
#include "engine/SpriteArray.h"
#include "platform/FreeMemory.h"
#include "platform/Window.h"

namespace lang {

GameCanvas::GameCanvas() : m_eventQueue(make<Vector>(10)), m_sprites(make<SpriteArray>()) {}

GameCanvas::~GameCanvas() {
  m_settings.reset();
  // Ends the threads before the sprites and clips below are released, since a tick or paint still
  // running would walk them.
  dispose();
  for (int i = 0; i < m_sprites->length; ++i) {
    safeRelease(m_sprites->data[i]);
    m_sprites->data[i] = nullptr;
  }
  releaseSounds();
  LayoutData::resetStrings(&m_imageNames, 0);
  LayoutData::resetStrings(&m_soundNames, 0);
  LayoutData::resetStrings(&m_layoutStrings, 0);
}

bool GameCanvas::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Component::instanceOf(name);
}

void GameCanvas::setSize(int width, int height) {
  Component::setSize(width, height);
  createBackBuffer(width, height);
}

bool GameCanvas::mouseDown(Event* e, int, int) { return queueMouseEvent(e); }
bool GameCanvas::mouseUp(Event* e, int, int) { return queueMouseEvent(e); }
bool GameCanvas::mouseMove(Event* e, int, int) { return queueMouseEvent(e); }
bool GameCanvas::mouseDrag(Event* e, int, int) { return queueMouseEvent(e); }

bool GameCanvas::queueMouseEvent(Event* e) {
  // A stopped screen drops the event, so it must not claim to have handled it.
  if (!m_bRunning || m_bStopping) return false;
  postEvent(e);
  return true;
}

bool GameCanvas::keyDown(Event*, int key) {
  if (!m_bRunning || (key != 'S' && key != 's')) return false;
  setSound(!m_bSoundOn);
  return true;
}

void GameCanvas::paint(Graphics* g) {
  if (g == nullptr) return;
  if (!m_bRunning) {
    clearBackground(g);
    return;
  }
  SyncLock lock(this, true);
  Rectangle exposed = g->getClipBounds();
  invalidate(&exposed);
  // Drawn now rather than at the render thread's next frame: a screen's first picture would
  // otherwise come a frame period after its window shows.
  if (m_screenGraphics)
    flush();
  else if (m_backBuffer)
    g->drawImage(m_backBuffer.get(), 0, 0);
}

void GameCanvas::update(Graphics* g) {
  {
    SyncLock lock(this, true);  // the render thread copies through it
    // Made on the first window paint. It and the back buffer must exist before paint is called,
    // which would otherwise have nothing to copy from or to.
    if (!m_screenGraphics) m_screenGraphics = getGraphics();
  }
  if (!m_backBuffer) createBackBuffer(getSize().width, getSize().height);
  paint(g);
}

void GameCanvas::onMinimized() {}

void GameCanvas::setLoadingImage(Image* image) { m_loadingImage.reset(image); }

void GameCanvas::setStandardMode(bool on) { m_bStandardMode = on; }

void GameCanvas::init(const String& folder, User* settings, const String& dataName, int) {
  m_folder = folder;
  m_dataName = dataName;
  m_settings.reset(settings);
}

bool GameCanvas::isPlaying() { return m_bGameInProgress; }

void GameCanvas::paintFrame() {
  // Read before flush, because renderDirty clears the flag.
  const bool drew = m_bDirty;
  flush();
  // Once the screen has been still for a while after drawing, what the change let go of (a
  // card's old pictures, a flight's shadows, a closed dialog) goes back to the system.
  if (drew) {
    m_nStillFrames = 0;
    // Each change arms one release, and still frames are counted only while it is armed, so a
    // screen that stays still gives memory back once.
    m_bFreedToGiveBack = true;
  } else if (m_bFreedToGiveBack && ++m_nStillFrames >= kStillFramesBeforeGivingBack) {
    m_bFreedToGiveBack = false;
    plat::giveBackFreeMemory();
  }
}

bool GameCanvas::createState() { return true; }

void GameCanvas::stop() {
  Ref<InputThread> input;
  Ref<RenderThread> render;
  {
    SyncLock lock(this, true);
    // Moving the threads out empties the members: start can then make new ones, and a second stop
    // has nothing to join.
    input = std::move(m_inputThread);
    render = std::move(m_renderThread);
    if (input) input->requestStop();
    if (render) render->requestStop();
    for (int i = 0; i < m_sounds.length; ++i) stopSound(i);
    m_bStopping = true;
    notifyAll();  // ends a waitWhileAnimating at once
  }
  // Wake the input thread now rather than at its next time-out: a screen switch waits for it.
  if (input) {
    SyncLock queueLock(m_eventQueue.get());
    m_eventQueue->notifyAll();
  }
  // Outside the monitor: both threads take it for every tick, paint and wait.
  if (input) input->join(0);
  if (render) render->join(0);
  // The graphics go only after the joins, since a last frame may still draw through them.
  SyncLock lock(this, true);
  if (m_screenGraphics) m_screenGraphics->dispose();
  m_screenGraphics.reset();
  if (m_backGraphics) m_backGraphics->dispose();
  m_backGraphics.reset();
}

void GameCanvas::dispose() {
  if (!m_bStopping) stop();
  SyncLock lock(this, true);
  if (m_backBuffer) m_backBuffer->unload();
  m_backBuffer.reset();
}

void GameCanvas::start() {
  {
    SyncLock lock(this, true);
    m_bRunning = true;
    if (m_loadingImage) m_loadingImage->unload();
    m_loadingImage.reset();
    if (!m_inputThread) m_inputThread = make<InputThread>(this);
    if (!m_renderThread) m_renderThread = make<RenderThread>(this);
    m_bStopping = false;
  }
  repaint();
}

void GameCanvas::quit() {
  leaveFullScreen();
  if (Frame* frame = cast<Frame>(getParent())) frame->quit();
}

void GameCanvas::leaveFullScreen() {
  Frame* frame = cast<Frame>(getParent());
  if (frame != nullptr && frame->isFullScreen()) frame->setFullScreen(false, false);
}

void GameCanvas::showMessage(const String& text) {
  {
    SyncLock lock(this, true);  // the render thread draws the text
    m_status = text;
    m_bMessageShown = true;
  }
  if (m_bRunning)
    m_bDirty = true;
  else
    repaint();
}

void GameCanvas::setStatus(const String& text, int percent) {
  {
    SyncLock lock(this, true);  // the render thread may be drawing the status text
    if (percent == m_nProgress && text.equals(m_status)) return;
    // A text from showMessage stays, because both methods write m_status and a later status would
    // replace it.
    if (m_bMessageShown) return;
    m_status = text;
    // A percent of 0 or less changes only the text: with progress at 40, a call with 0 and a new
    // text keeps 40.
    if (percent > 0) m_nProgress = percent;
  }
  repaint();
}

void GameCanvas::setProgress(int percent, int add) {
  // The total grows even when percent is unchanged and the method returns without a repaint.
  m_nProgressTotal += add;
  if (percent == m_nProgress) return;
  m_nProgress = percent < 100 ? percent : 100;
  repaint();
}

void GameCanvas::createBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SyncLock lock(this, true);
  // A buffer of the right size keeps its picture. Otherwise m_backGraphics goes first, since it
  // draws into the old image; renderDirty makes one for the new image.
  if (m_backBuffer && m_backBuffer->getWidth() == width && m_backBuffer->getHeight() == height) return;
  m_backGraphics.reset();
  if (m_backBuffer) m_backBuffer->unload();
  m_backBuffer = make<Image>(width, height, 1, true);
}

// Switching off also stops clips already playing. Switching on starts nothing, so a loop stays
// silent until loopSound is called again.
void GameCanvas::setSound(bool on) {
  m_bSoundOn = on;
  if (!on)
    for (int i = 0; i < m_sounds.length; ++i) stopSound(i);
}

AudioClip* GameCanvas::getSound(int index) const {
  if (index < 0 || index >= m_sounds.length) return nullptr;
  return static_cast<AudioClip*>(m_sounds.data[index]);
}

void GameCanvas::playSound(AudioClip* clip) {
  if (clip != nullptr && m_bSoundOn) clip->play();
}
void GameCanvas::playSound(int index) { playSound(clipAt(index)); }

void GameCanvas::loopSound(AudioClip* clip) {
  if (clip != nullptr && m_bSoundOn) clip->loop();
}
void GameCanvas::loopSound(int index) { loopSound(clipAt(index)); }

// Does not ask m_bSoundOn: setSound has already cleared it when it stops the clips.
void GameCanvas::stopSound(AudioClip* clip) {
  if (clip != nullptr) clip->stop();
}
void GameCanvas::stopSound(int index) { stopSound(clipAt(index)); }

void GameCanvas::releaseSounds() {
  for (int i = 0; i < m_sounds.length; ++i) {
    safeRelease(m_sounds.data[i]);
    m_sounds.data[i] = nullptr;
  }
  m_sounds.setSize(0);
}

void GameCanvas::setup(ImageArray*, ObjectArray* sounds) {
  repaintRect(nullptr);
  SyncLock lock(this, true);  // stop walks the clips
  releaseSounds();
  if (sounds != nullptr) {
    m_sounds.setSize(sounds->length);
    for (int i = 0; i < sounds->length; ++i) {
      AudioClip* clip = cast<AudioClip>(sounds->data[i]);
      // m_sounds holds plain pointers, so the reference that releaseSounds gives back is taken by
      // hand. An entry that is not a clip becomes null, which keeps the indices of the later ones.
      if (clip != nullptr) clip->addRef();
      m_sounds.data[i] = clip;
    }
  }
  // The names are done with. The sound list keeps its length (its indices are the clips'),
  // but no entry may point at a released String.
  LayoutData::resetStrings(&m_imageNames, 0);
  LayoutData::resetStrings(&m_soundNames, m_soundNames.length);
  m_bLoaded = true;
}

void GameCanvas::tick() {
  SyncLock lock(this, true);
  for (int i = 0; i < m_sprites->length; ++i) {
    Sprite* sprite = m_sprites->at(i);
    if (sprite == nullptr) continue;
    SpriteLock hold(sprite);
    m_updateRect.setBounds(0, 0, 0, 0);
    // The sprite adds its areas to m_dirtyRegion itself, while the rectangle is merged below.
    // Changes at (0, 0, 10, 10) and (90, 90, 10, 10) stretch m_dirtyRect to (0, 0, 100, 100), but
    // the region can keep the two small squares.
    if (sprite->update(m_nFrame, &m_updateRect, &m_dirtyRegion)) {
      m_bDirty = true;
      if (m_updateRect.isEmpty()) continue;
      if (m_dirtyRect.isEmpty())
        m_dirtyRect = m_updateRect;
      else
        m_dirtyRect.add(m_updateRect);
    }
  }
  ++m_nFrame;
}

void GameCanvas::invalidate(Rectangle* r) { repaintRect(r); }

void GameCanvas::repaintRect(Rectangle* r) {
  // An empty rectangle would stretch a union without adding anything to draw.
  if (r != nullptr && r->isEmpty()) return;
  SyncLock lock(this, true);
  m_bDirty = true;
  // Null means the whole canvas, which covers all areas collected so far, so they are dropped.
  if (r == nullptr) {
    m_dirtyRect.setBounds(0, 0, getSize().width, getSize().height);
    m_dirtyRegion.clear();
    m_dirtyRegion.add(m_dirtyRect);
    return;
  }
  if (m_dirtyRect.isEmpty())
    m_dirtyRect = *r;
  else
    m_dirtyRect.add(*r);
  m_dirtyRegion.add(*r);
}

StringArray& GameCanvas::getSoundNames() { return m_soundNames; }
StringArray& GameCanvas::getImageNames() { return m_imageNames; }

bool GameCanvas::handleAction() { return true; }

void GameCanvas::renderDirty() {
  SyncLock lock(this, true);
  m_bDirty = false;
  if (!m_backBuffer) return;
  if (!m_backGraphics) m_backGraphics = m_backBuffer->getGraphics();
  if (!m_backGraphics) return;
  // The clip goes on a copy, so that the kept m_backGraphics stays unclipped for later frames and
  // for the message box below.
  Ref<Graphics> g = m_backGraphics->create();
  g->setColor(getBackground());
  if (!m_dirtyRect.isEmpty()) {
    if (m_dirtyRegion.getHandle() != nullptr)
      g->setClip(&m_dirtyRegion);
    else
      g->clipRect(m_dirtyRect.x, m_dirtyRect.y, m_dirtyRect.width, m_dirtyRect.height);
  }
  for (int i = 0; i < m_sprites->length; ++i) {
    Sprite* sprite = m_sprites->at(i);
    if (sprite == nullptr) continue;
    SpriteLock hold(sprite);
    if (m_dirtyRegion.intersects(sprite->getBounds())) sprite->paint(g.get());
  }
  // Emptied under the same hold of the monitor as the painting, so a change from another thread
  // waits for the next frame and is not wiped out unseen.
  m_dirtyRect.setBounds(0, 0, 0, 0);
  m_dirtyRegion.clear();
  g->dispose();
  g.reset();

  // Drawn after the sprites so that none covers it. In a buffer of 800 by 600 the box is (200,
  // 150, 400, 300) and the text area (216, 166, 368, 268).
  if (m_bMessageShown) {
    const int w = m_backBuffer->getWidth();
    const int h = m_backBuffer->getHeight();
    const Rectangle box(w / 4, h / 4, w / 2, h / 2);
    Ref<Graphics> mg = m_backGraphics->create();
    mg->setColor(Color::black);
    mg->fillRect(box.x, box.y, box.width, box.height);
    mg->setColor(Color::white);
    if (!m_messageFont) m_messageFont = make<Font>("Arial", Font::BOLD, 16);  // once: a font lookup is slow
    mg->setFont(m_messageFont.get());
    const Rectangle text(box.x + 16, box.y + 16, box.width - 32, box.height - 32);
    mg->drawStringInRect(m_status, text);
    mg->dispose();
  }
}

void GameCanvas::flush() {
  if (!m_bDirty) return;
  SyncLock lock(this, true);
  // Before the first window paint there is nothing to copy to: the area stays dirty.
  if (!m_screenGraphics) return;
  Ref<Graphics> g = m_screenGraphics->create();
  // Set before renderDirty, which clears m_dirtyRegion; afterwards the area to copy would be lost.
  g->setClip(&m_dirtyRegion);
  renderDirty();
  if (m_backBuffer) g->drawImage(m_backBuffer.get(), 0, 0);
  g->dispose();
}

void GameCanvas::loadData(const String& folder) {
  m_bLoaded = false;
  try {
    Ref<InputStream> stream;
    // A name starting with + carries the data itself; any other is a file in folder.
    if (m_dataName.startsWith("+"))
      stream = make<ByteArrayInputStream>(m_dataName);
    else
      stream = make<FileInputStream>(m_dataName, folder);
    Ref<StreamTokenizer> tok = LayoutData::makeTokenizer(stream.get());
    LayoutData::read(tok.get(), &m_imageNames, &m_soundNames, &m_layoutInts, &m_layoutStrings);
    tok.reset();
    stream->close();
  } catch (Exception* e) {
    // The error is shown and goes no further: the caller sees a normal return, with m_bLoaded
    // still false.
    Ref<Exception> held = caught(e);
    plat::messageBox(getHandle(), held->message.c_str(), "Layout data", plat::MB_OK | plat::MB_ICONERROR);
  }
}

void GameCanvas::postEvent(Event* e) {
  if (e == nullptr || !m_bRunning || m_bStopping) return;
  SyncLock lock(m_eventQueue.get());
  // Asked again under the queue's monitor: stop may have set the flag while this thread waited for
  // it, and the event would then be left for a thread that is ending.
  if (m_bStopping) return;
  m_eventQueue->addElement(e);
  m_eventQueue->notifyAll();
}

void GameCanvas::removeEvents(int id) {
  SyncLock lock(m_eventQueue.get());
  // Runs from the end, so a removal shifts only entries already checked. Going forward, with
  // matches at 1 and 2, removing 1 would move the second match to 1 and the walk would step over
  // it.
  for (int i = m_eventQueue->size() - 1; i >= 0; --i) {
    Event* e = m_eventQueue->elementAs<Event>(i);
    if (e != nullptr && e->id == id) m_eventQueue->removeElementAt(i);
  }
}

void GameCanvas::waitWhileAnimating() {
  // wait needs this monitor and gives it up while waiting, so the render thread can go on ticking.
  // The loop checks both flags again after each wake-up or time-out.
  SyncLock lock(this, true);
  while (m_bAnimating && !m_bStopping) wait(1000);
}

void GameCanvas::clearBackground(Graphics* g) {
  if (g == nullptr) return;
  g->setColor(getBackground());
  g->fillRect(0, 0, getSize().width, getSize().height);
}

int GameCanvas::readInt(StreamTokenizer* tok) { return LayoutData::readInt(tok); }
String GameCanvas::readString(StreamTokenizer* tok) { return LayoutData::readString(tok); }

int GameCanvas::layoutInt(int index) const {
  return index >= 0 && index < m_layoutInts.length ? m_layoutInts.data[index] : 0;
}

String GameCanvas::layoutString(int index) const {
  // A bad index and a null entry both give an empty string, so callers need no null check.
  if (index < 0 || index >= m_layoutStrings.length || m_layoutStrings.at(index) == nullptr) return String();
  return *m_layoutStrings.at(index);
}

}  // namespace lang
