/*
 * Walks the chunks of a WAV file to its format and sound data, then streams the data as
 * interleaved 16-bit samples. openWaveDecoder makes all the format checks, and the decoder's
 * constructor and convert depend on them: they assume a known encoding, a sample size that fits it
 * and at least one channel. Each read takes one block from the source at a position worked out
 * from the frame counter, so rewinding only resets that counter.
 */
#include "platform/WaveDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::sound {
namespace {

constexpr int kMaxChunks = 64;  // chunks looked through for the format and the data
constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;
constexpr int kBlockFrames = 1024;

uint16_t u16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
uint32_t u32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

// The low four bits are the step within a segment, the next three the segment, and the top bit,
// once the mask is undone, means positive. 0xD5 becomes 0x80 and gives 8, the smallest positive
// value; 0xAA becomes 0xFF and gives (240 + 264) << 6 = 32256.
int16_t fromALaw(uint8_t a) {
  a ^= 0x55;
  int t = (a & 0x0F) << 4;
  const int seg = (a & 0x70) >> 4;
  if (seg == 0) t += 8;
  else t = (t + 0x108) << (seg - 1);
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

// The bits are stored inverted, and here a set top bit means negative. The bias of 0x84 is added
// before the shift and taken off after it: 0xFF gives 132 - 132 = 0, and 0x00 gives 132 - (252 <<
// 7) = -32124.
int16_t fromMuLaw(uint8_t u) {
  u = static_cast<uint8_t>(~u);
  int t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) ? 0x84 - t : t - 0x84);
}

