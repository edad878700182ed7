#pragma once
// Rate and channel conversion of 16-bit frames to the mixer's 16-bit stereo at its rate, on
// SDL's audio stream. Put frames in, take converted ones out; after the last, flush.
#include <cstdint>
#include <memory>
#include <string>

struct _SDL_AudioStream;

namespace plat::sound {

class SoundConverter {
 public:
  // From 16-bit frames of `channels` channels at `rate`, or (rawSdlFormat != 0) frames of an
  // SDL sample format, to stereo 16-bit at toRate. Null with *why when SDL has no such conversion.
  static std::unique_ptr<SoundConverter> create(int rate, int channels, int toRate, std::string* why,
                                                uint16_t rawSdlFormat = 0);
  ~SoundConverter();
  SoundConverter(const SoundConverter&) = delete;
  SoundConverter& operator=(const SoundConverter&) = delete;

  bool put(const void* data, int bytes);
  bool flush();
  int available() const;  // whole converted frames waiting
  int get(int16_t* out, int frames);
  void clear();

 private:
  SoundConverter(_SDL_AudioStream* stream, int frameBytes) : m_stream(stream), m_frameBytes(frameBytes) {}
  _SDL_AudioStream* m_stream;
  int m_frameBytes;
};

}  // namespace plat::sound
