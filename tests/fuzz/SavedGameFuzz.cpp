// Saved-game images of the games: the first byte picks the game, the rest is the
// image. An accepted image must give a sound position: it writes back the same
// bytes, and its legal actions and their undo run cleanly.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/ByteArray.h"
#include "games/canfield/CanfieldState.h"
#include "games/cross/CrossState.h"
#include "games/propeller/PropellerState.h"
#include "games/russian/RussianState.h"
#include "games/spider/SpiderState.h"

namespace {

template <class State>
void exercise(State& s) {
  ActionList actions;
  s.legalActions(actions);
  for (size_t i = 0; i < actions.size() && i < 4; ++i) {
    const Action& a = actions[i];
    if (a.kind == Action::Kind::Move) {
      if (!s.move(a.from, a.to, a.count)) std::abort();
    } else if constexpr (requires { s.dealRow(); }) {
      s.dealRow();
    } else if constexpr (requires { s.dealStock(); }) {
      s.dealStock();
    }
    s.undo();
  }
}

template <class State>
void run(const uint8_t* data, int size) {
  State s(nullptr);
  if (!s.readImage(data, size)) return;
  exercise(s);
  if (s.isFinished()) return;  // written back as "no game"
  lang::Ref<lang::ByteArray> image = s.writeImage();
  State again(nullptr);
  if (!again.readImage(image->data, image->length)) std::abort();
  lang::Ref<lang::ByteArray> second = again.writeImage();
  if (std::vector<uint8_t>(image->data, image->data + image->length) !=
      std::vector<uint8_t>(second->data, second->data + second->length)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2000) return 0;
  const int n = static_cast<int>(size - 1);
  switch (data[0] % 5) {
    case 0:
      run<SpiderState>(data + 1, n);
      break;
    case 1:
      run<PropellerState>(data + 1, n);
      break;
    case 2:
      run<CanfieldState>(data + 1, n);
      break;
    case 3:
      run<CrossState>(data + 1, n);
      break;
    case 4:
      run<RussianState>(data + 1, n);
      break;
  }
  return 0;
}
