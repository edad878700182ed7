#pragma once
// Reads the real mixer back, under the sound layer: the volume a channel and the music play at
// (the mixer's own 0-128 scale), and how much of what it mixed was loud. Only for tests.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "support/SoundFixtures.h"

namespace fixtures {

inline int mixerChannelVolume(int channel) { return Mix_Volume(channel, -1); }
inline int mixerMusicVolume() { return Mix_VolumeMusic(-1); }

// Counts the frames the mixer hands the device, and those of them that carry sound. Frames, not
// time, measure how far playback has gone, so a loaded machine only makes the waits longer.
// Installed while the sound system is open; one at a time.
class OutputMeter {
 public:
  OutputMeter() { Mix_SetPostMix(&OutputMeter::tap, this); }
  ~OutputMeter() { Mix_SetPostMix(nullptr, nullptr); }
  OutputMeter(const OutputMeter&) = delete;
  OutputMeter& operator=(const OutputMeter&) = delete;

  int64_t frames() const { return m_frames.load(); }
  int64_t loudFrames() const { return m_loud.load(); }

  // Waits until `frames` more frames have been mixed without sound (false at the time-out).
  bool waitForQuiet(int64_t frames, int timeoutMs = 20000) const {
    int64_t loud = loudFrames(), since = this->frames();
    return eventually(
        [&] {
          if (loudFrames() != loud) {
            loud = loudFrames();
            since = this->frames();
          }
          return this->frames() - since >= frames;
        },
        timeoutMs);
  }
  // Waits until sound comes out or `frames` more frames have been mixed; true for sound.
  bool soundWithin(int64_t frames, int timeoutMs = 20000) const {
    const int64_t loud = loudFrames(), start = this->frames();
    eventually([&] { return loudFrames() != loud || this->frames() - start >= frames; }, timeoutMs);
    return loudFrames() != loud;
  }

 private:
  static void SDLCALL tap(void* self, Uint8* stream, int len) {
    auto* meter = static_cast<OutputMeter*>(self);
    // The device format of the tests: signed 16-bit stereo.
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    const int frames = len / 4;
    int loud = 0;
    for (int f = 0; f < frames; ++f) {
      if (std::abs(s[2 * f]) > 500 || std::abs(s[2 * f + 1]) > 500) ++loud;
    }
    meter->m_loud += loud;
    meter->m_frames += frames;
  }
  std::atomic<int64_t> m_frames{0};
  std::atomic<int64_t> m_loud{0};
};

}  // namespace fixtures
