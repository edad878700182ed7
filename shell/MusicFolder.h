#pragma once
#include "base/Ref.h"
#include "base/String.h"
#include "base/Vector.h"

// The background music of the game tables: the tracks found in the "music" folder beside
// the program, and the choice among them that the "MUSIC" setting makes.
namespace music {

// -1 picks a track at random, 0 plays none, n the n-th track of the sorted list.
constexpr int kRandomTrack = -1;
constexpr int kNoMusic = 0;

// The program folder's music folder, ending in a separator.
lang::String folderOf(const lang::String& programFolder);

// A name ending exactly (case-sensitive) in ".s3m", ".wav", ".mp3", ".ogg" or ".mod".
bool isMusicFile(const lang::String& name);

// Tracker modules (".s3m", ".mod", ".xm") load as modules, everything else as a stream.
bool isModuleFile(const lang::String& name);

// Empties `out`, then fills it with the full path of every music file of the program's music
// folder that is neither a folder nor hidden, sorted ascending without regard to case. A
// missing or empty folder leaves the list empty.
void scanFolder(const lang::String& programFolder, lang::Vector* out);

// The list index that choice `choice` plays among `count` tracks, -1 for none (no tracks, or
// music off). `random` in [0, 1) decides a random choice; an index past the list plays the
// first track.
int chooseTrack(int choice, int count, double random);

}  // namespace music
