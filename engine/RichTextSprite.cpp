/*
 * Turns marked-up text into rows of packed cells and draws them as runs of one look. print reads
 * the markup, changes the current colour and style, and hands the characters to putChar, which
 * stores each at the cursor and starts a new line once the row is too wide. The word that crossed
 * the edge moves down only when the next printable character, return or new line arrives;
 * m_bWrapped remembers this between calls. Writing counts rows from the newest stored lines, while
 * paint starts at m_nTopLine, so the view can be scrolled without moving the cursor.
 */
#include "engine/RichTextSprite.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/FileInputStream.h"
#include "base/Files.h"
#include "base/Graphics.h"
#include "base/Integer.h"
#include "base/SyncLock.h"

namespace lang {
namespace {

constexpr int kStyleBits = RichTextSprite::kBold | RichTextSprite::kItalic;
constexpr int kCopyright = 169;

// Keeps a channel's high four bits, clamped first: 200 becomes 12, which getColor turns back into
// 192.
int channelBits(int value, int shift) { return ((std::clamp(value, 0, 255) >> 4) & 15) << shift; }

int charOf(int cell) { return cell & 0xFF; }

bool isPrintable(int c) { return (c >= 32 && c <= 126) || c == kCopyright; }

}  // namespace

RichTextSprite::RichTextSprite(int width, int height, int fontSize, const Color& colour, Color* background,
                               bool keepHistory)
    : m_pBackground(background), m_bKeepHistory(keepHistory) {
  // The largest size whose height fits in the one asked for.
  int size = std::max(1, fontSize);
  m_fonts[0] = make<Font>("Verdana", Font::PLAIN, size);
  m_metrics[0] = m_fonts[0]->getFontMetrics();
  while (m_metrics[0]->getHeight() > fontSize && size > 1) {
    --size;
    m_fonts[0] = make<Font>("Verdana", Font::PLAIN, size);
    m_metrics[0] = m_fonts[0]->getFontMetrics();
  }
  // -1 marks a width that advance has yet to measure.
  for (auto& table : m_advances) std::fill(std::begin(table), std::end(table), -1);
  // The index is passed as the Font style and equals a cell's style bits shifted right by 8: 1
  // bold, 2 italic, 3 both.
  for (int style = 1; style < 4; ++style) {
    m_fonts[style] = make<Font>("Verdana", style, size);
    m_metrics[style] = m_fonts[style]->getFontMetrics();
  }

  m_nWidth = width;
  m_nHeight = height;
  m_nDefaultStyle = 0;
  m_nDefaultColour = channelBits(colour.getRed(), 24) | channelBits(colour.getGreen(), 20) |
                     channelBits(colour.getBlue(), 16);
  m_nBlankCell = m_nDefaultColour | m_nDefaultStyle | ' ';
  m_nColour = m_nDefaultColour;
  m_nStyle = m_nDefaultStyle;

  m_nWrapWidth = width - 4;
  m_nBaselineOffset = m_metrics[0]->getAscent() + 2;
  m_nLineHeight = std::max(1, m_metrics[0]->getAscent() + m_metrics[0]->getDescent());
  // At least one row, even in a sprite too low for a line. A height of 100 with lines of 15 gives
  // 96 / 15 = 6 rows.
  m_nRows = std::max(1, (height - 4) / m_nLineHeight);
  m_nColumns = kColumns;
  for (int i = 0; i < m_nRows; ++i) m_lines.addElement(addLine().get());
}

RichTextSprite::~RichTextSprite() = default;

// The channels are four-bit values here, not the 0 to 255 of setColor, and higher bits are cut
// off: (15, 8, 0) with a bold 'A' packs to 0x0F800141.
int RichTextSprite::packChar(char c, int r, int g, int b, bool bold, bool italic) {
  return ((r & 15) << 24) | ((g & 15) << 20) | ((b & 15) << 16) | (italic ? kItalic : 0) |
         (bold ? kBold : 0) | static_cast<unsigned char>(c);
}

int RichTextSprite::hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void RichTextSprite::setColor(int red, int green, int blue) {
  m_nColour = channelBits(red, 24) | channelBits(green, 20) | channelBits(blue, 16);
}

void RichTextSprite::setBold(bool bold) { m_nStyle = bold ? (m_nStyle | kBold) : (m_nStyle & ~kBold); }

void RichTextSprite::setItalic(bool italic) {
  m_nStyle = italic ? (m_nStyle | kItalic) : (m_nStyle & ~kItalic);
}

void RichTextSprite::print(const String& text) {
  SyncLock lock(this, true);
  const char* s = text.c_str();
  const int n = text.length();
  // Reads the k hex digits at s[at..]: each digit's value, or false when one is missing.
  auto digits = [&](int at, int k, int* out) {
    if (at + k > n) return false;
    for (int d = 0; d < k; ++d)
      if ((out[d] = hexDigit(s[at + d])) < 0) return false;
    return true;
  };
  int i = 0;
  while (i < n) {
    const char c = s[i++];
    if (c != '`') {
      putChar(static_cast<unsigned char>(c));
      continue;
    }
    bool off = false;
    // The slash matters only to b and i; the other codes act the same with or without it.
    if (i < n && s[i] == '/') {
      off = true;
      ++i;
    }
    if (i >= n) break;  // a code cut off by the end of the text
    const char code = s[i++];
    int v[6];
    switch (code) {
      case 'l':
        putChar(10);
        break;
      case 'r':
        putChar(13);
        break;
      case 'b':
        setBold(!off);
        break;
      case 'i':
        setItalic(!off);
        break;
      case 'c':
        // A colour without its digits is dropped; what follows prints as text.
        if (digits(i, 3, v)) {
          setColor(v[0] * 16, v[1] * 16, v[2] * 16);
          i += 3;
        }
        break;
      case 'C':
        if (digits(i, 6, v)) {
          setColor(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
          i += 6;
        }
        break;
      case 'n':
        m_nColour = m_nDefaultColour;
        m_nStyle = m_nDefaultStyle;
        break;
      case '`':
        putChar('`');
        break;
      default:
        break;
    }
  }
  // Settles a wrap left pending by the last character: the space makes putChar carry the word
  // down, which would otherwise stay past the edge until the next print.
  if (m_bWrapped) putChar(32);
  invalidate();
}

void RichTextSprite::printFile(const String& name) {
  Ref<InputStream> in;
  std::vector<byte> bytes;
  try {
    if (name.startsWith("+")) {
      in = make<ByteArrayInputStream>(name);
    } else if (name.length() > 0 && fileExists(name.c_str())) {
      in = make<FileInputStream>(name);
    } else {
      return;
    }
    int chunk = 2048;
    while (static_cast<int>(bytes.size()) < kMaxFileBytes) {
      const int had = static_cast<int>(bytes.size());
      const int want = std::min(chunk, kMaxFileBytes - had);
      // Grown before the read and cut back to what arrived. If read throws, the added zero bytes
      // stay at the end, and putChar drops them as unprintable.
      bytes.resize(static_cast<size_t>(had) + want);
      const int got = in->read(bytes.data(), had, want);
      bytes.resize(static_cast<size_t>(had) + std::max(0, std::min(got, want)));
      if (got <= 0) break;
      chunk = std::min(chunk * 2, kMaxFileBytes);
    }
  } catch (Exception* e) {
    // A file that cannot be read prints what was read before the failure.
    Ref<Exception>::adopt(e);
  }
  if (in) in->close();
  if (bytes.empty()) return;
  print(String(reinterpret_cast<const char*>(bytes.data()), 0, static_cast<int>(bytes.size())));
}

IntArray* RichTextSprite::getLine(int i) {
  if (i < 0 || i >= m_nRows) return nullptr;
  return getStoredLine(m_lines.size() - m_nRows + i);
}

// The pointer is borrowed from m_lines. Do not hold it across newLine, which may take the line out
// and blank it for reuse.
IntArray* RichTextSprite::getStoredLine(int index) {
  SyncLock lock(&m_lines, true);
  if (index < 0 || index >= m_lines.size()) return nullptr;
  return m_lines.elementAs<IntArray>(index);
}

String RichTextSprite::getLineText(int index) {
  SyncLock lock(this, true);
  String text;
  if (IntArray* line = getStoredLine(index)) {
    for (int i = 0; i < line->length && (*line)[i] != 0; ++i) text += static_cast<char>(charOf((*line)[i]));
  }
  return text;
}

void RichTextSprite::setCell(int column, int line, int value) {
  IntArray* cells = getLine(line);
  // The line's own length is the limit, not m_nColumns: a trimmed line no longer takes cells far
  // past its text.
  if (cells == nullptr || column < 0 || column >= cells->length) return;
  (*cells)[column] = value;
}

void RichTextSprite::putCell(int column, int line, char c) {
  setCell(column, line, m_nColour | m_nStyle | static_cast<unsigned char>(c));
}

Ref<IntArray> RichTextSprite::addLine() {
  if (m_pSpareLine) {
    Ref<IntArray> line = std::move(m_pSpareLine);
    return line;
  }
  return make<IntArray>(m_nColumns);
}

void RichTextSprite::trimLine(int i) {
  IntArray* line = getLine(i);
  if (line == nullptr) return;
  int length = 0;
  while (length < line->length && (*line)[length] != 0) ++length;
  // Gives back the unused cells of a finished line but keeps one empty cell after the text: 20
  // characters in 1024 cells shrink to 21. Fewer than 10 spare cells are left alone.
  if (line->length - length >= 10) line->setSize(length + 1);
}

Font* RichTextSprite::getFont(int cell) const {
  switch (cell & kStyleBits) {
    case kBold:
      return m_fonts[1].get();
    case kItalic:
      return m_fonts[2].get();
    case kBold | kItalic:
      return m_fonts[3].get();
    default:
      return m_fonts[0].get();
  }
}

Color RichTextSprite::getColor(int cell) {
  const int bits = cell & kColourBits;
  const Integer key(bits);
  // Only the 12 colour bits form the key, so the cache never holds more than 4096 colours. The
  // lookup key can live on the stack, but the stored one is made on the heap to outlast this call.
  if (auto* cached = cast<Color>(m_colourCache.get(&key))) return *cached;
  Ref<Color> colour =
      make<Color>(((bits >> 24) & 15) * 16, ((bits >> 20) & 15) * 16, ((bits >> 16) & 15) * 16);
  m_colourCache.put(make<Integer>(bits).get(), colour.get());
  return *colour;
}

int RichTextSprite::advance(int style, int c) {
  int& width = m_advances[style & 3][c & 0xFF];
  if (width < 0) {
    const char ch = static_cast<char>(c);
    width = m_metrics[style & 3]->charsWidth(&ch, 0, 1);
  }
  return width;
}

int RichTextSprite::currentLineWidth() {
  IntArray* line = getLine(m_nCursorLine);
  if (line == nullptr) return 0;
  // Measured as it is drawn, each character in its own font: a bold word is wider than
  // the regular font says, and must still end inside the console.
  int width = 0;
  // Cells past the cursor do not count: after a return, old text still lies there while new text
  // overwrites the row.
  const int end = std::min(m_nCursorColumn, line->length);
  for (int i = 0; i < end && (*line)[i] != 0; ++i)
    width += advance(((*line)[i] & kStyleBits) >> 8, charOf((*line)[i]));
  return width;
}

void RichTextSprite::carryWrappedWord() {
  IntArray* previous = getLine(m_nCursorLine - 1);
  IntArray* current = getLine(m_nCursorLine);
  if (previous == nullptr || current == nullptr) return;
  int end = 0;
  while (end < previous->length && (*previous)[end] != 0) ++end;
  int space = -1;
  // Looks back for the last space, which stays on the old line: "hello worlds" breaks at 5 and
  // moves the six characters from 6 on. A space in column 0 does not count as a break.
  for (int i = end - 1; i >= 1; --i) {
    if (charOf((*previous)[i]) == ' ') {
      space = i;
      break;
    }
  }
  // A word longer than the line has no space to break at: its last character, the one
  // that passed the width, moves down alone, so the line ends at the width.
  const int from = space >= 0 ? space + 1 : (end >= 2 ? end - 1 : end);
  // newLine left the cursor at column 0, so the word lands at the start of the row and the cursor
  // ends behind it. Clearing the source cells makes the old line end before the word.
  for (int i = from; i < end && m_nCursorColumn < current->length; ++i) {
    (*current)[m_nCursorColumn++] = (*previous)[i];
    (*previous)[i] = 0;
  }
  trimLine(m_nCursorLine - 1);
}

void RichTextSprite::newLine() {
  trimLine(m_nCursorLine);
  m_nCursorColumn = 0;
  // Until the rows are used up the cursor just steps down through the lines the constructor added;
  // after that it stays on the last row and the store moves instead.
  if (++m_nCursorLine < m_nRows) return;
  m_nCursorLine = m_nRows - 1;
  if (!m_bKeepHistory || m_lines.size() >= kMaxLines) {
    // This reference keeps the array alive through its removal from m_lines.
    Ref<IntArray> oldest(m_lines.elementAs<IntArray>(0));
    m_lines.removeElementAt(0);
    // The remaining lines have each moved down one index, so a scrolled view keeps showing the
    // same text.
    if (m_nTopLine > 0) --m_nTopLine;
    // The oldest line becomes the next new one, widened again when it was trimmed.
    if (oldest) {
      oldest->setSize(m_nColumns);
      std::fill(oldest->data, oldest->data + oldest->length, 0);
      m_pSpareLine = std::move(oldest);
    }
  }
  m_lines.addElement(addLine().get());
}

void RichTextSprite::putChar(int c) {
  SyncLock lock(this, true);
  if (c < 0 && c >= -128) c += 256;  // a signed char
  if (m_bWrapped && (isPrintable(c) || c == 13 || c == 10)) {
    // On row 0 getLine cannot reach the line before, so there is nothing to carry from.
    if (m_nCursorLine > 0) carryWrappedWord();
    m_bWrapped = false;
  }
  if (c == 10) {
    newLine();
    return;
  }
  if (c == 13) {
    m_nCursorColumn = 0;
    return;
  }
  if (!isPrintable(c)) return;
  IntArray* line = getLine(m_nCursorLine);
  if (line != nullptr && m_nCursorColumn < line->length) (*line)[m_nCursorColumn] = m_nColour | m_nStyle | c;
  ++m_nCursorColumn;
  // A space may hang past the edge without wrapping; the next visible character then triggers it.
  // The column limit applies to spaces too, so the cursor never passes the end of a full-size
  // line.
  if (m_nCursorColumn < m_nColumns && (c == ' ' || currentLineWidth() <= m_nWrapWidth)) return;
  putChar(13);
  putChar(10);
  // Set only after the return and new line above: if they saw the flag, they would carry a word
  // before the cursor had reached the new row.
  m_bWrapped = true;
}

Rectangle RichTextSprite::getBounds() {
  SpriteLock lock(this);
  m_bounds.setBounds(m_nX, m_nY, m_nWidth, m_nHeight);
  if (m_pClipRect) m_bounds.intersect(*m_pClipRect);
  return m_bounds;
}

void RichTextSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (g == nullptr || !m_bShown) return;
  Ref<Graphics> clipped = clippedGraphics(g);
  Graphics* target = clipped ? clipped.get() : g;
  if (m_pBackground) {
    target->setColor(*m_pBackground);
    target->fillRect(m_nX, m_nY, m_nWidth, m_nHeight);
  }
  // Lines are never longer than m_nColumns, which equals kColumns, so even a whole line in one
  // look fits.
  char run[kColumns];
  for (int r = 0; r < m_nRows; ++r) {
    IntArray* line = getStoredLine(m_nTopLine + r);
    if (line == nullptr) continue;
    // With an ascent of 12 and a line height of 15, the first baseline lies 2 + 12 + 2 = 16 pixels
    // below the top and the next at 31.
    const int baseline = m_nY + r * m_nLineHeight + 2 + m_nBaselineOffset;
    int pen = m_nX + 2;
    for (int i = 0; i < line->length && (*line)[i] != 0;) {
      // Cells of equal colour and style are drawn in one call; a change in either starts a new run
      // where the pen stopped.
      const int look = (*line)[i] & (kColourBits | kStyleBits);
      int n = 0;
      while (i < line->length && (*line)[i] != 0 && ((*line)[i] & (kColourBits | kStyleBits)) == look)
        run[n++] = static_cast<char>(charOf((*line)[i++]));
      Font* font = getFont(look);
      target->setFont(font);
      target->setColor(getColor(look));
      target->drawChars(run, 0, n, pen, baseline);
      for (int k = 0; k < n; ++k)
        pen += advance((look & kStyleBits) >> 8, static_cast<unsigned char>(run[k]));
    }
  }
  if (clipped) clipped->dispose();
}

}  // namespace lang
