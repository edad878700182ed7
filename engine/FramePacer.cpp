#include "engine/FramePacer.h"

namespace lang {

FramePacer::Step FramePacer::next(uint32_t now, int period, bool skipping) {
  ++m_frames;
  const uint32_t due = m_base + static_cast<uint32_t>(period) * m_frames;
  // The difference of two wrapping readings, as a signed distance.
  const int ahead = static_cast<int>(static_cast<int32_t>(due - now));
  Step step{true, 0};
  if (ahead > -kSkipLag || !skipping || m_skips >= kMaxSkips) {
    m_skips = 0;
  } else {
    step.paint = false;
    ++m_skips;
    if (ahead < -kRestartLag) m_base = now - static_cast<uint32_t>(period) * m_frames;
  }
  if (ahead > 0) step.waitMs = ahead;
  return step;
}

}  // namespace lang
