#include "engine/LoaderFrame.h"

#include <chrono>
#include <memory>

#include "base/Cursor.h"
#include "base/Exception.h"
#include "base/FileInputStream.h"
#include "base/ImageArray.h"
#include "base/ObjectArray.h"
#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"
#include "engine/AssetNames.h"
#include "engine/ImagePackReader.h"
#include "platform/Debug.h"
#include "platform/FreeMemory.h"
#include "platform/ProgramFolder.h"
#include "platform/Window.h"

namespace lang {

namespace {
std::atomic<int> gRunningLoaders{0};
}  // namespace

LoaderFrame::LoaderFrame() = default;

LoaderFrame::~LoaderFrame() {
  m_loaderThread.reset();
  if (m_settings) m_settings->onSaveProblem({});
  m_settings.reset();
  m_canvas.reset();
}

bool LoaderFrame::instanceOf(const char* name) const {
  return classNameIs(name, className()) || ObjectRunnable<Frame>::instanceOf(name);
}

void LoaderFrame::showError(const String& text, const String& caption) {
  {
    std::lock_guard lock(m_errorMutex);
    m_errors.emplace_back(text.c_str(), caption.c_str());
  }
  plat::postMessage(getHandle(), WM_SHOWERROR, 0, 0);
}

intptr_t LoaderFrame::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg != WM_SHOWERROR) return ObjectRunnable<Frame>::handleMessage(msg, wParam, lParam);
  while (true) {
    std::pair<std::string, std::string> error;
    {
      std::lock_guard lock(m_errorMutex);
      if (m_errors.empty()) break;
      error = std::move(m_errors.front());
      m_errors.pop_front();
    }
    plat::messageBox(getHandle(), error.first.c_str(), error.second.c_str(), plat::MB_OK | plat::MB_ICONERROR);
  }
  return 0;
}

bool LoaderFrame::keyDown(Event*, int key) {
  if (key != 27 || !isFullScreen()) return false;
  setFullScreen(false, false);
  // The player chose a window: the next start keeps it, as the options dialog's box shows.
  if (m_settings && !isFullScreen()) m_settings->setInt("FULLSCREEN", 0);
  return true;
}

bool LoaderFrame::action(Event*) { return true; }

void LoaderFrame::onWindowPosChanged() {
  if (plat::isIconic(getHandle())) {
    Ref<GameCanvas> canvas;
    {
      SyncLock lock(&m_loadLock, true);
      canvas = m_canvas;
    }
    if (canvas) canvas->onMinimized();
  } else if (m_bMinimizedFromFullScreen) {
    m_bMinimizedFromFullScreen = false;
    setFullScreen(true, false);
  }
}

void LoaderFrame::onActivate(bool active) {
  // Another program took over: a full-screen table would cover it, so it gives way.
  if (!active && isFullScreen()) {
    setFullScreen(false, true);
    plat::showWindow(getHandle(), plat::SW_MINIMIZE);
    m_bMinimizedFromFullScreen = true;
  }
  restoreFocus(active);
}

void LoaderFrame::quit() {
  if (isFullScreen()) setFullScreen(false, true);
  m_bQuitting = true;
  disposeLater();
}

void LoaderFrame::onClose() {
  Ref<GameCanvas> canvas;
  {
    SyncLock lock(&m_loadLock, true);
    canvas = m_canvas;
  }
  // Without a screen there is nobody to ask: the frame ends itself.
  if (canvas)
    canvas->quit();
  else
    quit();
}

void LoaderFrame::onDestroy() {
  stopLoading();
  Ref<Thread> loader;
  {
    SyncLock lock(&m_loadLock, true);
    loader = std::move(m_loaderThread);
  }
  // A loader sees the stop between two pictures or sounds; one caught inside a single read
  // that does not end must not keep the program from closing.
  if (loader && !loader->join(kLoaderStopLimit)) {
    plat::debugOutput("The screen being loaded did not stop; the program ends without it.");
    // The screen is the loader's until it ends: it was never played, so nothing of it is
    // lost, and the sound system may be in the middle of that read.
    m_bLoaderAbandoned = true;
    plat::postQuitMessage(0);
    return;
  }
  loader.reset();
  Ref<GameCanvas> canvas;
  {
    SyncLock lock(&m_loadLock, true);
    canvas = m_canvas;
  }
  if (canvas) canvas->dispose();
  AudioClip::closeSound();
  plat::postQuitMessage(0);
}

bool LoaderFrame::waitForLoaders(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (gRunningLoaders.load() > 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Thread::sleep(5);
  }
  return true;
}

