#include "platform/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Debug.h"
#include "platform/SoundFile.h"

namespace plat::sound {

struct Sample::Impl {
  Mix_Chunk* chunk;
};

struct Music::Impl {
  Mix_Music* music = nullptr;
  std::vector<uint8_t> data;  // the mixer reads memory music while it plays
  int volume = kMaxVolume;
};

namespace {

constexpr int kMaxChannels = 256;

std::atomic<bool> g_ready{false};  // read without the clips' lock by isSoundReady
int g_channels = 0;
int g_effectsVolume = kMaxVolume;

// Per channel: the generation of its latest playback, the volume that playback
// asked for, the chunk it plays, and the generation + 1 of a playback that is to
// repeat when it reaches its end (0 = none). The last two are read by the
// mixer's thread in channelFinished.
std::atomic<uint32_t> g_generation[kMaxChannels];
int g_voiceVolume[kMaxChannels];
std::atomic<Mix_Chunk*> g_chunkOn[kMaxChannels];
std::atomic<uint32_t> g_loopRequest[kMaxChannels];

Music::Impl* g_musicOwner = nullptr;
std::atomic<Mix_Music*> g_musicLoopRequest{nullptr};

int clampVolume(int v) { return std::clamp(v, 0, kMaxVolume); }
int toMixer(int v) { return (clampVolume(v) * MIX_MAX_VOLUME + kMaxVolume / 2) / kMaxVolume; }

void applyChannelVolume(int ch) { Mix_Volume(ch, toMixer(g_voiceVolume[ch] * g_effectsVolume / kMaxVolume)); }

// Runs on the mixer's thread (or inside a halt); restarting a channel here is
// how a playback that began as a one-shot turns into a loop without a gap.
void SDLCALL channelFinished(int ch) {
  if (ch < 0 || ch >= kMaxChannels) return;
  if (g_loopRequest[ch].exchange(0) != g_generation[ch] + 1) return;
  if (Mix_Chunk* chunk = g_chunkOn[ch].load()) Mix_PlayChannel(ch, chunk, -1);
}

void SDLCALL musicFinished() {
  if (Mix_Music* music = g_musicLoopRequest.exchange(nullptr)) Mix_PlayMusic(music, -1);
}

bool live(Voice v) {
  return g_ready && v.channel >= 0 && v.channel < g_channels && g_generation[v.channel] == v.generation;
}

bool owns(const Music& m) { return g_ready && m.impl() != nullptr && g_musicOwner == m.impl(); }

bool endsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// The file behind path, checked (see SoundFile.h) and open for the mixer; null, with one line
// on stderr saying why, when it is refused.
SDL_RWops* openForMixer(const std::string& path, FileKind kind, const char* what) {
  std::string why;
  const int fd = plat::sound::openChecked(path, kind, &why);
  FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (fd >= 0 && file == nullptr) {
    why = std::strerror(errno);
    ::close(fd);
  }
  SDL_RWops* rw = file != nullptr ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
  if (file != nullptr && rw == nullptr) {
    why = SDL_GetError();
    fclose(file);
  }
  if (rw == nullptr) debugOutput((std::string(what) + " file " + path + " skipped: " + why + ".").c_str());
  return rw;
}

int bufferSamples(int frequency, int mixBufferMs) {
  if (mixBufferMs == -1) return 1024;
  const int wanted = static_cast<int>(int64_t{frequency} * std::clamp(mixBufferMs, 1, 1000) / 1000);
  int samples = 256;
  while (samples < wanted && samples < 8192) samples *= 2;
  return samples;
}

}  // namespace

bool init(int frequency, int channels, int mixBufferMs) {
  if (g_ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Decoders that are missing only leave their formats unplayable.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MOD);
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferSamples(frequency, mixBufferMs)) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_channels = Mix_AllocateChannels(std::clamp(channels, 1, kMaxChannels));
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    g_voiceVolume[ch] = kMaxVolume;
    g_chunkOn[ch] = nullptr;
    g_loopRequest[ch] = 0;
  }
  g_musicOwner = nullptr;
  g_musicLoopRequest = nullptr;
  Mix_ChannelFinished(channelFinished);
  Mix_HookMusicFinished(musicFinished);
  g_ready = true;
  for (int ch = 0; ch < g_channels; ++ch) applyChannelVolume(ch);
  return true;
}

