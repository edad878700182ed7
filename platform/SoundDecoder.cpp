/*
 * Chooses a decoder for a source from its first twelve bytes and the caller's hint, then hands the
 * source over to it. A WAV or Ogg signature overrides the hint, while the MP3 test, which is
 * weaker, runs only when the hint is Unknown. What is left is read whole and tried as a module. A
 * caller with a file name can get the hint from its ending.
 */
#include "platform/SoundDecoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ModuleDecoder.h"
#include "platform/Mp3Decoder.h"
#include "platform/SoundFile.h"
#include "platform/VorbisDecoder.h"
#include "platform/WaveDecoder.h"

namespace plat::sound {
namespace {

bool endsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// An ID3v2 tag, or the sync word and a valid header of an MPEG audio frame.
bool looksLikeMp3(const uint8_t* b, size_t n) {
  if (n >= 3 && std::memcmp(b, "ID3", 3) == 0) return true;
  if (n < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  // Bytes FF FB 90 give version 3, layer 1, bitrate 9 and rate 0, and pass; the values refused
  // below are ones MPEG reserves or forbids, which weeds out chance runs of set bits.
  const int version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3, bitrate = b[2] >> 4, rate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

void SoundDecoder::setError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Longer text is cut to 159 characters and its terminating zero.
  std::vsnprintf(m_error, sizeof m_error, format, args);
  va_end(args);
}

SoundFormat soundFormatOfName(const std::string& path) {
  switch (musicKindOf(path)) {
    case FileKind::Module:
      return SoundFormat::Module;
    case FileKind::Wave:
      return SoundFormat::Wave;
    default:
      break;
  }
  // Endings match by exact case: "a.OGG" gives Unknown, and openSoundDecoder then goes by the
  // bytes.
  if (endsWith(path, ".ogg")) return SoundFormat::Vorbis;
  if (endsWith(path, ".mp3")) return SoundFormat::Mp3;
  return SoundFormat::Unknown;
}

std::unique_ptr<SoundDecoder> openSoundDecoder(std::unique_ptr<SoundSource> source, SoundFormat hint,
                                               int moduleRate, std::string* why) {
  uint8_t start[12] = {};
  const size_t got = source->readAt(0, start, sizeof start);
  if (got == 0) {
    if (why) *why = source->failed() ? "it could not be read" : "empty";
    return nullptr;
  }
  SoundFormat format = hint;
  if (looksLikeWave(std::span<const uint8_t>(start, got))) format = SoundFormat::Wave;
  else if (got >= 4 && std::memcmp(start, "OggS", 4) == 0) format = SoundFormat::Vorbis;
  else if (format == SoundFormat::Unknown && looksLikeMp3(start, got)) format = SoundFormat::Mp3;

  switch (format) {
    case SoundFormat::Wave:
      return openWaveDecoder(std::move(source), why);
    case SoundFormat::Vorbis:
      return openVorbisDecoder(std::move(source), why);
    case SoundFormat::Mp3:
      return openMp3Decoder(std::move(source), why);
    case SoundFormat::Module:
    case SoundFormat::Unknown:
      break;
  }
  // Modules are read whole (their size is capped when the file is checked).
  std::vector<uint8_t> bytes;
  if (!source->readAll(&bytes)) {
    if (why) *why = "it could not be read";
    return nullptr;
  }
  // A Module hint skips this test, leaving openModuleDecoder to judge the bytes.
  if (format == SoundFormat::Unknown && !looksLikeModule(bytes)) {
    if (why) *why = "not a sound the game plays";
    return nullptr;
  }
  return openModuleDecoder(bytes, moduleRate, why);
}

}  // namespace plat::sound
