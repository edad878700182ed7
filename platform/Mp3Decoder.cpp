/*
 * Decodes MPEG audio to 16-bit samples through libmpg123, which pulls its input from a SoundSource
 * by way of two callbacks. open limits the output formats, attaches the source and then fixes the
 * rate and channel count. read holds the rest of the stream to these two values and fails if
 * either changes, while rewind seeks back to the first sample on the same handle.
 */
#include "platform/Mp3Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace plat::sound {
namespace {

// The source argument is the pointer that open gave to mpg123_open_handle.
mpg123_ssize_t readCallback(void* source, void* out, size_t n) {
  return static_cast<mpg123_ssize_t>(static_cast<SoundSource*>(source)->read(out, n));
}
off_t seekCallback(void* source, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<SoundSource*>(source)->seek(offset, whence));
}

class Mp3Decoder : public SoundDecoder {
 public:
  explicit Mp3Decoder(std::unique_ptr<SoundSource> source) : m_source(std::move(source)) {}
  // m_source is destroyed only after this body has run, so the handle is closed while its source
  // still exists.
  ~Mp3Decoder() override {
    if (m_handle == nullptr) return;
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
  }

  bool open(std::string* why) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });  // needed by older libraries, harmless since
    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (m_handle == nullptr) {
      *why = mpg123_plain_strerror(error);
      return false;
    }
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate, in 16-bit mono or stereo: the decoder's own rate is converted by the mixer.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The callbacks have to be in place before the handle is opened, as opening ties them to the
    // source.
    if (mpg123_replace_reader_handle(m_handle, readCallback, seekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, m_source.get()) != MPG123_OK) {
      *why = mpg123_strerror(m_handle);
      return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    // This makes libmpg123 read as far as the first audio frame, so data without any MPEG audio is
    // noticed here and not at the first read.
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) {
      *why = std::string("no MPEG audio found (") + mpg123_strerror(m_handle) + ")";
      return false;
    }
    if (channels < 1 || channels > 2 || rate < kMinRate || rate > kMaxRate || encoding != MPG123_ENC_SIGNED_16) {
      *why = "an MPEG format the game does not play";
      return false;
    }
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    return true;
  }

  int read(int16_t* out, int frames) override {
    const size_t frameBytes = static_cast<size_t>(m_channels) * 2;
    // A format note or a frame that gave nothing is not the end yet: asked again a few times.
    for (int tries = 0; tries < 8; ++tries) {
      size_t done = 0;
      const int r = mpg123_read(m_handle, out, static_cast<size_t>(frames) * frameBytes, &done);
      // A format note also comes when nothing differs from what open found; then the loop simply
      // goes on.
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(m_handle, &rate, &channels, &encoding);
        if (rate != m_rate || channels != m_channels) {
          setError("its stream changes its format part of the way");
          return -1;
        }
      } else if (r != MPG123_OK && r != MPG123_DONE) {
        setError("its MPEG stream is damaged (%s)", mpg123_strerror(m_handle));
        return -1;
      }
      // Bytes become whole frames: 4608 bytes of stereo, at 4 bytes a frame, give 1152. The count
      // may be smaller than asked for, and 0 when the stream is done.
      if (done >= frameBytes || r == MPG123_DONE) return static_cast<int>(done / frameBytes);
    }
    // Eight calls without a whole frame give the same answer as the end of the stream.
    return 0;
  }

  bool rewind() override {
    if (mpg123_seek(m_handle, 0, SEEK_SET) < 0) {
      setError("it could not be played again from its start");
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<SoundSource> m_source;
  mpg123_handle* m_handle = nullptr;
};

}  // namespace

// The source is taken over by value, so the caller no longer has it even when opening fails.
std::unique_ptr<SoundDecoder> openMp3Decoder(std::unique_ptr<SoundSource> source, std::string* why) {
  return openDecoderOn<Mp3Decoder>(std::move(source), why);
}

}  // namespace plat::sound
