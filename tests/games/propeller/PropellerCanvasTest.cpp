/*
 * Drives the whole table with mouse events and checks what is drawn against what the state holds.
 * A test usually lays a position, sends presses, drags or clicks at card centres, and then reads
 * pile counts, sprite places, angles and the phase. The fixture's clock, now, is shared by these
 * events and moved forward by hand, by a little between the clicks of a double click and by 1000
 * between separate actions. Steps that send cards flying run inside withTicks, which keeps the
 * table ticking while the handler works. A few tests skip the mouse and run a menu command through
 * the pending command field.
 */
#include <gtest/gtest.h>

#include <string>

#include "../TableTestKit.h"
#include "base/Vector.h"
#include "engine/CardSprite.h"
#include "engine/RotateCardSprite.h"
#include "engine/WaveSprite.h"
#include "games/propeller/PropellerCanvas.h"

using kit::c;
using lang::CardSprite;
using lang::Event;
using lang::PropellerCanvas;

namespace {

// Makes the pending command public, so a test can set a command and call doCommand() itself
// without going through the event queue.
class TestPropeller : public PropellerCanvas {
 public:
  using PropellerCanvas::m_nPendingCommand;
};

using Laid = kit::Open<PropellerState>;

using tablekit::Spot;

// Card centres of piles 0-14 as the table lays them out.
constexpr Spot kCentres[15] = {{40, 50},   {40, 390},  {320, 221}, {220, 115}, {421, 115},
                               {421, 325}, {220, 325}, {400, 221}, {480, 221}, {240, 221},
                               {160, 221}, {320, 134}, {320, 47},  {320, 307}, {320, 393}};

// Adds card positions, angles, drags and a count of posted actions to the common table fixture.
// Sprites must be looked up again after a new layout, since the slots a card uses can change when
// it is picked up.
class PropellerTableTest : public tablekit::TableFixture<TestPropeller, PropellerState> {
 protected:
  const char* dataName() const override { return "+propellerdat"; }

