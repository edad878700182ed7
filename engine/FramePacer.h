#pragma once
#include <cstdint>

namespace lang {

// The render thread's schedule: frame n is due at base + period * n on the millisecond
// clock. Every frame is ticked; a paint is left out when the frame is 40 ms or more late
// (with skipping on), never more than twice in a row, and a skip that finds the frame more
// than 100 ms late moves the schedule to the present instead of racing to catch up.
// A pure function of the clock readings it is given, so it is tested without time passing.
class FramePacer {
 public:
  static constexpr int kSkipLag = 40;      // a frame this late (ms) may go unpainted
  static constexpr int kRestartLag = 100;  // later than this, the schedule restarts
  static constexpr int kMaxSkips = 2;      // consecutive paints left out at most

  struct Step {
    bool paint;  // paint this frame
    int waitMs;  // then wait this long at most (0: go on at once)
  };

  explicit FramePacer(uint32_t now) : m_base(now) {}

  // Called after each tick with the clock's reading; the clock may wrap.
  Step next(uint32_t now, int period, bool skipping);

  uint32_t frames() const { return m_frames; }

 private:
  uint32_t m_base;
  uint32_t m_frames = 0;
  int m_skips = 0;
};

}  // namespace lang
