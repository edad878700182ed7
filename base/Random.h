#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "base/Object.h"

namespace lang {

// The seeded generator every deal is shuffled from: ISAAC with 256 words of
// state, except that each right shift of the mix and of the generation step is
// a right rotation. The seeding goes through the runtime's rand(), so a seed
// fixes every output that follows it. Changing any step changes every deal.
class Random : public Object {
 public:
  static const char* className() { return "Random"; }

  Random();  // seeded from the millisecond tick count

  void setSeed(int seed);
  uint32_t nextInt();     // the next raw 32-bit output
  int nextInt(int nMax);  // 0..nMax inclusive

  bool instanceOf(const char* name) const override;

 private:
  void initialise();
  void generateBatch();  // caller holds the monitor

  uint32_t m_seededAt = 0;
  // Outputs are handed out from m_results[255] down to m_results[0]; the counter
  // and the words are atomic because only the refill takes the monitor.
  std::atomic<int> m_remaining{0};
  std::array<std::atomic<uint32_t>, 256> m_results{};
  std::array<uint32_t, 256> m_memory{};
  uint32_t m_a = 0;
  uint32_t m_b = 0;
  uint32_t m_c = 0;
};

}  // namespace lang
