#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/ClipArea.h"
#include "platform/IntRect.h"

namespace plat {

// The picture of one top-level window: every thread draws into it under the mutex and marks
// what it changed; the main thread shows only the dirty area. A message box lies over the
// picture as an overlay, so that drawing underneath never paints over it.
//
// The picture is a buffer of its own, or, while the backend lends it, the window's own
// framebuffer: then drawing lands straight in what the display shows and a present only sends
// the dirty rectangles, with no second copy of the picture held.
struct Presentation {
  std::mutex mutex;
  int width = 0, height = 0;
  ClipArea dirty;
  IntRect overlayRect;  // empty: no overlay
  std::vector<uint32_t> overlay;
  std::atomic<bool> presentQueued{false};

  uint32_t* pixels() { return pixels_; }
  const uint32_t* pixels() const { return pixels_; }
  int stride() const { return stride_; }  // in pixels
  const uint32_t* row(int y) const { return pixels_ + static_cast<size_t>(y) * stride_; }
  uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * stride_; }
  bool lent() const { return lent_; }

  // A new size in a buffer of its own, keeping what fits of the picture; all of it dirty.
  void resize(int w, int h);
  // Draws into the framebuffer at `to` (rows of `toStride` pixels, at least the picture's
  // size) from now on: the picture is copied there and its own buffer freed.
  void lend(uint32_t* to, int toStride);
  // Back into a buffer of its own, the picture copied out of the framebuffer before it goes.
  void reclaim();
  // The window is gone: nothing to draw into any more.
  void forget();

 private:
  uint32_t* pixels_ = nullptr;
  int stride_ = 0;
  bool lent_ = false;
  std::vector<uint32_t> own_;
};

}  // namespace plat
