#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/SoundMixer.h"
#include "platform/SoundMixerProbe.h"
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

// What the device is handed, read through the mixer's tap: the left side of the latest frame,
// frames counted from the first loud one, the quiet frames and the zero crossings among them.
class Listener {
 public:
  Listener() { sound::probe::setOutputTap(&Listener::tap, this); }
  ~Listener() { sound::probe::setOutputTap(nullptr, nullptr); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int last() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last;
  }
  int64_t heard() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heard;
  }
  int64_t quietSinceLoud() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quiet;
  }
  int64_t crossings() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_crossings;
  }
  bool hear(int64_t frames, int timeoutMs = 30000) {
    return eventually([&] { return heard() >= frames; }, timeoutMs);
  }

 private:
  static void tap(void* self, const int16_t* s, int frames) {
    auto* l = static_cast<Listener*>(self);
    std::lock_guard<std::mutex> lock(l->m_mutex);
    for (int f = 0; f < frames; ++f) {
      const int v = s[2 * f];
      l->m_last = v;
      if (l->m_heard == 0 && std::abs(v) < 500) continue;
      ++l->m_heard;
      if (std::abs(v) < 500 && std::abs(s[2 * f + 1]) < 500) ++l->m_quiet;
      if ((v >= 0) != (l->m_previous >= 0)) ++l->m_crossings;
      l->m_previous = v;
    }
  }
  std::mutex m_mutex;
  int m_last = 0;
  int m_previous = 0;
  int64_t m_heard = 0;
  int64_t m_quiet = 0;
  int64_t m_crossings = 0;
};

// A steady level, so what comes out is the level times the gains.
std::vector<uint8_t> level(int value, int ms, int rate = 22050) {
  return fixtures::wavOf(std::vector<int16_t>(static_cast<size_t>(rate * ms / 1000), static_cast<int16_t>(value)), rate);
}

TEST_F(SoundMixer, VoicesMixAtTheirGainsAndClip) {
  auto steady = sound::loadSample(level(10000, 500));
  ASSERT_TRUE(steady);
  const struct Case {
    const char* name;
    int voices, volume, effects;
    int want;
  } kCases[] = {
      {"full", 1, 255, 255, 10000},
      {"half the voice's volume", 1, 128, 255, 10000 * 128 / 255},
      {"a quarter of the effects volume", 1, 255, 64, 10000 * 64 / 255},
      {"two voices add up", 2, 255, 255, 20000},
      {"four voices clip at full scale", 4, 255, 255, 32767},
      {"both at 0", 1, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    sound::setEffectsVolume(c.effects);
    std::vector<sound::Voice> voices;
    for (int i = 0; i < c.voices; ++i) {
      voices.push_back(sound::play(*steady, true));
      sound::setVolume(voices.back(), c.volume);
    }
    Listener listener;
    EXPECT_TRUE(eventually([&] { return std::abs(listener.last() - c.want) <= 2; }, 20000))
        << c.name << ": heard " << listener.last() << ", not " << c.want;
    for (const sound::Voice& v : voices) sound::stop(v);
  }
  sound::setEffectsVolume(255);
}

// A one-shot turned into a loop as it plays, and a looping track: no silence where each comes
// round to its start.
TEST_F(SoundMixer, LoopsComeRoundWithoutAGap) {
  // Long enough that a loaded machine can't let it end before it is turned into a loop.
  auto steady = sound::loadSample(level(10000, 1500));
  ASSERT_TRUE(steady);
  {
    Listener listener;
    const sound::Voice v = sound::play(*steady, false);
    sound::setLooping(v);
    ASSERT_TRUE(listener.hear(22050 * 5 / 2)) << "round once and on";
    EXPECT_TRUE(sound::isPlaying(v));
    EXPECT_EQ(listener.quietSinceLoud(), 0);
    sound::stop(v);
  }
  for (int rate : {22050, 11025}) {
    auto track = sound::loadMusic(level(10000, 200, rate));
    ASSERT_TRUE(track);
    Listener listener;
    sound::play(*track, true);
    ASSERT_TRUE(listener.hear(22050)) << rate;
    EXPECT_TRUE(sound::isPlaying(*track));
    EXPECT_EQ(listener.quietSinceLoud(), 0) << rate;
    sound::stop(*track);
  }
}

// A module of a held note: a looped steady sample struck once on the first row of the first
// pattern; the song loops to its second, empty pattern, so the note sounds on across the loop.
std::vector<uint8_t> heldNoteModule() {
  std::vector<uint8_t> out(20, 0);
  for (int s = 0; s < 31; ++s) {
    std::vector<uint8_t> header(30, 0);
    if (s == 0) {
      header[23] = 100;  // 200 bytes
      header[25] = 64;
      header[29] = 100;  // looped whole
    } else {
      header[29] = 1;
    }
    out.insert(out.end(), header.begin(), header.end());
  }
  out.push_back(2);  // orders
  out.push_back(1);  // the loop goes back to the second
  out.push_back(0);
  out.push_back(1);
  out.resize(out.size() + 126, 0);
  for (char c : {'M', '.', 'K', '.'}) out.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> patterns(2 * 64 * 16, 0);
  patterns[0] = 0x01;  // sample 1, period 428
  patterns[1] = 0xAC;
  patterns[2] = 0x10;
  patterns[3 * 16 + 2] = 0x0D;           // the first pattern breaks after four rows,
  patterns[64 * 16 + 3 * 16 + 2] = 0x0D;  // and so does the second
  out.insert(out.end(), patterns.begin(), patterns.end());
  out.resize(out.size() + 200, 0x60);
  return out;
}

TEST_F(SoundMixer, AModuleLoopsOnFromItsOwnLoopPoint) {
  auto tune = sound::loadMusic(heldNoteModule());
  ASSERT_TRUE(tune);
  Listener listener;
  sound::play(*tune, true);
  // Four rows at speed 6 and 125 BPM last 0.48 s: two seconds go round the loop four times.
  ASSERT_TRUE(listener.hear(2 * 22050));
  EXPECT_TRUE(sound::isPlaying(*tune));
  EXPECT_EQ(listener.quietSinceLoud(), 0) << "the held note went on across the loop";
  sound::stop(*tune);
}

// Music at other rates and channel counts is converted to the device: a 441 Hz tone stays one.
TEST_F(SoundMixer, MusicKeepsItsPitchAtTheDevicesRate) {
  std::ifstream in(std::string(QB_TEST_DATA) + "/sound/tone.ogg", std::ios::binary);
  const std::vector<uint8_t> ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    double hz;
  } kCases[] = {
      {"WAV at 11025 Hz", fixtures::wavTone(3000, 11025, 441.0), 441.0},
      {"WAV at 44100 Hz", fixtures::wavTone(3000, 44100, 441.0), 441.0},
      {"WAV at 22050 Hz", fixtures::wavTone(3000, 22050, 300.0), 300.0},
      {"Ogg Vorbis at 22050 Hz", ogg, 440.0},
  };
  for (const Case& c : kCases) {
    auto track = sound::loadMusic(c.bytes);
    ASSERT_TRUE(track) << c.name;
    Listener listener;
    sound::play(*track, true);
    ASSERT_TRUE(listener.hear(22050)) << c.name;
    const int64_t heard = listener.heard(), crossings = listener.crossings();
    sound::stop(*track);
    const double hz = crossings / 2.0 / (static_cast<double>(heard) / 22050.0);
    EXPECT_NEAR(hz, c.hz, c.hz * 0.03) << c.name;
  }
}

