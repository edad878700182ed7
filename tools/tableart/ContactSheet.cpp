/*
 * Paints one large sheet on which the table's pictures can be judged in use. makeContactSheet
 * first packs the pictures to learn how tall a panel is, sizes the sheet from that, then paints a
 * mock table and a picture panel for each scheme, with a menu and three dialogs underneath. Each
 * mock screen is drawn on its own 640 by 480 canvas and then copied across, so its coordinates are
 * screen coordinates. The pictures come from one shared AssetImages map that the drawing code
 * reads without changing; the lost-game look works on a copy.
 */
#include "tools/tableart/ContactSheet.h"

#include <algorithm>
#include <vector>

#include "tools/artkit/Font.h"
#include "tools/tableart/Assets.h"
#include "tools/tableart/Cards.h"
#include "tools/tableart/DialogArt.h"
#include "tools/tableart/MenuArt.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Table.h"
#include "tools/tableart/Widgets.h"

namespace tableart {
namespace {

constexpr int kPanelW = 1220;

// The reference points into the map, so it lasts as long as that entry does. at() throws
// std::out_of_range for an absent name, so a missing picture stops the sheet instead of leaving a
// gap.
const artkit::Canvas& img(const AssetImages& images, const std::string& name) { return *images.at(name); }

// Row of the face strip that holds a suit.
int rowOf(int suit) {
  // Inverts kRowSuit by search: suit 0 is found at row 2, suit 1 at row 0, suit 2 at row 3 and
  // suit 3 at row 1.
  for (int r = 0; r < 4; ++r)
    if (kRowSuit[r] == suit) return r;
  return 0;
}

// value packs a card as suit * 13 + rank, and a negative value means face down. For 38 the rank is
// 12 and the suit 2, the king of clubs, taken from column 12 of row 3. faces is a separate
// argument so that mockTable can pass its lightened strip.
void card(artkit::Canvas& dst, const AssetImages& im, const artkit::Canvas& faces, int value, int scheme,
          double x, double y) {
  if (value < 0) {
    dst.drawCell(img(im, "icardbacks"), kCardW, kCardH, 0, scheme, x, y);
    return;
  }
  // The blank card goes down first and the markings over it; the reverse order would cover them.
  dst.draw(img(im, "icardface"), x, y);
  dst.drawCell(faces, kCardW, kCardH, value % 13, rowOf(value / 13), x, y);
}

void mockTable(artkit::Canvas& sheet, const AssetImages& im, int scheme, double ox, double oy) {
  artkit::Canvas table(640, 480);
  table.draw(img(im, "ibg"), 0, 0);
  // Tinting comes straight after the background and before the cards, so that only the felt takes
  // the scheme's colour.
  tintTable(table, scheme);
  const bool lost = scheme == 2;
  // Lost games show every card lightened.
  artkit::Canvas faces(13 * kCardW, 4 * kCardH);
  // A private copy: lighten works in place, and the stored strip is still needed for the panels
  // and the other schemes.
  faces.draw(img(im, "icards"), 0, 0);
  if (lost) lighten(faces);
  // Stock and the finished sequences.
  for (int i = 0; i < 5; ++i) card(table, im, faces, -1, scheme, 4 + 4 * i, 16);
  // Values 12, 25 and 38 are the kings of spades, hearts and clubs. The step is 4 * 13 + 8 = 60,
  // giving x 80, 140 and 200.
  for (int i = 0; i < 3; ++i) card(table, im, faces, 12 + 13 * i, scheme, 80 + 4 * 13 * i + 8 * i, 16);
  // Ten columns: backs, then a run of faces.
  const int downs[10] = {5, 4, 4, 5, 3, 4, 2, 4, 4, 3};
  const int ups[10] = {3, 2, 5, 1, 4, 2, 6, 3, 1, 2};
  int v = 7;
  for (int p = 0; p < 10; ++p) {
    double y = 105;
    const double x = 63 * (p + 1) - 59;
    // y runs on from this loop into the next. In column 0 the five backs start at 105 and the
    // first face lands at 105 + 5 * 15 = 180.
    for (int i = 0; i < downs[p]; ++i, y += 15) card(table, im, faces, -1, scheme, x, y);
    for (int i = 0; i < ups[p]; ++i, y += 20) {
      // A fixed scatter of cards, not a legal run, so the sheet comes out the same each time. The
      // first face is 7 * 7 = 49, the jack of diamonds; the next is (56 + 14) % 52 = 18, the six
      // of hearts.
      card(table, im, faces, (v * 7 + p * 11 + i * 14) % 52, scheme, x, y);
      ++v;
    }
  }
  const int nameRow = 0;
  table.drawCell(img(im, "inames"), kNameW, kNameH, 0, nameRow, (640 - kNameW) / 2, 440 - kNameH);
  // Bar: menu and undo at the left, score in the middle, deal at the right.
  const bool popup = scheme == 0 || scheme == 4;
  // The remainder keeps the row within 0 to 3, so scheme 4 shows row 0 again.
  table.drawCell(img(im, "ibdeal"), 100, 26, 0, scheme % 4, 14, 446);
  table.drawCell(img(im, "ibundo"), 84, 26, 0, scheme == 3 ? 1 : 0, 122, 446);
  table.drawCell(img(im, "ibmenu"), 84, 26, 0, popup ? 1 : 0, 542, 446);
  const char* score = "12,345";
  // Half of six full cells to the left of centre, moved 3 to the right because the comma advances
  // by just half a cell.
  double sx = 320 - 6 * kDigitW / 2.0 + 3;
  for (const char* p = score; *p; ++p) {
    // Digits start at cell 5, so '1' is cell 6. The comma is cell 3 counted in half-width cells,
    // which is why the width passed below changes with it.
    const int g = *p == ',' ? 3 : 5 + (*p - '0');
    table.drawCell(img(im, "idigits"), *p == ',' ? kDigitW / 2 : kDigitW, kDigitH, g, 0, sx, 448);
    sx += *p == ',' ? kDigitW / 2 : kDigitW;
  }
  // Deck picture as it rises at the start of a deal.
  const double dx = 470, dy = 326;
  // The clip cuts the deck pictures off at y 441, above the buttons at 446. It has to be restored
  // before the boxes and the popup menu are drawn.
  cairo_save(table.cr());
  cairo_rectangle(table.cr(), 0, 0, 640, 441);
  cairo_clip(table.cr());
  table.draw(img(im, "ideckcase"), dx, dy + 2);
  table.drawCell(img(im, "ideckstack"), kStackW, kStackH, 0, scheme, dx + 62, dy + 24);
  table.drawCell(img(im, "ideckdeal"), kDealW, kDealH, 0, scheme % 2, dx + 90, dy);
  cairo_restore(table.cr());
  // Schemes 1 and 3 show the question box, with rows 0 and 2 of its strip, so the sheet covers two
  // of the questions.
  if (scheme % 2 == 1) {
    const double bx = 170, by = 150;
    table.drawCell(img(im, "iconfirm"), kBoxW, kBoxH, 0, scheme == 1 ? 0 : 2, bx, by);
    table.drawCell(img(im, "ibyesno"), 76, 26, 0, 1, bx + kYesX, by + kYesY);
    table.drawCell(img(im, "ibyesno"), 76, 26, 0, 2, bx + kNoX, by + kNoY);
  }
  if (lost) table.draw(img(im, "igameover"), (640 - kGameOverW) / 2, 190);
  if (popup) {
    const double mx = 499, my = 250;
    table.draw(img(im, "imenu"), mx, my);
    const char* entries[7] = {"ibmute",     "ibreplay",   "ibhighscores", "ibinstruct",
                              "ibsettings", "ibmainmenu", "ibexit"};
    // Entries are 24 apart, and j == 3 takes the second row of its picture so that one entry
    // differs from its neighbours.
    for (int j = 0; j < 7; ++j)
      table.drawCell(img(im, entries[j]), kEntryW, kEntryH, 0, j == 3 ? 1 : 0, mx + 15, my + 19 + 24 * j);
    if (scheme == 4) table.draw(img(im, "imuteck"), mx + 91, my + 21);
  }
  sheet.draw(table, ox, oy);
}

// Every picture, whole, on the scheme's felt, packed onto shelves.
struct Placed {
  // Borrowed from the image map, which must outlive the list.
  const artkit::Canvas* image;
  double x, y;
};

// Fills shelves from left to right in tableAssets() order, without sorting. The same images give
// the same layout, so the height measured by makeContactSheet holds when assetPanel packs again.
std::vector<Placed> packPanel(const AssetImages& im, int& height) {
  std::vector<Placed> out;
  double x = 8, y = 8, shelf = 0;
  for (const Asset& a : tableAssets()) {
    // The two backgrounds are seen whole in the mock screens.
    if (std::string(a.name) == "ibg" || std::string(a.name) == "imainbg") continue;
    const artkit::Canvas& c = img(im, a.name);
    // The right margin is 8, so a picture has to end by x 1212. After one 600 wide the next starts
    // at 616; another 600 would end at 1216 and so opens a new shelf below the tallest picture of
    // this one.
    if (x + c.width() > kPanelW - 8) {
      x = 8;
      y += shelf + 8;
      shelf = 0;
    }
    out.push_back({&c, x, y});
    x += c.width() + 8;
    shelf = std::max(shelf, double(c.height()));
  }
  height = static_cast<int>(y + shelf + 8);
  return out;
}

// height is the full row height, which can exceed what the pictures need, so the felt fills the
// row down to the next scheme.
void assetPanel(artkit::Canvas& sheet, const AssetImages& im, int scheme, double ox, double oy, int height) {
  const int* t = kSchemeTint[scheme];
  const double g = 112 / 255.0;
  cairo_t* cr = sheet.cr();
  cairo_rectangle(cr, ox, oy, kPanelW, height);
  // Tints are percentages applied to a mid grey of 112: 120 gives about 0.53. Results above full
  // intensity are capped at 1.
  cairo_set_source_rgb(cr, std::min(1.0, g * t[0] / 100), std::min(1.0, g * t[1] / 100),
                       std::min(1.0, g * t[2] / 100));
  cairo_fill(cr);
  int h = 0;
  for (const Placed& p : packPanel(im, h)) sheet.draw(*p.image, ox + p.x, oy + p.y);
}

}  // namespace

// Pixels hold colour already multiplied by alpha, so each channel is divided by alpha, averaged
// with 112 and multiplied back. With alpha 128 and channel 64 the straight value is 128, the
// average 120 and the stored result 60. Alpha itself is kept, so soft edges stay soft.
void lighten(artkit::Canvas& c) {
  uint32_t* px = c.pixels();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint32_t& p = px[y * c.stride() + x];
      const unsigned a = p >> 24;
      // Skipping clear pixels also avoids a division by zero below.
      if (a == 0) continue;
      uint32_t out = a << 24;
      for (int sh = 0; sh <= 16; sh += 8) {
        const unsigned straight = std::min(255u, (((p >> sh) & 255) * 255 + a / 2) / a);
        const unsigned lit = (straight + 112) / 2;
        out |= ((lit * a + 127) / 255) << sh;
      }
      p = out;
    }
  c.endPixels();
}

