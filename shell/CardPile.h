#pragma once
#include <cstdint>
#include <vector>

// One pile of cards, bottom (index 0) to top, each card with its real value and
// whether the player sees it. The visible value is the card when it lies face
// up and -1 when face down, so "visible and actual agree" holds by construction.
// Every accessor answers -1 outside the pile instead of reading past it.
class CardPile {
 public:
  enum class Face { Keep, Up, Down };

  int count() const { return static_cast<int>(m_cards.size()); }
  bool empty() const { return m_cards.empty(); }

  int actual(int index) const;
  int visible(int index) const;
  bool faceUp(int index) const;
  // The visible top card; -1 when the pile is empty or its top lies face down.
  int top() const { return visible(count() - 1); }
  int actualTop() const { return actual(count() - 1); }
  // Index of the lowest face-up card; count() when none is face up.
  int firstFaceUp() const;

  void add(int card, bool faceUp);
  void addFaceUp(int card) { add(card, true); }
  void addFaceDown(int card) { add(card, false); }
  void revealTop();
  void hideTop();
  // Keeps the lowest n cards (n is clamped to 0..count()).
  void cut(int n);
  void clear() { m_cards.clear(); }

  // Moves the top n cards onto `to` as a block, keeping their order (n clamped).
  void moveTopTo(CardPile& to, int n, Face face = Face::Keep);
  // Moves the top n cards one at a time, so their order turns round (n clamped):
  // the inverse of itself, as dealing from a stock and taking the cards back is.
  void dealTopTo(CardPile& to, int n, Face face);

  bool operator==(const CardPile& other) const;

 private:
  struct Slot {
    int8_t card;
    bool up;
    bool operator==(const Slot&) const = default;
  };
  std::vector<Slot> m_cards;
};