TEST_F(SoundMixer, EachMusicFormatPlaysFromAFile) {
  std::ifstream in(std::string(QB_TEST_DATA) + "/sound/tone.ogg", std::ios::binary);
  const std::vector<uint8_t> ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fixtures::TempDir dir("sound");
  const struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    bool loud;
  } kCases[] = {
      {"tone.wav", fixtures::wavTone(300), true},
      {"tone.ogg", ogg, true},
      {"silence.mp3", fixtures::silentMp3(40), false},
      {"tune.mod", fixtures::trackerModule(8), true},
      {"TUNE.xm.mod", fixtures::trackerModule(8), true},
  };
  for (const Case& c : kCases) {
    const std::string path = dir.file(c.file);
    fixtures::writeFile(path, c.bytes);
    auto track = sound::loadMusic(path);
    ASSERT_TRUE(track) << c.file;
    Listener listener;
    sound::play(*track, false);
    EXPECT_TRUE(sound::isPlaying(*track)) << c.file;
    if (c.loud) {
      EXPECT_TRUE(listener.hear(100)) << c.file;
    }
    EXPECT_TRUE(eventually([&] { return !sound::isPlaying(*track); }, 30000)) << c.file << " ends";
  }
  // Effects too may be Ogg Vorbis.
  auto effect = sound::loadSample(dir.file("tone.ogg"));
  ASSERT_TRUE(effect);
  EXPECT_TRUE(sound::isPlaying(sound::play(*effect, false)));
}

