#pragma once
#include <cstdint>

namespace menu {

// The miniatures the main menu shows while a game button is hovered: one record per game in
// menu order, each a small picture of that game's opening table drawn with turned cards.
constexpr int kPreviewGames = 10;
constexpr int kPreviewCards = 70;
constexpr int kPreviewValues = 280;

// Card values of an entry: -1 ends the list, 0 is a back, 1-52 a face (suit (c - 1) / 13,
// rank (c - 1) % 13, ace first).
constexpr int kPreviewEnd = -1;
constexpr int kPreviewBack = 0;

struct PreviewRecord {
  int16_t kind;  // 0: entries of x, y, card; otherwise x, y, angle, card
  int16_t x0;    // offset of the whole miniature
  int16_t y0;
  int16_t values[kPreviewValues];
};

struct PreviewEntry {
  int x;
  int y;
  int angle;  // whole degrees; 0 for kind 0
  int card;
};

// Record of game g (0-9); g outside that range answers game 0's.
const PreviewRecord& previewRecord(int game);
// Entry i (0-69) of a record, read by its kind; past the values it ends the list.
PreviewEntry previewEntry(const PreviewRecord& record, int index);

}  // namespace menu
