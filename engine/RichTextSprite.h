#pragma once
#include "base/Color.h"
#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/Hashtable.h"
#include "base/IntArray.h"
#include "base/Ref.h"
#include "base/String.h"
#include "base/Vector.h"
#include "engine/Sprite.h"

namespace lang {

class Graphics;

// A scrolling text console: a grid of character cells, each with its own colour and style,
// filled by printing text with a small backtick markup:
//   `l new line    `r return        `b `/b bold on, off   `i `/i italic on, off
//   `cRGB colour from three hex digits (times 16)   `CRRGGBB colour from six hex digits
//   `n default colour and style    `` a backtick    any other letter is dropped
// Words wrap at the sprite's width less a 2-pixel margin on each side. Without history the
// console holds exactly as many lines as it shows and scrolls up as lines are added; with
// history it keeps up to kMaxLines and its owner scrolls by setting the top line.
//
// A cell: bits 24-27 red, 20-23 green, 16-19 blue (the high four bits of each channel),
// bit 9 italic, bit 8 bold, bits 0-7 the character; 0 ends a line's text.
class RichTextSprite : public Sprite {
 public:
  static constexpr int kMaxLines = 251;
  static constexpr int kColumns = 1024;
  static constexpr int kBold = 1 << 8;
  static constexpr int kItalic = 1 << 9;
  static constexpr int kColourBits = 0x0FFF0000;
  // printFile reads no more than this; the console could never show more.
  static constexpr int kMaxFileBytes = 1 << 20;

  // The font is "Verdana" at fontSize or the largest smaller size whose height fits in it.
  // background (referenced) fills the sprite before the text; null leaves it transparent.
  RichTextSprite(int width, int height, int fontSize, const Color& colour, Color* background,
                 bool keepHistory);
  ~RichTextSprite() override;

  void print(const String& text);
  // "+name" from the resource library; anything else a file, when it exists.
  void printFile(const String& name);
  void putChar(int c);

  void setColor(int red, int green, int blue);
  void setBold(bool bold);
  void setItalic(bool italic);

  static int packChar(char c, int r, int g, int b, bool bold, bool italic);
  static int hexDigit(char c);

  // Line i of the last `rows` lines; null outside them.
  IntArray* getLine(int i);
  // Out-of-range cells are ignored.
  void setCell(int column, int line, int value);
  void putCell(int column, int line, char c);
  // The spare line, or a new one of kColumns empty cells.
  Ref<IntArray> addLine();
  void trimLine(int i);
  Font* getFont(int cell) const;
  Color getColor(int cell);

  void paint(Graphics* g) override;
  Rectangle getBounds() override;

  int getRows() const { return m_nRows; }
  int getLineHeight() const { return m_nLineHeight; }
  int getLineCount() { return m_lines.size(); }
  // Line index among all stored lines, oldest first; null outside them.
  IntArray* getStoredLine(int index);
  int getTopLine() const { return m_nTopLine; }
  void setTopLine(int line) { m_nTopLine = line; }
  int getCursorColumn() const { return m_nCursorColumn; }
  int getCursorLine() const { return m_nCursorLine; }
  Font* getRegularFont() const { return m_fonts[0].get(); }
  // The text of a stored line without its markup: its characters up to the first empty cell.
  String getLineText(int index);

 private:
  // Width of the current line's cells up to the cursor, each in its own font.
  int currentLineWidth();
  // The advance of one character in the font of the style (0 regular .. 3 bold italic),
  // measured once: text is drawn without kerning, so a run is as wide as its characters.
  int advance(int style, int c);
  // Moves the word that did not fit at the end of the previous line to the current one.
  void carryWrappedWord();
  void newLine();

  Ref<Font> m_fonts[4];  // regular, bold, italic, bold italic
  Ref<FontMetrics> m_metrics[4];
  int m_advances[4][256];
  Ref<Color> m_pBackground;
  int m_nLineHeight = 1;
  int m_nRows = 1;
  int m_nColumns = kColumns;
  int m_nCursorColumn = 0;
  int m_nCursorLine = 0;
  int m_nBaselineOffset = 0;
  int m_nWrapWidth = 0;
  int m_nDefaultColour = 0;
  int m_nDefaultStyle = 0;
  int m_nBlankCell = 0;
  int m_nColour = 0;
  int m_nStyle = 0;
  bool m_bWrapped = false;
  bool m_bKeepHistory;
  Vector m_lines;
  Ref<IntArray> m_pSpareLine;
  int m_nTopLine = 0;
  Hashtable m_colourCache;
};

}  // namespace lang