// A track damaged part of the way (here cut short on disk as it plays) ends there, and says
// so once on stderr, from the caller's thread; played whole, it says nothing.
TEST_F(SoundMixer, ATrackThatFailsAsItPlaysEndsWithOneLine) {
  std::ifstream in(std::string(QB_TEST_DATA) + "/sound/tone.ogg", std::ios::binary);
  const std::vector<uint8_t> ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    off_t cut;
  } kCases[] = {
      {"track.wav", fixtures::wavTone(10000), 4000},
      {"track.ogg", ogg, static_cast<off_t>(ogg.size() / 2)},
  };
  for (const Case& c : kCases) {
    fixtures::TempDir dir("sound");
    const std::string path = dir.file(c.file);
    fixtures::writeFile(path, c.bytes);
    {
      auto whole = sound::loadMusic(path);
      ASSERT_TRUE(whole) << c.file;
      testing::internal::CaptureStderr();
      sound::play(*whole, false);
      EXPECT_TRUE(eventually([&] { return !sound::isPlaying(*whole); }, 30000)) << c.file;
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.file << " played whole";
    }
    auto track = sound::loadMusic(path);
    ASSERT_TRUE(track) << c.file;
    Listener listener;
    sound::play(*track, true);
    ASSERT_TRUE(listener.hear(100)) << c.file;
    ASSERT_EQ(truncate(path.c_str(), c.cut), 0);
    testing::internal::CaptureStderr();
    const bool ended = eventually([&] { return !sound::isPlaying(*track); }, 30000);
    sound::isPlaying(*track);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << c.file;
    EXPECT_NE(said.find("Music file " + path + " stopped: the file was cut short"), std::string::npos)
        << c.file << ": " << said;
    EXPECT_EQ(said.find("stopped", said.find("stopped") + 1), std::string::npos) << "once: " << said;
  }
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

// While nothing plays, the audio thread sleeps: no buffers asked for, so no wake-ups.
namespace {

bool parks() { return eventually([] { return sound::probe::parked(); }, 15000); }

// Every frame the device is handed, the left side of it, in order.
class Recorder {
 public:
  Recorder() { sound::probe::setOutputTap(&Recorder::tap, this); }
  ~Recorder() { sound::probe::setOutputTap(nullptr, nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<int16_t> frames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
  }
  // The frames from the first loud one on, up to the last loud one.
  std::vector<int16_t> sound() {
    std::vector<int16_t> all = frames();
    auto loud = [](int16_t v) { return std::abs(v) >= 500; };
    const auto first = std::find_if(all.begin(), all.end(), loud);
    const auto last = std::find_if(all.rbegin(), all.rend(), loud).base();
    return first < last ? std::vector<int16_t>(first, last) : std::vector<int16_t>{};
  }
  // Waits until `count` loud frames have come out.
  bool hear(size_t count) {
    return eventually([&] { return loud().size() >= count; }, 30000);
  }
  std::vector<int16_t> loud() {
    std::vector<int16_t> all = frames(), out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](int16_t v) { return std::abs(v) >= 500; });
    return out;
  }

 private:
  static void tap(void* self, const int16_t* s, int frames) {
    auto* r = static_cast<Recorder*>(self);
    std::lock_guard<std::mutex> lock(r->m_mutex);
    for (int f = 0; f < frames && r->m_frames.size() < (1u << 22); ++f) r->m_frames.push_back(s[2 * f]);
  }
  std::mutex m_mutex;
  std::vector<int16_t> m_frames;
};

// A ramp up in steps of two from 1000, starting again every 15000 frames, in stereo at the
// device's rate: where it is, is what it says.
constexpr int kRampStart = 1000, kRampPeriod = 15000;
std::vector<uint8_t> ramp(int frames) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < frames; ++i) pcm.insert(pcm.end(), 2, static_cast<int16_t>(kRampStart + 2 * (i % kRampPeriod)));
  return fixtures::wavOf(pcm, 22050, 2);
}

