#pragma once
#include "base/String.h"

namespace lang {
class User;
class Vector;
}  // namespace lang

// The arithmetic of the options, high-score and instructions dialogs, apart from their
// sprites: music choices, Spider's suit counts, where a result enters a score list, what a
// typed key does to a name, and which page a request lands on.
namespace dialogs {

// Music choices: -1 random, 0 off, n the n-th file of the sorted list.
constexpr int kMusicRandom = -1;
constexpr int kMusicOff = 0;

// The choice after `choice` with `fileCount` files: -1, 0, 1, ..., fileCount, -1 again.
// A stored choice outside that cycle starts it again at -1.
int nextMusicChoice(int choice, int fileCount);

// The label of a choice: "Random", "Off", or the file's name without folder and extension
// (a choice past the list shows the first file). Empty when there are no files.
lang::String musicLabel(int choice, lang::Vector* files);

// "path/to/Track One.ogg" -> "Track One"; either separator, the last dot only.
lang::String bareFileName(const lang::String& path);

// Spider's selector: frame 0 one suit, 1 two, 2 four (any other stored value).
int suitsFrame(int suits);
int suitsOfFrame(int frame);
// One click on the selector: 1 -> 2 -> 4 -> 1.
int nextSuitsFrame(int frame);

// High-score names.
constexpr int kMaxTypedName = 7;
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;

// The row (0-9) where `score` enters the list of mode `key`: below every row whose score
// is at least as high, so a list of fewer than ten rows takes a positive score at its end.
// -1 when it does not enter: a score of 0 never does, and a missing row reads -1, so a
// negative score enters only above a stored lower one.
int entryRow(lang::User* store, const lang::String& key, int score);

// A key typed into a name: Backspace drops the last character, a letter, digit, space,
// '-', '.' or '_' is appended while the name is shorter than seven characters; anything
// else (Enter included) leaves it. True when the name changed.
bool typeIntoName(lang::String& name, int key);

// A name read from the store as typing could have made it: the characters a key may add,
// in order, at most kMaxTypedName of them. Another program's or a damaged store's name
// would otherwise widen the table past its frame.
lang::String typedName(const lang::String& stored);

// The page a request for `page` shows among `count` pages (count at least 1).
int clampPage(int page, int count);

}  // namespace dialogs
