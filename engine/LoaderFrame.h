#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "base/AudioClip.h"
#include "base/Frame.h"
#include "base/Image.h"
#include "base/InputStream.h"
#include "base/Ref.h"
#include "base/Runnable.h"
#include "base/String.h"
#include "base/Thread.h"
#include "base/Vector.h"
#include "engine/GameCanvas.h"
#include "engine/User.h"

namespace lang {

// The application's top-level window: it shows one screen at a time and loads each new
// screen on a loader thread of its own (images, model, sounds, set-up, then the screen's
// threads). It owns the settings store, sets up sound before each load, resolves asset
// names and reads image packs, and leaves full screen when the player switches away.
// Its Runnable part is the loader thread's body.
class LoaderFrame : public ObjectRunnable<Frame> {
 public:
  static const char* className() { return "LoaderFrame"; }
  static constexpr int kSoundRetryDelay = 3000;  // ms before the second sound set-up
  static constexpr int kLoaderStopLimit = 1500;  // ms the closing window waits for its loader
  // Private message: show the errors waiting in the queue of showError.
  static constexpr uint32_t WM_SHOWERROR = 0x466;

  LoaderFrame();
  ~LoaderFrame() override;
  bool instanceOf(const char* name) const override;

  bool keyDown(Event* e, int key) override;
  bool action(Event* e) override;
  void onWindowPosChanged() override;
  void quit() override;
  void onDestroy() override;
  void onClose() override;
  void onActivate(bool active) override;
  intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

  // Shows text in the program's own message box in this frame, on the window thread: safe
  // from any thread, and it never waits for the player to answer.
  void showError(const String& text, const String& caption);

  // A clip for name: a module for ".s3m", ".mod" and ".xm", else a sample in memory when
  // inMemory, else a stream; '+' names are resources, others files in the program folder.
  virtual Ref<AudioClip> loadSound(const String& name, bool inMemory);
  // Program folder, settings store opened on product, the full-screen decision, then the
  // canvas's init and setCanvas.
  virtual void init(GameCanvas* canvas, const String& dataName, const String& product);
  // Stops and disposes of the current canvas (a game saves its position), then shows canvas.
  virtual void setCanvas(GameCanvas* canvas);
  virtual void onCanvasChanged();
  // The sound set-up's first try, on the loader thread before the screen loads; true when
  // sound is up. A failed one is tried again by retrySound once the screen shows.
  virtual bool initSound();
  // The remaining tries (after the retry delay, unless the load of that generation stops);
  // after three failed tries sound stays off and later loads neither try nor wait again.
  void retrySound(unsigned generation);
  // A fresh loader thread (which sets sound up first), unless a load is under way.
  virtual void startLoading();
  virtual void stopLoading();
  // The loaded screen's window is shown.
  virtual void onLoaded();

  // The loader's picture for an asset name (see engine/AssetNames.h).
  Ref<Image> loadImage(const String& name);
  // ".bin" names go to loadPack; others append one image.
  void loadAsset(const String& name, Vector* images);
  void loadPack(const String& name, Vector* images);
  // Four bytes, most significant first; 0 past the end.
  static int readInt(InputStream* in);
  const String& getProgramFolder();

  // The sound set-up's tries: as configured, again after kSoundRetryDelay, then once more
  // with WinMM output forced; the last answer counts. A wait that answers false (the load
  // was stopped) ends the tries with false.
  static bool setUpSound(const std::function<bool(bool winMM)>& attempt,
                         const std::function<bool(int ms)>& sleep, bool winMM);
  // The tries of setUpSound after its first.
  static bool retrySoundSetUp(const std::function<bool(bool winMM)>& attempt,
                              const std::function<bool(int ms)>& sleep, bool winMM);

  // Whether a desktop of that depth starts in full screen: 24 bits by default, 15, 16 and
  // 32 bits only when the setting asks, any other depth always.
  static bool wantsFullScreen(int depth, User* settings);

  // The loader thread.
  void run() override;

  // Whether the window closed while its loader would not stop: the program then ends without
  // tearing down what that thread may still be using.
  bool abandonedLoader() const { return m_bLoaderAbandoned; }
  // Waits that long for every loader thread of the process (also those let go at a screen
  // switch) to end; false when one still runs.
  static bool waitForLoaders(int milliseconds);

  GameCanvas* getCanvas() const { return m_canvas.get(); }
  User* getSettings() const { return m_settings.get(); }
  bool isLoadingStopped() const { return m_bLoadingStopped; }
  bool isQuitting() const { return m_bQuitting; }

 protected:
  // For screens loaded without init (and tests): the store and the folder to use.
  void useSettings(User* settings) { m_settings.reset(settings); }
  void useProgramFolder(const String& folder) { m_programFolder = folder; }
  // The loader's steps for one canvas up to its set-up; false when the thread is to end
  // without starting it (stopped, no model, nothing to load from). An exception ends the
  // steps early and the screen still starts.
  bool loadCanvas(GameCanvas* canvas, unsigned generation);
  // Whether the load of that generation is to end: stopLoading, setCanvas or a newer load.
  bool loadStopped(unsigned generation) const { return m_bLoadingStopped || m_nGeneration != generation; }
  bool trySound(bool winMM);
  bool useWinMM() const;
  // Waits that long unless the load of that generation stops first; false when it stopped.
  bool waitUnlessStopped(int milliseconds, unsigned generation);

  // Guards the current canvas, the loader thread and the hand-over between loads.
  Object m_loadLock;
  Ref<Thread> m_loaderThread;
  std::atomic<bool> m_bLoadingStopped{true};
  bool m_bMinimizedFromFullScreen = false;
  Ref<GameCanvas> m_canvas;
  std::atomic<bool> m_bQuitting{false};
  bool m_bStandardMode = true;
  Ref<User> m_settings;
  String m_programFolder;
  // Each load's number: a loader thread that setCanvas let go (it is not joined) sees a
  // newer number and ends, even after the next load has cleared the stopped flag.
  std::atomic<unsigned> m_nGeneration{0};
  std::atomic<bool> m_bSoundFailed{false};  // every set-up try failed once: later loads do not wait again
  std::mutex m_errorMutex;
  std::deque<std::pair<std::string, std::string>> m_errors;  // text and caption, for the window thread
  std::atomic<bool> m_bSaveNoticeShown{false};                // told once a session
  bool m_bLoaderAbandoned = false;
};

}  // namespace lang
