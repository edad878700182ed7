#include "platform/SoundMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Debug.h"
#include "platform/SampleDecoder.h"
#include "platform/SoundConverter.h"
#include "platform/SoundDecoder.h"
#include "platform/SoundFile.h"
#include "platform/SoundMixerProbe.h"

namespace plat::sound {

struct Sample::Impl {
  std::vector<int16_t> frames;  // stereo, at the device's rate
};

struct Music::Impl {
  std::string name;  // for messages
  std::unique_ptr<SoundDecoder> decoder;
  std::unique_ptr<SoundConverter> converter;
  std::vector<int16_t> piece;  // one decoded piece, before conversion
  // The rest is under the mixer's lock.
  int volume = kMaxVolume;
  bool playing = false;
  bool paused = false;
  bool loop = false;
  bool draining = false;  // decoded to its end: what the converter holds is the last of it
  bool decodedSinceStart = false;
  bool errorPending = false;  // the decoder failed in the callback; said on a caller's thread
};

namespace {

constexpr int kMaxChannels = 256;
constexpr int kMixFrames = 512;      // the callback mixes its buffer in pieces of this many frames
constexpr int kDecodeFrames = 1024;  // music is decoded this many frames at a time
constexpr int kMaxDecodesPerPiece = 256;

struct Slot {
  const Sample::Impl* sample = nullptr;  // null: the channel is free
  size_t at = 0;                          // the next frame
  bool loop = false;
  bool paused = false;
  int volume = kMaxVolume;
  uint32_t generation = 0;
};

std::atomic<bool> g_ready{false};  // read without any lock by isSoundReady
std::atomic<SDL_AudioDeviceID> g_device{0};
std::atomic<int> g_effectsVolume{kMaxVolume};
int g_rate = 0;      // set while closed
int g_channels = 0;  // set while closed

// The mixer's own lock, not SDL's: the callback may wait for the next sound inside SDL's
// device lock, so nothing here takes that lock while the device is open. Callers hold
// this one while they change or read what the callback mixes; the callback holds it
// while it mixes.
std::mutex g_lock;
// Never destroyed: a thread parked on it when the program ends must not hold up exit.
std::condition_variable& wakeUp() {
  static auto* cv = new std::condition_variable;
  return *cv;
}
// Under g_lock.
Slot g_slots[kMaxChannels];
Music::Impl* g_musicOwner = nullptr;
probe::OutputTap g_tap = nullptr;
void* g_tapUser = nullptr;
bool g_closing = false;      // close() is under way: the callback must not park
bool g_parked = false;       // the callback waits for something to play
int64_t g_silentFrames = 0;  // handed to the device since the last buffer that had anything playing
int64_t g_tailFrames = 0;    // silence the device is given before the callback parks
uint64_t g_callbacks = 0;    // since init, for the probe
// The callback's own.
int32_t g_mix[kMixFrames * 2];
int16_t g_musicOut[kMixFrames * 2];

using Lock = std::lock_guard<std::mutex>;

int clampVolume(int v) { return std::clamp(v, 0, kMaxVolume); }
int gainOf(int volume, int effects) { return (volume * effects + kMaxVolume / 2) / kMaxVolume; }
// 0-255 to a 16-bit fraction: 255 is unity within 1/65536.
int32_t scaleOf(int gain) { return gain * 257; }

// Under the lock.
bool live(Voice v) {
  return g_ready && v.channel >= 0 && v.channel < g_channels && g_slots[v.channel].generation == v.generation;
}
bool owns(const Music& m) { return g_ready && m.impl() != nullptr && g_musicOwner == m.impl(); }

void mixVoices(int32_t* mix, int frames) {
  const int effects = g_effectsVolume.load(std::memory_order_relaxed);
  for (int ch = 0; ch < g_channels; ++ch) {
    Slot& s = g_slots[ch];
    if (s.sample == nullptr || s.paused) continue;
    const int32_t scale = scaleOf(gainOf(s.volume, effects));
    const int16_t* pcm = s.sample->frames.data();
    const size_t total = s.sample->frames.size() / 2;
    int f = 0;
    while (f < frames && s.sample != nullptr) {
      if (s.at >= total) {
        if (s.loop && total > 0) {
          s.at = 0;
        } else {
          s.sample = nullptr;
          break;
        }
      }
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(frames - f), total - s.at));
      const int16_t* in = pcm + 2 * s.at;
      int32_t* out = mix + 2 * f;
      if (scale != 0) {
        for (int i = 0; i < 2 * n; ++i) out[i] += (in[i] * scale) >> 16;
      }
      s.at += static_cast<size_t>(n);
      f += n;
    }
    // A one-shot that reached its end is over now, not a buffer later.
    if (s.sample != nullptr && !s.loop && s.at >= total) s.sample = nullptr;
  }
}

