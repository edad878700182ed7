#pragma once
// Decoders of the sound formats the game plays: WAV (PCM, float, A-law, mu-law), Ogg Vorbis,
// MP3 and tracker modules. Each gives interleaved signed 16-bit frames at its own rate and
// channel count, a piece at a time, so music can be decoded in the audio callback. All of them
// read outside bytes: a damaged file fails to open with a reason in words, or ends early.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/SoundSource.h"

namespace plat::sound {

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  int rate() const { return m_rate; }
  int channels() const { return m_channels; }

  // Up to `frames` frames into out (frames * channels() values); 0 at the end, -1 when the
  // data turn out damaged or unreadable (error() says how). Allocates nothing and writes
  // nothing to stderr, so that the audio callback may call it.
  virtual int read(int16_t* out, int frames) = 0;
  // Back to the first frame; false (with error()) when that fails.
  virtual bool rewind() = 0;
  // After the end, on round for a loop: from the start, or (a module) from the song's own loop
  // point, carrying on its playing notes so that the loop has no seam.
  virtual bool loopAround() { return rewind(); }
  const char* error() const { return m_error; }

 protected:
  // Formats without a snprintf that allocates: safe in the audio callback.
  void setError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int m_rate = 0;
  int m_channels = 0;

 private:
  char m_error[160] = {};
};

// What a file's name or a caller says the bytes are; the bytes themselves decide where they
// tell (a WAV file named .mp3 is read as WAV), the hint where they don't.
enum class SoundFormat { Unknown, Wave, Vorbis, Mp3, Module };

// A decoder of type D made on the source and opened (D::open(std::string* why)); null with *why
// when it won't open.
template <class D>
std::unique_ptr<SoundDecoder> openDecoderOn(std::unique_ptr<SoundSource> source, std::string* why) {
  auto decoder = std::make_unique<D>(std::move(source));
  std::string reason;
  if (!decoder->open(&reason)) {
    if (why) *why = reason;
    return nullptr;
  }
  return decoder;
}
SoundFormat soundFormatOfName(const std::string& path);

// The decoder for the source; null with *why when its bytes are none the game plays or damaged.
// Modules are rendered at `moduleRate` (the device's), the others keep their own rate.
std::unique_ptr<SoundDecoder> openSoundDecoder(std::unique_ptr<SoundSource> source, SoundFormat hint,
                                               int moduleRate, std::string* why);

// The rate, channel count and encodings a decoder may give and the mixer accepts.
inline constexpr int kMinRate = 1000;
inline constexpr int kMaxRate = 384000;
inline constexpr int kMaxSoundChannels = 8;

}  // namespace plat::sound
