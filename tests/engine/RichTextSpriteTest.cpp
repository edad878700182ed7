// The text console: its markup, word wrap, scrolling and history, files, and what a paint
// leaves on a back buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Color.h"
#include "base/FontMetrics.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "engine/RichTextSprite.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"

namespace {

using lang::Color;
using lang::IntArray;
using lang::make;
using lang::Ref;
using lang::RichTextSprite;
using lang::String;

constexpr int kBold = RichTextSprite::kBold;
constexpr int kItalic = RichTextSprite::kItalic;

// The defaults give a console roomy enough that short texts don't wrap. It has no background
// colour, and without history it keeps only the lines it can show.
Ref<RichTextSprite> console(int width = 600, int height = 200, bool history = false) {
  return make<RichTextSprite>(width, height, 12, Color::white, nullptr, history);
}

// Cell i of stored line `line`.
int cell(RichTextSprite* c, int line, int i) {
  // Gives -1 for a missing line and for a cell past the line's end. Finished lines are trimmed, so
  // their length depends on their text.
  IntArray* l = c->getStoredLine(line);
  return l != nullptr && i < l->length ? (*l)[i] : -1;
}

int colourOf(int cell) { return cell & RichTextSprite::kColourBits; }
int styleOf(int cell) { return cell & (kBold | kItalic); }
// The colour bits of default text, with no character and no style, to compare with what colourOf
// returns.
const int kWhiteBits = RichTextSprite::packChar(0, 15, 15, 15, false, false);

// Width of a stored line as drawn, each character in its own font, up to its last
// visible character (spaces may run on past the edge, where they show nothing).
int drawnWidth(RichTextSprite* c, int line) {
  IntArray* l = c->getStoredLine(line);
  int end = 0;
  // A line ends at its first zero cell or at its length, whichever comes first, since the line
  // being written still has its full length.
  for (int i = 0; l != nullptr && i < l->length && (*l)[i] != 0; ++i)
    if (((*l)[i] & 0xFF) != ' ') end = i + 1;
  int width = 0;
  for (int i = 0; i < end; ++i) {
    const char ch = static_cast<char>((*l)[i] & 0xFF);
    // Each cell names its own font through its style bits, so a line that mixes bold and regular
    // is summed one character at a time.
    width += c->getFont((*l)[i])->getFontMetrics()->charsWidth(&ch, 0, 1);
  }
  return width;
}

// The stored lines' texts joined by '|'.
std::string allText(RichTextSprite* c) {
  std::string out;
  // Empty lines add their bar too: a blank console of n rows gives n - 1 bars.
  for (int i = 0; i < c->getLineCount(); ++i) out += std::string(i ? "|" : "") + c->getLineText(i).c_str();
  return out;
}

TEST(RichTextSprite, MarkupOfEveryCode) {
  struct Case {
    const char* name;
    const char* text;
    const char* shown;  // the stored lines joined by '|', trailing empty lines left out
  };
  // A return moves to column 0 without clearing, so "abcd" then "XY" leaves "XYcd". A colour code
  // with bad digits loses only its backtick and letter; what follows is printed. The "c" after
  // \x7f is a literal of its own because it would otherwise be read as another hex digit.
  const Case kCases[] = {
      {"plain", "Spider", "Spider"},
      {"doubled backtick", "a``b", "a`b"},
      {"new line", "one`ltwo", "one|two"},
      {"line feed", "one\ntwo", "one|two"},
      {"return overwrites", "abcd`rXY", "XYcd"},
      {"carriage return", "abcd\rX", "Xbcd"},
      {"bold and italic print nothing", "`bB`/b`iI`/i`n", "BI"},
      {"colours print nothing", "`cF00red`C00FF00green", "redgreen"},
      {"unknown code is dropped", "a`zb`/qc", "abc"},
      {"backtick at the end", "end`", "end"},
      {"slash at the end", "end`/", "end"},
      {"colour without its digits", "`c1", "1"},
      {"colour with a non-digit", "`cF0Gx", "F0Gx"},
      {"long colour cut short", "`C12345", "12345"},
      {"controls ignored",
       "a\tb\x01\x7f"
       "c",
       "abc"},
      {"high characters but the copyright sign",
       "x\x80\xa0\xa9\xff"
       "y",
       "x\xa9y"},
  };
  for (const Case& c : kCases) {
    // A new console for each case, so that cursor, colour and style don't carry over.
    Ref<RichTextSprite> con = console();
    con->print(c.text);
    // The console starts with all its rows stored, so the rows below the text leave bars that are
    // trimmed before comparing.
    std::string shown = allText(con.get());
    while (shown.size() >= 1 && shown.back() == '|') shown.pop_back();
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

TEST(RichTextSprite, ColoursAndStylesReachTheCells) {
  Ref<RichTextSprite> con = console();
  // A small c takes three hex digits, a capital C six, of which the high digit of each pair
  // counts: FF8040 is stored as 15, 8, 4. Bold and italic switch on and off separately, and `n
  // puts back the default colour and clears both styles.
  con->print("`cF00R`n`CFF8040O`n`bB`iJ`/bI`/iN`b`iX`nD");
  struct Expect {
    int index;
    char c;
    int colour;
    int style;
  };
  const Expect kCells[] = {
      {0, 'R', RichTextSprite::packChar(0, 15, 0, 0, false, false), 0},
      {1, 'O', RichTextSprite::packChar(0, 15, 8, 4, false, false), 0},
      {2, 'B', kWhiteBits, kBold},
      {3, 'J', kWhiteBits, kBold | kItalic},
      {4, 'I', kWhiteBits, kItalic},
      {5, 'N', kWhiteBits, 0},
      {6, 'X', kWhiteBits, kBold | kItalic},
      {7, 'D', kWhiteBits, 0},
  };
  for (const Expect& e : kCells) {
    const int v = cell(con.get(), 0, e.index);
    EXPECT_EQ(v & 0xFF, e.c) << e.index;
    EXPECT_EQ(colourOf(v), e.colour) << e.c;
    EXPECT_EQ(styleOf(v), e.style) << e.c;
  }
  // A red word, then the default colour again.
  const Color red = con->getColor(cell(con.get(), 0, 0));
  // Channels are stored in 4 bits and come back times 16: 15 gives 240, 8 gives 128 and 4 gives
  // 64. White therefore reads back as 240, not 255.
  EXPECT_EQ(red.value, Color(240, 0, 0).value);
  EXPECT_EQ(con->getColor(cell(con.get(), 0, 7)).value, Color(240, 240, 240).value);
  EXPECT_EQ(con->getColor(cell(con.get(), 0, 1)).value, Color(240, 128, 64).value);
  // Fonts by style.
  EXPECT_EQ(con->getFont(cell(con.get(), 0, 2))->getStyle(), lang::Font::BOLD);
  EXPECT_EQ(con->getFont(cell(con.get(), 0, 3))->getStyle(), lang::Font::BOLD | lang::Font::ITALIC);
  EXPECT_EQ(con->getFont(cell(con.get(), 0, 4))->getStyle(), lang::Font::ITALIC);
  EXPECT_EQ(con->getFont(cell(con.get(), 0, 5))->getStyle(), lang::Font::PLAIN);
}

TEST(RichTextSprite, CellHelpers) {
  // Red sits at bit 24, green at 20, blue at 16 and the character in the low byte: 15, 8 and 1
  // make 0x0F810000.
  EXPECT_EQ(RichTextSprite::packChar('A', 15, 8, 1, true, true), 0x0F810000 | kBold | kItalic | 'A');
  // Where char is signed, '\xa9' is negative; it must become 169 without spilling ones into the
  // colour and style bits.
  EXPECT_EQ(RichTextSprite::packChar('\xa9', 0, 0, 0, false, false), 169);
  const struct {
    char c;
    int v;
  } kDigits[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10},
                 {'F', 15}, {'g', -1}, {'G', -1}, {'`', -1}, {' ', -1}};
  for (const auto& d : kDigits) EXPECT_EQ(RichTextSprite::hexDigit(d.c), d.v) << d.c;
  Ref<RichTextSprite> con = console();
  // Channels from 0 to 255 are cut to their high four bits: 255 gives 15, 17 gives 1 and 15 gives
  // 0.
  con->setColor(255, 17, 15);
  con->setBold(true);
  con->putChar('q');
  EXPECT_EQ(cell(con.get(), 0, 0), RichTextSprite::packChar('q', 15, 1, 0, true, false));
  // Cells outside the grid are ignored.
  con->setCell(5000, 0, 'x');
  con->setCell(-1, 0, 'x');
  con->setCell(0, 99, 'x');
  EXPECT_EQ(con->getLine(99), nullptr);
}

TEST(RichTextSprite, WordsWrapWholeAtTheWidth) {
  Ref<RichTextSprite> con = console(160, 300);
  const std::string words = "Gather the cards of every suit into eight runs from King down to Ace";
  con->print(words.c_str());
  // The text has 4 pixels less than the console's width.
  const int wrap = 160 - 4;
  std::string joined;
  int used = 0;
  for (int i = 0; i < con->getLineCount(); ++i) {
    const std::string line = con->getLineText(i).c_str();
    // The rows below the text are still empty and have no first character to look at.
    if (line.empty()) continue;
    ++used;
    EXPECT_LE(drawnWidth(con.get(), i), wrap) << line;
    joined += line;
    // Every line ends at a word's end and the next starts at a word.
    EXPECT_NE(line.front(), ' ') << line;
  }
  // Makes sure the text was long enough to wrap at all.
  EXPECT_GE(used, 3);
  // Spaces are taken out of both sides, so the comparison covers the letters and their order, not
  // where the spaces at a break end up.
  std::string expected = words;
  expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_EQ(joined, expected);
  // No word was split: each stored line is a run of whole words.
  for (int i = 0; i < con->getLineCount(); ++i) {
    std::string line = con->getLineText(i).c_str();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) {
      EXPECT_NE(words.find(line), std::string::npos) << line;
    }
  }
}

TEST(RichTextSprite, AWordLongerThanTheLineBreaksAtTheWidth) {
  Ref<RichTextSprite> con = console(80, 300);
  const std::string word(40, 'W');
  con->print(word.c_str());
  std::string joined;
  for (int i = 0; i < con->getLineCount(); ++i) {
    // With no space to break at, the word has to be cut wherever the next letter would pass 76
    // pixels.
    EXPECT_LE(drawnWidth(con.get(), i), 80 - 4) << i;
    joined += con->getLineText(i).c_str();
  }
  // The pieces join up to the whole word: no letter is lost at a break and no hyphen is put in.
  EXPECT_EQ(joined, word);
  // Cursor lines count from 0, so this means at least four lines were used.
  EXPECT_GE(con->getCursorLine(), 3);
}

TEST(RichTextSprite, BoldWordsAreMeasuredInTheirOwnFont) {
  // Bold is wider than regular; measured in the regular font these lines would pass the edge.
  Ref<RichTextSprite> con = console(200, 400);
  con->print("`bWWW MMM WWW MMM WWW MMM WWW MMM WWW MMM WWW MMM`/b");
  for (int i = 0; i < con->getLineCount(); ++i) EXPECT_LE(drawnWidth(con.get(), i), 200 - 4) << i;
}

// What the console paints stays inside its rectangle: lines of bold words, a word longer than
// the line, and the instruction pages' lines that open in bold.
TEST(RichTextSprite, NothingIsPaintedPastTheRightEdge) {
  const struct {
    const char* name;
    int width;
    const char* text;
  } kCases[] = {
      {"bold words", 200, "`bWWW MMM WWW MMM WWW MMM WWW MMM WWW MMM WWW MMM`/b"},
      {"a word longer than the line", 80, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
      {"a line that opens in bold", 480,
       "`bLayout:`/b the centre with its Ace, four blades around it, eight cells of one card each, the "
       "stock and its waste."},
  };
  for (const auto& c : kCases) {
    Ref<RichTextSprite> con = make<RichTextSprite>(c.width, 200, 12, Color::white, nullptr, false);
    // The offset tells a right edge counted from the console's x apart from one counted from the
    // image's.
    con->setLocation(10, 0);
    con->print(c.text);
    // The image reaches 30 pixels past the console's right edge, so text that runs over has
    // somewhere to show.
    Ref<lang::Image> img = make<lang::Image>(c.width + 40, 200, 1, false);
    // The console has no background, so a pixel that is no longer this black was painted by text.
    std::fill(img->getPixels(), img->getPixels() + (c.width + 40) * 200, 0xFF000000u);
    con->paint(img->getGraphics().get());
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < c.width + 40; ++x)
        if (img->getPixels()[y * (c.width + 40) + x] != 0xFF000000u) ++(x < 10 + c.width ? inside : outside);
    // Without this, a console that painted nothing would pass the check below.
    EXPECT_GT(inside, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

TEST(RichTextSprite, WithoutHistoryItScrollsUp) {
  // Three rows exactly.
  Ref<RichTextSprite> probe = console();
  // The rows are (height - 4) / line height, so this height gives exactly three with nothing left
  // over.
  const int h = 3 * probe->getLineHeight() + 4;
  Ref<RichTextSprite> con = console(300, h, false);
  ASSERT_EQ(con->getRows(), 3);
  EXPECT_EQ(con->getLineCount(), 3);
  con->print("one`ltwo`lthree`lfour`lfive");
  EXPECT_EQ(con->getLineCount(), 3);
  // Five lines in three rows push the first two out for good, and the cursor stays on the bottom
  // row.
  EXPECT_EQ(allText(con.get()), "three|four|five");
  EXPECT_EQ(con->getCursorLine(), 2);
  EXPECT_EQ(con->getTopLine(), 0);
  // Scrolled-off lines come back as fresh, full-width lines.
  con->print("`lsix`lseven`leight");
  EXPECT_EQ(allText(con.get()), "six|seven|eight");
  // The line still being written keeps its full length, because it may yet be filled; only
  // finished ones are trimmed.
  EXPECT_EQ(con->getStoredLine(2)->length, RichTextSprite::kColumns);
}

TEST(RichTextSprite, HistoryKeepsUpTo251Lines) {
  Ref<RichTextSprite> con = console(300, 100, true);
  const int rows = con->getRows();
  // Each text ends in a break, so 300 of them make 301 lines, counting the empty one the cursor is
  // on.
  for (int i = 0; i < 300; ++i) con->print(("line " + std::to_string(i) + "`l").c_str());
  EXPECT_EQ(con->getLineCount(), RichTextSprite::kMaxLines);
  // The last line is the empty one after the last break; the oldest were dropped.
  EXPECT_EQ(std::string(con->getLineText(RichTextSprite::kMaxLines - 2).c_str()), "line 299");
  EXPECT_EQ(std::string(con->getLineText(0).c_str()), "line " + std::to_string(300 - 250));
  // The cursor line is a row of the screen, not an index into the history, so it stays at the
  // bottom row.
  EXPECT_EQ(con->getCursorLine(), rows - 1);
  // The owner's top line follows the text as the oldest lines drop.
  con->setTopLine(10);
  con->print("more`l");
  // Dropping the oldest line moves the others down by one index, so 10 becomes 9 to keep the same
  // text on top. At 0 there is nothing to follow, and it must not turn negative.
  EXPECT_EQ(con->getTopLine(), 9);
  con->setTopLine(0);
  con->print("more`l");
  EXPECT_EQ(con->getTopLine(), 0);
}

TEST(RichTextSprite, HistoryBelowTheCapGrowsAndKeepsTheTopLine) {
  Ref<RichTextSprite> con = console(300, 100, true);
  const int rows = con->getRows();
  for (int i = 0; i < rows + 5; ++i) con->print("x`l");
  // One line for each of the rows + 5 texts and the empty one after the last break. Nothing is
  // dropped yet, so the top line stays put.
  EXPECT_EQ(con->getLineCount(), rows + 6);
  EXPECT_EQ(con->getTopLine(), 0);
  EXPECT_EQ(std::string(con->getLineText(0).c_str()), "x");
}

TEST(RichTextSprite, FinishedLinesAreTrimmed) {
  Ref<RichTextSprite> con = console();
  con->print("short`lnext");
  EXPECT_EQ(con->getStoredLine(0)->length, 6);  // five characters and the end mark
  EXPECT_EQ(con->getStoredLine(1)->length, RichTextSprite::kColumns);
}

TEST(RichTextSprite, FontFitsTheSizeAskedFor) {
  for (int size : {9, 12, 16}) {
    Ref<RichTextSprite> con = make<RichTextSprite>(300, 200, size, Color::white, nullptr, false);
    Ref<lang::FontMetrics> fm = con->getRegularFont()->getFontMetrics();
    EXPECT_LE(fm->getHeight(), size) << size;
    // Lines are set without the font's leading, so the line height can't be taken from the font's
    // full height.
    EXPECT_EQ(con->getLineHeight(), fm->getAscent() + fm->getDescent());
    EXPECT_EQ(con->getRows(), (200 - 4) / con->getLineHeight());
  }
  // A console lower than one line still has one.
  EXPECT_EQ(console(100, 2)->getRows(), 1);
}

// Rows y0..y1-1 of img with at least one pixel near colour (the glyphs' edges blend with
// what lies below, so only their cores carry the colour itself).
int rowsWith(lang::Image* img, uint32_t colour, int y0, int y1) {
  // Each colour channel may differ by up to 60, and alpha is ignored. Against 240, 0, 0 a pixel
  // needs at least 180 red and at most 60 of green and blue.
  auto near = [colour](uint32_t p) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 60)
        return false;
    return true;
  };
  int n = 0;
  // The range is cut to the image, so callers may pass rows beyond it.
  for (int y = std::max(y0, 0); y < std::min(y1, img->getHeight()); ++y)
    for (int x = 0; x < img->getWidth(); ++x)
      if (near(img->getPixels()[y * img->getWidth() + x])) {
        ++n;
        // Rows are counted, not pixels, so one hit is enough.
        break;
      }
  return n;
}

TEST(RichTextSprite, PaintsBackgroundAndColouredRuns) {
  // Its blue of 96 is more than 60 away from that of red, green and near-white text, so the
  // background itself is never counted as text. The grey around the console differs from them by
  // more than 60 too.
  Ref<Color> back = make<Color>(0, 0, 96);
  Ref<RichTextSprite> con = make<RichTextSprite>(200, 80, 12, Color::white, back.get(), false);
  con->setLocation(10, 5);
  con->print("`bRed:`/b `cF00alert`n`l`C00F000green");
  Ref<lang::Image> img = make<lang::Image>(220, 100, 1, false);
  std::fill(img->getPixels(), img->getPixels() + 220 * 100, 0xFF808080u);
  con->paint(img->getGraphics().get());
  const uint32_t* p = img->getPixels();
  EXPECT_EQ(p[5 * 220 + 10], back->value);    // the console's corner
  // The last pixel inside is x = 10 + 200 - 1 = 209, y = 5 + 80 - 1 = 84; a pixel is found at y *
  // 220 + x.
  EXPECT_EQ(p[84 * 220 + 209], back->value);  // the opposite corner
  EXPECT_EQ(p[4 * 220 + 10], 0xFF808080u);    // just outside
  EXPECT_EQ(p[5 * 220 + 210], 0xFF808080u);
  const int lh = con->getLineHeight();
  const uint32_t red = Color(240, 0, 0).value;
  const uint32_t green = Color(0, 240, 0).value;
  EXPECT_GT(rowsWith(img.get(), red, 5, 5 + 4 + lh), 3);
  // Red must end with the first line and green must begin with the second, which shows that the
  // colour changes with the text and the break moves down by one line height.
  EXPECT_EQ(rowsWith(img.get(), red, 5 + 4 + lh, 100), 0);
  EXPECT_GT(rowsWith(img.get(), green, 5 + 4 + lh, 5 + 4 + 2 * lh), 3);
  EXPECT_EQ(rowsWith(img.get(), green, 0, 5 + 2 + lh), 0);
  // White bold text at the start of the first line.
  EXPECT_GT(rowsWith(img.get(), Color(240, 240, 240).value, 5, 5 + 4 + lh), 3);
}

TEST(RichTextSprite, TopLineScrollsWhatIsPaintedAndStaysSafeOutOfRange) {
  Ref<RichTextSprite> con = make<RichTextSprite>(200, 60, 12, Color::white, nullptr, true);
  // The red line resets its colour before the break, so the lines after it are in the default
  // colour again.
  for (int i = 0; i < 20; ++i) con->print(i == 7 ? "`cF00seven`n`l" : "line`l");
  Ref<lang::Image> img = make<lang::Image>(200, 60, 1, false);
  const uint32_t red = Color(240, 0, 0).value;
  con->paint(img->getGraphics().get());
  EXPECT_EQ(rowsWith(img.get(), red, 0, 60), 0);
  con->setTopLine(7);
  // The image isn't cleared in between, but the first paint left no red, so red found now comes
  // from this one.
  con->paint(img->getGraphics().get());
  EXPECT_GT(rowsWith(img.get(), red, 0, 4 + con->getLineHeight()), 3);
  // There are 21 lines, so 20 is the last index. The values lie below the start, at the end and
  // far past it; nothing is compared, the paints only have to return.
  for (int top : {-50, -1, 19, 20, 1000}) {
    con->setTopLine(top);
    con->paint(img->getGraphics().get());
  }
}

TEST(RichTextSprite, BoundsAreItsRectangleCutByTheClip) {
  Ref<RichTextSprite> con = console(200, 100);
  con->setLocation(30, 40);
  lang::Rectangle b = con->getBounds();
  EXPECT_EQ(b.x, 30);
  EXPECT_EQ(b.y, 40);
  EXPECT_EQ(b.width, 200);
  EXPECT_EQ(b.height, 100);
  lang::Rectangle clip(0, 0, 100, 60);
  con->setClipRect(&clip);
  b = con->getBounds();
  // The console covers x 30 to 230 and y 40 to 140; the clip ends at 100 and 60, which leaves 70
  // by 20.
  EXPECT_EQ(b.width, 70);
  EXPECT_EQ(b.height, 20);
  EXPECT_FALSE(con->instanceOf("RichTextSprite"));  // it answers as a sprite
  EXPECT_TRUE(con->instanceOf("Sprite"));
}

TEST(RichTextSprite, PrintsFilesAndIgnoresMissingOnes) {
  // The process id keeps test runs at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "console_" + std::to_string(getpid()) + ".txt";
  {
    // Longer than the first read, so the buffer has to grow.
    std::ofstream f(path, std::ios::binary);
    // The stream lives in its own block so that it is flushed and closed before the console reads
    // the file.
    f << "`bTitle`/b\n";
    for (int i = 0; i < 400; ++i) f << "word ";
    f << "\nlast";
  }
  Ref<RichTextSprite> con = console(400, 200, true);
  con->printFile(path.c_str());
  EXPECT_EQ(std::string(con->getLineText(0).c_str()), "Title");
  EXPECT_EQ(styleOf(cell(con.get(), 0, 0)), kBold);
  EXPECT_GT(con->getLineCount(), 10);
  // The file has no break at its end, so its last word is on the last stored line.
  EXPECT_EQ(std::string(con->getLineText(con->getLineCount() - 1).c_str()), "last");
  std::remove(path.c_str());

  Ref<RichTextSprite> empty = console();
  empty->printFile("no such file.txt");
  empty->printFile("");
  empty->printFile("+nosuchtext");
  empty->printFile(::testing::TempDir().c_str());  // a folder
  // Only the bars between the blank rows remain: no failed read printed anything, not even a line
  // break.
  EXPECT_EQ(allText(empty.get()), std::string(empty->getRows() - 1, '|'));
}

TEST(RichTextSprite, PrintsTextsOfTheResourceLibrary) {
  fixtures::TempDir dir("console");
  plat::ResourceLibraryWriter writer;
  const std::string text = "`bRules`/b`lsecond line";
  // The entry is stored in capitals and asked for in small letters below, so the lookup must
  // ignore case. The "+" sends printFile to the library instead of to a file.
  writer.addFile("TINSTX", std::vector<uint8_t>(text.begin(), text.end()));
  fixtures::writeFile(dir.file("tovrin.dll"), writer.build());
  lang::setResourceLibraryName(String(dir.file("tovrin.dll").c_str()));
  Ref<RichTextSprite> con = console();
  con->printFile("+tinstx");
  con->printFile("+tinstmissing");
  // The library name is shared by the whole process, so it is cleared before later tests can look
  // there.
  lang::setResourceLibraryName(String());
  EXPECT_EQ(std::string(con->getLineText(0).c_str()), "Rules");
  EXPECT_EQ(styleOf(cell(con.get(), 0, 0)), kBold);
  EXPECT_EQ(std::string(con->getLineText(1).c_str()), "second line");
}

// The instruction pages as the instructions dialog shows them: a console 20 pixels
// narrower than its 500-pixel background, the page buttons over its last 31 pixels.
TEST(RichTextSprite, InstructionPagesFitTheirConsole) {
  const std::filesystem::path kTexts = std::filesystem::path(QB_SOURCE_DIR) / "assets/texts";
  const int width = 500 - 20;
  // This is 259: the console's height of 290 less the 31 pixels under the buttons.
  const int usable = 320 + 26 - 26 - 5 - 56;
  std::vector<std::string> names = {"tinst.txt"};
  for (int g = 0; g < 10; ++g) names.push_back("tinst" + std::to_string(g) + ".txt");
  for (const std::string& name : names) {
    Ref<RichTextSprite> con = make<RichTextSprite>(width, 320 + 26 - 56, 12, Color::white, nullptr, true);
    const int fits = (usable - 4) / con->getLineHeight();
    con->printFile((kTexts / name).string().c_str());
    // Stays -1 when a page shows no text. printFile says nothing about a missing file, so the
    // check for at least four lines below also catches a page that isn't there.
    int last = -1;
    for (int i = 0; i < con->getLineCount(); ++i) {
      const std::string line = con->getLineText(i).c_str();
      if (line.find_first_not_of(' ') != std::string::npos) last = i;
      // A doubled backtick prints one and would fail here as well, so the pages can't use it.
      EXPECT_EQ(line.find('`'), std::string::npos) << name << ": markup left in " << line;
      EXPECT_LE(drawnWidth(con.get(), i), width - 4) << name << ": " << line;
    }
    EXPECT_GE(last, 3) << name;
    // Line indexes start at 0, so the last one used must be below the number that fits.
    EXPECT_LT(last, fits) << name << " needs " << last + 1 << " lines; the page shows " << fits;
  }
}

}  // namespace
