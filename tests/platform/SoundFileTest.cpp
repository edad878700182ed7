/*
 * Checks which sound files are let through before a decoder sees them, and the reason given for
 * each one refused. The first test feeds WAV headers straight to checkWaveHeader from memory; the
 * second puts real files, a FIFO, a folder and a device before openChecked, which adds checks of
 * file type and size to that of the header. Reasons are compared word for word, so a change of
 * wording in the checks has to be made in these tables too.
 */
#include "platform/SoundFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ImageFixtures.h"
#include "support/SoundFixtures.h"

namespace sound = plat::sound;
using fixtures::WavFields;
using fixtures::wavWith;

namespace {

// The encoding that counts is the one in the sub-format: extensible(2, 16) is refused as encoding
// 2, not as the 0xFFFE in the main field.
std::vector<uint8_t> extensible(uint16_t subEncoding, uint16_t bits) {
  WavFields f;
  f.encoding = 0xFFFE;
  f.bits = bits;
  f.fmtSize = 40;
  std::vector<uint8_t> w = wavWith(f);
  // The sub-format GUID starts 24 bytes into the format: its first two bytes are the encoding.
  w[20 + 24] = static_cast<uint8_t>(subEncoding);
  w[20 + 25] = static_cast<uint8_t>(subEncoding >> 8);
  return w;
}

TEST(SoundFile, WavHeadersTheMixerCanPlayAndThoseItCannot) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* refusal;  // null: played
  };
  WavFields f;
  // Each case starts from fresh default fields, which make a playable mono 16-bit PCM file, so
  // what the lambda changes is the one thing under test.
  auto with = [](auto change) {
    WavFields g;
    change(g);
    return wavWith(g);
  };
  std::vector<uint8_t> dataFirst = wavWith(f);
  // Bytes 12 to 15 name the first chunk. Renaming the format chunk puts a data chunk ahead of any
  // format.
  std::copy_n("data", 4, dataFirst.begin() + 12);
  // Tags before the format: a long one (cover art), or so many that the format is not looked for.
  const std::vector<uint8_t> good = wavWith(f);
  // Puts `tags` LIST chunks of `tagBytes` zeros between the RIFF header and the chunks of a good
  // file. `tagBytes` must be even, since RIFF pads an odd chunk with a byte that is not added
  // here.
  auto behind = [&good](uint32_t tagBytes, int tags) {
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (int t = 0; t < tags; ++t) {
      w.insert(w.end(), {'L', 'I', 'S', 'T'});
      // Written low byte first: 300000 is 0x000493E0 and goes out as E0 93 04 00.
      for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(tagBytes >> (8 * i)));
      w.resize(w.size() + tagBytes, 0);
    }
    // Skips the good file's own 12-byte RIFF header, as one has been written already.
    w.insert(w.end(), good.begin() + 12, good.end());
    return w;
  };
  // The chunk claims 0xFFFFFFFF bytes. A position kept in 32 bits would wrap from 20 back to 19
  // and the search could go astray; the claim must count as running past the end.
  std::vector<uint8_t> hugeChunk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF};

  // Some cases fix the order of the checks: 0 channels is named even when the alignment is set. An
  // alignment of 2 is too small for 16-bit stereo, which needs 2 * 2 = 4 bytes. Five tags before
  // the format are walked over, a hundred are not. A cut at 20 bytes leaves the format's chunk
  // header with no body.
  const Case kCases[] = {
      {"mono 16-bit PCM", wavWith(f), nullptr},
      {"stereo 8-bit PCM", with([](WavFields& g) { g.channels = 2, g.bits = 8; }), nullptr},
      {"24-bit at 96 kHz", with([](WavFields& g) { g.bits = 24, g.rate = 96000; }), nullptr},
      {"IEEE float", with([](WavFields& g) { g.encoding = 3, g.bits = 32; }), nullptr},
      {"mu-law", with([](WavFields& g) { g.encoding = 7, g.bits = 8; }), nullptr},
      {"extensible PCM", extensible(1, 16), nullptr},
      {"0 channels", with([](WavFields& g) { g.channels = 0; }), "it has 0 channels"},
      {"0 channels, alignment set", with([](WavFields& g) { g.channels = 0, g.align = 2; }), "it has 0 channels"},
      {"9 channels", with([](WavFields& g) { g.channels = 9; }), "it has 9 channels"},
      {"rate 0", with([](WavFields& g) { g.rate = 0; }), "its rate of 0 Hz"},
      {"rate of a megahertz", with([](WavFields& g) { g.rate = 1000000; }), "its rate of 1000000 Hz"},
      {"0 bits", with([](WavFields& g) { g.bits = 0, g.align = 2; }), "its 0 bits to a sample"},
      {"12 bits", with([](WavFields& g) { g.bits = 12, g.align = 2; }), "its 12 bits to a sample"},
      {"alignment 0", with([](WavFields& g) { g.align = 0; }), "its block alignment of 0"},
      {"alignment too small", with([](WavFields& g) { g.channels = 2, g.align = 2; }), "its block alignment of 2"},
      {"ADPCM", with([](WavFields& g) { g.encoding = 2, g.bits = 4, g.align = 256; }),
       "its encoding 2 is not one the game plays"},
      {"extensible ADPCM", extensible(2, 16), "its encoding 2 is not one the game plays"},
      {"format cut short", with([](WavFields& g) { g.fmtSize = 14; }), "its format is cut short"},
      {"sound before format", dataFirst, "its sound data come before their format"},
      {"format behind a long tag", behind(300000, 1), nullptr},
      {"format behind a few tags", behind(4, 5), nullptr},
      {"format behind a hundred tags", behind(2, 100), "no format found"},
      {"a chunk larger than the file", hugeChunk, "no format found"},
      {"cut at 20 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 20), "its format is cut short"},
      {"not RIFF", fixtures::trackerModule(), "not a WAV file"},
  };
  for (const Case& c : kCases) {
    std::string why;
    EXPECT_EQ(sound::checkWaveHeader(c.bytes, &why), c.refusal == nullptr) << c.what << ": " << why;
    if (c.refusal) {
      EXPECT_EQ(why, c.refusal) << c.what;
    }
  }
}