Ref<AudioClip> LoaderFrame::loadSound(const String& name, bool inMemory) {
  return assets::loadSound(getProgramFolder(), name, inMemory);
}

bool LoaderFrame::wantsFullScreen(int depth, User* settings) {
  if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return true;
  const int byDefault = depth == 24 ? 1 : 0;
  return (settings != nullptr ? settings->getInt("FULLSCREEN", byDefault) : byDefault) == 1;
}

void LoaderFrame::init(GameCanvas* canvas, const String& dataName, const String& product) {
  getProgramFolder();
  m_settings = make<User>();
  m_settings->open(product);
  // A store that can't keep what the player does is told once, in the frame; the session
  // goes on with its changes in memory.
  m_settings->onSaveProblem([this](const String& text) {
    if (!m_bSaveNoticeShown.exchange(true)) showError(text, "Settings");
  });
  if (wantsFullScreen(plat::getDesktopDepth(), m_settings.get())) setFullScreen(true, false);
  if (canvas != nullptr) canvas->init(getProgramFolder(), m_settings.get(), dataName, 0);
  setCanvas(canvas);
}

void LoaderFrame::setCanvas(GameCanvas* canvas) {
  Ref<GameCanvas> old;
  Ref<Thread> loader;
  {
    SyncLock lock(&m_loadLock, true);
    m_bLoadingStopped = true;
    ++m_nGeneration;
    old = std::move(m_canvas);
    loader = std::move(m_loaderThread);  // let go, not joined: it sees the new generation and ends
    m_canvas.reset(canvas);
    m_loadLock.notifyAll();  // out of a sound set-up's wait
  }
  if (old) {
    old->stop();
    old->dispose();
  }
  if (canvas != nullptr) canvas->setStandardMode(m_bStandardMode);
  onCanvasChanged();
}

void LoaderFrame::onCanvasChanged() {}

bool LoaderFrame::setUpSound(const std::function<bool(bool winMM)>& attempt,
                             const std::function<bool(int ms)>& sleep, bool winMM) {
  return attempt(winMM) || retrySoundSetUp(attempt, sleep, winMM);
}

bool LoaderFrame::retrySoundSetUp(const std::function<bool(bool winMM)>& attempt,
                                  const std::function<bool(int ms)>& sleep, bool winMM) {
  if (!sleep(kSoundRetryDelay)) return false;
  if (attempt(winMM)) return true;
  return attempt(true);
}

bool LoaderFrame::trySound(bool winMM) {
  const int mix = m_settings ? m_settings->getInt("MIXBUFFER", -1) : -1;
  return AudioClip::initSound(getHandle(), mix, winMM);
}

bool LoaderFrame::useWinMM() const { return m_settings ? m_settings->getInt("USEWINMM", 0) != 0 : false; }

bool LoaderFrame::initSound() {
  if (m_bSoundFailed) return false;
  return trySound(useWinMM());
}

void LoaderFrame::retrySound(unsigned generation) {
  if (m_bSoundFailed || AudioClip::isSoundReady()) return;
  bool stopped = false;
  const bool ok = retrySoundSetUp([&](bool winMM) { return trySound(winMM); },
                                  [&](int ms) { return !(stopped = !waitUnlessStopped(ms, generation)); },
                                  useWinMM());
  // A machine without sound would otherwise wait for the retry delay at every screen switch.
  // A set-up cut short by a stopped load is tried afresh by the next one.
  if (!ok && !stopped) m_bSoundFailed = true;
}

bool LoaderFrame::waitUnlessStopped(int milliseconds, unsigned generation) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  SyncLock lock(&m_loadLock, true);
  while (!loadStopped(generation)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    m_loadLock.wait(static_cast<int>(left.count()) + 1);
  }
  return false;
}

void LoaderFrame::startLoading() {
  if (!m_bLoadingStopped) return;
  Ref<Thread> thread;
  {
    SyncLock lock(&m_loadLock, true);
    m_loaderThread.reset();
    ++m_nGeneration;
    m_bLoadingStopped = false;
    m_loaderThread = make<Thread>(static_cast<Runnable*>(this));
    thread = m_loaderThread;
  }
  thread->start();
}

void LoaderFrame::stopLoading() {
  Ref<GameCanvas> canvas;
  {
    SyncLock lock(&m_loadLock, true);
    m_bLoadingStopped = true;
    canvas = m_canvas;
    m_loadLock.notifyAll();  // out of a sound set-up's wait
  }
  if (canvas) canvas->stop();
}