  // Only the height depends on the index, because cards in a pile are spread up or down and not
  // sideways.
  Spot at(int pile, int index = 0) { return {table->cardX(pile), table->cardY(pile, index)}; }
  static int angle(CardSprite* card) {
    // A sprite that cannot turn gives -1, which matches none of the angles the tests expect.
    lang::RotateCardSprite* turned = lang::cast<lang::RotateCardSprite>(card);
    return turned != nullptr ? turned->getAngle() : -1;
  }
  void click(Spot s, int clicks) { TableFixture::click(s.x, s.y, clicks); }
  // Press, hold for a moment, release elsewhere: a drop.
  void dragTo(Spot from, Spot to) {
    // The press lands first and the drag comes 400 later on the same clock. The release runs with
    // ticks because it may start a flight, and settle() lets that end before the caller looks at
    // the sprites. The last step of 1000 keeps the next press apart from this one.
    press(from.x, from.y);
    now += 400;
    table->handle(tablekit::mouse(table.get(), Event::MOUSE_DRAG, to.x, to.y, now).get());
    withTicks([&] { release(to.x, to.y); });
    settle();
    now += 1000;
  }
  // The actions posted with this text so far.
  int posted(const char* text) {
    // Reads the queue without taking anything out, so it can be called before and after a step and
    // the counts compared.
    lang::Vector* queue = table->getEventQueue();
    int n = 0;
    for (int i = 0; i < queue->size(); ++i) {
      Event* e = queue->elementAs<Event>(i);
      lang::String* arg = e != nullptr ? lang::cast<lang::String>(e->getArg()) : nullptr;
      if (e->id == Event::ACTION && arg != nullptr && std::string(arg->c_str()) == text) ++n;
    }
    return n;
  }
  // A centre of Ace to Jack, so a Queen fits it; a stock that keeps the game going.
  Laid* layQueenPlay(const std::function<void(Laid&)>& more) {
    // The centre gets eleven cards, ranks 1 to 11 of one suit, and a Queen of another suit still
    // fits. The caller's additions run last, after the centre and stock are in place.
    return lay([&](Laid& s) {
      std::vector<int> centre;
      for (int r = 1; r <= 11; ++r) centre.push_back(c(r, 0));
      s.lay(PropellerState::kCentre, centre);
      s.lay(PropellerState::kStock, {c(4, 3), c(6, 3)});
      more(s);
    });
  }
};

TEST_F(PropellerTableTest, AFreshTableHasItsSpritesAndPilePlaces) {
  EXPECT_TRUE(table->instanceOf("PropellerCanvas"));
  EXPECT_TRUE(table->instanceOf("SolitaireCanvas"));
  EXPECT_TRUE(table->instanceOf("GameCanvas"));
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  ASSERT_EQ(table->getCardWidth(), 58);
  ASSERT_EQ(table->getCardHeight(), 80);
  // Piles are placed by their top-left corner and cards by their centre, so half a card, 29 by 40,
  // lies between them. Pile 0 has its centre at 40, 50 and its corner at 11, 10.
  for (int p = 0; p < 15; ++p) {
    EXPECT_EQ(table->getPileX(p), kCentres[p].x - 29) << p;
    EXPECT_EQ(table->getPileY(p), kCentres[p].y - 40) << p;
  }
  lang::SpriteArray* sprites = table->getSprites();
  ASSERT_EQ(sprites->length, 126);
  // These slots stay empty, so code that walks the sprite array has to expect nulls.
  for (int i : {3, 4, 6, 114, 115, 116}) EXPECT_EQ(sprites->at(i), nullptr) << i;
  for (int i = PropellerCanvas::kFirstCardSprite; i <= PropellerCanvas::kLastCardSprite; ++i)
    ASSERT_NE(lang::cast<lang::RotateCardSprite>(sprites->at(i)), nullptr) << i;
  EXPECT_NE(table->spriteAs<lang::DeckSprite>(PropellerCanvas::kDeckSprite), nullptr);
  EXPECT_NE(table->spriteAs<lang::SuperWave>(PropellerCanvas::kGameOverSprite), nullptr);
  EXPECT_NE(table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kUndoSprite), nullptr);
  EXPECT_NE(table->spriteAs<lang::Sprite>(PropellerCanvas::kDecorationSprite)->getImage(), nullptr);
  lang::Sprite* name = sprites->at(PropellerCanvas::kNameSprite);
  ASSERT_NE(name, nullptr);
  // The name picture ends exactly at x 640 and y 440, whatever its own size.
  EXPECT_EQ(name->getX() + name->getWidth(), 640);
  EXPECT_EQ(name->getY() + name->getHeight(), 440);
}

TEST_F(PropellerTableTest, AFreshDealLaysTheCentreAndCellsThenStacksTheStock) {
  withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  settle();
  PropellerState* s = table->propeller();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  int shown = 0;
  // This range runs over the centre, the blades and the cells. Each card is expected at the place
  // of index 0, so none of these piles is spread.
  for (int p = PropellerState::kCentre; p <= PropellerState::kLastCell; ++p) {
    for (int i = 0; i < s->pile(p).count(); ++i) {
      CardSprite* card = sprite(p, i);
      expectAt(card, at(p), "a dealt card");
      EXPECT_NE(card->getColumn(), 0) << "face up: " << p;
      EXPECT_EQ(angle(card), 0);
      ++shown;
    }
  }
  // The eight are the cells' single cards, which means the blades start empty.
  EXPECT_EQ(shown, 8 + s->pile(PropellerState::kCentre).count());
  const int stock = s->pile(PropellerState::kStock).count();
  ASSERT_EQ(stock, 95);
  for (int i = 0; i < stock; ++i) {
    CardSprite* card = sprite(PropellerState::kStock, i);
    // Each card lies two pixels below the one before, so card 94, the top one, has its centre at y
    // 238.
    expectAt(card, {40, 50 + 2 * i}, "the stock grows downward");
    // Column 0 of the card image is the back, so this asks for backs on all but the last card.
    EXPECT_EQ(card->getColumn() == 0, i < stock - 1) << "only its top card shows: " << i;
  }
  EXPECT_FALSE(table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kUndoSprite)->getState() !=
               lang::ButtonSprite::DISABLED);
  EXPECT_TRUE(table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kDealButtonSprite)->getState() !=
              lang::ButtonSprite::DISABLED);
}