// What a music folder may hold besides tracks: each is refused at once, without blocking,
// and said why; a sane track (and a large one under the caps) opens.
TEST(SoundFile, OnlyRegularFilesOfSaneSizeAndHeaderOpen) {
  fixtures::TempDir dir("soundfile");
  const std::string fifo = dir.file("stuck.ogg");
  // Nobody writes to this FIFO, so a plain blocking open for reading would wait for good.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fixtures::writeFile(dir.file("tone.wav"), wavWith({}));
  fixtures::writeFile(dir.file("empty.mp3"), {});
  WavFields none;
  none.channels = 0;
  fixtures::writeFile(dir.file("silent.wav"), wavWith(none));
  // A broken WAV under another extension: the header check must go by the bytes, not by the name
  // or the kind asked for.
  fixtures::writeFile(dir.file("renamed.mp3"), wavWith(none));
  // Stretching a small module with truncate leaves a hole, so on file systems with sparse files
  // even the 3 GB one takes hardly any disk space.
  const auto sparse = [&](const std::string& name, uint64_t bytes) {
    fixtures::writeFile(dir.file(name), fixtures::trackerModule());
    EXPECT_EQ(truncate(dir.file(name).c_str(), static_cast<off_t>(bytes)), 0);
    return dir.file(name);
  };
  struct Case {
    const char* what;
    std::string path;
    sound::FileKind kind;
    const char* refusal;  // null: opens
  };
  // The module cap is inclusive: exactly kMaxModuleBytes opens and one byte more is refused. The
  // message rounds down to whole megabytes, hence 64 MB over 64 MB. The sparse files are made
  // while this table is filled, before the loop opens anything.
  const Case kCases[] = {
      {"a WAV track", dir.file("tone.wav"), sound::FileKind::Wave, nullptr},
      {"a module just under its cap", sparse("big.s3m", sound::kMaxModuleBytes), sound::FileKind::Module, nullptr},
      {"a FIFO", fifo, sound::FileKind::Stream, "a pipe, not a file"},
      {"a folder", dir.file(""), sound::FileKind::Stream, "a folder"},
      {"a device", "/dev/zero", sound::FileKind::Sample, "a device or other special file"},
      {"an empty file", dir.file("empty.mp3"), sound::FileKind::Stream, "empty"},
      {"a missing file", dir.file("gone.ogg"), sound::FileKind::Stream, "No such file or directory"},
      {"a module over its cap", sparse("huge.mod", sound::kMaxModuleBytes + 1), sound::FileKind::Module,
       "64 MB, over the 64 MB a track may have"},
      {"a stream over its cap", sparse("huge.ogg", 3ull << 30), sound::FileKind::Stream,
       "3072 MB, over the 2048 MB a track may have"},
      {"a WAV of 0 channels", dir.file("silent.wav"), sound::FileKind::Wave,
       "a WAV file the game cannot play (it has 0 channels)"},
      {"a WAV named like an MP3", dir.file("renamed.mp3"), sound::FileKind::Stream,
       "a WAV file the game cannot play (it has 0 channels)"},
  };
  for (const Case& c : kCases) {
    std::string why;
    // The steady clock isn't moved by changes of the system time, and five seconds leaves room for
    // a loaded machine.
    const auto start = std::chrono::steady_clock::now();
    const int fd = sound::openChecked(c.path, c.kind, &why);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what << " blocked";
    EXPECT_EQ(fd >= 0, c.refusal == nullptr) << c.what << ": " << why;
    if (c.refusal) {
      EXPECT_EQ(why, c.refusal) << c.what;
    }
    // An open descriptor belongs to the caller, so it is closed here.
    if (fd >= 0) {
      char first = 0;
      EXPECT_EQ(read(fd, &first, 1), 1) << c.what << ": the descriptor reads from the start";
      close(fd);
    }
  }
  // These paths don't exist, so the kind comes from the extension alone.
  EXPECT_EQ(sound::musicKindOf("a/b.s3m"), sound::FileKind::Module);
  EXPECT_EQ(sound::musicKindOf("a/b.xm"), sound::FileKind::Module);
  EXPECT_EQ(sound::musicKindOf("a/b.wav"), sound::FileKind::Wave);
  EXPECT_EQ(sound::musicKindOf("a/b.ogg"), sound::FileKind::Stream);
}

}  // namespace
