#include "shell/MenuPreview.h"

#include <array>
#include <cmath>

namespace menu {
namespace {

// The miniatures are a quarter of each table (the preview window is 184 x 142 around them), laid
// out as each game deals. Faces not fixed below come from a fixed shuffle, so the picture is the
// same on every run.
class Builder {
 public:
  Builder(int kind, int x0, int y0, unsigned seed) : m_seed(seed) {
    m_record.kind = static_cast<int16_t>(kind);
    m_record.x0 = static_cast<int16_t>(x0);
    m_record.y0 = static_cast<int16_t>(y0);
  }

  void card(int x, int y, int angle, int value) {
    const int width = m_record.kind == 0 ? 3 : 4;
    if ((m_count + 1) * width > kPreviewValues) return;
    int16_t* v = m_record.values + m_count * width;
    *v++ = static_cast<int16_t>(x);
    *v++ = static_cast<int16_t>(y);
    if (width == 4) *v++ = static_cast<int16_t>(angle);
    *v = static_cast<int16_t>(value);
    if (value >= 1 && value <= 52) m_used[value - 1] = true;
    ++m_count;
  }
  // Keeps a face for an entry made later.
  void reserve(int value) { m_used[value - 1] = true; }
  void back(int x, int y, int angle = 0) { card(x, y, angle, kPreviewBack); }
  // The next card of the shuffle that no entry shows yet.
  void face(int x, int y, int angle = 0) { card(x, y, angle, nextFace()); }

  PreviewRecord finish() {
    const int width = m_record.kind == 0 ? 3 : 4;
    if (m_count < kPreviewCards && (m_count + 1) * width <= kPreviewValues) {
      m_record.values[m_count * width + width - 1] = kPreviewEnd;
    }
    return m_record;
  }

 private:
  int nextFace() {
    for (int tries = 0; tries < 52 * 8; ++tries) {
      m_seed = m_seed * 1103515245u + 12345u;
      const int c = static_cast<int>((m_seed >> 16) % 52);
      if (!m_used[c]) return c + 1;
    }
    for (int c = 0; c < 52; ++c) {
      if (!m_used[c]) return c + 1;
    }
    return 1;  // two packs: every face may show twice
  }

  PreviewRecord m_record{};
  std::array<bool, 52> m_used{};
  int m_count = 0;
  unsigned m_seed;
};

// Ten columns from two packs: five rows of backs across, a sixth over the first four, the last
// card of each column face up; the stock waits above.
PreviewRecord spider() {
  Builder b(0, 5, 10, 11u);
  b.back(20, 10);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 10; ++col) {
      const int height = col < 4 ? 6 : 5;
      if (row >= height) continue;
      const int x = 20 + 12 * col;
      const int y = 28 + 6 * row;
      if (row == height - 1) {
        b.face(x, y);
      } else {
        b.back(x, y);
      }
    }
  }
  return b.finish();
}

// The four aces on their foundations (the closed deck between them) and the fans of four.
PreviewRecord lucky() {
  Builder b(1, 3, 3, 23u);
  b.card(38, 13, 0, 27);
  b.card(58, 13, 0, 14);
  b.card(118, 13, 0, 1);
  b.card(138, 13, 0, 40);
  b.back(86, 12);
  b.back(88, 14);
  for (int fan = 0; fan < 12; ++fan) {
    const int x = 12 + 40 * (fan % 4);
    const int y = 42 + 28 * (fan / 4);
    for (int i = 0; i < 4; ++i) b.face(x + 6 * i, y);
  }
  return b.finish();
}

// Twelve piles of three round a clock, each turned to face the centre, and the stock inside.
PreviewRecord circle() {
  Builder b(1, 3, 3, 37u);
  const int firstTops[4] = {6, 19, 42, 27};
  for (int layer = 0; layer < 3; ++layer) {
    const double radius = 44 - 5 * layer;
    for (int hour = 0; hour < 12; ++hour) {
      const double a = hour * 30 * 3.14159265358979 / 180.0;
      const int x = static_cast<int>(std::lround(80 + radius * std::sin(a)));
      const int y = static_cast<int>(std::lround(55 - radius * std::cos(a)));
      const int angle = (360 - 30 * hour) % 360;
      if (layer == 0 && hour < 4) {
        b.card(x, y, angle, firstTops[hour]);
      } else {
        b.face(x, y, angle);
      }
    }
  }
  for (int i = 0; i < 16; ++i) b.back(80 - i / 4, 55 - i / 4);
  return b.finish();
}

