#pragma once
// Reads the real mixer back, under the sound layer: the gain a channel and the music mix at
// (0-255), and how much of what it mixed was loud. Only for tests.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/SoundMixerProbe.h"
#include "support/SoundFixtures.h"

namespace fixtures {

inline int mixerChannelVolume(int channel) { return plat::sound::probe::channelGain(channel); }
inline int mixerMusicVolume() { return plat::sound::probe::musicGain(); }

// Counts the frames the mixer hands the device, and those of them that carry sound. Frames, not
// time, measure how far playback has gone, so a loaded machine only makes the waits longer.
// Installed while the sound system is open; one at a time.
class OutputMeter {
 public:
  OutputMeter() { plat::sound::probe::setOutputTap(&OutputMeter::tap, this); }
  ~OutputMeter() { plat::sound::probe::setOutputTap(nullptr, nullptr); }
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
  static void tap(void* self, const int16_t* s, int frames) {
    auto* meter = static_cast<OutputMeter*>(self);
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