// The main menu with Spider's button under the pointer and its preview.
void mockMenu(artkit::Canvas& sheet, const AssetImages& im, double ox, double oy) {
  artkit::Canvas menu(640, 480);
  menu.draw(img(im, "imainbg"), 0, 0);
  const int hovered = 0;
  for (int g = 0; g < 10; ++g) {
    // Buttons 0 to 4 fill the left column and 5 to 9 the right, with g % 5 as the place within the
    // column.
    const double x = g < 5 ? kMenuLeftX : kMenuRightX, y = kMenuTopY + kMenuStepY * (g % 5);
    // The glow is larger than the button by kGlowPad on the left and top, and goes first so that
    // the button covers its middle.
    if (g == hovered) menu.draw(img(im, "imainglow"), x - kGlowPad, y - kGlowPad);
    menu.drawCell(img(im, "imgame" + std::to_string(g)), kGameButtonW, kGameButtonH, 0, g == hovered ? 1 : 0,
                  x, y);
  }
  menu.drawCell(img(im, "imlink"), 184, 32, 0, 0, 24, 436);
  menu.drawCell(img(im, "imexit"), 104, 32, 0, 0, 512, 436);
  // Spider's opening in miniature: ten columns of backs with a face on each.
  const artkit::Canvas& mini = img(im, "iminicards");
  for (int col = 0; col < 10; ++col) {
    // Four columns of five backs and six of four, each with one face on top, make the 54 cards of
    // Spider's opening.
    const int downs = col < 4 ? 5 : 4;
    for (int i = 0; i <= downs; ++i) {
      // The preview offsets cancel out when added back below: card centres fall at x 264 + 12 *
      // col and y 248 + 3 * i on the screen.
      const double cx = 20 + 12 * col + 5 + 239 - kPreviewX, cy = 10 + 18 + 3 * i + 10 + 210 - kPreviewY;
      // 0 stands for a back and 1 to 52 for a face, as column 0 of the strip is kept for backs. In
      // column 9 the face is 46, drawn from strip column 7, row 3.
      const int c = i == downs ? 1 + (col * 5) % 52 : 0;
      menu.drawCell(mini, kSmallW, kSmallH, c == 0 ? 0 : (c - 1) % 13 + 1, c == 0 ? 1 : (c - 1) / 13,
                    kPreviewX + cx - kSmallW / 2.0, kPreviewY + cy - kSmallH / 2.0);
    }
  }
  cairo_t* cr = menu.cr();
  artkit::useFont(cr, artkit::labelFont(), 12);
  artkit::textPath(cr, "Won: 3     Lost: 5", 238, 360);  // text sprites at (238, 364) and (238, 382)
  artkit::textPath(cr, "Difficulty: Very Hard", 238, 378);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  sheet.draw(menu, ox, oy);
}

