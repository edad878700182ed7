/*
 * Hands out pointers to function-local static descriptors that wrap the generated pixel arrays
 * without copying them, so the results stay valid until exit and callers must not free them.
 */
#include "platform/EmbeddedArt.h"

namespace plat {

const ArtImage* embeddedIcon(int group, int size) {
  static const ArtImage icon32{32, 32, art::kIcon32};
  static const ArtImage icon16{16, 16, art::kIcon16};
  if (group != kProgramIconGroup) return nullptr;
  if (size == 32) return &icon32;
  if (size == 16) return &icon16;
  return nullptr;
}

const CursorArt* embeddedCursor(int id) {
  static const CursorArt hand{{32, 32, art::kHandCursor}, art::kHandHotX, art::kHandHotY};
  return id == kPointerCursor ? &hand : nullptr;
}

}  // namespace plat
