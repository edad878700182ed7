/*
 * Checks the decoders on sound built in memory, on a file from the test data and on bytes damaged
 * at random. The helpers frame or read the bytes, open a decoder that finds its format by a hint
 * or by the bytes, and pull pieces from it until it ends or fails. Those pieces keep the decoder's
 * own rate and channel count, while decodeSample turns a whole effect into stereo at the rate
 * asked for in one call. The allocation test shares one atomic with the sanitizer's hook and
 * clears it just before each decode.
 */
#include "platform/SoundDecoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through the feature test below.
#define QB_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test needs an #if of its own: a compiler without __has_feature could not parse the
// call on the same line that asks whether it exists.
#define QB_ALLOCATION_HOOKS 1
#endif
#endif
#ifdef QB_ALLOCATION_HOOKS
#include <atomic>
// The sanitizer runtime's hook (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "platform/SampleDecoder.h"
#include "platform/SoundFile.h"
#include "support/ImageFixtures.h"
#include "support/SoundFixtures.h"

namespace sound = plat::sound;

namespace {

// A file that can't be opened gives an empty vector and no error here; the tests notice it when
// the bytes fail to open or are too few.
std::vector<uint8_t> readData(const char* name) {
  std::ifstream in(std::string(QB_TEST_DATA) + "/sound/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Asks for 22050 Hz, which a module is rendered at, while a WAV at 11025 Hz keeps its own rate.
// Without a hint the format has to be found from the bytes. `why` is overwritten on success too.
std::unique_ptr<sound::SoundDecoder> open(const std::vector<uint8_t>& bytes,
                                          sound::SoundFormat hint = sound::SoundFormat::Unknown,
                                          std::string* why = nullptr) {
  std::string reason;
  auto decoder = sound::openSoundDecoder(sound::SoundSource::fromMemory(bytes), hint, 22050, &reason);
  if (why) *why = reason;
  return decoder;
}

// Every frame to the end (or to `limit`); -1 when the decoder reported damage.
int64_t decodeAll(sound::SoundDecoder& d, std::vector<int16_t>* out = nullptr, int64_t limit = 50'000'000) {
  // read() counts frames, not samples: 1024 stereo frames need room for 2048 values.
  std::vector<int16_t> piece(1024 * static_cast<size_t>(d.channels()));
  int64_t frames = 0;
  // The limit is checked between reads, so the count can pass it by up to 1023 frames. A decoder
  // that never ends returns the limit or more, which tells it from one that came to its end.
  while (frames < limit) {
    const int n = d.read(piece.data(), 1024);
    if (n < 0) return -1;
    if (n == 0) break;
    EXPECT_LE(n, 1024);
    if (out) out->insert(out->end(), piece.begin(), piece.begin() + n * d.channels());
    frames += n;
  }
  return frames;
}

// One sample of `bytes` bytes in the given encoding, framed as a WAV file.
std::vector<uint8_t> waveOf(uint16_t encoding, uint16_t bits, std::vector<uint8_t> data, bool extensible = false) {
  fixtures::WavFields f;
  // An extensible header carries 0xFFFE here and the real encoding in its sub-format, which takes
  // a format chunk of 40 bytes instead of 16.
  f.encoding = extensible ? 0xFFFE : encoding;
  f.bits = bits;
  f.fmtSize = extensible ? 40 : 16;
  f.dataBytes = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> out = fixtures::wavWith(f);
  if (extensible) {
    // The format's body starts at byte 20 (12 of RIFF header, 8 of chunk header) and the
    // sub-format 24 bytes into it. The value is little-endian, so the low byte comes first; the
    // encodings used here fit in it.
    out[20 + 24] = static_cast<uint8_t>(encoding);
    out[20 + 25] = 0;
  }
  // The sample takes the last bytes of the file, so its place needs no reckoning from the size of
  // the format chunk.
  std::copy(data.begin(), data.end(), out.end() - static_cast<long>(data.size()));
  return out;
}

TEST(SoundDecoder, WaveEncodingsGiveTheirValues) {
  // The wanted values are worked out by hand. Unsigned 8-bit 0xC0 is (192 - 128) * 256 = 16384.
  // The 24-bit bytes make 0x400012, whose upper 16 bits are 0x4000 = 16384; the 32-bit ones make
  // 0xC0001234, giving 0xC000 = -16384. Float 0x3F000000 is 0.5, so half of 32768, and 2.0 is held
  // at 32767 instead of wrapping. The loudest mu-law step is (15 * 8 + 132) * 128 - 132 = 32124.
  const struct Case {
    const char* name;
    uint16_t encoding, bits;
    std::vector<uint8_t> data;
    int16_t want;
    bool extensible = false;
  } kCases[] = {
      {"8-bit PCM, unsigned", 1, 8, {0xC0}, 16384},
      {"16-bit PCM", 1, 16, {0x00, 0x40}, 16384},
      {"16-bit PCM, negative", 1, 16, {0x00, 0xC0}, -16384},
      {"24-bit PCM", 1, 24, {0x12, 0x00, 0x40}, 16384},
      {"32-bit PCM", 1, 32, {0x34, 0x12, 0x00, 0xC0}, -16384},
      {"32-bit float", 3, 32, {0x00, 0x00, 0x00, 0x3F}, 16384},
      {"64-bit float", 3, 64, {0, 0, 0, 0, 0, 0, 0xE0, 0xBF}, -16384},
      {"float past full scale", 3, 32, {0x00, 0x00, 0x00, 0x40}, 32767},
      {"A-law loudest", 6, 8, {0xAA}, 32256},
      {"A-law near zero", 6, 8, {0xD5}, 8},
      {"mu-law loudest", 7, 8, {0x80}, 32124},
      {"mu-law loudest negative", 7, 8, {0x00}, -32124},
      {"extensible 16-bit PCM", 1, 16, {0x00, 0x40}, 16384, true},
  };
  for (const Case& c : kCases) {
    std::string why;
    auto d = open(waveOf(c.encoding, c.bits, c.data, c.extensible), sound::SoundFormat::Unknown, &why);
    ASSERT_TRUE(d) << c.name << ": " << why;
    EXPECT_EQ(d->channels(), 1) << c.name;
    EXPECT_EQ(d->rate(), 22050) << c.name;
    int16_t got = 0;
    // The file holds a single frame, so the first read gives 1 and the next gives 0, the mark of a
    // normal end rather than damage.
    EXPECT_EQ(d->read(&got, 1), 1) << c.name;
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(d->read(&got, 1), 0) << c.name << ": then the end";
  }
}

TEST(SoundDecoder, EachFormatDecodesToItsLengthAndAgainAfterARewind) {
  const std::vector<uint8_t> wav = fixtures::wavTone(500, 11025);
  // The lengths follow from the input: 500 ms at 11025 Hz is 5512.5 frames, so either neighbour
  // will do, and 20 MP3 frames of 1152 samples may come out one short. The second WAV case gives a
  // wrong hint, and the bytes must win over it.
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    sound::SoundFormat hint;
    int rate, channels;
    int64_t minFrames, maxFrames;
  } kCases[] = {
      {"WAV", wav, sound::SoundFormat::Wave, 11025, 1, 5512, 5513},
      {"WAV bytes named like an MP3", wav, sound::SoundFormat::Mp3, 11025, 1, 5512, 5513},
      {"Ogg Vorbis", readData("tone.ogg"), sound::SoundFormat::Unknown, 22050, 1, 6615, 6615},
      {"MP3", fixtures::silentMp3(20), sound::SoundFormat::Mp3, 44100, 1, 19 * 1152, 20 * 1152},
      {"MP3 by its bytes", fixtures::silentMp3(20), sound::SoundFormat::Unknown, 44100, 1, 19 * 1152, 20 * 1152},
      // 64 rows at speed 6, 125 BPM: 7.68 s rendered at the rate asked for.
      {"module", fixtures::trackerModule(64), sound::SoundFormat::Unknown, 22050, 2, 22050 * 7, 22050 * 8},
  };
  for (const Case& c : kCases) {
    std::string why;
    auto d = open(c.bytes, c.hint, &why);
    ASSERT_TRUE(d) << c.name << ": " << why;
    EXPECT_EQ(d->rate(), c.rate) << c.name;
    EXPECT_EQ(d->channels(), c.channels) << c.name;
    std::vector<int16_t> first, again;
    const int64_t frames = decodeAll(*d, &first);
    EXPECT_GE(frames, c.minFrames) << c.name;
    EXPECT_LE(frames, c.maxFrames) << c.name;
    // A rewind has to clear whatever state the decoder carries, since the second pass is compared
    // sample by sample and not just by length.
    ASSERT_TRUE(d->rewind()) << c.name;
    EXPECT_EQ(decodeAll(*d, &again), frames) << c.name;
    EXPECT_EQ(first, again) << c.name;
  }
}

// Bytes from outside, damaged every way a file can be: each either fails to open with a reason
// or decodes to an end (or a reported error) in bounded time, and never reads out of bounds.
TEST(SoundDecoder, DamagedFilesFailCleanly) {
  const struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
  } kSeeds[] = {
      {"WAV", fixtures::wavTone(200)},
      {"Ogg Vorbis", readData("tone.ogg")},
      {"MP3", fixtures::silentMp3(8)},
      {"module", fixtures::trackerModule(8)},
  };
  // A fixed seed makes the same damaged files on each run, so a failure can be repeated from the
  // variant's name.
  std::mt19937 rng(7);
  int opened = 0, refused = 0;
  for (const Seed& s : kSeeds) {
    // The fixed offsets below reach up to 64, and a shorter seed would put the iterators past its
    // end.
    ASSERT_GT(s.bytes.size(), 100u) << s.name;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> variants;
    // The short cuts fall inside the headers; 44 bytes is a plain WAV header with no sound after
    // it.
    for (size_t cut : {size_t{1}, size_t{4}, size_t{12}, size_t{44}, s.bytes.size() / 3, s.bytes.size() * 2 / 3,
                       s.bytes.size() - 1}) {
      variants.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(s.bytes.begin(), s.bytes.begin() + static_cast<long>(cut)));
    }
    for (size_t keep : {size_t{4}, size_t{64}, s.bytes.size() / 2}) {
      std::vector<uint8_t> zeroed = s.bytes, noise = s.bytes;
      std::fill(zeroed.begin() + static_cast<long>(keep), zeroed.end(), 0);
      for (size_t i = keep; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(rng());
      variants.emplace_back("zeroed after " + std::to_string(keep), zeroed);
      variants.emplace_back("random after " + std::to_string(keep), noise);
    }
    for (int i = 0; i < 40; ++i) {
      std::vector<uint8_t> flipped = s.bytes;
      // Up to eight bytes change: a position can be drawn twice, or a byte replaced by its own
      // value.
      for (int f = 0; f < 8; ++f) flipped[rng() % flipped.size()] = static_cast<uint8_t>(rng());
      variants.emplace_back("bytes flipped, round " + std::to_string(i), flipped);
    }
    for (const auto& [what, bytes] : variants) {
      const std::string name = std::string(s.name) + ", " + what;
      std::string why;
      auto d = open(bytes, sound::SoundFormat::Unknown, &why);
      if (!d) {
        EXPECT_FALSE(why.empty()) << name;
        ++refused;
      } else {
        ++opened;
        EXPECT_GE(d->channels(), 1) << name;
        EXPECT_LE(d->channels(), sound::kMaxSoundChannels) << name;
        EXPECT_GE(d->rate(), sound::kMinRate) << name;
        // Ten million frames is over seven minutes at 22050 Hz, far more than these seeds hold, so
        // reaching it means the decoder is going round. Reported damage gives -1, which passes the
        // bound and is then checked for its message.
        const int64_t frames = decodeAll(*d, nullptr, 10'000'000);
        EXPECT_LT(frames, 10'000'000) << name << ": decodes without end";
        if (frames < 0) {
          EXPECT_GT(std::strlen(d->error()), 0u) << name;
        }
        // Either answer from rewind() is accepted here. What matters is that decoding after it,
        // even from a decoder that has failed, still comes to a stop.
        d->rewind();
        decodeAll(*d, nullptr, 10'000'000);
      }
      std::vector<int16_t> sample;
      std::string sampleWhy;
      // The same bytes go through the effects path too, where a failure must also come with a
      // reason.
      if (!sound::decodeSample(bytes, 22050, &sample, &sampleWhy)) {
        EXPECT_FALSE(sampleWhy.empty()) << name;
      }
    }
  }
  // Both outcomes have to occur, or the damage was too mild or too harsh to exercise the two
  // branches above.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

TEST(SoundDecoder, BytesOfNoSoundAreRefused) {
  // The last three begin like a real format (0xFF can start an MP3 frame), so a match on the first
  // bytes alone is not enough to accept them.
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}},
      {"a lone byte", {0xFF}},
      {"an Ogg page header alone", {'O', 'g', 'g', 'S', 0, 2, 0, 0}},
      {"a RIFF that is not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
  };
  for (const Case& c : kCases) {
    std::string why;
    EXPECT_FALSE(open(c.bytes, sound::SoundFormat::Unknown, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    std::vector<int16_t> sample;
    EXPECT_FALSE(sound::decodeSample(c.bytes, 22050, &sample, &why)) << c.name;
  }
}

// A file that shrinks while it plays (a track being rewritten): the next piece is an error,
// not a read of what is no longer there.
TEST(SoundDecoder, AWaveFileCutShortAsItPlaysEnds) {
  fixtures::TempDir dir("decoder");
  const std::string path = dir.file("track.wav");
  fixtures::writeFile(path, fixtures::wavTone(2000));
  std::string why;
  const int fd = sound::openChecked(path, sound::FileKind::Wave, &why);
  ASSERT_GE(fd, 0) << why;
  auto d = sound::openSoundDecoder(sound::SoundSource::fromFile(fd), sound::SoundFormat::Wave, 22050, &why);
  ASSERT_TRUE(d) << why;
  std::vector<int16_t> piece(1024);
  EXPECT_EQ(d->read(piece.data(), 1024), 1024);
  // Leaves the 44-byte header, the 2048 bytes of the 1024 mono 16-bit frames already read, and 100
  // bytes more. The next read thus finds 50 frames where the header promised plenty, and must
  // report an error rather than a short piece.
  ASSERT_EQ(truncate(path.c_str(), 44 + 2048 + 100), 0);
  EXPECT_EQ(d->read(piece.data(), 1024), -1);
  EXPECT_NE(std::string(d->error()).find("cut short"), std::string::npos) << d->error();
}

#ifdef QB_ALLOCATION_HOOKS
// Atomic because the hook runs on whichever thread allocates.
std::atomic<size_t> gLargestAllocation{0};
// Raises the maximum without a lock. A failed exchange reloads `was`, so the loop ends once the
// value is stored or another thread has stored one as large. Nothing in here may allocate, or the
// hook would call itself.
void noteAllocation(const volatile void*, size_t size) {
  size_t was = gLargestAllocation.load();
  while (size > was && !gLargestAllocation.compare_exchange_weak(was, size)) {
  }
}
void noteFree(const volatile void*) {}
#endif

// Sizes in a WAV's chunk headers are the file's word, not the truth: an effect whose chunks
// claim gigabytes in a few hundred bytes plays what it holds, and nothing near the claim is
// allocated for it (seen by the sanitizer's allocation hook).
TEST(SampleDecoder, ChunkSizesLargerThanTheFileAreCutToIt) {
#ifndef QB_ALLOCATION_HOOKS
  GTEST_SKIP() << "needs the address sanitizer's allocation hook";
#else
  // The hooks stay in place for the life of the process, so the static installs them once even if
  // the test is repeated.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
  ASSERT_TRUE(hooked);
  const std::vector<int16_t> samples(300, 1200);
  const std::vector<uint8_t> whole = fixtures::wavOf(samples);
  struct Case {
    const char* name;
    size_t sizeAt;  // the 32-bit size written over
  } kCases[] = {{"the data chunk", 40}, {"the RIFF size", 4}};
  for (const Case& c : kCases) {
    std::vector<uint8_t> bytes = whole;
    // Little-endian, so the low byte goes first: the header claims almost 4 GB, while the whole
    // file is 44 + 600 bytes.
    for (int i = 0; i < 4; ++i) bytes[c.sizeAt + i] = i == 0 ? 0x20 : 0xFF;  // 0xFFFFFF20
    // Cleared after the copy of the file is made, so that what counts is the decoder's own
    // allocations.
    gLargestAllocation = 0;
    std::vector<int16_t> frames;
    std::string why;
    ASSERT_TRUE(sound::decodeSample(bytes, 22050, &frames, &why)) << c.name << ": " << why;
    // 300 mono samples become 600 values, one for each side.
    EXPECT_EQ(frames.size(), 2 * samples.size()) << c.name;
    EXPECT_LT(gLargestAllocation.load(), size_t{16} << 20) << c.name;
  }
  // The same for a chunk before the data that claims more than follows it.
  std::vector<uint8_t> bytes = whole;
  // A chunk header put after the sound data, claiming 0xF0000000 bytes with none behind it.
  const uint8_t junk[] = {'L', 'I', 'S', 'T', 0x00, 0x00, 0x00, 0xF0};
  bytes.insert(bytes.end(), std::begin(junk), std::end(junk));
  gLargestAllocation = 0;
  std::vector<int16_t> frames;
  EXPECT_TRUE(sound::decodeSample(bytes, 22050, &frames, nullptr));
  EXPECT_LT(gLargestAllocation.load(), size_t{16} << 20) << "a trailing chunk";
#endif
}

TEST(SampleDecoder, EffectsBecomeStereoAtTheMixersRate) {
  // Lengths are in frames at 22050 Hz: 100 ms is 2205, and an MP3 frame of 1152 samples at 44.1
  // kHz shrinks to 576. Resampled cases get a little room, but a WAV already at that rate must
  // keep its exact length.
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t minFrames, maxFrames;
  } kCases[] = {
      {"WAV at the same rate", fixtures::wavTone(100, 22050), 2205, 2205},
      {"WAV at half the rate", fixtures::wavTone(100, 11025), 2200, 2210},
      {"Ogg Vorbis", readData("tone.ogg"), 6600, 6630},
      {"MP3 at 44.1 kHz", fixtures::silentMp3(10), 9 * 576, 10 * 576},
  };
  for (const Case& c : kCases) {
    std::vector<int16_t> frames;
    std::string why;
    ASSERT_TRUE(sound::decodeSample(c.bytes, 22050, &frames, &why)) << c.name << ": " << why;
    // The output interleaves left and right, so half its size is the number of frames.
    EXPECT_GE(frames.size() / 2, c.minFrames) << c.name;
    EXPECT_LE(frames.size() / 2, c.maxFrames) << c.name;
  }
  // Mono is spread to both sides alike (through float, so within a step).
  std::vector<int16_t> frames;
  ASSERT_TRUE(sound::decodeSample(fixtures::wavOf({1000, -2000, 3000}), 22050, &frames, nullptr));
  const int16_t want[] = {1000, 1000, -2000, -2000, 3000, 3000};
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(frames[i], want[i], 1) << i;
}

}  // namespace
