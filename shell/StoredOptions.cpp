/*
 * Every getter fetches its number through one helper that copes with a missing store, then forces
 * the result into the option's range, so callers need no checks of their own.
 */
#include "shell/StoredOptions.h"

#include <algorithm>

#include "engine/User.h"
#include "shell/ColorScheme.h"
#include "shell/MusicFolder.h"

namespace options {
namespace {

int stored(lang::User* settings, const char* key, int byDefault) {
  return settings != nullptr ? settings->getInt(key, byDefault) : byDefault;
}

}  // namespace

int scheme(lang::User* settings) {
  const int n = stored(settings, "SCHEME", 0);
  return scheme::isScheme(n) ? n : 0;
}

int musicChoice(lang::User* settings) {
  // Only the lower end is held: a stored -7 becomes -1, while 500 passes through unchanged.
  return std::max(stored(settings, "MUSIC", music::kRandomTrack), music::kRandomTrack);
}

int effectsVolume(lang::User* settings) { return std::clamp(stored(settings, "VOLUMEFX", kMaxVolume), 0, kMaxVolume); }

int musicVolume(lang::User* settings) { return std::clamp(stored(settings, "VOLUMEMUSIC", 120), 0, kMaxVolume); }

int spiderSuits(lang::User* settings) {
  const int suits = stored(settings, "SPSUITS", 4);
  // No rounding to a neighbour here: a stored 3, 0 or -1 reads as 4.
  return suits == 1 || suits == 2 ? suits : 4;
}

bool autoGameOver(lang::User* settings) { return stored(settings, "AUTOGAMEOVER", 1) == 1; }

bool soundOn(lang::User* settings) { return stored(settings, "MUTE", 1) != 0; }

}  // namespace options
