#include "shell/SolitaireState.h"

#include <cstring>

#include "base/ByteArrayInputStream.h"
#include "base/ByteArrayOutputStream.h"
#include "engine/User.h"
#include "shell/SolitaireDeck.h"

namespace {
const CardPile kNoPile;
}

SolitaireState::SolitaireState(lang::User* settings, int packs, const lang::String& key, int piles)
    : m_settings(settings), m_packs(packs), m_key(key), m_piles(piles) {
  if (m_settings) {
    m_wins = m_settings->getInt(m_key + "W", 0);
    m_losses = m_settings->getInt(m_key + "L", 0);
  }
}

SolitaireState::~SolitaireState() = default;

bool SolitaireState::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || Object::instanceOf(name);
}

bool SolitaireState::restartDeal() {
  if (!m_deck) return newGame(true);
  m_givenUp = false;
  m_outcome = Outcome::None;
  m_deck->rewind();
  dealCards();
  m_score = m_startScore;
  m_won = false;
  return true;
}

bool SolitaireState::newGame(bool resetScore) {
  if (!m_deck) {
    m_deck = lang::make<SolitaireDeck>(m_packs);
  } else if (!m_keepOrder) {
    m_deck->shuffle();
  }
  m_keepOrder = false;
  if (resetScore) {
    m_score = 0;
    m_level = 1;
  } else {
    ++m_level;
  }
  m_deck->markStart();
  m_givenUp = false;
  m_outcome = Outcome::None;
  dealCards();
  // A deal without a first move is never shown, nor counted.
  while (m_ended) {
    m_ended = false;
    m_deck->shuffle();
    m_deck->markStart();
    dealCards();
  }
  m_won = false;
  m_startScore = m_score;
  return true;
}

bool SolitaireState::forfeit() {
  if (!m_ended && m_outcome == Outcome::None) {
    ++m_losses;
    m_outcome = Outcome::Lost;
  }
  m_ended = true;
  m_givenUp = true;
  m_won = false;
  return true;
}

void SolitaireState::save() {
  saveStats();
  saveGame();
}

bool SolitaireState::isFinished() const {
  if (!m_ended) return false;
  if (!m_deck || isWon() || m_givenUp) return true;
  return !m_settings || m_settings->getInt("AUTOGAMEOVER", 1) == 1;
}

void SolitaireState::saveStats() {
  if (!m_settings) return;
  m_settings->setInt(m_key + "W", m_wins);
  m_settings->setInt(m_key + "L", m_losses);
}

int SolitaireState::imageVersion() const {
  const saved::Format* format = saved::formatOf(m_key.c_str());
  return format ? format->version : 1;
}

lang::Ref<lang::ByteArray> SolitaireState::writeImage() const {
  lang::ByteArrayOutputStream out(saved::kWriterCapacity);
  saved::Writer w(out);
  w.u8(imageVersion());
  // A finished or given-up deal replaces any stored game with two bytes.
  if (!imageHoldsGame() || !m_deck) {
    w.u8(0);
  } else {
    w.u8(1);
    m_deck->write(&out);
    w.i32(m_score);
    w.i32(m_startScore);
    w.i32(m_level);
    writeOwnPart(w);
  }
  lang::Ref<lang::ByteArray> image = lang::make<lang::ByteArray>(out.count);
  std::memcpy(image->data, out.buffer.data, out.count);
  return image;
}

bool SolitaireState::saveGame() {
  if (!m_settings) return false;
  lang::Ref<lang::ByteArray> image = writeImage();
  m_settings->setBytes(m_key, *image);
  return true;
}

bool SolitaireState::loadGame() {
  if (!m_settings) return false;
  lang::ByteArray bytes;
  if (!m_settings->getBytes(m_key, bytes)) return false;
  return readImage(bytes.data, bytes.length);
}

