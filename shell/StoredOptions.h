#pragma once

namespace lang {
class User;
}

// The options as read from the settings store, each held to the values it can take: a value
// written by another build, by hand or by a damaged store is read as the nearest one the
// program knows (an unknown colour scheme or suit count as the default), so it is neither
// shown nor written back as it stands. Without a store, every option has its default.
namespace options {

constexpr int kMaxVolume = 255;

// "SCHEME": 0-4, default 0.
int scheme(lang::User* settings);
// "MUSIC": -1 random (default), 0 off, from 1 a track of the music folder (a track number
// past the folder's end is left to the player of the list).
int musicChoice(lang::User* settings);
// "VOLUMEFX" (default 255) and "VOLUMEMUSIC" (default 120): 0-255.
int effectsVolume(lang::User* settings);
int musicVolume(lang::User* settings);
// "SPSUITS": 1, 2 or 4 (default).
int spiderSuits(lang::User* settings);
// "AUTOGAMEOVER": on (the default) only when 1. "MUTE": sound on (the default) unless 0.
bool autoGameOver(lang::User* settings);
bool soundOn(lang::User* settings);

}  // namespace options
