#pragma once
// The sound system under the game's clips: the program's own mixer on SDL's audio
// device. Samples are decoded whole at load and played on numbered channels; file
// music and tracker modules play in the single music slot, decoded a piece at a time
// in the audio callback. Every call holds the mixer's lock for as long as it changes
// or reads the mixer; set-up and close are serialised by the caller (the clips hold
// one global lock). While nothing plays, the audio thread sleeps until something does.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat::sound {

inline constexpr int kMaxVolume = 255;

// Opens the audio device (the audio subsystem only; no video is needed) with the
// given rate and channel count. mixBufferMs -1 keeps the mixer's own buffer.
bool init(int frequency, int channels, int mixBufferMs);
void close();
bool ready();

// Scales every sample channel (not the music slot); 0-255.
void setEffectsVolume(int volume);
int effectsVolume();

// A decoded sound held in memory.
class Sample {
 public:
  struct Impl;
  explicit Sample(Impl* impl) : m_impl(impl) {}
  ~Sample();
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;
  Impl* impl() const { return m_impl; }

 private:
  Impl* m_impl;
};
std::unique_ptr<Sample> loadSample(const std::string& path);
std::unique_ptr<Sample> loadSample(std::span<const uint8_t> data);  // the data may go after the call

// One playback of a sample on a channel. The generation tells this playback from
// a later one that reused the channel, so a stale voice never touches it.
struct Voice {
  int channel = -1;
  uint32_t generation = 0;
};
// Plays on `channel`, or on any free channel for -1; {-1} when none is free.
Voice play(Sample& sample, bool loop, int channel = -1);
bool isPlaying(Voice voice);  // paused counts as playing
bool isPaused(Voice voice);
void setPaused(Voice voice, bool paused);
void stop(Voice voice);
// Makes a voice that plays once repeat from its end on, without a gap.
void setLooping(Voice voice);
void setVolume(Voice voice, int volume);  // 0-255
int volume(Voice voice);                  // 0-255, -1 for a stale voice
int channelVolume(int channel);           // of the channel's latest playback; -1 outside
void centre(Voice voice);                 // no panning (the mixer never pans)

// File music (WAV, Ogg Vorbis, MP3) or a tracker module. The music slot plays one
// at a time; the one started last owns it and only the owner sees it playing.
class Music {
 public:
  struct Impl;
  explicit Music(Impl* impl) : m_impl(impl) {}
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;
  Impl* impl() const { return m_impl; }

 private:
  Impl* m_impl;
};
std::unique_ptr<Music> loadMusic(const std::string& path);
std::unique_ptr<Music> loadMusic(std::span<const uint8_t> data);  // keeps its own copy

void play(Music& music, bool loop);
bool isPlaying(const Music& music);
bool isPaused(const Music& music);
void setPaused(Music& music, bool paused);
void stop(Music& music);
void setLooping(Music& music);
void setVolume(Music& music, int volume);  // 0-255, kept for later plays
int volume(const Music& music);

}  // namespace plat::sound