// The ramp came out whole: every frame once, in order (the gains may round each by a little).
::testing::AssertionResult wholeRamp(const std::vector<int16_t>& heard, int frames) {
  if (heard.size() != static_cast<size_t>(frames)) {
    return ::testing::AssertionFailure() << heard.size() << " frames heard of " << frames;
  }
  for (size_t i = 1; i < heard.size(); ++i) {
    const int step = heard[i] - heard[i - 1];
    const int want = i % kRampPeriod == 0 ? -2 * (kRampPeriod - 1) : 2;
    if (std::abs(step - want) > 1) {
      return ::testing::AssertionFailure() << "frame " << i << " goes from " << heard[i - 1] << " to " << heard[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SoundMixer, WithNothingToPlayTheAudioThreadStopsAfterATailOfSilence) {
  auto sample = tone(100);
  Recorder recorder;
  sound::play(*sample, false);
  ASSERT_TRUE(parks()) << "nothing plays, yet the device is still asked for buffers";
  const uint64_t asked = sound::probe::callbacks();
  fixtures::pause(600);
  EXPECT_EQ(sound::probe::callbacks(), asked) << "woke while nothing played";
  EXPECT_TRUE(sound::probe::parked());
  // The device's own buffers run out on silence, not on the end of the sound.
  const std::vector<int16_t> all = recorder.frames();
  const auto lastLoud = std::find_if(all.rbegin(), all.rend(), [](int16_t v) { return std::abs(v) >= 500; });
  ASSERT_NE(lastLoud, all.rend()) << "the tone was heard";
  EXPECT_GE(lastLoud - all.rbegin(), 22050 / 5) << "frames of silence after the tone";
  EXPECT_TRUE(std::all_of(all.rbegin(), all.rbegin() + 64, [](int16_t v) { return v == 0; }));
}

// Each play wakes the sleeping thread and comes out whole from its first frame, whenever it comes:
// long after the thread parked, or just as it parks.
TEST_F(SoundMixer, APlayWakesTheParkedThreadAndSoundsWhole) {
  constexpr int kFrames = 600;
  auto sample = sound::loadSample(ramp(kFrames));
  ASSERT_TRUE(sample);
  ASSERT_TRUE(parks());
  for (int round = 0; round < 12; ++round) {
    Recorder recorder;
    const sound::Voice v = sound::play(*sample, false);
    ASSERT_GE(v.channel, 0);
    ASSERT_TRUE(recorder.hear(kFrames)) << "round " << round;
    EXPECT_TRUE(wholeRamp(recorder.sound(), kFrames)) << "round " << round;
    ASSERT_TRUE(eventually([&] { return !sound::isPlaying(v); }));
    // The next play lands somewhere in the tail of silence, at the park or after it.
    fixtures::pause(round * 25);
  }
  EXPECT_TRUE(parks());
  // A play stopped before the woken thread got to run leaves it parked again; the next play
  // must still wake it.
  auto other = tone(1000);
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(parks());
    sound::stop(sound::play(*other, false));
    fixtures::pause(100);
    Recorder recorder;
    sound::play(*sample, false);
    ASSERT_TRUE(recorder.hear(kFrames)) << "round " << round;
    EXPECT_TRUE(wholeRamp(recorder.sound(), kFrames)) << "round " << round;
  }
}

// A paused voice or paused music leaves nothing to play, so the thread parks; unpaused, each plays
// on from the frame it stopped at.
TEST_F(SoundMixer, PausedSoundLetsTheThreadParkAndPlaysOnWhenUnpaused) {
  constexpr int kFrames = 2 * kRampPeriod;  // long enough that a loaded machine pauses it before its end
  const std::vector<uint8_t> wav = ramp(kFrames);
  for (const bool music : {false, true}) {
    SCOPED_TRACE(music ? "music" : "a sample");
    auto sample = sound::loadSample(wav);
    auto track = sound::loadMusic(wav);
    ASSERT_TRUE(sample && track);
    Recorder recorder;
    sound::Voice v;
    if (music) {
      sound::play(*track, false);
    } else {
      v = sound::play(*sample, false);
    }
    auto setPaused = [&](bool paused) {
      if (music) {
        sound::setPaused(*track, paused);
      } else {
        sound::setPaused(v, paused);
      }
    };
    ASSERT_TRUE(recorder.hear(1000));
    setPaused(true);
    ASSERT_TRUE(parks());
    const size_t heardBeforePause = recorder.loud().size();
    const uint64_t asked = sound::probe::callbacks();
    fixtures::pause(300);
    EXPECT_EQ(sound::probe::callbacks(), asked);
    ASSERT_LT(heardBeforePause, static_cast<size_t>(kFrames)) << "paused before its end";
    setPaused(false);
    ASSERT_TRUE(recorder.hear(kFrames));
    const std::vector<int16_t> all = recorder.sound();
    const std::vector<int16_t> heard = recorder.loud();
    EXPECT_TRUE(wholeRamp(heard, kFrames)) << "on from where it was";
    EXPECT_GT(all.size(), heard.size()) << "the pause was heard as silence";
    ASSERT_TRUE(parks());
  }
}

// close() while the thread is parked inside SDL's device lock: it must wake it, not wait for it.
TEST_F(SoundMixer, CloseWhileParkedReturnsPromptlyAndTheNextSetUpParksAndWakes) {
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(parks()) << "round " << round;
    std::atomic<bool> closed{false};
    std::thread closer([&] {
      sound::close();
      closed = true;
    });
    const bool returned = eventually([&] { return closed.load(); }, 10000);
    if (!returned) {
      closer.detach();
      FAIL() << "close() hung on the parked audio thread";
    }
    closer.join();
    EXPECT_FALSE(sound::probe::parked());
    ASSERT_TRUE(sound::init(22050, 32, -1));
  }
  ASSERT_TRUE(parks());
  constexpr int kFrames = 600;
  auto sample = sound::loadSample(ramp(kFrames));
  ASSERT_TRUE(sample);
  Recorder recorder;
  sound::play(*sample, false);
  ASSERT_TRUE(recorder.hear(kFrames));
  EXPECT_TRUE(wholeRamp(recorder.sound(), kFrames));
}

}  // namespace