void LoaderFrame::onLoaded() {
  Ref<GameCanvas> canvas;
  {
    SyncLock lock(&m_loadLock, true);
    canvas = m_canvas;
  }
  if (canvas) canvas->setVisible(true);
}

const String& LoaderFrame::getProgramFolder() {
  if (m_programFolder.length() == 0) m_programFolder = String(plat::programFolder().c_str());
  return m_programFolder;
}

Ref<Image> LoaderFrame::loadImage(const String& name) {
  return assets::loadImage(m_settings.get(), getProgramFolder(), name);
}

void LoaderFrame::loadAsset(const String& name, Vector* images) {
  if (assets::isImagePack(name)) {
    loadPack(name, images);
    return;
  }
  Ref<Image> image = loadImage(name);
  images->addElement(image.get());
}

void LoaderFrame::loadPack(const String& name, Vector* images) {
  Ref<InputStream> in;
  try {
    in = make<FileInputStream>(name, getProgramFolder());
  } catch (Exception* e) {
    caught(e);  // a missing pack adds no pictures
    return;
  }
  const unsigned generation = m_nGeneration;
  ImagePackReader::read(in.get(), images, [this, generation] { return loadStopped(generation); });
  in->close();
}

int LoaderFrame::readInt(InputStream* in) {
  int value = 0;
  return ImagePackReader::readInt(in, &value) ? value : 0;
}

void LoaderFrame::run() {
  struct Running {
    Running() { ++gRunningLoaders; }
    ~Running() { --gRunningLoaders; }
  } running;
  Ref<GameCanvas> canvas;
  unsigned generation = 0;
  {
    SyncLock lock(&m_loadLock, true);
    canvas = m_canvas;
    generation = m_nGeneration;
  }
  if (!canvas || m_bQuitting) return;
  // Here rather than on the window thread: on a machine without sound the retry's wait would
  // freeze the window, its notice and its close box. Only the first try comes before the
  // load: should it fail, the screen shows without sound and the retries follow below.
  const bool soundUp = initSound();
  if (loadStopped(generation)) return;
  if (!canvas->isLoaded()) {
    try {
      if (!loadCanvas(canvas.get(), generation)) return;
    } catch (Exception* e) {
      caught(e);  // the screen starts with what was loaded
    }
  }
  {
    // Under the frame's monitor, so that setCanvas either stops this load before the start
    // or finds the threads started and stops them.
    SyncLock lock(&m_loadLock, true);
    if (loadStopped(generation)) return;
    canvas->setCursor(&Cursor::arrowCursor);
    canvas->start();
  }
  onLoaded();
  plat::giveBackFreeMemory();  // what the load decoded and let go of
  if (!soundUp) retrySound(generation);
}

bool LoaderFrame::loadCanvas(GameCanvas* canvas, unsigned generation) {
  // Held for the whole load, so every resource read finds the library mapped once.
  std::shared_ptr<const plat::ResourceLibrary> library = loadResourceLibrary();
  StringArray& imageNames = canvas->getImageNames();
  if (imageNames.length == 0 && !library) return false;

  Ref<Vector> images = make<Vector>();
  for (int i = 0; i < imageNames.length; ++i) {
    if (loadStopped(generation)) return false;
    String* name = imageNames.at(i);
    if (name == nullptr || name->length() == 0) {
      images->addElement(nullptr);
      continue;
    }
    loadAsset(assets::stripStar(*name), images.get());
  }

  if (!canvas->createState()) {
    plat::postMessage(getHandle(), plat::WM_CLOSE, 0, 0);
    return false;
  }

  if (loadStopped(generation)) return false;
  Ref<Vector> sounds = make<Vector>();
  StringArray& soundNames = canvas->getSoundNames();
  for (int i = 0; i < soundNames.length; ++i) {
    if (loadStopped(generation)) return false;
    String* name = soundNames.at(i);
    if (name == nullptr || name->length() == 0) {
      sounds->addElement(nullptr);
      continue;
    }
    const bool stream = name->startsWith("*");
    Ref<AudioClip> clip = loadSound(assets::stripStar(*name), !stream);
    sounds->addElement(clip.get());
  }
  library.reset();

  ImageArray imageArray(images->size());
  for (int i = 0; i < images->size(); ++i) {
    if (loadStopped(generation)) return false;
    imageArray.set(i, images->elementAs<Image>(i));
  }
  ObjectArray soundArray(sounds->size());
  for (int i = 0; i < sounds->size(); ++i) soundArray[i] = sounds->elementAt(i);
  canvas->setup(&imageArray, &soundArray);
  return true;
}

}  // namespace lang
