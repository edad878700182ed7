// The Accordion table on the headless window system, loaded from this build's tovrin.dll as
// the loader thread loads it; presses are handed to the table as its input thread does, and
// a thread stands in for the render thread's tick while cards fly.
#include <gtest/gtest.h>

#include "base/Event.h"
#include "engine/SpriteArray.h"
#include "games/TableTestKit.h"
#include "games/accordion/AccordianCanvas.h"

using lang::AccordianCanvas;
using lang::CardSprite;
using lang::Event;

namespace {

class TestAccordion : public tablekit::LoadedTable<AccordianCanvas> {
 public:
  using AccordianCanvas::m_nPhase;
};

class AccordionTable : public tablekit::LoadedTableTest<TestAccordion> {
 protected:
  const char* dataName() const override { return "+accorddat"; }

  void hover(int x, int y) { table->handle(mouse(Event::MOUSE_MOVE, x, y).get()); }
  // The part of a pile's top card its right neighbour leaves uncovered: its left edge.
  int pileX(int pile) {
    const int top = table->accordion()->pile(pile).count() - 1;
    return table->cardX(pile, top) - table->getCardWidth() / 2 + 3;
  }
  void pressPile(int pile) { press(pileX(pile), table->cardY(pile)); }
  // The first pile that may go one (or three) places left.
  int findMove(int distance) {
    AccordianState* s = table->accordion();
    for (int p = distance; p < s->pilesInPlay(); ++p)
      if (s->canMove(p, p - distance)) return p;
    return -1;
  }
  // A seed whose deal offers a move of that distance.
  int dealWithMove(int distance) {
    for (int seed = 1; seed < 200; ++seed) {
      startDeal(seed);
      if (findMove(distance) >= 0) return findMove(distance);
    }
    ADD_FAILURE() << "no deal offers a move of " << distance;
    return -1;
  }
};

TEST_F(AccordionTable, AFreshTableWaitsForTheFirstDeal) {
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_TRUE(table->getDataName().equals(lang::String("+accorddat")));
  // The deal button offers a deal; cards, Undo and the confirmation box are hidden.
  lang::ButtonSprite* dealButton = table->button(AccordianCanvas::kDealButtonSprite);
  ASSERT_NE(dealButton, nullptr);
  EXPECT_EQ(dealButton->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_EQ(dealButton->getX(), 14);
  EXPECT_EQ(dealButton->getY(), 446);
  EXPECT_FALSE(table->card(AccordianCanvas::kFirstCardSprite)->isVisible());
  EXPECT_FALSE(table->button(AccordianCanvas::kUndoSprite)->getState() != lang::ButtonSprite::DISABLED);
  EXPECT_EQ(table->getCardWidth(), 58);
}

TEST_F(AccordionTable, TheDealButtonDealsTheRowLeftToRight) {
  table->accordion()->seedDeck(5);
  lang::ButtonSprite* dealButton = table->button(AccordianCanvas::kDealButtonSprite);
  press(dealButton->getX() + 5, dealButton->getY() + 5);
  settle();
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  AccordianState* s = table->accordion();
  ASSERT_EQ(s->pilesInPlay(), 52);
  // With one card a pile the row runs from half a card in, 11 pixels a pile.
  for (int p = 0; p < 52; ++p) {
    CardSprite* card = table->card(AccordianCanvas::kFirstCardSprite + p);
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->getPile(), p);
    EXPECT_EQ(card->getPosition(), 0);
    EXPECT_EQ(card->getX(), 58 / 2 + 5 + 11 * p) << p;
    EXPECT_EQ(card->getY(), 200);
    const table::Cell cell = table::cardCell(s->topCard(p), 0);
    EXPECT_EQ(card->getRow(), cell.row);
    EXPECT_EQ(card->getColumn(), cell.column);
  }
  // The button now offers to give up.
  EXPECT_EQ(dealButton->getState(), lang::ButtonSprite::NORMAL);
  EXPECT_EQ(table->getPendingCommand(), 0);
}

TEST_F(AccordionTable, AClickChoosesAPileAndASecondClickOnItLetsGo) {
  startDeal(3);
  pressPile(10);
  EXPECT_EQ(table->getSelectedPile(), 10);
  settle();
  EXPECT_EQ(table->find(10, 0)->getY(), 188);
  EXPECT_EQ(table->find(9, 0)->getY(), 200);
  pressPile(10);
  EXPECT_EQ(table->getSelectedPile(), -1);
  settle();
  EXPECT_EQ(table->find(10, 0)->getY(), 200);
  EXPECT_EQ(table->accordion()->pilesInPlay(), 52);
}

TEST_F(AccordionTable, AMoveTheRulesRefuseClearsTheChoice) {
  startDeal(3);
  AccordianState* s = table->accordion();
  int from = -1;
  for (int p = 2; p < 52 && from < 0; ++p)
    if (!s->canMove(p, p - 2)) from = p;
  ASSERT_GE(from, 0);
  pressPile(from);
  pressPile(from - 2);  // two places left is never a move
  EXPECT_EQ(table->getSelectedPile(), -1);
  EXPECT_EQ(s->pilesInPlay(), 52);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
}

TEST_F(AccordionTable, AOnePlaceMoveKeepsTheDrawingOrder) {
  const int from = dealWithMove(1);
  ASSERT_GE(from, 1);
  lang::SpriteArray* sprites = table->getSprites();
  std::vector<lang::Sprite*> before;
  for (int i = AccordianCanvas::kFirstCardSprite; i <= AccordianCanvas::kLastCardSprite; ++i)
    before.push_back(sprites->at(i));
  CardSprite* moved = table->find(from, 0);
  const int bell = table->getState()->getScore();
  pressPile(from);
  pressPile(from - 1);
  settle();
  AccordianState* s = table->accordion();
  EXPECT_EQ(s->pilesInPlay(), 51);
  EXPECT_EQ(s->pile(from - 1).count(), 2);
  EXPECT_EQ(moved->getPile(), from - 1);
  EXPECT_EQ(moved->getPosition(), 1);
  for (int i = AccordianCanvas::kFirstCardSprite; i <= AccordianCanvas::kLastCardSprite; ++i)
    EXPECT_EQ(sprites->at(i), before[i - AccordianCanvas::kFirstCardSprite]) << i;
  // Every sprite stands where its pile and index say; the piles right of the gap closed up.
  for (int i = AccordianCanvas::kFirstCardSprite; i <= AccordianCanvas::kLastCardSprite; ++i) {
    CardSprite* card = table->card(i);
    EXPECT_EQ(card->getX(), table->cardX(card->getPile(), card->getPosition())) << i;
    EXPECT_EQ(card->getY(), 200) << i;
  }
  EXPECT_EQ(table->getShownScore(), table->getState()->getScore());
  EXPECT_GE(table->getState()->getScore(), bell);
  EXPECT_EQ(table->getPhase(), table::kPlaying);
  EXPECT_TRUE(table->button(AccordianCanvas::kUndoSprite)->getState() != lang::ButtonSprite::DISABLED);
}

TEST_F(AccordionTable, AThreePlaceMoveRisesAndLandsAfterTheTargetInTheArray) {
  const int from = dealWithMove(3);
  ASSERT_GE(from, 3);
  CardSprite* moved = table->find(from, 0);
  pressPile(from);
  settle();  // the chosen pile stands above the row before the jump lifts it further
  // The move runs on the input thread; watch the card rise before it flies.
  std::atomic<bool> rose{false}, done{false};
  const int x = pileX(from - 3);
  std::thread input([&] {
    table->handle(mouse(Event::MOUSE_DOWN, x, 200).get());
    done = true;
  });
  for (int n = 0; n < 20000 && !done; ++n) {
    if (moved->getTargetY() == 188 - AccordianCanvas::kLift) rose = true;
    table->tick();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  input.join();
  settle();
  EXPECT_TRUE(rose);
  EXPECT_EQ(moved->getPile(), from - 3);
  EXPECT_EQ(moved->getPosition(), 1);
  // Array order is pile order again: the moved card follows the target's own card.
  lang::SpriteArray* sprites = table->getSprites();
  int last = -1;
  for (int i = AccordianCanvas::kFirstCardSprite; i <= AccordianCanvas::kLastCardSprite; ++i) {
    CardSprite* card = table->card(i);
    const int key = card->getPile() * 100 + card->getPosition();
    EXPECT_GT(key, last) << i;
    last = key;
  }
  EXPECT_EQ(sprites->at(AccordianCanvas::kFirstCardSprite + from - 2), moved);
  EXPECT_EQ(moved->getX(), table->cardX(from - 3, 1));
}

TEST_F(AccordionTable, HoveringAPileOpensTheRowToItsRight) {
  startDeal(9);
  const int base20 = table->find(20, 0)->getX(), base21 = table->find(21, 0)->getX();
  hover(pileX(20), 200);
  ASSERT_NE(table->getHoveredCard(), nullptr);
  EXPECT_EQ(table->getHoveredCard()->getPile(), 20);
  settle();
  EXPECT_EQ(table->find(20, 0)->getX(), base20);
  EXPECT_EQ(table->find(21, 0)->getX(), base21 + AccordianCanvas::kOpening);
  EXPECT_EQ(table->find(51, 0)->getX(), 34 + 11 * 51 + AccordianCanvas::kOpening);
  hover(320, 40);  // off the row: it closes again
  settle();
  EXPECT_EQ(table->getHoveredCard(), nullptr);
  EXPECT_EQ(table->find(21, 0)->getX(), base21);
}

TEST_F(AccordionTable, UndoPutsThePileBack) {
  const int from = dealWithMove(1);
  ASSERT_GE(from, 1);
  pressPile(from);
  pressPile(from - 1);
  settle();
  lang::ButtonSprite* undo = table->button(AccordianCanvas::kUndoSprite);
  press(undo->getX() + 5, undo->getY() + 5);
  settle();
  AccordianState* s = table->accordion();
  EXPECT_EQ(s->pilesInPlay(), 52);
  for (int p = 0; p < 52; ++p) {
    CardSprite* card = table->find(p, 0);
    ASSERT_NE(card, nullptr) << p;
    EXPECT_EQ(card->getX(), 34 + 11 * p);
    EXPECT_EQ(card->getColumn(), table::cardCell(s->topCard(p), 0).column);
  }
  EXPECT_FALSE(undo->getState() != lang::ButtonSprite::DISABLED);
}

TEST_F(AccordionTable, GivingUpAsksFirstThenShowsTheGameOverPicture) {
  startDeal(4);
  lang::ButtonSprite* dealButton = table->button(AccordianCanvas::kDealButtonSprite);
  press(dealButton->getX() + 5, dealButton->getY() + 5);
  EXPECT_EQ(table->getPhase(), table::kConfirm);
  lang::AnimateSprite* box =
      lang::cast<lang::AnimateSprite>(table->getSprites()->at(AccordianCanvas::kConfirmSprite));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->getFrame(), 2);
  lang::ButtonSprite* yes = table->button(AccordianCanvas::kYesSprite);
  press(yes->getX() + 5, yes->getY() + 5);
  EXPECT_EQ(table->getPhase(), table::kGameOver);
  EXPECT_TRUE(table->getSprites()->at(AccordianCanvas::kGameOverSprite)->isVisible());
  EXPECT_EQ(table->getState()->getLosses(), 1);
  EXPECT_GT(table->getCountdown(), 110);  // 124 when the loss was shown, less by the ticks since
}

TEST_F(AccordionTable, APositionInPlayComesBackWhenTheGameIsChosenAgain) {
  const int from = dealWithMove(1);
  ASSERT_GE(from, 1);
  pressPile(from);
  pressPile(from - 1);
  settle();
  table->getState()->save();  // as disposing the table does
  lang::Ref<TestAccordion> again = lang::make<TestAccordion>();
  again->loadLikeTheLoader(settings.get(), dataName());
  EXPECT_EQ(again->getPhase(), table::kPlaying);
  EXPECT_EQ(again->accordion()->pilesInPlay(), 51);
  CardSprite* pair = again->find(from - 1, 1);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->getX(), again->cardX(from - 1, 1));
  EXPECT_EQ(again->find(51, -1), nullptr);
  again->dispose();
}

}  // namespace
