#include "base/AudioClip.h"

#include <mutex>

#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"

namespace lang {
namespace sound = plat::sound;

namespace {
constexpr int kFrequency = 22050;
constexpr int kChannels = 32;
}  // namespace

AudioClip::~AudioClip() { unload(); }

bool AudioClip::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

namespace {
std::mutex gWatcherMutex;
AudioClip::SetUpWatcher gWatcher;
}  // namespace

bool AudioClip::initSound(uint32_t, int mixBufferMs, bool useWinMM) {
  {
    std::lock_guard<std::mutex> lock(gWatcherMutex);
    if (gWatcher) gWatcher(mixBufferMs, useWinMM);
  }
  // Set-up runs on a loader thread while other screens' threads may play: under the lock, so
  // that none of them sees the mixer half open.
  SyncLock lock(&gSoundLock, true);
  return sound::init(kFrequency, kChannels, mixBufferMs);
}

void AudioClip::watchSetUp(SetUpWatcher watcher) {
  std::lock_guard<std::mutex> lock(gWatcherMutex);
  gWatcher = std::move(watcher);
}

void AudioClip::closeSound() {
  SyncLock lock(&gSoundLock, true);
  sound::close();
}

void AudioClip::setMasterVolume(int volume) {
  SyncLock lock(&gSoundLock, true);
  if (sound::ready()) sound::setEffectsVolume(volume);
}

bool AudioClip::isSoundReady() { return sound::ready(); }

bool AudioClip::load(const String& name, int kind) {
  if (!name.equals(m_name)) m_name = name;
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return false;
  unload();
  m_nKind = kind;
  if (name.startsWith("+")) {
    // Read in place from the mapped library; the mixer copies or decodes it.
    if (auto library = loadResourceLibrary()) {
      const std::span<const uint8_t> bytes = library->findFile(name.c_str() + 1);
      if (!bytes.empty()) loadFromMemory(bytes.data(), static_cast<int>(bytes.size()), kind);
    }
  } else if (kind == SAMPLE) {
    m_sample = sound::loadSample(name.c_str());
  } else {
    m_music = sound::loadMusic(name.c_str());
  }
  m_bLoadFailed = !isLoaded();
  return isLoaded();
}

bool AudioClip::loadFromMemory(const void* data, int length, int kind) {
  m_nKind = kind;
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready() || data == nullptr || length <= 0) return false;
  unload();
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
  if (kind == MODULE) {
    m_music = sound::loadMusic(bytes);
  } else {
    m_sample = sound::loadSample(bytes);
  }
  return isLoaded();
}

void AudioClip::unload() {
  SyncLock lock(&gSoundLock, true);
  // Freeing is safe after the sound system closed too; the mixer's data are ours.
  m_sample.reset();
  m_music.reset();
}

bool AudioClip::ensureLoaded() {
  if (isLoaded() || m_name.length() == 0 || m_bLoadFailed) return false;
  return load(m_name, m_nKind);
}

void AudioClip::applyVolume() {
  if (m_nVolume < 0) return;
  if (usesMusicSlot()) {
    sound::setVolume(*m_music, m_nVolume);
  } else {
    sound::setVolume(m_voice, m_nVolume);
  }
}

void AudioClip::doPlay() {
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return;
  if (!isLoaded()) ensureLoaded();
  if (!isLoaded()) return;
  doStop();
  if (usesMusicSlot()) {
    sound::play(*m_music, false);
  } else {
    m_voice = sound::play(*m_sample, false);
  }
  applyVolume();
}

void AudioClip::doLoop() {
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return;
  if (!isLoaded()) ensureLoaded();
  if (!isLoaded()) return;
  if (usesMusicSlot()) {
    if (sound::isPaused(*m_music)) {
      sound::setPaused(*m_music, false);
      sound::setLooping(*m_music);
    } else if (m_nKind == STREAM && sound::isPlaying(*m_music)) {
      sound::setLooping(*m_music);
    } else {
      // A module that is playing starts again from its beginning.
      sound::play(*m_music, true);
    }
  } else {
    // A sample's loop mode is for its next start: a playback under way, paused or not,
    // keeps the mode it began with. A stream's playback itself turns into a loop.
    if (sound::isPaused(m_voice)) {
      sound::setPaused(m_voice, false);
      if (m_nKind == STREAM) sound::setLooping(m_voice);
    } else if (sound::isPlaying(m_voice)) {
      if (m_nKind == STREAM) sound::setLooping(m_voice);
    } else {
      // A channel whose playback ended is forgotten; the loop starts afresh.
      m_voice = sound::play(*m_sample, true);
    }
    if (m_nKind == STREAM) sound::centre(m_voice);
  }
  applyVolume();
}

void AudioClip::doStop() {
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return;
  if (usesMusicSlot()) {
    sound::stop(*m_music);
  } else if (m_voice.channel >= 0) {
    sound::stop(m_voice);
    m_voice = {};
  }
}

void AudioClip::doPause() {
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return;
  if (usesMusicSlot()) {
    if (sound::isPlaying(*m_music)) sound::setPaused(*m_music, true);
  } else if (m_voice.channel >= 0) {
    sound::setPaused(m_voice, true);
  }
}

void AudioClip::setVolume(int volume) {
  m_nVolume = volume;
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return;
  if (usesMusicSlot()) {
    sound::setVolume(*m_music, volume);
  } else if (m_voice.channel >= 0) {
    sound::setVolume(m_voice, volume);
  }
}

bool AudioClip::isPlaying() {
  SyncLock lock(&gSoundLock, true);
  if (!sound::ready()) return false;
  if (usesMusicSlot()) return sound::isPlaying(*m_music);
  return sound::isPlaying(m_voice);
}

}  // namespace lang
