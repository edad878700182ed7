/*
 * Stores each card with its face flag and answers -1 for whatever the player may not see or the
 * pile does not hold. Cards enter through add or from another pile, and the two transfers differ
 * only in the order they leave behind.
 */
#include "shell/CardPile.h"

#include <algorithm>

#include "shell/Card.h"

namespace {
bool applyFace(bool up, CardPile::Face face) {
  return face == CardPile::Face::Keep ? up : face == CardPile::Face::Up;
}
}  // namespace

int CardPile::actual(int index) const {
  return index >= 0 && index < count() ? m_cards[index].card : card::kNone;
}

int CardPile::visible(int index) const {
  return index >= 0 && index < count() && m_cards[index].up ? m_cards[index].card : card::kNone;
}

bool CardPile::faceUp(int index) const { return index >= 0 && index < count() && m_cards[index].up; }

int CardPile::firstFaceUp() const {
  for (int i = 0; i < count(); ++i) {
    if (m_cards[i].up) return i;
  }
  return count();
}

void CardPile::add(int value, bool up) {
  if (!card::isCard(value)) return;  // a pile holds cards only, never -1
  m_cards.push_back({static_cast<int8_t>(value), up});
}

void CardPile::revealTop() {
  if (!m_cards.empty()) m_cards.back().up = true;
}

void CardPile::hideTop() {
  if (!m_cards.empty()) m_cards.back().up = false;
}

void CardPile::cut(int n) { m_cards.resize(std::clamp(n, 0, count())); }

void CardPile::moveTopTo(CardPile& to, int n, Face face) {
  n = std::clamp(n, 0, count());
  // Appending to the vector being walked could reallocate it and leave the iterator dangling.
  if (&to == this) return;
  for (auto it = m_cards.end() - n; it != m_cards.end(); ++it) {
    to.m_cards.push_back({it->card, applyFace(it->up, face)});
  }
  m_cards.resize(m_cards.size() - n);
}

// From a pile 5, 6, 7 with n = 2 the target receives 7, then 6; moveTopTo would give it 6, then 7.
void CardPile::dealTopTo(CardPile& to, int n, Face face) {
  n = std::clamp(n, 0, count());
  if (&to == this) return;
  for (int i = 0; i < n; ++i) {
    const Slot slot = m_cards.back();
    m_cards.pop_back();
    to.m_cards.push_back({slot.card, applyFace(slot.up, face)});
  }
}

bool CardPile::operator==(const CardPile& other) const { return m_cards == other.m_cards; }
