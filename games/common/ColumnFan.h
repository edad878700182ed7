#pragma once

// How a fanned column of cards steps down the table: face-down cards by 15 pixels, face-up
// ones by 20. A column that would reach more than 230 pixels below its first card (into the
// bar) is squeezed: first the face-down step, down to 4, then the face-up step.
namespace fan {

struct Steps {
  int down, up;
};

constexpr int kRoom = 230;

constexpr Steps columnSteps(int count, int firstFaceUp) {
  Steps s{15, 20};
  if (count * s.up <= kRoom) return s;
  do {
    if (s.down > 4)
      --s.down;
    else
      --s.up;
  } while (firstFaceUp * s.down + (count - firstFaceUp) * s.up > kRoom && s.up > 1);
  return s;
}

// How far below the pile's first card the card at index lies; the column is opened above
// the card at `opened` (-1: none), which then shows 28 pixels of itself.
constexpr int columnOffset(int index, int count, int firstFaceUp, int opened) {
  const Steps s = columnSteps(count, firstFaceUp);
  if (index < firstFaceUp) return index * s.down;
  if (opened >= 0 && index > opened) return firstFaceUp * s.down + (index - firstFaceUp - 1) * s.up + 28;
  return firstFaceUp * s.down + (index - firstFaceUp) * s.up;
}

}  // namespace fan