void mixMusic(int32_t* mix, int frames) {
  Music::Impl* m = g_musicOwner;
  if (m == nullptr || !m->playing || m->paused) return;
  int got = 0;
  for (int decodes = 0; got < frames && decodes < kMaxDecodesPerPiece;) {
    if (m->converter->available() > 0) {
      got += m->converter->get(g_musicOut + 2 * got, std::min(m->converter->available(), frames - got));
      continue;
    }
    if (m->draining) {
      m->playing = false;
      break;
    }
    ++decodes;
    const int n = m->decoder->read(m->piece.data(), kDecodeFrames);
    if (n > 0 && m->converter->put(m->piece.data(), n * m->decoder->channels() * 2)) {
      m->decodedSinceStart = true;
      continue;
    }
    if (n < 0) {
      m->errorPending = true;  // a damaged track ends here
      m->loop = false;
    } else if (n == 0 && m->loop && m->decodedSinceStart) {
      // Straight on from the start: the converter carries on over the loop point.
      if (m->decoder->loopAround()) {
        m->decodedSinceStart = false;
        continue;
      }
      m->errorPending = true;
    }
    m->converter->flush();
    m->draining = true;
  }
  const int32_t scale = scaleOf(m->volume);
  for (int i = 0; i < 2 * got; ++i) mix[i] += (g_musicOut[i] * scale) >> 16;
}

// Under the lock: whether anything would sound if mixed now.
bool somethingToPlay() {
  for (int ch = 0; ch < g_channels; ++ch) {
    if (g_slots[ch].sample != nullptr && !g_slots[ch].paused) return true;
  }
  const Music::Impl* m = g_musicOwner;
  return m != nullptr && m->playing && !m->paused;
}

// Under the lock, after any change that may have given the callback something to play.
// Woken counts as no longer parked, though the thread may not have run yet.
void wake() {
  g_parked = false;
  wakeUp().notify_all();
}

// Under the lock.
void mixBuffer(Uint8* stream, int length) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  int frames = length / 4;
  while (frames > 0) {
    const int n = std::min(frames, kMixFrames);
    std::memset(g_mix, 0, sizeof(int32_t) * 2 * static_cast<size_t>(n));
    mixVoices(g_mix, n);
    mixMusic(g_mix, n);
    for (int i = 0; i < 2 * n; ++i) out[i] = static_cast<int16_t>(std::clamp<int32_t>(g_mix[i], -32768, 32767));
    if (g_tap != nullptr) g_tap(g_tapUser, out, n);
    out += 2 * n;
    frames -= n;
  }
}

// SDL's audio thread wakes for every buffer, paused or not. Once nothing plays and the
// device has been handed a tail of silence (so its own buffer runs out on silence, not
// on the last sound, and an underrun meanwhile makes no click), the callback waits here
// until a play, an unpause or close(); the buffer it holds then starts with the new sound.
void SDLCALL mixCallback(void*, Uint8* stream, int length) {
  std::unique_lock<std::mutex> lock(g_lock);
  if (g_silentFrames >= g_tailFrames) {
    while (!g_closing && !somethingToPlay()) {
      g_parked = true;
      wakeUp().wait(lock);
    }
    g_parked = false;
  }
  ++g_callbacks;
  const bool playing = somethingToPlay();
  mixBuffer(stream, length);
  g_silentFrames = playing ? 0 : g_silentFrames + length / 4;
}

// At least four of the device's buffers and a fifth of a second: more than the buffers
// the audio servers keep ahead of the device.
int64_t silentTail(int frequency, int bufferFrames) {
  return std::max<int64_t>(int64_t{4} * bufferFrames, frequency / 5);
}

int bufferSamples(int frequency, int mixBufferMs) {
  if (mixBufferMs == -1) return 1024;
  const int wanted = static_cast<int>(int64_t{frequency} * std::clamp(mixBufferMs, 1, 1000) / 1000);
  int samples = 256;
  while (samples < wanted && samples < 8192) samples *= 2;
  return samples;
}

void skipped(const char* what, const std::string& path, const std::string& why) {
  debugOutput((std::string(what) + (path.empty() ? "" : " file " + path) + " skipped: " + why + ".").c_str());
}

// A track that failed as it played is named once, from the caller's thread.
void sayIfFailed(Music::Impl* m) {
  std::string line;
  {
    Lock lock(g_lock);
    if (!m->errorPending) return;
    m->errorPending = false;
    line = "Music " + (m->name.empty() ? std::string("track") : "file " + m->name) + " stopped: " +
           m->decoder->error() + ".";
  }
  debugOutput(line.c_str());
}

