#pragma once
#include <atomic>

#include "base/AudioClip.h"
#include "base/Component.h"
#include "base/Event.h"
#include "base/Font.h"
#include "base/Graphics.h"
#include "base/Image.h"
#include "base/ImageArray.h"
#include "base/IntArray.h"
#include "base/ObjectArray.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/Region.h"
#include "base/StreamTokenizer.h"
#include "base/String.h"
#include "base/StringArray.h"
#include "base/Vector.h"
#include "engine/User.h"

namespace lang {

class InputThread;
class RenderThread;
class SpriteArray;

// The base of every screen: a 640x480 child window of the frame that owns an ordered array
// of sprites, advances them once a frame and draws what changed into a back buffer, copying
// only the dirty area to the window. Mouse events that arrive on the window thread are
// queued and handed one at a time to handleAction on the screen's input thread; the render
// thread ticks and paints. The canvas's monitor guards the sprites, the dirty rectangle and
// region, the back buffer and both graphics; the queue's own monitor guards the queue.
class GameCanvas : public Component {
 public:
  static const char* className() { return "GameCanvas"; }
  static constexpr int kDefaultFramePeriod = 40;  // ms: 25 frames a second

  GameCanvas();
  ~GameCanvas() override;
  bool instanceOf(const char* name) const override;

  void setSize(int width, int height) override;
  bool mouseDown(Event* e, int x, int y) override;
  bool mouseUp(Event* e, int x, int y) override;
  bool mouseMove(Event* e, int x, int y) override;
  bool mouseDrag(Event* e, int x, int y) override;
  bool keyDown(Event* e, int key) override;
  void paint(Graphics* g) override;
  void update(Graphics* g) override;

  // Called by the frame while its window is minimised.
  virtual void onMinimized();
  // Kept (referenced) until start drops it.
  virtual void setLoadingImage(Image* image);
  virtual void setStandardMode(bool on);
  virtual void init(const String& folder, User* settings, const String& dataName, int unused);
  virtual bool isPlaying();
  // Once per painted frame, on the render thread. A second's frames without drawing after a
  // change give freed heap back to the system.
  virtual void paintFrame();
  static constexpr int kStillFramesBeforeGivingBack = 25;
  // Screens build their model here; false makes the frame close.
  virtual bool createState();
  // Stops and joins both threads.
  virtual void stop();
  virtual void dispose();
  virtual void start();
  virtual void quit();
  virtual void leaveFullScreen();
  virtual void showMessage(const String& text);
  virtual void setStatus(const String& text, int percent);
  virtual void setProgress(int percent, int add);
  virtual void createBackBuffer(int width, int height);
  // Off stops every clip of the canvas.
  virtual void setSound(bool on);
  virtual void playSound(AudioClip* clip);
  virtual void playSound(int index);
  virtual void loopSound(AudioClip* clip);
  virtual void loopSound(int index);
  virtual void stopSound(AudioClip* clip);
  virtual void stopSound(int index);
  // After loading: keeps the clips (one reference each), frees the names, marks all dirty.
  virtual void setup(ImageArray* images, ObjectArray* sounds);
  // Advances every sprite and collects what changed (render thread).
  virtual void tick();
  virtual void invalidate(Rectangle* r);
  // Marks r dirty; null marks the whole canvas.
  virtual void repaintRect(Rectangle* r);
  virtual StringArray& getSoundNames();
  virtual StringArray& getImageNames();
  // The current event's handler (input thread); the current event may be null.
  virtual bool handleAction();
  virtual void renderDirty();
  // Reads the layout data named at init; a failure is shown in a message box.
  virtual void loadData(const String& folder);
  // Renders and copies the dirty area to the window.
  virtual void flush();

  // Queues e (referenced) and wakes the input thread, while running and not stopping.
  void postEvent(Event* e);
  void removeEvents(int id);
  // Waits (input thread) while cards fly, until the tick clears the flag or the canvas stops.
  void waitWhileAnimating();
  void clearBackground(Graphics* g);

  static int readInt(StreamTokenizer* tok);
  static String readString(StreamTokenizer* tok);

  // Layout values by index; 0 and "" outside the lists, so a short or damaged layout
  // cannot send a screen's set-up past their ends.
  int layoutInt(int index) const;
  String layoutString(int index) const;

  // Borrowed; null between events.
  Event* getCurrentEvent() const { return m_currentEvent.get(); }
  Vector* getEventQueue() const { return m_eventQueue.get(); }
  SpriteArray* getSprites() const { return m_sprites.get(); }
  Image* getBackBuffer() const { return m_backBuffer.get(); }
  User* getSettings() const { return m_settings.get(); }
  const String& getDataName() const { return m_dataName; }
  const String& getFolder() const { return m_folder; }
  const String& getStatus() const { return m_status; }
  int getFramePeriod() const { return m_nFramePeriod; }
  bool isFrameSkipping() const { return m_bFrameSkipping; }
  bool isSoundOn() const { return m_bSoundOn; }
  bool isRunning() const { return m_bRunning; }
  bool isStopping() const { return m_bStopping; }
  bool isLoaded() const { return m_bLoaded; }
  bool isDirty() const { return m_bDirty; }
  int getFrame() const { return m_nFrame; }
  const Rectangle& getDirtyRect() const { return m_dirtyRect; }
  void setAnimating(bool on) { m_bAnimating = on; }
  bool isAnimating() const { return m_bAnimating; }
  int getSoundCount() const { return m_sounds.length; }
  AudioClip* getSound(int index) const;

 protected:
  friend class InputThread;
  // While running, queues e and answers true; otherwise the event is not handled.
  bool queueMouseEvent(Event* e);
  void setCurrentEvent(Event* e) { m_currentEvent.reset(e); }
  // The clip at index, null outside the list.
  AudioClip* clipAt(int index) const { return getSound(index); }
  void releaseSounds();

  std::atomic<bool> m_bSoundOn{true};
  Ref<Vector> m_eventQueue;
  Ref<Event> m_currentEvent;
  Rectangle m_updateRect;
  Ref<Graphics> m_screenGraphics;
  Ref<Graphics> m_backGraphics;
  int m_nFramePeriod = kDefaultFramePeriod;
  bool m_bFrameSkipping = true;
  Ref<Image> m_backBuffer;
  std::atomic<bool> m_bDirty{false};
  int m_nStillFrames = 0;          // render thread only
  bool m_bFreedToGiveBack = false;  // render thread only
  Ref<SpriteArray> m_sprites;
  Rectangle m_dirtyRect;
  Region m_dirtyRegion;
  int m_nFrame = 0;
  Ref<InputThread> m_inputThread;
  Ref<RenderThread> m_renderThread;
  std::atomic<bool> m_bRunning{false};
  std::atomic<bool> m_bMessageShown{false};
  std::atomic<bool> m_bAnimating{false};
  std::atomic<bool> m_bStopping{false};
  bool m_bGameInProgress = false;
  bool m_bStandardMode = true;
  ObjectArray m_sounds;  // AudioClips, one reference each
  String m_folder;
  String m_dataName;
  Ref<User> m_settings;
  IntArray m_layoutInts;
  StringArray m_imageNames;
  StringArray m_soundNames;
  StringArray m_layoutStrings;
  int m_nProgress = 0;
  int m_nProgressTotal = 0;
  Ref<Image> m_loadingImage;
  String m_status{"Loading..."};
  std::atomic<bool> m_bLoaded{false};
  Ref<Font> m_messageFont;  // the shown message's text
};

}  // namespace lang