bool SolitaireState::readImage(const uint8_t* data, int length) {
  if (length < 0 || length > saved::kMaxImageBytes || (!data && length > 0)) return false;
  lang::ByteArrayInputStream stream(data, length);
  saved::Reader in(stream);
  if (in.u8() != imageVersion()) return false;
  // 0 is "no game stored"; anything but 1 is damage.
  if (in.u8() != 1) return false;
  // The deck's part is checked in place; a deck (whose making costs a shuffle) is
  // built only for an image that is accepted whole.
  const int deckStart = in.consumed();
  bool emptyStart = false;
  if (!saved::checkDeckPart(in, m_packs, emptyStart)) return false;
  const int deckEnd = in.consumed();
  const int score = in.i32();
  const int startScore = in.i32();
  const int level = in.i32();
  // Scores only grow from 0 and levels from 1.
  if (!in.ok() || level < 1 || score < 0 || startScore < 0) return false;
  if (!acceptsTotals(score, startScore, level)) return false;
  std::vector<CardPile> piles(m_piles.size());
  if (!readOwnPart(in, piles) || !in.atEnd()) return false;

  lang::Ref<SolitaireDeck> deck = lang::make<SolitaireDeck>(m_packs);
  lang::ByteArrayInputStream deckPart(data + deckStart, deckEnd - deckStart);
  if (!deck->read(&deckPart)) return false;
  if (emptyStart) deck->markStart();

  // Accepted: only now does the state change.
  m_deck = deck;
  m_score = score;
  m_startScore = startScore;
  m_level = level;
  m_piles.swap(piles);
  commitOwnPart();
  m_history.clear();
  m_givenUp = false;
  // A deal stored after its end was counted when it ended; it is shown as over
  // and not counted again.
  m_ended = positionOver();
  m_won = m_ended && positionWon();
  m_outcome = !m_ended ? Outcome::None : m_won ? Outcome::Won : Outcome::Lost;
  return true;
}

void SolitaireState::seedDeck(int seed) {
  if (!m_deck) m_deck = lang::make<SolitaireDeck>(m_packs);
  m_deck->reset(seed);
  m_keepOrder = true;
}

void SolitaireState::injectDeckOrder(const std::vector<int>& order) {
  if (static_cast<int>(order.size()) != 52 * m_packs) return;
  if (!m_deck) m_deck = lang::make<SolitaireDeck>(m_packs);
  m_deck->setOrderForTests(order);
  m_keepOrder = true;
}

const CardPile& SolitaireState::pile(int index) const { return validPile(index) ? m_piles[index] : kNoPile; }

void SolitaireState::revealTop(int index) {
  if (validPile(index)) m_piles[index].revealTop();
}

void SolitaireState::hideTop(int index) {
  if (validPile(index)) m_piles[index].hideTop();
}

int SolitaireState::drawCard() {
  if (!m_deck) m_deck = lang::make<SolitaireDeck>(m_packs);
  return m_deck->nextCard();
}

void SolitaireState::clearPiles() {
  for (CardPile& p : m_piles) p.clear();
}

lang::Ref<MoveRecord> SolitaireState::popRecord() {
  if (m_history.empty()) return {};
  lang::Ref<MoveRecord> record = std::move(m_history.back());
  m_history.pop_back();
  return record;
}

void SolitaireState::settleDeal(bool goesOn, bool wonPosition) {
  if (goesOn) {
    m_ended = false;
    return;
  }
  m_ended = true;
  if (wonPosition) {
    if (m_outcome == Outcome::Won) return;
    // A deal counted as lost and then completed after all is a win.
    if (m_outcome == Outcome::Lost) --m_losses;
    ++m_wins;
    m_won = true;
    m_score += winBonus();
    m_outcome = Outcome::Won;
  } else if (m_outcome == Outcome::None) {
    ++m_losses;
    m_outcome = Outcome::Lost;
  }
}

void SolitaireState::reopenDeal() {
  if (m_ended) {
    if (m_outcome == Outcome::Lost) {
      --m_losses;
    } else if (m_outcome == Outcome::Won) {
      --m_wins;
      m_score -= winBonus();
    }
    m_outcome = Outcome::None;
  }
  m_ended = false;
  m_won = false;
  m_givenUp = false;
}
