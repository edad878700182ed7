/*
 * Runs the option readers against a fresh settings store holding at most one key per case, then
 * checks the yes/no options and a null user, which yields the same defaults as an unset key.
 */
#include <gtest/gtest.h>

#include "shell/StoredOptions.h"
#include "tests/shell/TestSettings.h"

TEST(StoredOptions, EachOptionIsReadInsideItsRange) {
  struct Case {
    const char* key;
    int stored;  // 12345: left unset
    int (*read)(lang::User*);
    int expected;
  };
  // Bad values are treated differently by option: a scheme outside 0 to 4 falls back to 0, while a
  // volume is held to the nearer end, so 256 reads as 255 and -5 as 0. Suits accept only 1 and 2
  // here; 0 and 3 read as 4.
  const Case kCases[] = {
      {"SCHEME", 12345, options::scheme, 0},
      {"SCHEME", 4, options::scheme, 4},
      {"SCHEME", 5, options::scheme, 0},
      {"SCHEME", -1, options::scheme, 0},
      {"MUSIC", 12345, options::musicChoice, -1},
      {"MUSIC", 0, options::musicChoice, 0},
      {"MUSIC", 7, options::musicChoice, 7},
      {"MUSIC", -2147483647 - 1, options::musicChoice, -1},
      {"VOLUMEFX", 12345, options::effectsVolume, 255},
      {"VOLUMEFX", 256, options::effectsVolume, 255},
      {"VOLUMEFX", -5, options::effectsVolume, 0},
      {"VOLUMEMUSIC", 12345, options::musicVolume, 120},
      {"VOLUMEMUSIC", 2147483647, options::musicVolume, 255},
      {"VOLUMEMUSIC", 80, options::musicVolume, 80},
      {"SPSUITS", 12345, options::spiderSuits, 4},
      {"SPSUITS", 1, options::spiderSuits, 1},
      {"SPSUITS", 2, options::spiderSuits, 2},
      {"SPSUITS", 3, options::spiderSuits, 4},
      {"SPSUITS", 0, options::spiderSuits, 4},
  };
  for (const Case& c : kCases) {
    TestSettings settings;
    if (c.stored != 12345) settings->setInt(c.key, c.stored);
    EXPECT_EQ(c.read(settings.get()), c.expected) << c.key << " = " << c.stored;
  }
  TestSettings settings;
  EXPECT_TRUE(options::autoGameOver(settings.get()));
  settings->setInt("AUTOGAMEOVER", 7);
  EXPECT_FALSE(options::autoGameOver(settings.get()));
  EXPECT_TRUE(options::soundOn(settings.get()));
  // A stored MUTE of 0 means silence, the reverse of what the key suggests.
  settings->setInt("MUTE", 0);
  EXPECT_FALSE(options::soundOn(settings.get()));
  EXPECT_EQ(options::scheme(nullptr), 0);
  EXPECT_EQ(options::effectsVolume(nullptr), 255);
}
