#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/ClipArea.h"
#include "platform/IntRect.h"

namespace plat {

// The picture of one top-level window: every thread draws into the buffer under the mutex and
// marks what it changed; the main thread uploads only the dirty area. A message box lies over the
// picture as an overlay, so that drawing underneath never paints over it.
struct Presentation {
  std::mutex mutex;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ClipArea dirty;
  IntRect overlayRect;  // empty: no overlay
  std::vector<uint32_t> overlay;
  std::atomic<bool> presentQueued{false};

  void resize(int w, int h) {
    std::vector<uint32_t> next(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0),
                               0xFF000000u);
    for (int y = 0; y < std::min(h, height); ++y)
      for (int x = 0; x < std::min(w, width); ++x)
        next[static_cast<size_t>(y) * w + x] = pixels[static_cast<size_t>(y) * width + x];
    pixels.swap(next);
    width = w;
    height = h;
    dirty = ClipArea(IntRect{0, 0, w, h});
  }
};

}  // namespace plat
