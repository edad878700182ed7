#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/SoundMixer.h"
#include "support/ImageFixtures.h"
#include "support/SoundFixtures.h"

namespace sound = plat::sound;
using fixtures::eventually;

namespace {

// The mixer works a buffer or two ahead of the (dummy) device: a sound that a
// test acts on while it plays is made to outlast that lead comfortably.
class SoundMixer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sound::init(22050, 32, -1)) << "the dummy audio driver is expected"; }
  void TearDown() override { sound::close(); }
  std::unique_ptr<sound::Sample> tone(int ms) {
    const std::vector<uint8_t> wav = fixtures::wavTone(ms);
    return sound::loadSample(wav);
  }
};

TEST_F(SoundMixer, OneShotPlaysAndEnds) {
  auto sample = tone(400);
  ASSERT_TRUE(sample);
  const sound::Voice v = sound::play(*sample, false);
  ASSERT_GE(v.channel, 0);
  EXPECT_TRUE(sound::isPlaying(v));
  EXPECT_TRUE(eventually([&] { return !sound::isPlaying(v); }));
}

TEST_F(SoundMixer, LoopKeepsPlayingUntilStopped) {
  auto sample = tone(30);
  const sound::Voice v = sound::play(*sample, true);
  fixtures::pause(300);
  EXPECT_TRUE(sound::isPlaying(v));
  sound::stop(v);
  EXPECT_FALSE(sound::isPlaying(v));
}

TEST_F(SoundMixer, OneShotTurnedIntoLoopRepeats) {
  auto sample = tone(800);
  const sound::Voice v = sound::play(*sample, false);
  sound::setLooping(v);
  fixtures::pause(2000);
  EXPECT_TRUE(sound::isPlaying(v));
  sound::stop(v);
  EXPECT_FALSE(sound::isPlaying(v));
}

TEST_F(SoundMixer, PausedVoiceHoldsItsPlace) {
  // Long enough that a loaded machine can't let it end before the pause lands.
  auto sample = tone(1500);
  const sound::Voice v = sound::play(*sample, false);
  sound::setPaused(v, true);
  fixtures::pause(200);
  EXPECT_TRUE(sound::isPlaying(v));
  EXPECT_TRUE(sound::isPaused(v));
  sound::setPaused(v, false);
  EXPECT_FALSE(sound::isPaused(v));
  EXPECT_TRUE(eventually([&] { return !sound::isPlaying(v); }, 10000));
}

TEST_F(SoundMixer, StaleVoiceNeverTouchesTheChannelsNextPlayback) {
  auto first = tone(20);
  auto second = tone(2000);
  const sound::Voice a = sound::play(*first, false);
  ASSERT_TRUE(eventually([&] { return !sound::isPlaying(a); }));
  const sound::Voice b = sound::play(*second, false);
  ASSERT_EQ(b.channel, a.channel) << "the first free channel is reused";
  EXPECT_FALSE(sound::isPlaying(a));
  sound::stop(a);
  sound::setPaused(a, true);
  sound::setVolume(a, 0);
  EXPECT_TRUE(sound::isPlaying(b));
  EXPECT_FALSE(sound::isPaused(b));
  EXPECT_EQ(sound::volume(b), sound::kMaxVolume);
  EXPECT_EQ(sound::volume(a), -1);
}

TEST_F(SoundMixer, VolumesAreClampedAndFreshPerPlayback) {
  auto sample = tone(2000);
  const sound::Voice v = sound::play(*sample, false);
  const struct { int set, want; } kCases[] = {{100, 100}, {300, 255}, {-5, 0}, {255, 255}};
  for (const auto& c : kCases) {
    sound::setVolume(v, c.set);
    EXPECT_EQ(sound::volume(v), c.want) << c.set;
  }
  sound::setVolume(v, 10);
  sound::stop(v);
  const sound::Voice w = sound::play(*sample, false, v.channel);
  EXPECT_EQ(sound::volume(w), sound::kMaxVolume);
  sound::setEffectsVolume(400);
  EXPECT_EQ(sound::effectsVolume(), 255);
  sound::setEffectsVolume(64);
  EXPECT_EQ(sound::effectsVolume(), 64);
}

TEST_F(SoundMixer, MusicSlotHasOneOwner) {
  const std::vector<uint8_t> wav = fixtures::wavTone(2000);
  auto a = sound::loadMusic(wav);
  auto b = sound::loadMusic(wav);
  ASSERT_TRUE(a && b);
  sound::setVolume(*a, 90);
  sound::play(*a, false);
  EXPECT_TRUE(sound::isPlaying(*a));
  sound::play(*b, true);
  EXPECT_FALSE(sound::isPlaying(*a));
  EXPECT_TRUE(sound::isPlaying(*b));
  sound::stop(*a);  // not the owner: nothing happens
  sound::setPaused(*a, true);
  EXPECT_TRUE(sound::isPlaying(*b));
  EXPECT_FALSE(sound::isPaused(*b));
  sound::setPaused(*b, true);
  EXPECT_TRUE(sound::isPaused(*b));
  EXPECT_EQ(sound::volume(*a), 90);
  b.reset();  // freeing the owner empties the slot
  EXPECT_FALSE(sound::isPlaying(*a));
}

