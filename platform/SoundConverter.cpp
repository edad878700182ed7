#include "platform/SoundConverter.h"

#include <SDL.h>

namespace plat::sound {
namespace {

// SDL 2.26's stream loses frames when one put is resampled up from more than about 512 frames
// (measured: 1024 of 11025 lost in a second of 11025 Hz put 1024 frames at a time), so it is
// fed no more than this at a time.
constexpr int kMaxPutFrames = 512;

}  // namespace

std::unique_ptr<SoundConverter> SoundConverter::create(int rate, int channels, int toRate, std::string* why,
                                                       uint16_t rawSdlFormat) {
  const SDL_AudioFormat from = rawSdlFormat != 0 ? rawSdlFormat : AUDIO_S16SYS;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(from, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, toRate);
  if (stream == nullptr) {
    if (why) *why = std::string("its format can't be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(from) / 8);
  return std::unique_ptr<SoundConverter>(new SoundConverter(stream, frameBytes));
}

SoundConverter::~SoundConverter() { SDL_FreeAudioStream(m_stream); }

bool SoundConverter::put(const void* data, int bytes) {
  const auto* at = static_cast<const uint8_t*>(data);
  const int most = kMaxPutFrames * m_frameBytes;
  for (int done = 0; done < bytes;) {
    const int n = bytes - done < most ? bytes - done : most;
    if (SDL_AudioStreamPut(m_stream, at + done, n) != 0) return false;
    done += n;
  }
  return true;
}

bool SoundConverter::flush() { return SDL_AudioStreamFlush(m_stream) == 0; }

int SoundConverter::available() const { return SDL_AudioStreamAvailable(m_stream) / 4; }

int SoundConverter::get(int16_t* out, int frames) {
  const int got = SDL_AudioStreamGet(m_stream, out, frames * 4);
  return got > 0 ? got / 4 : 0;
}

void SoundConverter::clear() { SDL_AudioStreamClear(m_stream); }

}  // namespace plat::sound
