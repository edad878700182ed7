#pragma once
#include <vector>

#include "base/Ref.h"
#include "engine/CardSprite.h"
#include "shell/SolitaireCanvas.h"

namespace lang {

// The table of a game whose cards lie in the state's piles, one card sprite a card: what the
// games laid out that way do alike. Each game says where a pile's card stands; the table
// sends the sprites there.
class CardTable : public SolitaireCanvas {
 public:
  static constexpr int kDealButtonSprite = 7;

  static const char* className() { return "CardTable"; }
  bool instanceOf(const char* name) const override;

  // The table start of the table's game.
  void init(const String& folder, User* settings, const String& dataName, int unused) override;
  // The shared flow: the marks forgotten and nothing held, the deal; the marks forgotten, the
  // game's end; the menu commands and their question as every table has them.
  bool deal(bool fresh, bool sameDeal) override;
  void gameEnded() override;
  void doCommand() override;
  void askConfirm() override;

  // Sends the sprite to its place in its pile (by its centre); animated it flies there in
  // distance / 40 + 2 + extraSteps steps, otherwise it stands there at once.
  virtual void placeCardSprite(CardSprite* sprite, bool animate, int extraSteps) = 0;
  // Every card sprite of the range flies to its place.
  void layoutCards();
  // Where a pile lies, as the table's set-up placed it; 0 for a pile it did not place.
  int getPileX(int pile) const { return placed(pile) ? m_pilePlaces[pile].x : 0; }
  int getPileY(int pile) const { return placed(pile) ? m_pilePlaces[pile].y : 0; }
  // The table as the state stands, without flights: with a game in progress every card on a
  // sprite of the range at its place (phase 4, the score shown, the music playing), the
  // sprites left over hidden; otherwise phase 1 and the music paused. Undo follows the state.
  void showState() override;
  // In play, a buried face-up card under the pointer opens its pile above it, when the pile
  // is one that opens (opensOnHover); elsewhere the opened pile closes again.
  bool mouseMoved(Event* e) override;
  CardSprite* getOpenedCard() const { return m_openedCard.get(); }
  // The held cards go back to their places, shadows off; phase 4.
  void cancelDrag();
  // How much of a card held at (x, y) lies on the pile: 100 with the point on the pile's
  // area. A table that drops by overlap says it; the others have no such areas (0).
  virtual int pileHitPercent(int pile, int x, int y) const;

 protected:
  explicit CardTable(int gameIndex) : m_nGameIndex(gameIndex) {}
  int gameIndex() const { return m_nGameIndex; }
  // The set-up's pile places; they stay as placed once the table runs.
  void setPilePlace(int pile, int x, int y);
  void shiftPilePlaces(int dx, int dy);
  // The steps every game's press starts with: the table's own (popup, dialogs, deal button),
  // the shown score brought up to date, the question's buttons while it is asked, the drop
  // of held cards, the Undo button. True when the press is left to the game: a game in play
  // that none of them took.
  bool pressReachesGame(Event* e);
  // The topmost card sprite of the range under the point; visible ones only, unless asked.
  CardSprite* cardUnder(int x, int y, bool visibleOnly = true) const;
  // What the pointer marked (an opened pile, a chosen one) is forgotten: before a deal, a
  // redisplay, the game's end and after a move.
  virtual void forgetMarks() { setOpenedCard(nullptr); }
  // Whether a buried face-up card of the pile opens the pile when the pointer is on it.
  virtual bool opensOnHover(int) const { return false; }
  void setOpenedCard(CardSprite* card) { m_openedCard.reset(card); }
  // The index of the card the pointer opened the pile at; -1 when the pile is not open.
  int openedIndex(int pile) const;
  // Lays the piles' cards on the card sprites from `next` on and answers the first sprite
  // left over: every pile in turn, each card as the state shows it. A game that draws its
  // piles in another order or shows other faces lays them with layPile.
  virtual int layPiles(int next);
  // One pile's cards on the sprites from `next` on; the cards below `faceUpFrom` show their backs.
  int layPile(int pile, int next, int faceUpFrom = 0);
  // pileHitPercent for a pile's drop area: 100 with the point in it (edges included);
  // otherwise the part of a held card (the card's size, centred on the point across, its top
  // 10 pixels above it) that lies on the area, in percent of the card.
  int heldOverlap(const Rectangle& area, int x, int y) const;
  // Of the piles first..last that `takes` accepts, the one a card held at (x, y) overlaps
  // most; on a tie the lower pile. -1 when none is overlapped.
  template <class Takes>
  int mostOverlappedPile(int first, int last, int x, int y, Takes takes) const;
  int mostOverlappedPile(int first, int last, int x, int y) const {
    return mostOverlappedPile(first, last, x, y, [](int) { return true; });
  }
  // The pile's top card sprite shows its back: a card a move exposed, not yet turned up, is
  // no target for a drop.
  bool topShowsBack(int pile);
  // Takes the pile's cards from `from` up into the hand (in pile order, drawn last), each
  // with a held card's shadow. In a group each card's shadow is cut where the next card
  // covers it: with `fanned`, as far as the held cards fan out (16 pixels a card, 10 from
  // eight cards on), otherwise 14 pixels below the card's middle.
  void takeUp(int pile, int from, bool fanned);
  // The bar's pictures and places as the layout gives them after the game-over picture: the
  // deal button, the score, the question and Undo; or Undo ahead of them.
  enum class BarOrder { kDealFirst, kUndoFirst };
  void putBar(BarOrder order, ImageArray* images, int& image, int& number);
  // The held cards laid on `pile` from index `first` on, shadows off, each flying to its place.
  void landHeldCards(int pile, int first);
  // The end of a completed move: the flights handed to the render thread, the score shown,
  // nothing held; a finished game ends once the cards are still, otherwise the table is laid
  // out again in play. Undo follows the state.
  void endMove();
  // After a completed move that did not end the game, before the table is laid out again.
  virtual void afterMove() {}
  // The end of every placement: animated, a sprite already bound for (x, y) goes on with its
  // flight; otherwise the sprite stands at (x, y), its flight over.
  static void moveCardTo(CardSprite* sprite, int x, int y, bool animate, int extraSteps);

 private:
  struct PilePlace {
    int x, y;
  };
  bool placed(int pile) const { return pile >= 0 && pile < static_cast<int>(m_pilePlaces.size()); }

  int m_nGameIndex;
  std::vector<PilePlace> m_pilePlaces;
  Ref<CardSprite> m_openedCard;
};

template <class Takes>
int CardTable::mostOverlappedPile(int first, int last, int x, int y, Takes takes) const {
  int best = 0, chosen = -1;
  for (int p = first; p <= last; ++p) {
    const int percent = pileHitPercent(p, x, y);
    if (percent <= best || !takes(p)) continue;
    best = percent;
    chosen = p;
  }
  return chosen;
}

}  // namespace lang