TEST_F(PropellerTableTest, BladesAreDrawnTurnedAndACardLeavingOneStandsStraight) {
  Laid* s = lay([&](Laid& st) {
    std::vector<int> centre;
    for (int r = 1; r <= 12; ++r) centre.push_back(c(r, 0));
    st.lay(PropellerState::kCentre, centre);
    st.lay(3, {c(13, 1)});
    st.lay(4, {c(13, 2), c(12, 2)});
    st.lay(5, {c(13, 3)});
    st.lay(6, {c(13, 0)});
    st.lay(PropellerState::kStock, {c(5, 1)});
  });
  // The angles belong to piles 3 to 6 in that order. Blade 4 has two cards so that the loop also
  // checks that a second card shares the angle and the centre of the first.
  const int angles[4] = {45, 315, 225, 135};
  for (int b = 3; b <= 6; ++b) {
    for (int i = 0; i < s->pile(b).count(); ++i) {
      EXPECT_EQ(angle(sprite(b, i)), angles[b - 3]) << b;
      expectAt(sprite(b, i), kCentres[b], "a blade");
    }
  }
  // The centre holds Ace to Queen, so the King from blade 3 becomes its thirteenth card, at index
  // 12. Its angle has to go back from 45 to 0 on the way.
  dragTo(at(3), at(PropellerState::kCentre));
  ASSERT_EQ(s->pile(PropellerState::kCentre).count(), 13);
  EXPECT_EQ(angle(sprite(PropellerState::kCentre, 12)), 0);
  expectAt(sprite(PropellerState::kCentre, 12), kCentres[PropellerState::kCentre], "on the centre");
  EXPECT_EQ(table->getShownScore(), s->getScore());
}

TEST_F(PropellerTableTest, OnlyAFaceUpTopCardOutsideTheCentreIsPickedUp) {
  struct Case {
    const char* name;
    int pile, index, dy;
    int held;
  };
  // The stock's lower card covers y 10 to 90 and the top one starts at 12. A press 39 above the
  // lower card's centre is at y 11, on the strip where only the lower card shows, and must pick up
  // nothing.
  const Case kCases[] = {
      {"the stock's top", PropellerState::kStock, 1, 0, 1},
      {"the strip of the card below the stock's top", PropellerState::kStock, 0, -39, 0},
      {"the waste's top", PropellerState::kWaste, 1, 0, 1},
      {"a cell's card", 7, 0, 0, 1},
      {"the centre", PropellerState::kCentre, 0, 0, 0},
  };
  for (const Case& k : kCases) {
    // Each case lays the table anew, because a pick-up changes both the phase and the order of the
    // sprites.
    lay([&](Laid& st) {
      st.lay(PropellerState::kStock, {c(9, 2), c(10, 2)});
      st.lay(PropellerState::kWaste, {c(2, 1), c(3, 1)});
      st.lay(PropellerState::kCentre, {c(1, 3)});
      st.lay(7, {c(5, 0)});
    });
    const Spot p = at(k.pile, k.index);
    press(p.x, p.y + k.dy);
    EXPECT_EQ(table->held(), k.held) << k.name;
    EXPECT_EQ(table->getPhase(), k.held > 0 ? table::kDragging : table::kPlaying) << k.name;
    if (k.held > 0) {
      EXPECT_EQ(table->getDragPile(), k.pile) << k.name;
      EXPECT_EQ(table->getDragIndex(), k.index) << k.name;
      // The held card's sprite is moved to the last card slot, and later slots are drawn over
      // earlier ones.
      EXPECT_EQ(table->card(PropellerCanvas::kLastCardSprite), sprite(k.pile, k.index))
          << "drawn over the others: " << k.name;
    }
    // Runs for the cases with nothing held too, so it must do no harm there, and it ends the drag
    // before the next layout replaces the piles.
    table->cancelDrag();
    now += 1000;
  }
}

