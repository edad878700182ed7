/*
 * Checks the decisions behind the dialogs as plain functions, with no dialog built: stepping
 * through music and suits choices, labelling a track, placing a score, editing a name and limiting
 * a page number. Most take a value and return the answer, so the tests are tables of named cases.
 * Two differ: entryRow reads the scores held by a settings object, and typeIntoName changes the
 * string it is given and returns whether it did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Vector.h"
#include "shell/DialogRules.h"
#include "tests/shell/TestSettings.h"

using lang::String;

namespace {

// Each temporary Ref is gone after its addElement(), so the names live on through the reference
// the vector takes.
lang::Ref<lang::Vector> files(std::vector<const char*> names) {
  lang::Ref<lang::Vector> v = lang::make<lang::Vector>(10);
  for (const char* n : names) v->addElement(lang::make<String>(n).get());
  return v;
}

}  // namespace

TEST(DialogRules, MusicChoiceCycles) {
  struct Case {
    const char* name;
    int count;
    // Neighbouring entries form one step each: {7, -1} says that the choice after 7 is -1.
    std::vector<int> cycle;
  };
  // -1 is random, 0 is off and 1 to count are the files; after the last file comes -1 again.
  // Values outside that range also go to -1, and they must be caught before adding one, since
  // 2147483647 + 1 overflows an int.
  const Case kCases[] = {
      {"three files", 3, {-1, 0, 1, 2, 3, -1}},
      {"no files", 0, {-1, 0, -1}},
      {"a stored choice past the list", 2, {7, -1}},
      {"a stored choice below random", 2, {-9, -1}},
      {"the largest stored choice", 2, {2147483647, -1}},
      {"the smallest stored choice", 2, {-2147483647 - 1, -1}},
  };
  for (const Case& c : kCases) {
    for (size_t i = 0; i + 1 < c.cycle.size(); ++i)
      EXPECT_EQ(dialogs::nextMusicChoice(c.cycle[i], c.count), c.cycle[i + 1])
          << c.name << " after " << c.cycle[i];
  }
}

TEST(DialogRules, MusicLabels) {
  lang::Ref<lang::Vector> three = files({"/game/music/Harbour Lights.ogg", "music\\reel.s3m", "plain"});
  lang::Ref<lang::Vector> none = files({});
  struct Case {
    const char* name;
    lang::Vector* list;
    int choice;
    const char* label;
  };
  // Choice n shows element n - 1, so 2 picks "music\\reel.s3m" and reads "reel". An empty or null
  // list gives its message whatever the choice, even for random.
  const Case kCases[] = {
      {"random", three.get(), -1, "Random"},
      {"off", three.get(), 0, "Off"},
      {"folder and extension dropped", three.get(), 1, "Harbour Lights"},
      {"backslash folder", three.get(), 2, "reel"},
      {"no extension", three.get(), 3, "plain"},
      {"past the list shows the first", three.get(), 9, "Harbour Lights"},
      {"no files: says so", none.get(), -1, "No music in the music folder"},
      {"no list", nullptr, 0, "No music in the music folder"},
  };
  for (const Case& c : kCases) EXPECT_STREQ(dialogs::musicLabel(c.choice, c.list).c_str(), c.label) << c.name;
  // The dot in the folder b.c goes with the folder, and only the last dot of the file name starts
  // an extension.
  EXPECT_STREQ(dialogs::bareFileName("a/b.c/track.v2.mp3").c_str(), "track.v2");
}

TEST(DialogRules, SuitsSelectorCycles) {
  EXPECT_EQ(dialogs::suitsFrame(4), 2);
  EXPECT_EQ(dialogs::suitsFrame(1), 0);
  EXPECT_EQ(dialogs::suitsFrame(2), 1);
  EXPECT_EQ(dialogs::suitsFrame(3), 2) << "any other value shows four suits";
  // Frames 0, 1 and 2 stand for 1, 2 and 4 suits. Starting on four, the first step wraps to one,
  // hence 1, 2, 4.
  int frame = dialogs::suitsFrame(4);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    frame = dialogs::nextSuitsFrame(frame);
    seen.push_back(dialogs::suitsOfFrame(frame));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
}

TEST(DialogRules, WhereAScoreEnters) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    int score;
    int row;
  };
  const std::vector<int> ten = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  // The row is the number of stored scores that are not lower: 40 against {50, 40, 40} gives 3. A
  // count of ten means no room, so -1. Zero never enters, and a negative score does so only above
  // a lower one: -3 goes between 5 and -7, at row 1.
  const Case kCases[] = {
      {"empty list", {}, 5, 0},
      {"zero never enters", {}, 0, -1},
      {"below equal scores", {50, 40, 40}, 40, 3},
      {"equal to the tenth", ten, 10, -1},
      {"above the tenth only", ten, 11, 9},
      {"top", ten, 101, 0},
      {"negative into an empty list", {}, -3, -1},
      {"negative above a lower stored one", {5, -7}, -3, 1},
  };
  for (const Case& c : kCases) {
    TestSettings store;
    for (int s : c.stored) store->addScore("x", "SP", 1, s, 0);
    EXPECT_EQ(dialogs::entryRow(store.get(), "SP", c.score), c.row) << c.name;
    if (c.row >= 0) {
      EXPECT_EQ(store->addScore("new", "SP", 1, c.score, 0), c.row) << c.name << ": the store agrees";
    }
  }
}

TEST(DialogRules, TypingAName) {
  String name;
  // Nine characters are typed and seven kept, so the last two are refused for length alone.
  for (char c : std::string("Ann_e-9.x")) dialogs::typeIntoName(name, c);
  EXPECT_STREQ(name.c_str(), "Ann_e-9") << "seven characters at most";
  EXPECT_TRUE(dialogs::typeIntoName(name, dialogs::kKeyBackspace));
  EXPECT_STREQ(name.c_str(), "Ann_e-");
  // Six characters leave room for one more, so these refusals come from the key itself. The space
  // accepted afterwards shows that none of them slipped in.
  for (int key : std::vector<int>{'!', '@', 200, dialogs::kKeyEnter, 27, 1033})
    EXPECT_FALSE(dialogs::typeIntoName(name, key)) << key;
  EXPECT_TRUE(dialogs::typeIntoName(name, ' '));
  EXPECT_STREQ(name.c_str(), "Ann_e- ");

  String empty;
  EXPECT_FALSE(dialogs::typeIntoName(empty, dialogs::kKeyBackspace));
  // A name may start beyond the limit. It is not cut, but it can only shrink: backspace takes it
  // from 11 characters to 10.
  String preset("Longer Name");
  EXPECT_FALSE(dialogs::typeIntoName(preset, 'a')) << "a long preset name cannot grow";
  EXPECT_TRUE(dialogs::typeIntoName(preset, dialogs::kKeyBackspace));
  EXPECT_STREQ(preset.c_str(), "Longer Nam");
}

TEST(DialogRules, PageRequests) {
  // Pages count from 0, so with two pages 5 becomes 1 and -3 becomes 0.
  EXPECT_EQ(dialogs::clampPage(5, 2), 1);
  EXPECT_EQ(dialogs::clampPage(-3, 2), 0);
  EXPECT_EQ(dialogs::clampPage(1, 3), 1);
  EXPECT_EQ(dialogs::clampPage(0, 1), 0);
}
