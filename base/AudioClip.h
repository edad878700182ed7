#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Object.h"
#include "base/String.h"
#include "platform/SoundMixer.h"

namespace lang {

// One sound of the program: a short effect held in memory (SAMPLE), music
// streamed from a file (STREAM; a stream given as bytes is decoded into memory
// like a sample) or a tracker module (MODULE). File streams and modules share
// the mixer's one music slot: the clip that played last owns it. Every operation
// that reaches the mixer holds gSoundLock; while the sound system is not set up
// every operation does nothing and isPlaying is false.
class AudioClip : public Object {
 public:
  enum Kind { SAMPLE = 0, STREAM = 1, MODULE = 2 };

  AudioClip() = default;
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static const char* className() { return "AudioClip"; }
  bool instanceOf(const char* className) const override;

  // Sets the sound system up once: 22050 Hz, 32 channels, the mix buffer in ms
  // (-1 for the mixer's own). `window` and `useWinMM` have no meaning for this
  // mixer (it needs no window, and there is one output road); they are kept for
  // the callers' retry rule. True when sound is available.
  static bool initSound(uint32_t window, int mixBufferMs, bool useWinMM);
  // Sees every set-up try (its mix buffer and WinMM wish) before it is made; for tests that
  // watch the loader's tries. Null stops watching.
  using SetUpWatcher = std::function<void(int mixBufferMs, bool useWinMM)>;
  static void watchSetUp(SetUpWatcher watcher);
  static void closeSound();
  static void setMasterVolume(int volume);  // effects, 0-255
  static bool isSoundReady();

  virtual void pause() { doPause(); }
  virtual void play() { doPlay(); }
  virtual void loop() { doLoop(); }
  virtual void stop() { doStop(); }
  // Plays once from the start (stopping this clip's last playback first).
  virtual void doPlay();
  // Loops: a paused clip resumes and a silent one starts looped. Of a clip that is
  // playing, a stream goes on and repeats from its end, a module starts again from
  // its beginning, and a sample playing once plays on once (its next start loops).
  virtual void doLoop();
  virtual void doPause();
  virtual void doStop();
  // 0-255; kept and applied to the current and every later playback.
  virtual void setVolume(int volume);

  // "+name" is a resource of the resource library, anything else a file path.
  bool load(const String& name, int kind);
  bool loadFromMemory(const void* data, int length, int kind);
  void unload();
  // Loads by the stored name unless loaded, nameless or after a failed load.
  bool ensureLoaded();
  bool isPlaying();

  bool isLoaded() const { return m_sample != nullptr || m_music != nullptr; }
  int getKind() const { return m_nKind; }
  int getVolume() const { return m_nVolume; }
  int getChannel() const { return m_voice.channel; }  // -1 before the first playback
  const String& getName() const { return m_name; }

 private:
  bool usesMusicSlot() const { return m_music != nullptr; }
  void applyVolume();

  std::unique_ptr<plat::sound::Sample> m_sample;  // SAMPLE, or STREAM from memory
  std::unique_ptr<plat::sound::Music> m_music;    // STREAM from a file, MODULE
  plat::sound::Voice m_voice;
  int m_nVolume = -1;  // never set: the mixer's full volume
  int m_nKind = SAMPLE;
  String m_name;
  bool m_bLoadFailed = false;
};

}  // namespace lang
