#pragma once
#include <cstdint>

namespace plat {

// Pictures built into the program itself (an ELF file has no resource section): the
// program's icon and its pointing-hand cursor, drawn at build time by tools/artgen.
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, rows top-down.
struct ArtImage {
  int width;
  int height;
  const uint32_t* argb;
};

struct CursorArt {
  ArtImage image;
  int hotX;
  int hotY;
};

constexpr int kProgramIconGroup = 102;  // the frame's icon, at 32x32 and 16x16
constexpr int kPointerCursor = 104;     // the hand shown over buttons

// The icon of a group at one of its sizes; null when there is no such icon.
const ArtImage* embeddedIcon(int group, int size);

// A cursor by id; null when there is no such cursor.
const CursorArt* embeddedCursor(int id);

namespace art {
// Written by the generator into the build's generated-asset folder.
extern const uint32_t kIcon32[32 * 32];
extern const uint32_t kIcon16[16 * 16];
extern const uint32_t kHandCursor[32 * 32];
extern const int kHandHotX;
extern const int kHandHotY;
}  // namespace art

}  // namespace plat
