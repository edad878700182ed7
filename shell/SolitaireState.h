#pragma once
#include <cstdint>
#include <vector>

#include "base/Object.h"
#include "base/Ref.h"
#include "base/String.h"
#include "engine/User.h"
#include "shell/CardPile.h"
#include "shell/MoveRecord.h"
#include "shell/SavedGame.h"

class SolitaireDeck;

// The rules object of one game: the deck, score, level, undo history, the win
// and loss counters and the piles, and the life of a deal (new game, replay,
// giving up, the end, saving). Each game derives from it, adds its own fields and
// implements dealing, undo and the own part of its saved-game image.
class SolitaireState : public lang::Object {
 public:
  // What a deal has been counted as so far. A deal is counted once, at its
  // first end; playing on after a lost end (the settings allow it) and ending
  // again counts nothing more, and completing it then turns the loss into a win.
  enum class Outcome { None, Won, Lost };

  // Sane bounds of what is counted and scored: nobody plays ten million deals, and a store
  // that holds more is damaged. Counts, scores and levels read are held to them, and sums
  // stop at them instead of wrapping round.
  static constexpr int kMaxCount = 9999999;
  static constexpr int kMaxScore = lang::User::kMaxScore;
  static constexpr int kMaxLevel = lang::User::kMaxLevel;

  ~SolitaireState() override;
  static const char* className() { return "SolitaireState"; }
  bool instanceOf(const char* name) const override;

  // The same deal again; a state without a deck starts a new run instead.
  virtual bool restartDeal();
  // A new deal: resetScore starts a new run (score 0, level 1), otherwise the
  // run goes on (score kept, level + 1).
  virtual bool newGame(bool resetScore);
  // Gives the deal up; a deal that was not yet counted counts as lost.
  virtual bool forfeit();
  // What changed since the last write (see persist).
  virtual void save();
  virtual bool isFinished() const;
  virtual bool isWon() const { return m_won; }
  virtual bool undo() = 0;
  virtual bool canUndo() const { return !m_history.empty() && !m_ended; }
  virtual void dealCards() = 0;
  virtual bool saveGame();
  virtual bool loadGame();

  // Writes the counts counted since the last write, as increments of the stored counts, so
  // that copies of the program running at once add up rather than overwrite each other.
  void saveStats();
  // Writes what changed since the last write as one change of the store: the counts (as
  // above) and the position. The table calls it after every event it handled (a move, an
  // undo, a deal, a turn of the stock, giving up), on the input thread and outside the
  // canvas lock, so that a kill loses at most the move in flight. Nothing is written when
  // nothing changed.
  void persist();
  // The options dialog's statistics reset, stored at once.
  void resetStats();
  void addScore(int n);
  void subtractScore(int n);
  int getScore() const { return m_score; }
  int getStartScore() const { return m_startScore; }
  int getLevel() const { return m_level; }
  int getWins() const { return m_wins; }
  int getLosses() const { return m_losses; }
  bool isEnded() const { return m_ended; }
  bool isGivenUp() const { return m_givenUp; }
  Outcome outcome() const { return m_outcome; }
  const lang::String& key() const { return m_key; }
  int packs() const { return m_packs; }
  SolitaireDeck* deck() const { return m_deck.get(); }
  lang::User* settings() const { return m_settings; }

  int pileCount() const { return static_cast<int>(m_piles.size()); }
  // A pile by number; an empty pile stands in for a number out of range.
  const CardPile& pile(int index) const;
  // The visible top card of a pile, -1 when it is empty, face down or out of range.
  int topCard(int index) const { return pile(index).top(); }
  void revealTop(int index);
  void hideTop(int index);
  int historySize() const { return static_cast<int>(m_history.size()); }
  const MoveRecord* lastRecord() const { return m_history.empty() ? nullptr : m_history.back().get(); }

  // The image as saveGame stores it, and the reader behind loadGame. A refused
  // image changes nothing: it is parsed into temporaries first.
  lang::Ref<lang::ByteArray> writeImage() const;
  bool readImage(const uint8_t* data, int length);

