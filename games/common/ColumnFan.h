#pragma once

// How a fanned column of cards steps down the table: face-down cards by 15 pixels, face-up
// ones by the table's step (20 unless it says otherwise). A column that would reach further
// below its first card than the table's room (into the bar) is squeezed: first the face-down
// step, down to 4, then the face-up step.
namespace fan {

struct Steps {
  int down, up;
};

struct Shape {
  int up = 20;     // the face-up step
  int room = 230;  // how far below the first card the column may reach
};

constexpr Steps columnSteps(int count, int firstFaceUp, Shape shape = {}) {
  Steps s{15, shape.up};
  if (count * s.up <= shape.room) return s;
  do {
    if (s.down > 4)
      --s.down;
    else
      --s.up;
  } while (firstFaceUp * s.down + (count - firstFaceUp) * s.up > shape.room && s.up > 1);
  return s;
}

// How far below the pile's first card the card at index lies; the column is opened above
// the card at `opened` (-1: none), which then shows 28 pixels of itself.
constexpr int columnOffset(int index, int count, int firstFaceUp, int opened, Shape shape = {}) {
  const Steps s = columnSteps(count, firstFaceUp, shape);
  if (index < firstFaceUp) return index * s.down;
  if (opened >= 0 && index > opened) return firstFaceUp * s.down + (index - firstFaceUp - 1) * s.up + 28;
  return firstFaceUp * s.down + (index - firstFaceUp) * s.up;
}

}  // namespace fan
