#pragma once

// How far apart the cards of a Spider column lie on the table: `down` pixels per
// face-down card and `up` per face-up card. A column whose cards would reach
// beyond 230 pixels closes up, the face-down steps first (down to 4 pixels),
// then the face-up ones; the face-up step stops at 1 pixel, so any column, however
// tall, gets its steps.
struct SpiderColumnSteps {
  int down;
  int up;
};

// `firstFaceUp` is the index of the column's lowest face-up card, `count` its cards.
SpiderColumnSteps spiderColumnSteps(int firstFaceUp, int count);