TEST_F(PropellerTableTest, TheStocksNewTopShowsItsBackUntilClicked) {
  Laid* s = lay([&](Laid& st) { st.lay(PropellerState::kStock, {c(5, 1), c(9, 2)}); });
  // The last card of the list is the top one, so this takes the Nine away and uncovers the Five.
  dragTo(at(PropellerState::kStock, 1), at(PropellerState::kWaste));
  ASSERT_EQ(s->pile(PropellerState::kWaste).count(), 1);
  CardSprite* top = sprite(PropellerState::kStock, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->getColumn(), 0) << "still its back";
  click(at(PropellerState::kStock), 1);
  EXPECT_NE(top->getColumn(), 0) << "turned by the click";
  EXPECT_EQ(table->held(), 0) << "the click only turns it";
  // A second press, well after the click, is what picks up the turned card.
  now += 1000;
  press(at(PropellerState::kStock).x, at(PropellerState::kStock).y);
  EXPECT_EQ(table->held(), 1);
}

TEST_F(PropellerTableTest, ADoubleClickSendsACardToTheFirstPileThatTakesIt) {
  // A Queen that fits both blade 6 (under its King) and the centre goes to the blade.
  for (bool alreadyHeld : {false, true}) {
    // The King on blade 6 and the Jack on the centre both accept the Queen. The blade comes first
    // in the search, so the centre must keep its eleven cards.
    Laid* s = layQueenPlay([&](Laid& st) {
      st.lay(6, {c(13, 1)});
      st.lay(7, {c(12, 2)});
    });
    if (alreadyHeld) {
      // In the second round the first click has already lifted the card, so the double click has
      // to send a held card on and end the drag. In the first round it starts from a card at rest.
      click(at(7), 1);
      ASSERT_EQ(table->held(), 1) << "a click picks the card up";
      now += 120;
    }
    withTicks([&] { click(at(7), 2); });
    EXPECT_EQ(s->pile(6).count(), 2) << alreadyHeld;
    EXPECT_EQ(s->pile(PropellerState::kCentre).count(), 11) << alreadyHeld;
    EXPECT_EQ(angle(sprite(6, 1)), 135);
    expectAt(sprite(6, 1), kCentres[6], "on blade 6");
    EXPECT_EQ(table->held(), 0);
    EXPECT_EQ(table->getPhase(), table::kPlaying);
    EXPECT_TRUE(table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kUndoSprite)->getState() !=
                lang::ButtonSprite::DISABLED);
    now += 1000;
  }
  // A Five from a cell fits nothing: the double click leaves it held.
  Laid* s = layQueenPlay([&](Laid& st) { st.lay(8, {c(5, 2)}); });
  // Only the press is sent, with its click count set by hand. No release follows, so the checks
  // see what the press alone leaves: the Five still in pile 8 and a drag under way.
  lang::Ref<Event> e = tablekit::mouse(table.get(), Event::MOUSE_DOWN, at(8).x, at(8).y, now);
  e->clickCount = 2;
  table->handle(e.get());
  EXPECT_EQ(table->held(), 1);
  EXPECT_EQ(table->getPhase(), table::kDragging);
  EXPECT_EQ(s->pile(8).count(), 1);
}

TEST_F(PropellerTableTest, TheStocksTurnedTopGoesToTheWasteWhenNothingElseTakesIt) {
  Laid* s = lay([&](Laid& st) { st.lay(PropellerState::kStock, {c(5, 1), c(9, 2), c(7, 3)}); });
  // Moving the Seven to a cell leaves the Nine on top with its back showing, the state this test
  // needs.
  dragTo(at(PropellerState::kStock, 2), at(7));
  ASSERT_EQ(s->pile(7).count(), 1);
  click(at(PropellerState::kStock, 1), 1);  // turns it
  now += 120;
  // The Nine goes to the waste although other cells are free, so a double click does not use an
  // empty cell as a target. The waste is the last resort for a stock card, while a cell's card
  // with nowhere to go stays held.
  withTicks([&] { click(at(PropellerState::kStock, 1), 2); });
  EXPECT_EQ(s->pile(PropellerState::kWaste).count(), 1);
  EXPECT_EQ(s->pile(PropellerState::kWaste).actual(0), c(9, 2));
  EXPECT_EQ(table->held(), 0);
}