// The draw pile fanned in a row at the top right, a pair of cards a step, its top card face
// up; the grid below it at the left waits empty for the first card.
PreviewRecord blitz() {
  Builder b(1, 10, 8, 41u);
  for (int pair = 0; pair < 25; ++pair) b.back(52 + 4 * pair, 14);
  b.face(52 + 4 * 25, 14);
  return b.finish();
}

// Eight cells either side of the centre ace and the four king blades turned to the corners.
PreviewRecord propeller() {
  Builder b(1, 20, 10, 53u);
  for (int value : {1, 13, 26, 39, 52}) b.reserve(value);
  for (int i = 0; i < 4; ++i) b.face(10, 25 + 20 * i);
  for (int i = 0; i < 4; ++i) b.face(110, 25 + 20 * i);
  b.card(60, 55, 0, 1);
  b.card(80, 35, 315, 13);
  b.card(80, 75, 45, 26);
  b.card(40, 35, 225, 39);
  b.card(40, 75, 135, 52);
  return b.finish();
}

// Five columns by four rows face up, the stock below.
PreviewRecord monte() {
  Builder b(1, 10, 0, 67u);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) b.face(30 + 22 * col, 14 + 23 * row);
  }
  b.back(74, 108);
  return b.finish();
}

// The row of piles, wrapped into four lines of eight.
PreviewRecord accordion() {
  Builder b(1, 2, 2, 71u);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 8; ++col) b.face(12 + 19 * col, 14 + 30 * row);
  }
  return b.finish();
}

// The first foundation card, the reserve of thirteen, four tableau cards and the stock.
PreviewRecord canfield() {
  Builder b(1, 8, 0, 83u);
  b.face(60, 15);
  for (int i = 0; i < 12; ++i) b.back(20, 46 + i / 2);
  b.face(20, 52);
  for (int pile = 0; pile < 4; ++pile) b.face(60 + 25 * pile, 52);
  for (int i = 0; i < 34; ++i) b.back(20 - i / 6, 100 - i / 6);
  return b.finish();
}

// Seven columns: the first a single card, the others that many backs under five faces.
PreviewRecord russian() {
  Builder b(1, 10, 0, 97u);
  for (int col = 0; col < 7; ++col) {
    const int x = 20 + 18 * col;
    int y = 14;
    for (int i = 0; i < col; ++i, y += 5) b.back(x, y);
    const int faces = col == 0 ? 1 : 5;
    for (int i = 0; i < faces; ++i, y += 7) b.face(x, y);
  }
  return b.finish();
}

// Five tableau cards in a cross, the first foundation card in the corner and the stock.
PreviewRecord cross() {
  Builder b(1, 3, 3, 101u);
  b.face(80, 21);
  b.face(50, 55);
  b.face(80, 55);
  b.face(110, 55);
  b.face(80, 89);
  b.face(22, 14);
  for (int i = 0; i < 46; ++i) b.back(24 - i / 8, 100 - i / 8);
  return b.finish();
}

const std::array<PreviewRecord, kPreviewGames>& records() {
  static const std::array<PreviewRecord, kPreviewGames> kRecords = {
      spider(), lucky(), circle(), blitz(), propeller(),
      monte(),  accordion(), canfield(), russian(), cross(),
  };
  return kRecords;
}

}  // namespace

const PreviewRecord& previewRecord(int game) {
  if (game < 0 || game >= kPreviewGames) game = 0;
  return records()[game];
}

PreviewEntry previewEntry(const PreviewRecord& record, int index) {
  const int width = record.kind == 0 ? 3 : 4;
  if (index < 0 || (index + 1) * width > kPreviewValues) return {0, 0, 0, kPreviewEnd};
  const int16_t* v = record.values + index * width;
  if (width == 3) return {v[0], v[1], 0, v[2]};
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace menu