// Clamping before scaling keeps loud input from overflowing: 1.5 gives 32767 and -1.5 gives
// -32767. NaN is caught first because clamp would let it through to lround.
int16_t fromFloat(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

class WaveDecoder : public SoundDecoder {
 public:
  WaveDecoder(std::unique_ptr<SoundSource> source, uint16_t encoding, int bits, uint64_t start, uint64_t bytes,
              int channels, int rate)
      : m_source(std::move(source)), m_encoding(encoding), m_bytesPerSample(bits / 8), m_start(start) {
    m_channels = channels;
    m_rate = rate;
    m_frameBytes = m_bytesPerSample * channels;
    // Rounds down, so a partial frame at the end is dropped: 10 bytes of 4-byte frames give 2
    // frames.
    m_frames = bytes / static_cast<uint64_t>(m_frameBytes);
    m_block.resize(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(m_frameBytes));
  }

  int read(int16_t* out, int frames) override {
    // At most 1024 frames come back per call, the size of m_block, so a caller wanting more has to
    // call again; 0 means the end.
    const uint64_t left = m_frames - m_at;
    const int n = static_cast<int>(std::min<uint64_t>({left, static_cast<uint64_t>(std::max(frames, 0)),
                                                       static_cast<uint64_t>(kBlockFrames)}));
    if (n == 0) return 0;
    const size_t want = static_cast<size_t>(n) * static_cast<size_t>(m_frameBytes);
    const size_t got = m_source->readAt(m_start + m_at * static_cast<uint64_t>(m_frameBytes), m_block.data(), want);
    // A short block is dropped whole and m_at stays put, so no partly filled samples reach the
    // caller.
    if (got < want) {
      setError(m_source->failed() ? "the file could not be read" : "the file was cut short while it played");
      return -1;
    }
    convert(m_block.data(), out, n * m_channels);
    m_at += static_cast<uint64_t>(n);
    return n;
  }

  bool rewind() override {
    m_at = 0;
    return true;
  }

 private:
  void convert(const uint8_t* in, int16_t* out, int samples) const {
    for (int i = 0; i < samples; ++i, in += m_bytesPerSample) {
      switch (m_encoding) {
        case kALaw:
          out[i] = fromALaw(*in);
          break;
        case kMuLaw:
          out[i] = fromMuLaw(*in);
          break;
        case kFloat:
          if (m_bytesPerSample == 4) {
            float f;
            std::memcpy(&f, in, 4);
            out[i] = fromFloat(f);
          } else {
            double d;
            std::memcpy(&d, in, 8);
            out[i] = fromFloat(d);
          }
          break;
        // In 8 bits, 128 is silence and gives 0, while 0 gives -32768. In 24 bits, bytes 1 and 2
        // are used and byte 0 is dropped.
        default:
          // PCM: 8 bits unsigned, wider ones signed little-endian; the top 16 bits kept.
          out[i] = m_bytesPerSample == 1
                       ? static_cast<int16_t>((in[0] - 128) << 8)
                       : static_cast<int16_t>(in[m_bytesPerSample - 2] | (in[m_bytesPerSample - 1] << 8));
          break;
      }
    }
  }

  std::unique_ptr<SoundSource> m_source;
  uint16_t m_encoding;
  int m_bytesPerSample;
  int m_frameBytes = 0;
  uint64_t m_start;
  uint64_t m_frames = 0;
  uint64_t m_at = 0;
  std::vector<uint8_t> m_block;
};

bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

std::unique_ptr<SoundDecoder> openWaveDecoder(std::unique_ptr<SoundSource> source, std::string* why) {
  uint8_t head[12];
  if (source->readAt(0, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    refuse(why, "not a WAV file");
    return nullptr;
  }
  uint64_t at = 12;
  bool haveFormat = false;
  uint16_t encoding = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
    uint8_t h[8];
    if (source->readAt(at, h, 8) != 8) break;
    const uint32_t size = u32(h + 4);
    if (std::memcmp(h, "fmt ", 4) == 0) {
      uint8_t f[40] = {};
      // Only the extensible header needs all 40 bytes; for sizes from 16 to 39 the first 16 hold
      // every field used.
      const size_t want = size >= 40 ? 40 : 16;
      if (size < 16 || source->readAt(at + 8, f, want) != want) {
        refuse(why, "its format is cut short");
        return nullptr;
      }
      encoding = u16(f);
      channels = u16(f + 2);
      rate = u32(f + 4);
      const uint16_t align = u16(f + 12);
      bits = u16(f + 14);
      if (encoding == kExtensible) {
        if (size < 40) {
          refuse(why, "its format is cut short");
          return nullptr;
        }
        // The real encoding is in the first two bytes of the sub-format identifier.
        encoding = u16(f + 24);
      }
      if (channels < 1 || channels > kMaxSoundChannels) {
        refuse(why, "it has " + std::to_string(channels) + " channels");
        return nullptr;
      }
      if (rate < static_cast<uint32_t>(kMinRate) || rate > static_cast<uint32_t>(kMaxRate)) {
        refuse(why, "its rate of " + std::to_string(rate) + " Hz");
        return nullptr;
      }
      const bool bitsOk = encoding == kPcm     ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                          : encoding == kFloat ? (bits == 32 || bits == 64)
                          : (encoding == kALaw || encoding == kMuLaw) ? bits == 8
                                                                        : false;
      if (!bitsOk) {
        refuse(why, "its encoding " + std::to_string(encoding) + " of " + std::to_string(bits) + " bits");
        return nullptr;
      }
      // The decoder works out its own frame size from channels and bits, so the file has to agree:
      // 16-bit stereo must say 4.
      if (align != channels * (bits / 8)) {
        refuse(why, "its block alignment of " + std::to_string(align));
        return nullptr;
      }
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFormat) {
        refuse(why, "its sound data come before their format");
        return nullptr;
      }
      // A size past the end (a recording cut off, or a stream's placeholder) means "to the end".
      const uint64_t start = at + 8;
      // Worked out before the source is moved away below. A stated size of 0xFFFFFFFF with 1000
      // bytes left gives 1000.
      const uint64_t bytes = std::min<uint64_t>(size, source->size() > start ? source->size() - start : 0);
      return std::make_unique<WaveDecoder>(std::move(source), encoding, bits, start, bytes, channels,
                                           static_cast<int>(rate));
    }
    // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 + 1 =
    // 26. The 64-bit sum cannot wrap for a huge size; the next header read then fails and ends the
    // search.
    at += 8 + static_cast<uint64_t>(size) + (size & 1);
  }
  refuse(why, haveFormat ? "no sound data found" : "no format found");
  return nullptr;
}

}  // namespace plat::sound
