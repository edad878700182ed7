/*
 * Decodes Ogg Vorbis to interleaved 16-bit samples in the machine's byte order. The library pulls
 * its bytes through the three callbacks, which share the source's cursor, so nothing else may move
 * that cursor while the decoder is in use. open must succeed before read or rewind, since it sets
 * up the library's state and the channel count and rate that read relies on. read gives a number
 * of frames, 0 at the end, or -1 with an error text set.
 */
#include "platform/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace plat::sound {
namespace {

// Holes (lost pages) are skipped, but not without end: a file of nothing else is damaged.
constexpr int kMaxHoles = 64;
constexpr int kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;

// Follows fread: the result counts whole items, not bytes.
size_t readCallback(void* out, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return static_cast<SoundSource*>(source)->read(out, size * count) / size;
}
int seekCallback(void* source, ogg_int64_t offset, int whence) {
  return static_cast<SoundSource*>(source)->seek(offset, whence) < 0 ? -1 : 0;
}
long tellCallback(void* source) { return static_cast<long>(static_cast<SoundSource*>(source)->tell()); }

const char* vorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "it could not be read";
    case OV_ENOTVORBIS:
      return "it holds no Vorbis sound";
    case OV_EVERSION:
      return "its Vorbis version is unknown";
    case OV_EBADHEADER:
      return "its Vorbis header is damaged";
    case OV_EBADLINK:
      return "a link of its stream is damaged";
    default:
      return "its Ogg stream is damaged";
  }
}

class VorbisDecoder : public SoundDecoder {
 public:
  explicit VorbisDecoder(std::unique_ptr<SoundSource> source) : m_source(std::move(source)) {}
  ~VorbisDecoder() override {
    // The library's state points at the source, so it is cleared here, before the members are
    // destroyed.
    if (m_open) ov_clear(&m_file);
  }

  bool open(std::string* why) {
    // There is no close callback: the source belongs to m_source, and ov_clear must leave it
    // alone.
    const ov_callbacks callbacks = {readCallback, seekCallback, nullptr, tellCallback};
    const int r = ov_open_callbacks(m_source.get(), &m_file, nullptr, 0, callbacks);
    if (r < 0) {
      *why = vorbisError(r);
      return false;
    }
    // Set before the format checks, so that the destructor also clears a file they refuse.
    m_open = true;
    const vorbis_info* info = ov_info(&m_file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > kMaxSoundChannels || info->rate < kMinRate ||
        info->rate > kMaxRate) {
      *why = info == nullptr ? "its Vorbis header is damaged"
                             : "its " + std::to_string(info->channels) + " channels at " +
                                   std::to_string(info->rate) + " Hz";
      return false;
    }
    m_channels = info->channels;
    m_rate = static_cast<int>(info->rate);
    return true;
  }

  int read(int16_t* out, int frames) override {
    const int bytes = frames * m_channels * 2;
    for (int holes = 0; holes < kMaxHoles;) {
      int link = 0;
      // The library may return less than was asked for, so a short result is not the end. In
      // stereo, 1024 frames ask for 4096 bytes, and 2048 bytes returned are 512 frames.
      const long r = ov_read(&m_file, reinterpret_cast<char*>(out), bytes, kBigEndian, 2, 1, &link);
      if (r == OV_HOLE) {
        // A hole yields no samples, so the same buffer is tried again. The count is per call, and
        // the 64th hole ends the loop with an error.
        ++holes;
        continue;
      }
      if (r < 0) {
        setError("%s", vorbisError(static_cast<int>(r)));
        return -1;
      }
      if (r == 0) return endOfStream();
      const vorbis_info* info = ov_info(&m_file, link);
      if (info == nullptr || info->channels != m_channels || info->rate != m_rate) {
        // A chained stream whose next link changes its format: played up to there.
        setError("its stream changes its format part of the way");
        return -1;
      }
      return static_cast<int>(r / (m_channels * 2));
    }
    setError("its Ogg stream has lost too many pages");
    return -1;
  }

  bool rewind() override {
    if (ov_raw_seek(&m_file, 0) != 0) {
      setError("it could not be played again from its start");
      return false;
    }
    return true;
  }

 private:
  // The stream reads as ended where the file does; a file that told its length when it was
  // opened and ends before it was cut short (or written over) while it played.
  int endOfStream() {
    if (ov_seekable(&m_file)) {
      const ogg_int64_t total = ov_pcm_total(&m_file, -1);
      const ogg_int64_t at = ov_pcm_tell(&m_file);
      // With a total of 441000 frames, an end at 220500 is an error. A negative result from either
      // call proves nothing and counts as a plain end.
      if (total > 0 && at >= 0 && at < total) {
        setError("the file was cut short while it played");
        return -1;
      }
    }
    return 0;
  }

  std::unique_ptr<SoundSource> m_source;
  OggVorbis_File m_file{};
  bool m_open = false;
};

}  // namespace

std::unique_ptr<SoundDecoder> openVorbisDecoder(std::unique_ptr<SoundSource> source, std::string* why) {
  return openDecoderOn<VorbisDecoder>(std::move(source), why);
}

}  // namespace plat::sound
