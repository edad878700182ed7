/*
 * Renders a tracker module held in memory to 16-bit stereo through libxmp, one pass through the
 * song at a time. openModuleDecoder hands out a decoder only once open has loaded the module and
 * started the player. From then on read copies samples out of the frame libxmp rendered last, and
 * m_frame and m_left carry the rest of that frame over to the next call. A pass is over when
 * libxmp's loop count rises above m_loopBase; loopAround or rewind then clears the end for
 * another.
 */
#include "platform/ModuleDecoder.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>

namespace plat::sound {
namespace {

// libxmp returns its errors as negative numbers while its constants are positive, hence the minus
// sign.
const char* xmpError(int code) {
  switch (-code) {
    case XMP_ERROR_FORMAT:
      return "not a module the game knows";
    case XMP_ERROR_LOAD:
      return "the module is damaged";
    case XMP_ERROR_SYSTEM:
      return "there was no memory to load the module";
    default:
      return "the module could not be loaded";
  }
}

class ModuleDecoder : public SoundDecoder {
 public:
  ModuleDecoder() : m_context(xmp_create_context()) {}
  // Undoes only the steps open got through, in reverse: player, module, context.
  ~ModuleDecoder() override {
    if (m_context == nullptr) return;
    if (m_started) xmp_end_player(m_context);
    if (m_loaded) xmp_release_module(m_context);
    xmp_free_context(m_context);
  }

  bool open(std::span<const uint8_t> bytes, int rate, std::string* why) {
    if (m_context == nullptr) {
      *why = "there was no memory for the module player";
      return false;
    }
    const int loaded = xmp_load_module_from_memory(m_context, bytes.data(), static_cast<long>(bytes.size()));
    if (loaded != 0) {
      *why = xmpError(loaded);
      return false;
    }
    m_loaded = true;
    const int started = xmp_start_player(m_context, std::clamp(rate, 8000, 48000), 0);
    if (started != 0) {
      *why = xmpError(started);
      return false;
    }
    m_started = true;
    xmp_get_frame_info(m_context, &m_info);
    m_loopBase = m_info.loop_count;
    m_rate = std::clamp(rate, 8000, 48000);
    m_channels = 2;
    return true;
  }

  int read(int16_t* out, int frames) override {
    int done = 0;
    while (done < frames && !m_ended) {
      if (m_left == 0) {
        if (xmp_play_frame(m_context) != 0) {
          m_ended = true;
          break;
        }
        xmp_get_frame_info(m_context, &m_info);
        if (m_info.buffer == nullptr) {
          m_ended = true;
          break;
        }
        m_frame = static_cast<const int16_t*>(m_info.buffer);
        // Four bytes make one stereo frame, so a buffer_size of 3528 leaves 882 frames to hand
        // out.
        m_left = std::max(0, m_info.buffer_size / 4);
        // The song has come back round to where it loops: one pass is played. The frame just
        // made is the next pass's first, kept for a loop.
        if (m_info.loop_count > m_loopBase) {
          m_ended = true;
          m_atLoop = true;
          break;
        }
        // Counts frames without samples in a row, so that a module rendering nothing cannot keep
        // this loop going for ever.
        if (m_left == 0 && ++m_emptyFrames > 1000) {
          setError("the module plays nothing");
          return -1;
        }
        continue;
      }
      m_emptyFrames = 0;
      const int n = std::min(m_left, frames - done);
      // m_frame steps by samples, two to a frame: with 882 left and 500 wanted, 2000 bytes are
      // copied and 382 frames stay for the next call.
      std::memcpy(out + 2 * done, m_frame, static_cast<size_t>(n) * 4);
      m_frame += 2 * n;
      m_left -= n;
      done += n;
    }
    return done;
  }

  bool loopAround() override {
    if (!m_atLoop) return rewind();
    m_atLoop = false;
    m_ended = false;
    // m_left and m_frame stay untouched, so the next read starts with the frame already rendered.
    // Without the new base, the frame after it would end the pass again.
    m_loopBase = m_info.loop_count;
    return true;
  }

  bool rewind() override {
    m_atLoop = false;
    xmp_restart_module(m_context);
    xmp_get_frame_info(m_context, &m_info);
    m_loopBase = m_info.loop_count;
    // Drops what was left of the old frame, which would otherwise be heard before the restarted
    // song.
    m_left = 0;
    m_ended = false;
    return true;
  }

 private:
  xmp_context m_context;
  bool m_loaded = false;
  bool m_started = false;
  bool m_ended = false;
  bool m_atLoop = false;  // ended where the song loops, its next frame waiting
  xmp_frame_info m_info{};
  int m_loopBase = 0;
  const int16_t* m_frame = nullptr;
  int m_left = 0;
  int m_emptyFrames = 0;
};

}  // namespace

std::unique_ptr<SoundDecoder> openModuleDecoder(std::span<const uint8_t> bytes, int rate, std::string* why) {
  auto decoder = std::make_unique<ModuleDecoder>();
  // open writes its reason without a null check, so it gets a local string; the caller's why may
  // be null.
  std::string reason;
  if (bytes.empty() || !decoder->open(bytes, rate, &reason)) {
    if (why) *why = bytes.empty() ? "empty" : reason;
    return nullptr;
  }
  return decoder;
}

bool looksLikeModule(std::span<const uint8_t> bytes) {
  return !bytes.empty() && xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), nullptr) == 0;
}

}  // namespace plat::sound
