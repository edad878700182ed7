/*
 * Holds the decisions behind the table dialogs as plain functions that keep no state between
 * calls. Stored settings can hold odd values, so choices, frames, names and pages out of range are
 * brought back to something usable. Only typeIntoName changes its argument; entryRow reads the
 * score store without altering it.
 */
#include "shell/DialogRules.h"

#include "base/Vector.h"
#include "engine/User.h"

namespace dialogs {

// With 3 files, 2 leads to 3 and 3 back to -1; with none, the choice alternates between -1 and 0.
int nextMusicChoice(int choice, int fileCount) {
  // Compared before adding: a stored choice may be any int.
  if (choice >= fileCount || choice < kMusicRandom) return kMusicRandom;
  return choice + 1;
}

lang::String bareFileName(const lang::String& path) {
  const int slash = path.lastIndexOf('/');
  const int backslash = path.lastIndexOf('\\');
  // With no separator both indexes are -1 and the whole path is kept. The folder goes first, so a
  // dot in its name cannot cut the result.
  lang::String name = path.substring((slash > backslash ? slash : backslash) + 1);
  const int dot = name.lastIndexOf('.');
  return dot >= 0 ? name.substring(0, dot) : name;
}

lang::String musicLabel(int choice, lang::Vector* files) {
  // Tested before the choice, so a missing or empty list gives this text even for Random and Off.
  if (files == nullptr || files->size() == 0) return lang::String("No music in the music folder");
  if (choice == kMusicRandom) return lang::String("Random");
  if (choice == kMusicOff) return lang::String("Off");
  // Choices count files from 1: with 3 files, choice 3 reads index 2, while choice 7 gives index 6
  // and falls back to 0.
  int index = choice - 1;
  if (index < 0 || index >= files->size()) index = 0;
  const lang::String* file = files->elementAs<lang::String>(index);
  return file != nullptr ? bareFileName(*file) : lang::String();
}

int suitsFrame(int suits) {
  if (suits == 1) return 0;
  if (suits == 2) return 1;
  return 2;
}

int suitsOfFrame(int frame) {
  if (frame == 0) return 1;
  if (frame == 1) return 2;
  return 4;
}

int nextSuitsFrame(int frame) { return frame >= 0 && frame < 2 ? frame + 1 : 0; }

int entryRow(lang::User* store, const lang::String& key, int score) {
  if (score == 0 || store == nullptr) return -1;
  for (int i = 0; i < lang::User::kMaxScores; ++i) {
    // Strictly greater, so a tie goes below the older result: 70 against 90, 70, 50 takes row 2.
    if (score > store->getScore(key, i)) return i;
  }
  return -1;
}

namespace {
bool allowedInName(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == ' ' || key == '-' || key == '.' || key == '_';
}
}  // namespace

bool typeIntoName(lang::String& name, int key) {
  if (key == kKeyBackspace) {
    if (name.length() == 0) return false;
    name = name.substring(0, name.length() - 1);
    return true;
  }
  if (name.length() >= kMaxTypedName || !allowedInName(key)) return false;
  name += static_cast<char>(key);
  return true;
}

lang::String typedName(const lang::String& stored) {
  lang::String name;
  // Rejected characters do not count towards the limit: "#Anna Maria" becomes "Anna Ma".
  for (int i = 0; i < stored.length() && name.length() < kMaxTypedName; ++i) {
    const int c = static_cast<unsigned char>(stored.c_str()[i]);
    if (allowedInName(c)) name += static_cast<char>(c);
  }
  return name;
}

int clampPage(int page, int count) {
  // The lower bound comes last, so a count of 0 still gives page 0 rather than -1.
  if (page >= count) page = count - 1;
  return page < 0 ? 0 : page;
}

}  // namespace dialogs