TEST_F(SoundMixer, MusicTurnedIntoLoopRepeats) {
  auto m = sound::loadMusic(fixtures::wavTone(300));
  ASSERT_TRUE(m);
  sound::play(*m, false);
  sound::setLooping(*m);
  fixtures::pause(900);
  EXPECT_TRUE(sound::isPlaying(*m));
  sound::stop(*m);
  EXPECT_FALSE(sound::isPlaying(*m));
}

TEST_F(SoundMixer, UndecodableDataGiveNoSound) {
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  EXPECT_FALSE(sound::loadSample(junk));
  EXPECT_FALSE(sound::loadSample(std::span<const uint8_t>{}));
  EXPECT_FALSE(sound::loadMusic(junk));
  EXPECT_FALSE(sound::loadSample("/nonexistent/file.wav"));
  EXPECT_FALSE(sound::loadMusic("/nonexistent/file.ogg"));
}

TEST_F(SoundMixer, LoadedFilesPlay) {
  fixtures::TempDir dir("sound");
  const std::string path = dir.file("tone.wav");
  fixtures::writeFile(path, fixtures::wavTone(400));
  auto sample = sound::loadSample(path);
  auto music = sound::loadMusic(path);
  ASSERT_TRUE(sample && music);
  EXPECT_TRUE(sound::isPlaying(sound::play(*sample, false)));
  sound::play(*music, false);
  EXPECT_TRUE(sound::isPlaying(*music));
}

// Files that used to reach the mixer unchecked: a WAV of 0 channels divided by zero in its
// decoder and killed the program, a FIFO blocked the loading thread for good.
TEST_F(SoundMixer, MusicFilesTheMixerWouldChokeOnAreRefused) {
  fixtures::TempDir dir("sound");
  fixtures::WavFields none;
  none.channels = 0;
  fixtures::writeFile(dir.file("silent.wav"), fixtures::wavWith(none));
  fixtures::writeFile(dir.file("silent.mp3"), fixtures::wavWith(none));
  fixtures::writeFile(dir.file("silent-sample.wav"), fixtures::wavWith(none));
  EXPECT_FALSE(sound::loadMusic(dir.file("silent.wav")));
  EXPECT_FALSE(sound::loadMusic(dir.file("silent.mp3")));
  EXPECT_FALSE(sound::loadSample(dir.file("silent-sample.wav")));

  const std::string fifo = dir.file("stuck.ogg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    EXPECT_FALSE(sound::loadMusic(fifo));
    done = true;
  });
  const bool returned = eventually([&] { return done.load(); }, 10000);
  if (!returned) {
    // Let the blocked open go on (a writer that leaves at once), so the test can end.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  loader.join();
  EXPECT_TRUE(returned) << "opening a FIFO blocked";
}

TEST_F(SoundMixer, CloseSilencesEverything) {
  auto sample = tone(2000);
  const sound::Voice v = sound::play(*sample, true);
  sound::close();
  EXPECT_FALSE(sound::ready());
  EXPECT_FALSE(sound::isPlaying(v));
  EXPECT_FALSE(sound::isPlaying(sound::play(*sample, false)));
  EXPECT_TRUE(sound::init(22050, 32, 100));
  EXPECT_TRUE(sound::init(22050, 32, 100)) << "a second set-up is a no-op";
  EXPECT_FALSE(sound::isPlaying(v));
}

TEST(SoundMixerWithoutDevice, SetUpFailsCleanly) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(sound::init(22050, 32, -1));
  EXPECT_FALSE(sound::ready());
  EXPECT_FALSE(sound::loadSample(fixtures::wavTone(10)));
  EXPECT_FALSE(sound::loadMusic(fixtures::wavTone(10)));
  sound::close();
  sound::setEffectsVolume(10);
  EXPECT_FALSE(sound::isPlaying(sound::Voice{0, 0}));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

namespace {

TEST(SoundMixerSetUp, MixBufferLengthIsAccepted) {
  for (int ms : {5, 100, 5000}) {
    ASSERT_TRUE(sound::init(22050, 32, ms)) << ms;
    const std::vector<uint8_t> wav = fixtures::wavTone(400);
    auto sample = sound::loadSample(wav);
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sound::isPlaying(sound::play(*sample, false)));
    sample.reset();
    sound::close();
  }
}

}  // namespace
