// Saved-game images of Accordion, Circle, Lucky, Monte and Blitz: the first byte
// picks the game, the rest is the image. An accepted image must give a sound
// position: its legal actions and their undo run cleanly, and it writes back
// bytes that read again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/ByteArray.h"
#include "games/accordion/AccordianState.h"
#include "games/blitz/BlitzState.h"
#include "games/circle/CircleState.h"
#include "games/lucky/LuckyState.h"
#include "games/monte/MonteState.h"
#include "platform/Clock.h"

namespace {

bool perform(AccordianState& s, const Action& a) { return s.move(a.from, a.to); }
bool perform(LuckyState& s, const Action& a) { return s.move(a.from, a.to); }
bool perform(MonteState& s, const Action& a) {
  return a.kind == Action::Kind::Stock ? s.compactAndDeal() : s.removePair(a.from, a.to);
}
bool perform(CircleState& s, const Action& a) {
  return a.kind == Action::Kind::Stock ? s.dealTwo() : s.removePair(a.from, a.to);
}
bool perform(BlitzState& s, const Action& a) {
  if (!s.placeCard(a.to / 4, a.to % 4)) return false;
  for (int i = 0; i < 16 && s.lineFlag(); ++i) s.scoreLines();
  s.checkEnd();
  return true;
}

std::vector<uint8_t> bytesOf(const lang::ByteArray& a) { return {a.data, a.data + a.length}; }

template <class State>
void run(const uint8_t* data, int size) {
  State s(nullptr);
  if (!s.readImage(data, size)) return;
  ActionList actions;
  for (int i = 0; i < 4; ++i) {
    s.legalActions(actions);
    if (actions.empty()) break;
    if (!perform(s, actions[static_cast<size_t>(i) % actions.size()])) std::abort();
  }
  while (s.undo()) {
  }
  const std::vector<uint8_t> image = bytesOf(*s.writeImage());
  State again(nullptr);
  if (image.size() > 2 && !again.readImage(image.data(), static_cast<int>(image.size()))) std::abort();
  if (image.size() > 2 && bytesOf(*again.writeImage()) != image) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Blitz writes the time elapsed in its deal: a clock that stands still keeps
  // the bytes written back comparable.
  static const bool clockSet = [] {
    plat::setClockForTests([] { return 7000000u; });
    return true;
  }();
  (void)clockSet;
  if (size < 1 || size > 2000) return 0;
  const int n = static_cast<int>(size - 1);
  switch (data[0] % 5) {
    case 0:
      run<AccordianState>(data + 1, n);
      break;
    case 1:
      run<CircleState>(data + 1, n);
      break;
    case 2:
      run<LuckyState>(data + 1, n);
      break;
    case 3:
      run<MonteState>(data + 1, n);
      break;
    case 4:
      run<BlitzState>(data + 1, n);
      break;
  }
  return 0;
}
