/*
 * Runs clips against a mixer on a dummy device and judges them by their state, by the gain the
 * mixer applies or by a meter on the output. The fixture opens the sound system before each of its
 * tests and closes it afterwards; the tests at the end use no fixture and depend on sound being
 * closed. Samples play on numbered channels that are reused once free, while music has a single
 * slot, so many tests ask who owns a channel or the slot at a given moment.
 */
#include <gtest/gtest.h>

#include "base/AudioClip.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"
#include "support/MixerProbe.h"
#include "support/SoundFixtures.h"

using fixtures::eventually;
using lang::AudioClip;
using lang::make;
using lang::Ref;
using lang::String;

namespace {

// A sound the mixer cannot run through before a test has looked at it (it mixes
// ahead of the dummy device), and one short enough to end within the test.
constexpr int kLong = 3000;
constexpr int kShort = 300;
constexpr int kRate = 22050;  // frames a second

class AudioClipTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a mixer.
  void SetUp() override { ASSERT_TRUE(AudioClip::initSound(0, -1, false)); }
  void TearDown() override {
    // Sound and the library name are process-wide, so both are reset for the next test. One test
    // has already closed the sound when it gets here, so a second close has to be harmless.
    AudioClip::closeSound();
    lang::setResourceLibraryName(String());
  }
  Ref<AudioClip> sample(int ms, int kind = AudioClip::SAMPLE) {
    // This buffer is gone when the function returns, while the clip plays on; the tests rely on
    // the clip not needing the caller's bytes afterwards.
    const std::vector<uint8_t> wav = fixtures::wavTone(ms);
    Ref<AudioClip> clip = make<AudioClip>();
    // EXPECT, because a fatal assertion can't be used in a function that returns a value. A failed
    // load is reported and the clip is still returned.
    EXPECT_TRUE(clip->loadFromMemory(wav.data(), static_cast<int>(wav.size()), kind));
    return clip;
  }
  // A resource library holding the given "FILE" resources, made current.
  void library(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    plat::ResourceLibraryWriter writer;
    for (const auto& [name, bytes] : files) writer.addFile(name, bytes);
    // A second call in the same test overwrites this file and sets the name again, which is how a
    // test adds a resource later.
    fixtures::writeFile(m_dir.file("sounds.dll"), writer.build());
    lang::setResourceLibraryName(String(m_dir.file("sounds.dll").c_str()));
  }
  // Destroyed only after TearDown, so the sound system is closed before the directory object goes.
  fixtures::TempDir m_dir{"clip"};
};

TEST_F(AudioClipTest, PlayTwiceRestarts) {
  Ref<AudioClip> clip = sample(kLong);
  clip->play();
  EXPECT_TRUE(clip->isPlaying());
  const int first = clip->getChannel();
  clip->play();
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_EQ(clip->getChannel(), first) << "the stopped channel is the first free one";
  clip->stop();
  EXPECT_FALSE(clip->isPlaying());
  // An explicit stop forgets the channel. A clip that ran out by itself keeps its old number,
  // which a later test depends on.
  EXPECT_EQ(clip->getChannel(), -1);
}