TEST_F(PropellerTableTest, ADropGoesToThePileItLiesOnMost) {
  struct Case {
    const char* name;
    Spot to;
    int pile;
  };
  // The card is gripped at its centre, so its centre follows the pointer. At x 375 it covers about
  // 346 to 404, which is 33 pixels of cell 7 and 3 of the centre pile. The cell wins.
  const Case kCases[] = {
      {"on an empty blade", kCentres[4], 4},
      {"mostly over a cell, a little over the centre", {375, 221}, 7},
      {"over the free felt", {600, 300}, PropellerState::kStock},
      {"over its own pile", kCentres[0], PropellerState::kStock},
  };
  for (const Case& k : kCases) {
    Laid* s = lay([&](Laid& st) { st.lay(PropellerState::kStock, {c(5, 1), c(13, 2)}); });
    dragTo(at(PropellerState::kStock, 1), k.to);
    // A card that goes nowhere returns to the stock, which then has both its cards again.
    EXPECT_EQ(s->pile(k.pile).count(), k.pile == PropellerState::kStock ? 2 : 1) << k.name;
    EXPECT_EQ(table->held(), 0) << k.name;
    EXPECT_EQ(table->getPhase(), table::kPlaying) << k.name;
    settle();
  }
}

TEST_F(PropellerTableTest, TheWasteTakesADropUpToTwoPixelsACardAboveItsPlace) {
  Laid* s = lay([&](Laid& st) {
    std::vector<int> waste;
    for (int r = 1; r <= 10; ++r) waste.push_back(c(r, 1));
    st.lay(PropellerState::kWaste, waste);
    st.lay(PropellerState::kStock, {c(5, 2), c(11, 2)});
  });
  const int x = table->getPileX(PropellerState::kWaste), y = table->getPileY(PropellerState::kWaste);
  // The waste rises two pixels a card, so ten cards reach 20 pixels above the pile's corner. At 20
  // the hit is still full and at 21 it is not.
  EXPECT_EQ(table->pileHitPercent(PropellerState::kWaste, x + 5, y - 20), 100);
  EXPECT_LT(table->pileHitPercent(PropellerState::kWaste, x + 5, y - 21), 100);
  EXPECT_EQ(table->pileHitPercent(PropellerState::kWaste, x + 58, y + 80), 100) << "edges included";
  // Beside a cell: the held card's overlap with it, in percent of a card.
  EXPECT_EQ(table->pileHitPercent(7, table->getPileX(7) + 58 + 10, table->getPileY(7) + 10),
            19 * 80 * 100 / (58 * 80));
  EXPECT_EQ(table->pileHitPercent(7, 10, 10), 0);
  // The drop is at the very top of that reach, yet it counts as being on the waste. The new card
  // is the eleventh, index 10, and settles 20 pixels above the first.
  dragTo(at(PropellerState::kStock, 1), {x + 2, y - 20});
  ASSERT_EQ(s->pile(PropellerState::kWaste).count(), 11);
  expectAt(sprite(PropellerState::kWaste, 10), {40, 390 - 20}, "the waste grows upward");
}

TEST_F(PropellerTableTest, UndoPutsTheCardBack) {
  Laid* s = layQueenPlay([&](Laid& st) { st.lay(7, {c(12, 2)}); });
  // No blade has a King here, so the Queen goes to the centre and makes twelve.
  withTicks([&] { click(at(7), 2); });
  ASSERT_EQ(s->pile(PropellerState::kCentre).count(), 12);
  const int score = s->getScore();
  EXPECT_GT(score, 0);
  lang::ButtonSprite* undo = table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kUndoSprite);
  ASSERT_TRUE(undo->getState() != lang::ButtonSprite::DISABLED);
  now += 1000;
  // The press runs without ticks and nothing is settled before the checks, so undo has to put the
  // card in place at once and not fly it. It was the only move, which is why the button is
  // disabled afterwards.
  press(undo->getX() + 5, undo->getY() + 5);
  EXPECT_EQ(s->pile(7).count(), 1);
  EXPECT_EQ(s->pile(PropellerState::kCentre).count(), 11);
  expectAt(sprite(7, 0), kCentres[7], "back on its cell");
  EXPECT_EQ(table->getShownScore(), s->getScore());
  EXPECT_FALSE(undo->getState() != lang::ButtonSprite::DISABLED);
}