void close() {
  if (!g_ready) return;
  for (int ch = 0; ch < kMaxChannels; ++ch) g_loopRequest[ch] = 0;
  g_musicLoopRequest = nullptr;
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_ready = false;
  g_musicOwner = nullptr;
  // Playbacks of the closed device are all stale from now on.
  for (int ch = 0; ch < kMaxChannels; ++ch) ++g_generation[ch];
}

bool ready() { return g_ready; }

void setEffectsVolume(int volume) {
  g_effectsVolume = clampVolume(volume);
  if (!g_ready) return;
  for (int ch = 0; ch < g_channels; ++ch) applyChannelVolume(ch);
}

int effectsVolume() { return g_effectsVolume; }

// Samples -----------------------------------------------------------------

Sample::~Sample() {
  if (g_ready) {
    for (int ch = 0; ch < kMaxChannels; ++ch) {
      if (g_chunkOn[ch] == m_impl->chunk) {
        g_loopRequest[ch] = 0;
        g_chunkOn[ch] = nullptr;
      }
    }
  }
  Mix_FreeChunk(m_impl->chunk);  // halts the channels that play it
  delete m_impl;
}

std::unique_ptr<Sample> loadSample(const std::string& path) {
  if (!g_ready) return nullptr;
  SDL_RWops* rw = openForMixer(path, FileKind::Sample, "Sound");
  if (rw == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (chunk == nullptr) return nullptr;
  return std::make_unique<Sample>(new Sample::Impl{chunk});
}

std::unique_ptr<Sample> loadSample(std::span<const uint8_t> data) {
  if (!g_ready || data.empty() || data.size() > INT32_MAX) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (rw == nullptr) return nullptr;
  // Closed here: the mixer does not free the reader on every failure path.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (chunk == nullptr) return nullptr;
  return std::make_unique<Sample>(new Sample::Impl{chunk});
}

Voice play(Sample& sample, bool loop, int channel) {
  if (!g_ready) return {};
  int ch = channel;
  if (ch == -1) {
    // Our own choice of a free channel, so its volume and generation are set
    // before the mixer starts it.
    for (int c = 0; c < g_channels && ch == -1; ++c) {
      if (!Mix_Playing(c)) ch = c;
    }
  }
  if (ch < 0 || ch >= g_channels) return {};
  g_loopRequest[ch] = 0;
  const uint32_t generation = ++g_generation[ch];
  g_voiceVolume[ch] = kMaxVolume;
  applyChannelVolume(ch);
  Mix_SetPanning(ch, 255, 255);
  g_chunkOn[ch] = sample.impl()->chunk;
  if (Mix_PlayChannel(ch, sample.impl()->chunk, loop ? -1 : 0) != ch) {
    g_chunkOn[ch] = nullptr;
    return {};
  }
  return {ch, generation};
}

bool isPlaying(Voice v) { return live(v) && Mix_Playing(v.channel) != 0; }

bool isPaused(Voice v) { return isPlaying(v) && Mix_Paused(v.channel) != 0; }

void setPaused(Voice v, bool paused) {
  if (!live(v)) return;
  if (paused) {
    Mix_Pause(v.channel);
  } else {
    Mix_Resume(v.channel);
  }
}

void stop(Voice v) {
  if (!live(v)) return;
  g_loopRequest[v.channel] = 0;
  Mix_HaltChannel(v.channel);
}

void setLooping(Voice v) {
  if (!isPlaying(v)) return;
  const uint32_t request = v.generation + 1;
  g_loopRequest[v.channel] = request;
  // It may have ended just before the request was seen: start it again here.
  if (!Mix_Playing(v.channel) && g_loopRequest[v.channel].exchange(0) == request) {
    if (Mix_Chunk* chunk = g_chunkOn[v.channel].load()) Mix_PlayChannel(v.channel, chunk, -1);
  }
}

void setVolume(Voice v, int volume) {
  if (!live(v)) return;
  g_voiceVolume[v.channel] = clampVolume(volume);
  applyChannelVolume(v.channel);
}

int volume(Voice v) { return live(v) ? g_voiceVolume[v.channel] : -1; }

int channelVolume(int channel) {
  return g_ready && channel >= 0 && channel < g_channels ? g_voiceVolume[channel] : -1;
}

void centre(Voice v) {
  if (live(v)) Mix_SetPanning(v.channel, 255, 255);
}

// Music -------------------------------------------------------------------

Music::~Music() {
  if (g_musicOwner == m_impl) {
    g_musicLoopRequest = nullptr;
    if (g_ready) Mix_HaltMusic();
    g_musicOwner = nullptr;
  }
  Mix_FreeMusic(m_impl->music);
  delete m_impl;
}

std::unique_ptr<Music> loadMusic(const std::string& path) {
  if (!g_ready) return nullptr;
  const FileKind kind = musicKindOf(path);
  SDL_RWops* rw = openForMixer(path, kind, "Music");
  if (rw == nullptr) return nullptr;
  // The decoder named by the file's ending, as the mixer would choose it by the name.
  const Mix_MusicType type = kind == FileKind::Module ? MUS_MOD
                             : kind == FileKind::Wave ? MUS_WAV
                             : endsWith(path, ".ogg") ? MUS_OGG
                             : endsWith(path, ".mp3") ? MUS_MP3
                                                      : MUS_NONE;
  Mix_Music* music = Mix_LoadMUSType_RW(rw, type, 1);  // the music closes the file when freed
  if (music == nullptr) {
    debugOutput((std::string("Music file ") + path + " skipped: " + Mix_GetError() + ".").c_str());
    return nullptr;
  }
  auto* impl = new Music::Impl;
  impl->music = music;
  return std::make_unique<Music>(impl);
}

std::unique_ptr<Music> loadMusic(std::span<const uint8_t> data) {
  if (!g_ready || data.empty() || data.size() > INT32_MAX) return nullptr;
  auto impl = std::make_unique<Music::Impl>();
  impl->data.assign(data.begin(), data.end());
  SDL_RWops* rw = SDL_RWFromConstMem(impl->data.data(), static_cast<int>(impl->data.size()));
  if (rw == nullptr) return nullptr;
  impl->music = Mix_LoadMUS_RW(rw, 1);
  if (impl->music == nullptr) return nullptr;
  return std::make_unique<Music>(impl.release());
}

void play(Music& m, bool loop) {
  if (!g_ready) return;
  g_musicLoopRequest = nullptr;
  g_musicOwner = m.impl();
  Mix_VolumeMusic(toMixer(m.impl()->volume));
  if (Mix_PlayMusic(m.impl()->music, loop ? -1 : 0) != 0) g_musicOwner = nullptr;
}

bool isPlaying(const Music& m) { return owns(m) && Mix_PlayingMusic() != 0; }

bool isPaused(const Music& m) { return isPlaying(m) && Mix_PausedMusic() != 0; }

void setPaused(Music& m, bool paused) {
  if (!owns(m)) return;
  if (paused) {
    Mix_PauseMusic();
  } else {
    Mix_ResumeMusic();
  }
}

void stop(Music& m) {
  if (!owns(m)) return;
  g_musicLoopRequest = nullptr;
  Mix_HaltMusic();
}

void setLooping(Music& m) {
  if (!isPlaying(m)) return;
  g_musicLoopRequest = m.impl()->music;
  if (!Mix_PlayingMusic() && g_musicLoopRequest.exchange(nullptr) != nullptr)
    Mix_PlayMusic(m.impl()->music, -1);
}

void setVolume(Music& m, int volume) {
  m.impl()->volume = clampVolume(volume);
  if (owns(m)) Mix_VolumeMusic(toMixer(m.impl()->volume));
}

int volume(const Music& m) { return m.impl()->volume; }

}  // namespace plat::sound