TEST_F(AudioClipTest, OneShotEndsAndLoopStartsAgain) {
  Ref<AudioClip> clip = sample(kShort);
  clip->play();
  ASSERT_TRUE(eventually([&] { return !clip->isPlaying(); }));
  clip->loop();
  // Three lengths of the clip, 900 ms: a one-shot would have had time to end.
  fixtures::pause(3 * kShort);
  EXPECT_TRUE(clip->isPlaying()) << "looped, so still going";
  clip->stop();
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(AudioClipTest, LoopOnAPlayingOneShotOnlySetsItsNextStart) {
  Ref<AudioClip> clip = sample(kShort);
  clip->play();
  // The sample already running is not turned into a loop; if it were, the wait below would never
  // see it end.
  clip->loop();
  EXPECT_TRUE(eventually([&] { return !clip->isPlaying(); }, 15000)) << "plays on once and ends";
  clip->loop();
  fixtures::pause(3 * kShort);
  EXPECT_TRUE(clip->isPlaying()) << "the next start loops";
  clip->stop();
}

TEST_F(AudioClipTest, LoopResumesAPausedClip) {
  Ref<AudioClip> clip = sample(kLong);
  clip->play();
  const int channel = clip->getChannel();
  clip->pause();
  fixtures::pause(100);
  EXPECT_TRUE(clip->isPlaying()) << "a paused clip is still playing";
  clip->loop();
  // The same channel alone would also fit a restart, as the restart test shows, so the clip's
  // later end is checked too.
  EXPECT_EQ(clip->getChannel(), channel) << "resumed, not restarted elsewhere";
  EXPECT_TRUE(clip->isPlaying());
  // loop() only lifted the pause here: had it set the clip repeating, this wait would fail.
  EXPECT_TRUE(eventually([&] { return !clip->isPlaying(); }, 20000)) << "a one-shot resumed still ends";
}

// Music: a tone struck at the start, then a long silence, so the meter hears where it is.
TEST_F(AudioClipTest, LoopOnAPlayingModuleStartsItAgain) {
  const std::vector<uint8_t> mod = fixtures::trackerModule(64);  // about 7.7 s, the tone its first 0.3
  Ref<AudioClip> tune = make<AudioClip>();
  ASSERT_TRUE(tune->loadFromMemory(mod.data(), static_cast<int>(mod.size()), AudioClip::MODULE));
  fixtures::OutputMeter meter;
  tune->loop();
  // Quiet for kRate / 2 frames, half a second, must come first; otherwise the meter could hear the
  // tone of the first start and take it for the second.
  ASSERT_TRUE(meter.waitForQuiet(kRate / 2)) << "the tone at the start has passed";
  tune->loop();
  EXPECT_TRUE(meter.soundWithin(kRate)) << "back at the start, not on in its silence";
  EXPECT_TRUE(tune->isPlaying());
  tune->stop();
}

TEST_F(AudioClipTest, LoopOnAPlayingStreamGoesOnAndRepeatsFromItsEnd) {
  const std::string path = m_dir.file("track.wav");
  fixtures::writeFile(path, fixtures::wavTone(200, kRate, 440.0, 2500));
  Ref<AudioClip> track = make<AudioClip>();
  ASSERT_TRUE(track->load(String(path.c_str()), AudioClip::STREAM));
  fixtures::OutputMeter meter;
  track->play();
  ASSERT_TRUE(meter.waitForQuiet(kRate / 4)) << "the tone at the start has passed";
  track->loop();
  // The two meter checks work together. A tone within the first second would mean a restart, and
  // continued silence in the longer window after it would mean that the stream ended without
  // repeating.
  EXPECT_FALSE(meter.soundWithin(kRate)) << "it goes on in its silence";
  EXPECT_TRUE(meter.soundWithin(4 * kRate)) << "and comes round to its start after its end";
  EXPECT_TRUE(track->isPlaying());
  track->stop();
}

// The volume a channel plays at is the clip's own times the effects volume; music has its own.
TEST_F(AudioClipTest, EffectsVolumeScalesEveryChannelAndLeavesTheMusic) {
  // The gain the mixer applies, 0-255: the clip's volume times the effects volume.
  struct Case {
    const char* name;
    int effects;
    int clip;  // -1: never set
    int channel;
  };
  // The expected gain is an integer division: 200 * 128 / 255 = 25600 / 255 = 100. A clip never
  // set counts as 255, so half the effects volume leaves exactly 128.
  const Case kCases[] = {
      {"both full", 255, -1, 255},
      {"the clip's own", 255, 200, 200},
      {"half the effects", 128, 200, 200 * 128 / 255},
      {"half the effects, a clip never set", 128, -1, 128},
      {"effects off", 0, 200, 0},
  };
  for (const Case& c : kCases) {
    AudioClip::setMasterVolume(c.effects);
    // A new clip for each case, since -1 stands for one whose volume was never touched.
    Ref<AudioClip> clip = sample(kLong);
    if (c.clip >= 0) clip->setVolume(c.clip);
    clip->play();
    EXPECT_EQ(fixtures::mixerChannelVolume(clip->getChannel()), c.channel) << c.name;
    clip->stop();
  }
  // Changes reach a playing channel.
  AudioClip::setMasterVolume(255);
  Ref<AudioClip> clip = sample(kLong);
  clip->setVolume(200);
  clip->loop();
  // Set after the clip has started, so the gain must be recomputed on the live channel: 200 * 64 /
  // 255 = 50, and 25 once the clip's own volume is 100.
  AudioClip::setMasterVolume(64);
  EXPECT_EQ(fixtures::mixerChannelVolume(clip->getChannel()), 200 * 64 / 255);
  clip->setVolume(100);
  EXPECT_EQ(fixtures::mixerChannelVolume(clip->getChannel()), 100 * 64 / 255);

  // The music plays at its own volume, whatever the effects volume.
  const std::vector<uint8_t> mod = fixtures::trackerModule();
  Ref<AudioClip> tune = make<AudioClip>();
  ASSERT_TRUE(tune->loadFromMemory(mod.data(), static_cast<int>(mod.size()), AudioClip::MODULE));
  tune->setVolume(120);
  tune->loop();
  EXPECT_EQ(fixtures::mixerMusicVolume(), 120);
  AudioClip::setMasterVolume(10);
  EXPECT_EQ(fixtures::mixerMusicVolume(), 120);
  tune->setVolume(30);
  EXPECT_EQ(fixtures::mixerMusicVolume(), 30);
  // Back at full effects the gain is 100, the clip's own volume. This shows that scaling never
  // overwrote the stored value, and it also restores the static setting for later tests.
  AudioClip::setMasterVolume(255);
  EXPECT_EQ(fixtures::mixerChannelVolume(clip->getChannel()), 100);
}

TEST_F(AudioClipTest, VolumeSetEarlyReachesTheNextPlayback) {
  Ref<AudioClip> clip = sample(kLong);
  clip->setVolume(77);
  clip->play();
  EXPECT_EQ(plat::sound::channelVolume(clip->getChannel()), 77);
  clip->setVolume(200);
  EXPECT_EQ(plat::sound::channelVolume(clip->getChannel()), 200);
  Ref<AudioClip> other = sample(kLong);
  other->play();
  EXPECT_EQ(plat::sound::channelVolume(other->getChannel()), 255) << "a fresh clip plays at full volume";
  AudioClip::setMasterVolume(40);
  EXPECT_EQ(plat::sound::effectsVolume(), 40);
  // The effects volume belongs to the class, not to a clip, so it is put back to full.
  AudioClip::setMasterVolume(255);
}

TEST_F(AudioClipTest, StoppingAFinishedClipSparesTheChannelsNewOwner) {
  Ref<AudioClip> early = sample(kShort);
  Ref<AudioClip> later = sample(kLong);
  early->play();
  ASSERT_TRUE(eventually([&] { return !early->isPlaying(); }));
  later->play();
  // The finished clip still reports its old channel, which the other clip now holds. The three
  // calls on the finished clip that follow therefore aim at a channel it no longer owns and must
  // leave it alone.
  ASSERT_EQ(later->getChannel(), early->getChannel());
  early->stop();
  early->pause();
  early->setVolume(0);
  EXPECT_TRUE(later->isPlaying());
  EXPECT_EQ(plat::sound::channelVolume(later->getChannel()), 255);
  later->loop();
  EXPECT_TRUE(later->isPlaying()) << "not paused by the other clip";
}

TEST_F(AudioClipTest, ResourceClipsAndAFailedLoadThatIsNotRetried) {
  library({{"SCLICK", fixtures::wavTone(kLong)}});
  Ref<AudioClip> click = make<AudioClip>();
  EXPECT_TRUE(click->load(String("+sclick"), AudioClip::SAMPLE));
  click->play();
  EXPECT_TRUE(click->isPlaying());

  Ref<AudioClip> missing = make<AudioClip>();
  // The current library holds only SCLICK, so this fails, and the clip remembers that it failed.
  EXPECT_FALSE(missing->load(String("+sbell"), AudioClip::SAMPLE));
  // Even once the resource exists, the clip does not try again.
  library({{"SCLICK", fixtures::wavTone(kLong)}, {"SBELL", fixtures::wavTone(kLong)}});
  missing->play();
  EXPECT_FALSE(missing->isPlaying());
  EXPECT_FALSE(missing->ensureLoaded());
}

TEST_F(AudioClipTest, UnloadedClipLoadsOnPlay) {
  library({{"SDEAL", fixtures::wavTone(kLong)}});
  Ref<AudioClip> clip = make<AudioClip>();
  ASSERT_TRUE(clip->load(String("+sdeal"), AudioClip::SAMPLE));
  // Drops the sound data but not the name, from which play() then loads it again.
  clip->unload();
  EXPECT_FALSE(clip->isLoaded());
  clip->play();
  EXPECT_TRUE(clip->isPlaying());
}

TEST_F(AudioClipTest, FileStreamsShareTheMusicSlot) {
  const std::string a = m_dir.file("a.wav"), b = m_dir.file("b.wav");
  fixtures::writeFile(a, fixtures::wavTone(kLong));
  fixtures::writeFile(b, fixtures::wavTone(kLong));
  Ref<AudioClip> first = make<AudioClip>();
  Ref<AudioClip> second = make<AudioClip>();
  ASSERT_TRUE(first->load(String(a.c_str()), AudioClip::STREAM));
  ASSERT_TRUE(second->load(String(b.c_str()), AudioClip::STREAM));
  first->setVolume(120);
  first->loop();
  EXPECT_TRUE(first->isPlaying());
  // Starting the second stream takes the slot from the first, which from then on reports that it
  // is not playing, although nobody stopped it.
  second->play();
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  first->stop();
  EXPECT_TRUE(second->isPlaying()) << "only the owner stops the slot";
  second->pause();
  second->loop();
  EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioClipTest, StreamFromMemoryLoops) {
  Ref<AudioClip> clip = sample(kShort, AudioClip::STREAM);
  clip->loop();
  // Long enough for several passes, so the stream has to rewind its in-memory source more than
  // once.
  fixtures::pause(3 * kShort);
  EXPECT_TRUE(clip->isPlaying());
}

TEST_F(AudioClipTest, TrackerModules) {
  const std::vector<uint8_t> mod = fixtures::trackerModule();
  Ref<AudioClip> tune = make<AudioClip>();
  ASSERT_TRUE(tune->loadFromMemory(mod.data(), static_cast<int>(mod.size()), AudioClip::MODULE));
  tune->play();
  EXPECT_TRUE(tune->isPlaying());
  tune->pause();
  // Modules follow the same rule as samples: paused still counts as playing, and only stop() ends
  // it.
  EXPECT_TRUE(tune->isPlaying());
  tune->loop();
  EXPECT_TRUE(tune->isPlaying());
  tune->stop();
  EXPECT_FALSE(tune->isPlaying());

  const std::string path = m_dir.file("tune.mod");
  fixtures::writeFile(path, mod);
  Ref<AudioClip> fromFile = make<AudioClip>();
  EXPECT_TRUE(fromFile->load(String(path.c_str()), AudioClip::MODULE));
}

TEST_F(AudioClipTest, AfterCloseEverythingIsInert) {
  Ref<AudioClip> clip = sample(kLong);
  clip->loop();
  AudioClip::closeSound();
  EXPECT_FALSE(AudioClip::isSoundReady());
  EXPECT_FALSE(clip->isPlaying());
  // With the mixer gone, requests to start are dropped rather than queued, so the clip is still
  // silent after the calls.
  clip->play();
  clip->loop();
  clip->setVolume(10);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_FALSE(clip->load(String("/nowhere.wav"), AudioClip::SAMPLE));
  EXPECT_TRUE(AudioClip::initSound(0, 50, true));
  clip->ensureLoaded();  // a load while closed is not a failure: it may be tried again
  {
    // Clips may outlive the sound system: freeing them afterwards is safe.
    Ref<AudioClip> a = sample(kLong);
    Ref<AudioClip> b = make<AudioClip>();
    const std::vector<uint8_t> mod = fixtures::trackerModule();
    ASSERT_TRUE(b->loadFromMemory(mod.data(), static_cast<int>(mod.size()), AudioClip::MODULE));
    a->loop();
    b->loop();
    // Closed inside the block on purpose: both clips are looping at this point and are released
    // just after it, when their mixer no longer exists.
    AudioClip::closeSound();
  }
}

TEST(AudioClipWithoutSound, EveryOperationDoesNothing) {
  // A precondition for the whole test: sound left open by an earlier test would make the loads
  // below succeed.
  ASSERT_FALSE(AudioClip::isSoundReady());
  Ref<AudioClip> clip = make<AudioClip>();
  const std::vector<uint8_t> wav = fixtures::wavTone(100);
  EXPECT_FALSE(clip->loadFromMemory(wav.data(), static_cast<int>(wav.size()), AudioClip::SAMPLE));
  EXPECT_FALSE(clip->load(String("+sclick"), AudioClip::SAMPLE));
  clip->play();
  clip->loop();
  clip->pause();
  clip->stop();
  clip->setVolume(20);
  AudioClip::setMasterVolume(10);
  EXPECT_FALSE(clip->isPlaying());
  // The volume is stored in the clip even without a mixer.
  EXPECT_EQ(clip->getVolume(), 20);
}

TEST(AudioClipWithoutSound, MissingDeviceFailsCleanly) {
  // SDL picks its audio backend from this variable, so an unknown name makes opening the device
  // fail. Both values of the last argument to initSound are tried.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(AudioClip::initSound(0, -1, false));
  EXPECT_FALSE(AudioClip::initSound(0, -1, true));
  // The environment is shared by the whole process; without this, later tests could not open
  // sound.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Ref<AudioClip> clip = make<AudioClip>();
  clip->play();
  EXPECT_FALSE(clip->isPlaying());
}

}  // namespace
