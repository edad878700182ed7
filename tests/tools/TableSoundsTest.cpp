// The table's sounds as the program plays them: out of this build's tovrin.dll, each one
// decodes as a sample in the platform's mixer (WAV, and the winner's Ogg Vorbis).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ResourceLibrary.h"
#include "platform/SoundMixer.h"

namespace {

TEST(TableSounds, EveryEffectDecodesAsASample) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on a build machine
  ASSERT_TRUE(plat::sound::init(22050, 32, -1));
  auto library = plat::ResourceLibrary::load(std::string(QB_BIN_DIR) + "/tovrin.dll");
  ASSERT_TRUE(library);
  for (const char* name :
       {"sclick", "sdeal4", "sturn", "sbell", "sking", "sover", "sshuffle", "swinner", "shscore"}) {
    const auto bytes = library->findFile(name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(plat::sound::loadSample(bytes)) << name;
  }
  plat::sound::close();
}

}  // namespace
