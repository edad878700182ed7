/*
 * Turns a sound file held in memory into 16-bit samples at the requested rate, two per frame. WAV
 * data is loaded through SDL, and anything else goes through a streaming decoder. Both routes feed
 * a converter piece by piece and drain it after each piece, so the size cap is tested while the
 * output grows. On failure the caller gets false and an empty output.
 */
#include "platform/SampleDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "platform/SoundConverter.h"
#include "platform/SoundDecoder.h"
#include "platform/SoundFile.h"

namespace plat::sound {
namespace {

constexpr int kPieceFrames = 4096;

// Returns false so that a caller can record the reason and fail in one statement; why may be null.
bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Takes what the converter has ready onto out; false past the cap.
bool drain(SoundConverter& converter, std::vector<int16_t>* out) {
  for (int n = converter.available(); n > 0; n = converter.available()) {
    const size_t at = out->size();
    // Tested in bytes before the buffer grows: 4096 frames are 8192 samples, or 16384 bytes.
    if ((at + static_cast<size_t>(n) * 2) * sizeof(int16_t) > kMaxDecodedSampleBytes) return false;
    out->resize(at + static_cast<size_t>(n) * 2);
    const int got = converter.get(out->data() + at, n);
    out->resize(at + static_cast<size_t>(got) * 2);
    // Without this, a converter that reports frames but delivers none would keep the loop running.
    if (got == 0) break;
  }
  return true;
}

// SDL's WAV reader allocates a chunk's declared size before it reads the chunk: a header that
// claims gigabytes in a file of a few hundred bytes would have it ask for them. Each size is cut
// to the bytes that follow it, so a file cut short still plays what it holds.
std::vector<uint8_t> chunksWithinBytes(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  const auto get32 = [&](size_t at) {
    return static_cast<uint32_t>(copy[at]) | static_cast<uint32_t>(copy[at + 1]) << 8 |
           static_cast<uint32_t>(copy[at + 2]) << 16 | static_cast<uint32_t>(copy[at + 3]) << 24;
  };
  const auto cut32 = [&](size_t at, size_t most) {
    if (get32(at) <= most) return;
    for (int i = 0; i < 4; ++i) copy[at + i] = static_cast<uint8_t>(most >> (8 * i));
  };
  // The size at offset 4 leaves out the first 8 bytes, so a 300-byte file may claim at most 292.
  // The subtraction is unsigned and needs at least 8 bytes of input.
  cut32(4, copy.size() - 8);
  for (size_t at = 12; at + 8 <= copy.size();) {
    cut32(at + 4, copy.size() - at - 8);
    const uint32_t size = get32(at + 4);
    // Chunks of odd size are followed by a pad byte: size 5 advances 8 + 5 + 1 = 14. A size that
    // was cut moves at to the end or one past it, which ends the loop.
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return copy;
}

bool decodeWave(std::span<const uint8_t> original, int rate, std::vector<int16_t>* out, std::string* why) {
  const std::vector<uint8_t> bytes = chunksWithinBytes(original);
  // SDL reads from bytes without copying, so the vector must live until the load is done. The 1
  // passed to SDL_LoadWAV_RW makes it close rw, even on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return refuse(why, SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &data, &length) == nullptr) {
    return refuse(why, std::string("a WAV file the game cannot play (") + SDL_GetError() + ")");
  }
  // From here on every path reaches SDL_FreeWAV; when no converter could be made, ok simply stays
  // false.
  bool ok = false;
  if (spec.channels < 1 || spec.channels > kMaxSoundChannels || spec.freq < kMinRate || spec.freq > kMaxRate) {
    refuse(why, "a WAV format the game cannot play");
  } else if (auto converter = SoundConverter::create(spec.freq, spec.channels, rate, why, spec.format)) {
    // In pieces, taking the converted frames as they come, so the stream never holds it all.
    const size_t piece = static_cast<size_t>(kPieceFrames) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    ok = true;
    // piece counts source bytes, 4096 * 2 * 2 = 16384 for 16-bit stereo, and the last one may be
    // shorter.
    for (size_t at = 0; ok && at < length; at += piece) {
      const int n = static_cast<int>(std::min<size_t>(piece, length - at));
      ok = converter->put(data + at, n) && drain(*converter, out);
    }
    // Flushing can release frames the converter still held back, so one more drain is needed.
    ok = ok && converter->flush() && drain(*converter, out);
    if (!ok) refuse(why, "too long for a sound effect, or not convertible");
  }
  SDL_FreeWAV(data);
  return ok;
}

bool decodeOther(std::span<const uint8_t> bytes, int rate, std::vector<int16_t>* out, std::string* why) {
  auto decoder = openSoundDecoder(SoundSource::fromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end())),
                                  SoundFormat::Unknown, rate, why);
  if (!decoder) return false;
  auto converter = SoundConverter::create(decoder->rate(), decoder->channels(), rate, why);
  if (!converter) return false;
  std::vector<int16_t> piece(static_cast<size_t>(kPieceFrames) * static_cast<size_t>(decoder->channels()));
  for (;;) {
    // read counts frames while put takes bytes, hence the factors for channels and two bytes per
    // sample.
    const int n = decoder->read(piece.data(), kPieceFrames);
    if (n < 0) return refuse(why, decoder->error());
    if (n == 0) break;
    if (!converter->put(piece.data(), n * decoder->channels() * 2) || !drain(*converter, out)) {
      return refuse(why, "too long for a sound effect");
    }
  }
  if (!converter->flush() || !drain(*converter, out)) return refuse(why, "too long for a sound effect");
  return true;
}

}  // namespace

bool decodeSample(std::span<const uint8_t> bytes, int rate, std::vector<int16_t>* out, std::string* why) {
  out->clear();
  if (bytes.empty()) return refuse(why, "empty");
  // decodeWave passes the size to SDL as an int.
  if (bytes.size() > INT32_MAX) return refuse(why, "too large");
  const bool ok = looksLikeWave(bytes) ? decodeWave(bytes, rate, out, why) : decodeOther(bytes, rate, out, why);
  // Frames drained before the failure are dropped, so a partial sound is not mistaken for a whole
  // one.
  if (!ok) out->clear();
  out->shrink_to_fit();
  return ok;
}

}  // namespace plat::sound