void whiteText(cairo_t* cr, const std::string& text, double x, double y, bool bold, artkit::Align align) {
  artkit::useFont(cr, bold ? artkit::labelFont() : artkit::Font::arial(), 12);
  cairo_new_path(cr);
  artkit::textPath(cr, text, x, y - 4, align);  // y is the foot of the text, as on screen
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// A dialog over a table: the shared background, logo, game name and title.
void dialogFrame(artkit::Canvas& table, const AssetImages& im, double dx, double dy, int game, int title,
                 double nameY) {
  table.draw(img(im, "iodlg"), dx, dy + 26);
  // Each name is centred in the gap beside the logo. The right gap runs from (kDialogW + kLogoW) /
  // 2 to kDialogW, so its middle is (3 * kDialogW + kLogoW) / 4.
  const double left = ((kDialogW - kLogoW) / 2 - kNameW) / 2.0,
               right = (3 * kDialogW + kLogoW) / 4 - kNameW / 2;
  table.drawCell(img(im, "inames"), kNameW, kNameH, 0, game, dx + left, dy + nameY);
  table.drawCell(img(im, "inames"), kNameW, kNameH, 0, title, dx + right, dy + nameY);
  table.draw(img(im, "ilogo"), dx + (kDialogW - kLogoW) / 2, dy);
}

void mockDialogs(artkit::Canvas& sheet, const AssetImages& im, double ox, double oy) {
  for (int which = 0; which < 3; ++which) {
    artkit::Canvas table(640, 480);
    table.draw(img(im, "ibg"), 0, 0);
    tintTable(table, which == 0 ? 4 : (which == 1 ? 1 : 0));
    const double dx = (640 - kDialogW) / 2, dy = 4;
    cairo_t* cr = table.cr();
    if (which == 0) {  // options, as laid out by assets/layouts/options.dat
      dialogFrame(table, im, dx, dy, 0, 11, 34);
      // The background starts 26 below the dialog's top, where the logo sticks out, so the
      // controls are placed from by and not from dy.
      const double by = dy + 26;
      table.draw(img(im, "ioover1"), dx, by);
      table.drawCell(img(im, "iocheck"), 20, 20, 0, 0, dx + 30, by + 200);
      table.draw(img(im, "iofs"), dx + 58, by + 200);
      table.drawCell(img(im, "iocheck"), 20, 20, 0, 1, dx + 30, by + 228);
      table.draw(img(im, "iogameend"), dx + 58, by + 228);
      table.draw(img(im, "iovolume"), dx + 150 + 200, by + 58);
      table.draw(img(im, "iovolume"), dx + 150 + 120, by + 92);
      table.drawCell(img(im, "ibclose"), 96, 26, 0, 1, dx + 202, by + 282);
      table.draw(img(im, "iobcolor"), dx + 28, by + 162);
      table.drawCell(img(im, "iocolors"), 64, 26, 0, 4, dx + 150, by + 162);
      table.drawCell(img(im, "iobreset"), 130, 26, 0, 0, dx + 28, by + 282);
      table.draw(img(im, "iobmusic"), dx + 28, by + 126);
      whiteText(cr, "Random", dx + 286, by + 145, true, artkit::Align::Center);
      table.draw(img(im, "iomsg"), dx + 232, by + 202);
      table.drawCell(img(im, "iosuits"), 110, 26, 0, 2, dx + 376, by + 198);
      whiteText(cr, "1.10", dx + 446, dy + 336, false, artkit::Align::Left);
    } else if (which == 1) {  // high scores with a new row being entered
      dialogFrame(table, im, dx, dy, 1, 12, 34);
      // Centre of the first of three columns, each 150 wide, in a 450 block centred in the dialog.
      // Headings and cells add multiples of 150 to it.
      const double x0 = (kDialogW - 450) / 2 + 75;
      const char* heads[3] = {"ihsplayer", "ihslevel", "ihsscore"};
      for (int k = 0; k < 3; ++k) {
        const artkit::Canvas& h = img(im, heads[k]);
        table.draw(h, dx + x0 + 150 * k - h.width() / 2, dy + 100 - h.height());
      }
      const char* names[10] = {"Ada", "Brook", "Cyril", "You", "Dora", "Emil", "Fern", "Gus", "Hal", "Iris"};
      for (int r = 0; r < 10; ++r) {
        const double y = dy + 117 + 15 * r;
        const bool mine = r == 3;
        whiteText(cr, std::to_string(r + 1) + ". " + names[r], dx + x0 - 40, y, mine, artkit::Align::Left);
        whiteText(cr, std::to_string(9 - r / 2), dx + x0 + 150, y, mine, artkit::Align::Center);
        whiteText(cr, std::to_string(12000 - 950 * r), dx + x0 + 300, y, mine, artkit::Align::Center);
      }
      table.drawCell(img(im, "ibclear"), 96, 26, 0, 0, dx + 202, dy + 346 - 52 - 10);
      table.drawCell(img(im, "ibclose"), 96, 26, 0, 1, dx + 202, dy + 346 - 26 - 10);
    } else {  // instructions, first page
      dialogFrame(table, im, dx, dy, 7, 10, 31);
      const char* lines[] = {"Canfield", "",
                             "Build the four foundations up in suit from the base card, turning",
                             "round from king to ace. Move cards between the tableau piles",
                             "down in alternating colours, and deal the stock three at a time."};
      double y = dy + 76;
      for (const char* l : lines) {
        whiteText(cr, l, dx + 14, y, false, artkit::Align::Left);
        // The empty string draws nothing but still advances y, which leaves the blank line under
        // the game's name.
        y += 16;
      }
      table.drawCell(img(im, "ibclose"), 96, 26, 0, 0, dx + 202, dy + 346 - 26 - 5);
      table.drawCell(img(im, "iibnext"), 96, 26, 0, 1, dx + kDialogW - 96 - 10, dy + 346 - 26 - 5);
    }
    sheet.draw(table, ox + 640 * which, oy);
  }
}

std::unique_ptr<artkit::Canvas> makeContactSheet(const AssetImages& images) {
  int panelH = 0;
  // Called just for the height; the placements are dropped and worked out again for each panel.
  packPanel(images, panelH);
  // At least 480, so that a mock table fits in its row even when the pictures need less.
  const int rowH = std::max(480, panelH);
  // The width is the larger of a table with its panel, 1860, and three dialogs side by side, 1920.
  // The extra 960 holds the menu and the dialogs, 480 each.
  auto sheet = std::make_unique<artkit::Canvas>(std::max(640 + kPanelW, 3 * 640), kSchemes * rowH + 960);
  cairo_set_source_rgb(sheet->cr(), 0.1, 0.1, 0.1);
  cairo_paint(sheet->cr());
  for (int s = 0; s < kSchemes; ++s) {
    mockTable(*sheet, images, s, 0, s * rowH);
    assetPanel(*sheet, images, s, 640, s * rowH, rowH);
  }
  mockMenu(*sheet, images, 0, kSchemes * rowH);
  mockDialogs(*sheet, images, 0, kSchemes * rowH + 480);
  return sheet;
}

}  // namespace tableart