std::unique_ptr<Music> makeMusic(std::unique_ptr<SoundDecoder> decoder, const std::string& name) {
  std::string why;
  auto converter = SoundConverter::create(decoder->rate(), decoder->channels(), g_rate, &why);
  if (!converter) {
    skipped("Music", name, why);
    return nullptr;
  }
  auto* impl = new Music::Impl;
  impl->name = name;
  impl->piece.resize(static_cast<size_t>(kDecodeFrames) * static_cast<size_t>(decoder->channels()));
  impl->decoder = std::move(decoder);
  impl->converter = std::move(converter);
  return std::make_unique<Music>(impl);
}

}  // namespace

bool init(int frequency, int channels, int mixBufferMs) {
  if (g_ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferSamples(frequency, mixBufferMs));
  want.callback = mixCallback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    Lock lock(g_lock);
    g_rate = frequency;
    g_channels = std::clamp(channels, 1, kMaxChannels);
    for (Slot& s : g_slots) {
      s.sample = nullptr;
      s.volume = kMaxVolume;
    }
    g_musicOwner = nullptr;
    g_closing = false;
    g_silentFrames = 0;
    g_tailFrames = silentTail(frequency, want.samples);
    g_callbacks = 0;
    g_device = device;
    g_ready = true;
  }
  // The callback has not run yet (a device opens paused), so SDL's lock is free.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void close() {
  if (!g_ready) return;
  {
    // SDL takes its device lock before it stops the audio thread, and a parked callback
    // holds that lock: let it go first, and keep it from parking again.
    Lock lock(g_lock);
    g_ready = false;
    g_closing = true;
    g_parked = false;
    wakeUp().notify_all();
  }
  const SDL_AudioDeviceID device = g_device.exchange(0);
  SDL_CloseAudioDevice(device);  // returns once the callback has run for the last time
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Lock lock(g_lock);
  // Playbacks of the closed device are all stale from now on.
  for (Slot& s : g_slots) {
    s.sample = nullptr;
    ++s.generation;
  }
  if (g_musicOwner != nullptr) g_musicOwner->playing = false;
  g_musicOwner = nullptr;
}

bool ready() { return g_ready; }

void setEffectsVolume(int volume) { g_effectsVolume = clampVolume(volume); }

int effectsVolume() { return g_effectsVolume; }

// Samples -----------------------------------------------------------------

Sample::~Sample() {
  {
    Lock lock(g_lock);
    for (Slot& s : g_slots) {
      if (s.sample == m_impl) s.sample = nullptr;
    }
  }
  delete m_impl;
}

std::unique_ptr<Sample> loadSample(const std::string& path) {
  if (!g_ready) return nullptr;
  std::string why;
  const int fd = openChecked(path, FileKind::Sample, &why);
  if (fd < 0) {
    skipped("Sound", path, why);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!SoundSource::fromFile(fd)->readAll(&bytes)) {
    skipped("Sound", path, "it could not be read");
    return nullptr;
  }
  auto* impl = new Sample::Impl;
  if (!decodeSample(bytes, g_rate, &impl->frames, &why)) {
    delete impl;
    skipped("Sound", path, why);
    return nullptr;
  }
  return std::make_unique<Sample>(impl);
}

std::unique_ptr<Sample> loadSample(std::span<const uint8_t> data) {
  if (!g_ready || data.empty()) return nullptr;
  auto impl = std::make_unique<Sample::Impl>();
  std::string why;
  if (!decodeSample(data, g_rate, &impl->frames, &why)) {
    skipped("Sound", "", why);
    return nullptr;
  }
  return std::make_unique<Sample>(impl.release());
}

Voice play(Sample& sample, bool loop, int channel) {
  Lock lock(g_lock);
  if (!g_ready) return {};
  int ch = channel;
  for (int c = 0; c < g_channels && ch == -1; ++c) {
    if (g_slots[c].sample == nullptr) ch = c;
  }
  if (ch < 0 || ch >= g_channels) return {};
  Slot& s = g_slots[ch];
  s.sample = sample.impl();
  s.at = 0;
  s.loop = loop;
  s.paused = false;
  s.volume = kMaxVolume;
  wake();
  return {ch, ++s.generation};
}

bool isPlaying(Voice v) {
  Lock lock(g_lock);
  return live(v) && g_slots[v.channel].sample != nullptr;
}

bool isPaused(Voice v) {
  Lock lock(g_lock);
  return live(v) && g_slots[v.channel].sample != nullptr && g_slots[v.channel].paused;
}

void setPaused(Voice v, bool paused) {
  Lock lock(g_lock);
  if (!live(v)) return;
  g_slots[v.channel].paused = paused;
  if (!paused) wake();
}

void stop(Voice v) {
  Lock lock(g_lock);
  if (live(v)) g_slots[v.channel].sample = nullptr;
}

