#include "shell/SolitaireState.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/ByteArrayInputStream.h"
#include "base/ByteArrayOutputStream.h"
#include "base/SyncLock.h"
#include "engine/User.h"
#include "platform/Clock.h"
#include "shell/SolitaireDeck.h"
#include "shell/StoredOptions.h"

namespace {
const CardPile kNoPile;
}  // namespace

SolitaireState::SolitaireState(lang::User* settings, int packs, const lang::String& key, int piles)
    : m_settings(settings), m_packs(packs), m_key(key), m_piles(piles) {
  if (m_settings) {
    m_wins = std::clamp(m_settings->getInt(m_key + "W", 0), 0, kMaxCount);
    m_losses = std::clamp(m_settings->getInt(m_key + "L", 0), 0, kMaxCount);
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
    m_level = std::min(m_level + 1, kMaxLevel);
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
    countLoss(1);
    m_outcome = Outcome::Lost;
  }
  m_ended = true;
  m_givenUp = true;
  m_won = false;
  return true;
}

void SolitaireState::save() { persist(); }

bool SolitaireState::isFinished() const {
  if (!m_ended) return false;
  if (!m_deck || isWon() || m_givenUp) return true;
  return options::autoGameOver(m_settings);
}

int SolitaireState::saturated(int64_t value, int limit) {
  return static_cast<int>(std::clamp<int64_t>(value, -static_cast<int64_t>(limit), limit));
}

void SolitaireState::addScore(int n) { m_score = saturated(static_cast<int64_t>(m_score) + n, kMaxScore); }

void SolitaireState::subtractScore(int n) { m_score = saturated(static_cast<int64_t>(m_score) - n, kMaxScore); }

void SolitaireState::countWin(int delta) {
  lang::SyncLock lock(this, true);
  m_wins = std::clamp(m_wins + delta, 0, kMaxCount);
  m_unsavedWins += delta;
}

void SolitaireState::countLoss(int delta) {
  lang::SyncLock lock(this, true);
  m_losses = std::clamp(m_losses + delta, 0, kMaxCount);
  m_unsavedLosses += delta;
}

void SolitaireState::resetStats() {
  lang::SyncLock lock(this, true);
  m_wins = m_losses = 0;
  m_unsavedWins = m_unsavedLosses = 0;
  if (!m_settings) return;
  m_settings->update([&] {
    m_settings->setInt(m_key + "W", 0);
    m_settings->setInt(m_key + "L", 0);
    return true;
  });
}

void SolitaireState::takeUnsavedCounts(int& wins, int& losses) {
  lang::SyncLock lock(this, true);
  wins = std::exchange(m_unsavedWins, 0);
  losses = std::exchange(m_unsavedLosses, 0);
}

void SolitaireState::writeCounts(int wins, int losses) {
  if (wins != 0) m_settings->addToInt(m_key + "W", wins, 0, kMaxCount);
  if (losses != 0) m_settings->addToInt(m_key + "L", losses, 0, kMaxCount);
}

void SolitaireState::saveStats() {
  if (!m_settings) return;
  int wins = 0, losses = 0;
  takeUnsavedCounts(wins, losses);
  if (wins == 0 && losses == 0) return;
  const bool stored = m_settings->update([&] {
    writeCounts(wins, losses);
    return true;
  });
  if (!stored) keepUnsaved(wins, losses, false);
}

void SolitaireState::persist() {
  if (!m_settings) return;
  lang::Ref<lang::ByteArray> image;
  int wins = 0, losses = 0;
  {
    // Blitz counts on its clock's thread; what is taken here is written once.
    lang::SyncLock lock(this, true);
    image = writeImage();
    const bool sameImage = m_imageWritten && m_writtenImage.size() == static_cast<size_t>(image->length) &&
                           std::equal(m_writtenImage.begin(), m_writtenImage.end(), image->data);
    if (sameImage && m_unsavedWins == 0 && m_unsavedLosses == 0) return;
    takeUnsavedCounts(wins, losses);
    m_writtenImage.assign(image->data, image->data + image->length);
    m_imageWritten = true;
  }
  // The counts and the position go together: a kill never keeps a counted end without the
  // position that ended, or the other way round.
  const bool stored = m_settings->update([&] {
    writeCounts(wins, losses);
    m_settings->setBytes(m_key, *image);
    return true;
  });
  if (!stored) keepUnsaved(wins, losses, true);
}

void SolitaireState::keepUnsaved(int wins, int losses, bool image) {
  // A store that could not take them now (another program holding its lock) gets them with
  // the next write.
  lang::SyncLock lock(this, true);
  m_unsavedWins += wins;
  m_unsavedLosses += losses;
  if (image) m_imageWritten = false;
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
  lang::SyncLock lock(this, true);
  m_writtenImage.assign(image->data, image->data + image->length);
  m_imageWritten = true;
  return true;
}

bool SolitaireState::loadGame() {
  if (!m_settings) return false;
  lang::ByteArray bytes;
  if (!m_settings->getBytes(m_key, bytes)) return false;
  if (readImage(bytes.data, bytes.length)) {
    m_writtenImage.assign(bytes.data, bytes.data + bytes.length);
    m_imageWritten = true;
    return true;
  }
  // "No game stored" is no damage.
  const bool noGame = bytes.length == 2 && bytes.data[0] == imageVersion() && bytes.data[1] == 0;
  if (!noGame) keepRefusedImage(bytes);
  return false;
}

void SolitaireState::keepRefusedImage(const lang::ByteArray& bytes) {
  // Under REFUSED, named after the game and the time: each refusal keeps its own bytes.
  const std::string name = std::string("REFUSED\\") + m_key.c_str() + "-" + plat::utcStamp();
  std::string key = name;
  lang::ByteArray held;
  for (int n = 2; m_settings->getBytes(key.c_str(), held) && n < 100; ++n) key = name + "-" + std::to_string(n);
  m_settings->setBytes(key.c_str(), bytes);
  std::fprintf(stderr, "saved game: the %s game in the settings (%d bytes) could not be read; kept it as %s\n",
               m_key.c_str(), bytes.length, key.c_str());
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
  // Numbers beyond any that play can reach are held to the limits, so that no later sum
  // (the win bonus, the next level) can overflow.
  const int score = std::min(in.i32(), kMaxScore);
  const int startScore = std::min(in.i32(), kMaxScore);
  const int level = std::min(in.i32(), kMaxLevel);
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
    if (m_outcome == Outcome::Lost) countLoss(-1);
    countWin(1);
    m_won = true;
    addScore(winBonus());
    m_outcome = Outcome::Won;
  } else if (m_outcome == Outcome::None) {
    countLoss(1);
    m_outcome = Outcome::Lost;
  }
}

void SolitaireState::reopenDeal() {
  if (m_ended) {
    if (m_outcome == Outcome::Lost) {
      countLoss(-1);
    } else if (m_outcome == Outcome::Won) {
      countWin(-1);
      subtractScore(winBonus());
    }
    m_outcome = Outcome::None;
  }
  m_ended = false;
  m_won = false;
  m_givenUp = false;
}