TEST_F(PropellerTableTest, TheLastCardOnTheCentreWins) {
  Laid* s = lay([&](Laid& st) {
    std::vector<int> centre;
    // Counts through the suits in runs of Ace to King and stops one short: card 50 is the Queen of
    // suit 3. The King in cell 7 is then the 52nd card, and the centre starts again at an Ace
    // after each King.
    for (int i = 0; i < 51; ++i) centre.push_back(c(i % 13 + 1, i / 13));
    st.lay(PropellerState::kCentre, centre);
    // All four blades are complete from King down to Ace, so the last King has no other pile to go
    // to and no card is left outside once it lands.
    for (int b = 3; b <= 6; ++b) {
      std::vector<int> blade;
      for (int r = 13; r >= 1; --r) blade.push_back(c(r, b - 3));
      st.lay(b, blade);
    }
    st.lay(7, {c(13, 3)});
  });
  withTicks([&] { click(at(7), 2); });
  EXPECT_TRUE(s->isWon());
  EXPECT_EQ(table->getPhase(), table::kWon);
  // Ticks go on while the click is handled and may already have lowered the countdown, so it is
  // compared with a bound and not an exact number.
  EXPECT_GT(table->getCountdown(), 90);
}

TEST_F(PropellerTableTest, ReplayOfAnUnfinishedDealCountsALossAndDealsItAgain) {
  withTicks([&] { ASSERT_TRUE(table->deal(true, false)); });
  settle();
  PropellerState* s = table->propeller();
  // Notes the cards of the first deal, to compare with the cells after the replay.
  std::vector<int> cells;
  for (int p = PropellerState::kFirstCell; p <= PropellerState::kLastCell; ++p)
    cells.push_back(s->topCard(p));
  // doCommand() acts on this field, so it must be set before the call. The replay deals cards and
  // therefore runs with ticks.
  table->m_nPendingCommand = table::kReplay;
  withTicks([&] { table->doCommand(); });
  settle();
  // Leaving an unfinished deal costs a loss even though the same cards are dealt again.
  EXPECT_EQ(s->getLosses(), 1);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  for (int p = PropellerState::kFirstCell; p <= PropellerState::kLastCell; ++p)
    EXPECT_EQ(s->topCard(p), cells[p - PropellerState::kFirstCell]);
}

TEST_F(PropellerTableTest, AfterALossTheHighScoresFollow120TicksLater) {
  lay([&](Laid& st) { st.lay(PropellerState::kStock, {c(5, 1)}); });
  table->m_nPendingCommand = table::kGiveUp;
  // Giving up starts no flight, so it can run without ticks and the countdown still stands at its
  // full 120.
  table->doCommand();  // a loss waits for nothing
  ASSERT_EQ(table->getPhase(), table::kGameOver);
  ASSERT_EQ(table->getCountdown(), 120);
  EXPECT_TRUE(table->spriteAs<lang::Sprite>(PropellerCanvas::kGameOverSprite)->isVisible());
  // The Deal button is disabled while the countdown runs.
  EXPECT_FALSE(table->spriteAs<lang::ButtonSprite>(PropellerCanvas::kDealButtonSprite)->getState() !=
               lang::ButtonSprite::DISABLED);
  // After 119 ticks nothing has been posted. The next one brings the countdown to zero and posts
  // the action exactly once.
  for (int i = 0; i < 119; ++i) table->tick();
  EXPECT_EQ(posted("HIGHSCORES"), 0);
  table->tick();
  EXPECT_EQ(posted("HIGHSCORES"), 1);
}

}  // namespace