void setLooping(Voice v) {
  Lock lock(g_lock);
  if (live(v) && g_slots[v.channel].sample != nullptr) g_slots[v.channel].loop = true;
}

void setVolume(Voice v, int volume) {
  Lock lock(g_lock);
  if (live(v)) g_slots[v.channel].volume = clampVolume(volume);
}

int volume(Voice v) {
  Lock lock(g_lock);
  return live(v) ? g_slots[v.channel].volume : -1;
}

int channelVolume(int channel) {
  Lock lock(g_lock);
  return g_ready && channel >= 0 && channel < g_channels ? g_slots[channel].volume : -1;
}

void centre(Voice) {}

// Music -------------------------------------------------------------------

Music::~Music() {
  {
    Lock lock(g_lock);
    if (g_musicOwner == m_impl) g_musicOwner = nullptr;
  }
  sayIfFailed(m_impl);
  delete m_impl;
}

std::unique_ptr<Music> loadMusic(const std::string& path) {
  if (!g_ready) return nullptr;
  std::string why;
  const int fd = openChecked(path, musicKindOf(path), &why);
  if (fd < 0) {
    skipped("Music", path, why);
    return nullptr;
  }
  auto decoder = openSoundDecoder(SoundSource::fromFile(fd), soundFormatOfName(path), g_rate, &why);
  if (!decoder) {
    skipped("Music", path, why);
    return nullptr;
  }
  return makeMusic(std::move(decoder), path);
}

std::unique_ptr<Music> loadMusic(std::span<const uint8_t> data) {
  if (!g_ready || data.empty()) return nullptr;
  std::string why;
  auto decoder = openSoundDecoder(SoundSource::fromMemory(std::vector<uint8_t>(data.begin(), data.end())),
                                  SoundFormat::Unknown, g_rate, &why);
  if (!decoder) {
    skipped("Music", "", why);
    return nullptr;
  }
  return makeMusic(std::move(decoder), "");
}

void play(Music& music, bool loop) {
  sayIfFailed(music.impl());
  Lock lock(g_lock);
  if (!g_ready) return;
  Music::Impl* m = music.impl();
  if (g_musicOwner != nullptr && g_musicOwner != m) g_musicOwner->playing = false;
  g_musicOwner = m;
  m->converter->clear();
  m->draining = false;
  m->decodedSinceStart = false;
  m->paused = false;
  m->loop = loop;
  m->playing = m->decoder->rewind();
  m->errorPending = !m->playing;
  wake();
}

bool isPlaying(const Music& music) {
  sayIfFailed(music.impl());
  Lock lock(g_lock);
  return owns(music) && music.impl()->playing;
}

bool isPaused(const Music& music) {
  Lock lock(g_lock);
  return owns(music) && music.impl()->playing && music.impl()->paused;
}

void setPaused(Music& music, bool paused) {
  Lock lock(g_lock);
  if (!owns(music)) return;
  music.impl()->paused = paused;
  if (!paused) wake();
}

void stop(Music& music) {
  Lock lock(g_lock);
  if (owns(music)) music.impl()->playing = false;
}

void setLooping(Music& music) {
  Lock lock(g_lock);
  Music::Impl* m = music.impl();
  if (!owns(music) || !m->playing) return;
  m->loop = true;
  if (m->draining && m->decodedSinceStart) {
    // Already decoded to its end: what is left plays out, then it goes on from the start.
    if (m->decoder->loopAround()) {
      m->draining = false;
      m->decodedSinceStart = false;
    }
  }
}

void setVolume(Music& music, int volume) {
  Lock lock(g_lock);
  music.impl()->volume = clampVolume(volume);
}

int volume(const Music& music) {
  Lock lock(g_lock);
  return music.impl()->volume;
}

// Read-back for tests -------------------------------------------------------

namespace probe {

int channelGain(int channel) {
  Lock lock(g_lock);
  if (!g_ready || channel < 0 || channel >= g_channels) return -1;
  return gainOf(g_slots[channel].volume, g_effectsVolume);
}

int musicGain() {
  Lock lock(g_lock);
  return g_ready && g_musicOwner != nullptr ? g_musicOwner->volume : -1;
}

void setOutputTap(OutputTap tap, void* user) {
  Lock lock(g_lock);
  g_tap = tap;
  g_tapUser = user;
}

void mixInto(int16_t* out, int count) {
  Lock lock(g_lock);
  if (g_ready) mixBuffer(reinterpret_cast<Uint8*>(out), count * 4);
}

uint64_t callbacks() {
  Lock lock(g_lock);
  return g_callbacks;
}

bool parked() {
  Lock lock(g_lock);
  return g_parked;
}

}  // namespace probe

}  // namespace plat::sound