  // Test hooks: the next deals come from a generator seeded with `seed`; or the
  // next deal takes exactly `order` (52 x packs card values; ignored otherwise).
  void seedDeck(int seed);
  void injectDeckOrder(const std::vector<int>& order);

 protected:
  SolitaireState(lang::User* settings, int packs, const lang::String& key, int piles);

  CardPile& pileAt(int index) { return m_piles[index]; }
  bool validPile(int index) const { return index >= 0 && index < pileCount(); }
  int drawCard();
  void clearHistory() { m_history.clear(); }
  void clearPiles();
  void pushRecord(lang::Ref<MoveRecord> record) { m_history.push_back(std::move(record)); }
  lang::Ref<MoveRecord> popRecord();
  void setEnded(bool ended) { m_ended = ended; }
  void setScore(int score) { m_score = score; }
  // Sums held to -limit..limit instead of wrapping round.
  static int saturated(int64_t value, int limit);

  // The end test after a move: the deal ends when it does not go on. Its first
  // end is counted: a win adds to the wins and the bonus to the score, anything
  // else adds a loss.
  void settleDeal(bool goesOn, bool wonPosition);
  // Undo takes back the end of the deal it reopens: the loss (or the win and its
  // bonus) is taken off again and the deal is in progress.
  void reopenDeal();

  // Whether a position read from an image is already over (no move left). A
  // deal saved after its end was counted then, so it is not counted again.
  virtual bool positionOver() const = 0;
  virtual bool positionWon() const = 0;
  virtual int winBonus() const = 0;

  // The version byte of the game's image.
  virtual int imageVersion() const;
  // Whether the image carries the position: a finished deal is stored as "no
  // game", unless the game keeps finished deals of its own (a won Blitz deal).
  virtual bool imageHoldsGame() const { return !isFinished(); }
  // A game whose points grow with the level bounds what an image may carry, so
  // that no later sum overflows.
  virtual bool acceptsTotals(int /*score*/, int /*startScore*/, int /*level*/) const { return true; }
  // The game's own part of the image, after the common part. The reader fills
  // `piles` (already sized) and keeps any field of its own aside until
  // commitOwnPart, which runs only when the whole image was accepted.
  virtual void writeOwnPart(saved::Writer& out) const = 0;
  virtual bool readOwnPart(saved::Reader& in, std::vector<CardPile>& piles) = 0;
  virtual void commitOwnPart() {}
  // Largest count of one pile and of all piles together.
  int cardLimit() const { return 52 * m_packs; }

 private:
  bool m_ended = true;
  bool m_won = false;
  bool m_givenUp = false;
  lang::User* m_settings;  // borrowed
  int m_score = 0;
  int m_level = 0;
  lang::Ref<SolitaireDeck> m_deck;
  int m_startScore = 0;
  std::vector<lang::Ref<MoveRecord>> m_history;
  int m_packs;
  lang::String m_key;
  int m_wins = 0;
  int m_losses = 0;
  // Counted since the last write (an undo counts back); written as increments.
  int m_unsavedWins = 0;
  int m_unsavedLosses = 0;
  // The image last written or read, so that an unchanged position is not written again.
  std::vector<uint8_t> m_writtenImage;
  bool m_imageWritten = false;
  Outcome m_outcome = Outcome::None;
  bool m_keepOrder = false;
  void countWin(int delta);
  void countLoss(int delta);
  void takeUnsavedCounts(int& wins, int& losses);
  void keepUnsaved(int wins, int losses, bool image);
  // Adds the counts to the stored ones; part of a change of the store.
  void writeCounts(int wins, int losses);
  // A refused image is kept in the store under a name of its own, so the next write of the
  // position does not destroy what a repair might still save.
  void keepRefusedImage(const lang::ByteArray& bytes);  // the next deal takes the injected order as it stands
  std::vector<CardPile> m_piles;
};
