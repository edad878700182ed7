/*
 * Ties each picture of the card table to the function that draws it and to the grid it is later
 * cut by, and checks a drawn canvas against that grid. The list is plain data until a caller runs
 * an entry's make pointer, which returns a new canvas that the caller owns. The same entry then
 * goes to checkGrid with that canvas, so drawing comes first and checking second. Both sides must
 * agree: a strip that gains a frame needs a new row or column count here, or its cells are cut in
 * the wrong places.
 */
#include "tools/tableart/Assets.h"

#include "tools/tableart/BlitzArt.h"
#include "tools/tableart/Cards.h"
#include "tools/tableart/DialogArt.h"
#include "tools/tableart/MenuArt.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Table.h"
#include "tools/tableart/Widgets.h"

namespace tableart {

// The vector is a local static, built on the first call and shared by every later one, so the
// reference stays valid for the rest of the run and no caller can change an entry through it.
// Building it stores pointers to literals and functions; no picture is drawn here.
const std::vector<Asset>& tableAssets() {
  // Fields follow the order of Asset, with columns before rows: 13, 4 is thirteen cells across and
  // four down. make is a plain function pointer without arguments, so an entry whose generator
  // needs some wraps the call in a lambda and writes the values into it; imgame3, for example,
  // passes 3 to makeGameButton, and the number matches the digit in the name. Such a lambda can't
  // capture anything, or it would not convert to the pointer and would not compile.
  static const std::vector<Asset> kAssets = {
      {"icards", "icards.png", Format::Png, 13, 4,
       "card faces; rows hearts, diamonds, spades, clubs; ace to king", makeFaceStrip},
      {"icardbacks", "icardbacks.png", Format::Png, 1, 5, "card backs, one row per colour scheme",
       makeBackStrip},
      {"icardface", "icardface.png", Format::Png, 1, 1,
       "blank card under every face; its alpha is the outline", makeFaceBase},
      {"ismcards", "ismcards.png", Format::Png, 13, 4, "small card faces, rows as icards",
       [] { return makeSmallFaceStrip(false); }},
      {"ismcardbks", "ismcardbks.png", Format::Png, 1, 5, "small card backs, one row per scheme",
       makeSmallBackStrip},
      {"ismcardface", "ismcardface.png", Format::Png, 1, 1, "small blank card", makeSmallFaceBase},
      {"iminicards", "iminicards.png", Format::Png, 14, 4,
       "main menu preview cards: column 0 backs (schemes 0-3), then ace to king",
       [] { return makeSmallFaceStrip(true); }},
      {"ibg", "ibg.jpg", Format::Jpeg, 1, 1, "table background; felt tinted by the scheme, bar from y 438",
       makeTableBackground},
      {"inames", "inames.png", Format::Png, 1, 13,
       "game names in menu order, then Instructions, Options, High Scores", makeNames},
      {"ibmenu", "ibmenu.png", Format::Png, 1, 2, "menu button: normal, hover",
       [] { return makeButtonStrip(84, 26, "Menu"); }},
      {"ibdeal", "ibdeal.png", Format::Png, 1, 4, "deal button: deal normal, hover; give up normal, hover",
       [] { return makeButtonStrip(100, 26, "New Deal", "Give Up"); }},
      {"ibundo", "ibundo.png", Format::Png, 1, 2, "Undo button: normal, hover",
       [] { return makeButtonStrip(84, 26, "Undo"); }},
      {"ibyesno", "ibyesno.png", Format::Png, 1, 4, "yes and no buttons: yes normal, hover; no normal, hover",
       [] { return makeButtonStrip(76, 26, "Yes", "No"); }},
      {"iconfirm", "iconfirm.gif", Format::Gif, 1, kBoxFrames,
       "confirmation box: replay, leave, give up, leave unsaved; yes at (62, 88), no at (162, 88)",
       makeConfirmBox},
      {"idigits", "idigits.png", Format::Png, 15, 1,
       "score digits: colon, minus, currency, comma, point, 0-9", makeDigits},
      {"igameover", "igameover.png", Format::Png, 1, 1, "game-over picture", makeGameOver},
      {"ideckcase", "ideckcase.png", Format::Png, 1, 1, "deck picture, first part: the card case",
       makeDeckCase},
      {"ideckdeal", "ideckdeal.png", Format::Png, 1, 2, "deck picture, second part: at rest, a card leaving",
       makeDeckDeal},
      {"ideckstack", "ideckstack.png", Format::Png, 1, 5,
       "deck picture, third part: the stack, one row per scheme", makeDeckStack},
      {"iblresult", "iblresult.png", Format::Png, 1, 7,
       "Blitz result plaque: blank; won by draw pile, time, full grid; lost by time, draw pile, full grid",
       makeBlitzResults},
      {"ibltotals", "ibltotals.png", Format::Png, 10, 1, "Blitz line totals: digits 0-9", makeTotalDigits},
      {"iblbonus", "iblbonus.png", Format::Png, 15, 1,
       "Blitz bonus digits: colon, minus, currency, comma, point, 0-9", makeBonusDigits},
      {"iblflash", "iblflash.png", Format::Png, 1, 2, "Blitz flash of a line of 21: over a total, over a card",
       makeLineFlash},
      {"iblbust", "iblbust.png", Format::Png, 1, 2, "Blitz flash over a busted card; bright, faint",
       makeBustFlash},
      {"iblcont", "iblcont.png", Format::Png, 1, 2, "Blitz continue button: normal, hover",
       [] { return makeButtonStrip(120, 26, "Continue"); }},
      {"imainbg", "imainbg.png", Format::Png, 1, 1, "main menu background with the preview window",
       makeMenuBackground},
      {"imainglow", "imainglow.png", Format::Png, 1, 1, "main menu: glow behind the hovered game button",
       makePreviewGlow},
      {"imgame0", "imgame0.png", Format::Png, 1, 3, "main menu: Spider button; normal, hover, disabled",
       [] { return makeGameButton(0); }},
      {"imgame1", "imgame1.png", Format::Png, 1, 3, "main menu: Lucky button; normal, hover, disabled",
       [] { return makeGameButton(1); }},
      {"imgame2", "imgame2.png", Format::Png, 1, 3, "main menu: Circle button; normal, hover, disabled",
       [] { return makeGameButton(2); }},
      {"imgame3", "imgame3.png", Format::Png, 1, 3, "main menu: Blitz button; normal, hover, disabled",
       [] { return makeGameButton(3); }},
      {"imgame4", "imgame4.png", Format::Png, 1, 3, "main menu: Propeller button; normal, hover, disabled",
       [] { return makeGameButton(4); }},
      {"imgame5", "imgame5.png", Format::Png, 1, 3, "main menu: Monte button; normal, hover, disabled",
       [] { return makeGameButton(5); }},
      {"imgame6", "imgame6.png", Format::Png, 1, 3, "main menu: Accordion button; normal, hover, disabled",
       [] { return makeGameButton(6); }},
      {"imgame7", "imgame7.png", Format::Png, 1, 3, "main menu: Canfield button; normal, hover, disabled",
       [] { return makeGameButton(7); }},
      {"imgame8", "imgame8.png", Format::Png, 1, 3, "main menu: Russian button; normal, hover, disabled",
       [] { return makeGameButton(8); }},
      {"imgame9", "imgame9.png", Format::Png, 1, 3, "main menu: Cross button; normal, hover, disabled",
       [] { return makeGameButton(9); }},
      {"imexit", "imexit.png", Format::Png, 1, 3, "main menu: exit button; normal, hover, disabled",
       makeExitButton},
      {"imlink", "imlink.png", Format::Png, 1, 3, "main menu: link button; normal, hover, disabled",
       makeLinkButton},
      {"imnotice", "imnotice.png", Format::Png, 1, 1, "main menu: notice shown after a choice", makeNotice},
      {"imenu", "imenu.png", Format::Png, 1, 1, "menu popup panel", makePopupPanel},
      {"imuteck", "imuteck.png", Format::Png, 1, 1, "menu popup: check mark beside Sound Off",
       makePopupCheck},
      {"ibmute", "ibmute.png", Format::Png, 1, 2, "popup entry 0: Sound Off; normal, hover",
       [] { return makePopupEntry("Sound Off"); }},
      {"ibreplay", "ibreplay.png", Format::Png, 1, 2, "popup entry 1: Replay; normal, hover",
       [] { return makePopupEntry("Replay"); }},
      {"ibhighscores", "ibhighscores.png", Format::Png, 1, 2, "popup entry 2: High Scores; normal, hover",
       [] { return makePopupEntry("High Scores"); }},
      {"ibinstruct", "ibinstruct.png", Format::Png, 1, 2, "popup entry 3: Instructions; normal, hover",
       [] { return makePopupEntry("Instructions"); }},
      {"ibsettings", "ibsettings.png", Format::Png, 1, 2, "popup entry 4: Options; normal, hover",
       [] { return makePopupEntry("Options"); }},
      {"ibmainmenu", "ibmainmenu.png", Format::Png, 1, 2, "popup entry 5: Main Menu; normal, hover",
       [] { return makePopupEntry("Main Menu"); }},
      {"ibexit", "ibexit.png", Format::Png, 1, 2, "popup entry 6: Exit; normal, hover",
       [] { return makePopupEntry("Exit"); }},
      {"iodlg", "iodlg.png", Format::Png, 1, 1,
       "dialog background (options, high scores, instructions); header band y 0-44", makeDialogBackground},
      {"ilogo", "ilogo.png", Format::Png, 1, 1, "dialog logo medallion, centred above the background",
       makeLogo},
      {"ibclose", "ibclose.png", Format::Png, 1, 2, "dialog Close button: normal, hover",
       [] { return makeButtonStrip(96, 26, "Close"); }},
      {"ibenter", "ibenter.png", Format::Png, 1, 2, "high scores Enter button: normal, hover",
       [] { return makeButtonStrip(96, 26, "Enter"); }},
      {"ibclear", "ibclear.png", Format::Png, 1, 2, "high scores Clear button: normal, hover",
       [] { return makeButtonStrip(96, 26, "Clear"); }},
      {"ihsplayer", "ihsplayer.png", Format::Png, 1, 1, "high scores column head",
       [] { return makeLabel("Player", 120, 24, 17, true); }},
      {"ihslevel", "ihslevel.png", Format::Png, 1, 1, "high scores column head",
       [] { return makeLabel("Level", 120, 24, 17, true); }},
      {"ihsscore", "ihsscore.png", Format::Png, 1, 1, "high scores column head",
       [] { return makeLabel("Score", 120, 24, 17, true); }},
      {"iibprev", "iibprev.png", Format::Png, 1, 2, "instructions: previous page; normal, hover",
       [] { return makeButtonStrip(96, 26, "< Back"); }},
      {"iibnext", "iibnext.png", Format::Png, 1, 2, "instructions: next page; normal, hover",
       [] { return makeButtonStrip(96, 26, "Next >"); }},
      {"ioover1", "ioover1.png", Format::Png, 1, 1,
       "options: labels and slider tracks, over the whole background", makeOptionsOverlay},
      {"iocheck", "iocheck.png", Format::Png, 1, 2, "options check box: off, on", makeCheckBox},
      {"iofs", "iofs.png", Format::Png, 1, 1, "options: full-screen label",
       [] { return makeLabel("Full screen", 180, 20, 13, false); }},
      {"iogameend", "iogameend.png", Format::Png, 1, 1, "options: automatic game-over label",
       [] { return makeLabel("End a game when no move is left", 260, 20, 13, false); }},
      {"iovolume", "iovolume.png", Format::Png, 1, 1, "options: slider knob (14 wide, travel 255)", makeKnob},
      {"iobcolor", "iobcolor.png", Format::Png, 1, 1, "options: colour button",
       [] {
         // The list holds one frame, a text and a flag, to go with the 1 x 1 grid of this entry;
         // adding a hover frame means raising the rows to 2 as well.
         return makeButtonFrames(110, 26, {{"Table Colour", false}});
       }},
      {"iocolors", "iocolors.png", Format::Png, 1, 5, "options: colour swatches in scheme order",
       makeSwatches},
      {"iobreset", "iobreset.png", Format::Png, 1, 3, "options: reset button; normal, hover, pressed",
       [] {
         // Three frames for the three rows. Hover and pressed are given the same text and flag,
         // yet both rows are needed so that a user can index all three states.
         return makeButtonFrames(130, 26,
                                 {{"Reset Record", false}, {"Reset Record", true}, {"Reset Record", true}});
       }},
      {"iobmusic", "iobmusic.png", Format::Png, 1, 1, "options: music button",
       [] {
         return makeButtonFrames(110, 26, {{"Music", false}});
       }},
      {"iomsg", "iomsg.png", Format::Png, 1, 1, "options: label of Spider's suits",
       [] { return makeLabel("Spider plays with", 140, 20, 13, false); }},
      {"ioyndlg", "ioyndlg.png", Format::Png, 1, 1,
       "options: question before the record is reset; yes (62, 70), no (162, 70)", makeQuestionBox},
      {"iosuits", "iosuits.png", Format::Png, 1, 3, "options: Spider's suits; one, two, four", makeSuits},
  };
  return kAssets;
}

// Tests run from cheap to costly and the first failure is returned, so a canvas with several
// problems reports one at a time. The columns and rows of the entry must be at least 1, because
// both are used as divisors.
std::string checkGrid(const Asset& a, artkit::Canvas& c) {
  // Each message starts with the entry's name, as in "icards: empty picture", so a caller can
  // print it as it is.
  const std::string who = std::string(a.name) + ": ";
  // This comes before the divisions because 0 % n is 0: an empty canvas would pass both size tests
  // and then be reported as an empty cell (0, 0).
  if (c.width() <= 0 || c.height() <= 0) return who + "empty picture";
  // A remainder means the integer division below would round the cell width down, and each column
  // after the first would be cut too far left.
  if (c.width() % a.columns != 0)
    return who + "width " + std::to_string(c.width()) + " not divisible by columns";
  // The seven Blitz plaques give 924 / 7 = 132 with no remainder; the same canvas listed with 8
  // rows would leave 4 and fail here.
  if (c.height() % a.rows != 0)
    return who + "height " + std::to_string(c.height()) + " not divisible by rows";
  const int cw = c.width() / a.columns, ch = c.height() / a.rows;
  // Rows are stepped by stride, counted in 32-bit pixels rather than bytes, since it may be larger
  // than the width.
  const uint32_t* px = c.pixels();
  // Cells are visited row by row from the top, left to right, so the cell reported is the first
  // empty one in that order.
  for (int row = 0; row < a.rows; ++row)
    for (int col = 0; col < a.columns; ++col) {
      // Starts anew for each cell, so ink in one frame can't stand in for an empty neighbour.
      bool ink = false;
      // The top byte of a pixel is its alpha, and any value above zero counts as ink, whatever the
      // colour; a faint shadow is enough. Testing ink in both loop conditions ends the scan at the
      // first such pixel. With cells of 58 x 80, column 2 of row 1 covers x 116 to 173 and y 80 to
      // 159.
      for (int y = row * ch; y < (row + 1) * ch && !ink; ++y)
        for (int x = col * cw; x < (col + 1) * cw && !ink; ++x) ink = (px[y * c.stride() + x] >> 24) != 0;
      if (!ink) return who + "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") is empty";
    }
  return {};
}

}  // namespace tableart
