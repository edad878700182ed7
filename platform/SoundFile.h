#pragma once
// The checks a sound file on disk passes before a decoder sees it: a FIFO or a device would
// block the reader, a file named like a track may be of any size, and a WAV header with 0
// channels has frames of no size. So every file is opened here without blocking and checked,
// and the decoders read from the descriptor that was checked.
#include <cstdint>
#include <span>
#include <string>

namespace plat::sound {

enum class FileKind {
  Module,  // tracker modules, read whole by their decoder
  Wave,    // WAV music, streamed
  Stream,  // MP3, Ogg Vorbis: streamed
  Sample,  // an effect, decoded whole into memory
};

// Far above what a player's music reaches: the largest real modules are a few tens of MB,
// and a streamed album-length track stays well under a gigabyte.
inline constexpr uint64_t kMaxModuleBytes = 64ull << 20;
inline constexpr uint64_t kMaxStreamBytes = 2ull << 30;
inline constexpr uint64_t kMaxSampleBytes = 64ull << 20;
uint64_t maxBytes(FileKind kind);

// The kind by the name's ending: ".s3m", ".mod", ".xm" modules, ".wav" WAV, others streams.
FileKind musicKindOf(const std::string& path);

// Opens path for reading without blocking on it and checks it: a regular file (not a FIFO,
// device or folder), not empty, within its kind's size cap, and for a WAV (or any file that
// begins like one) a header the mixer can play. The open descriptor, positioned at the start,
// or -1 with *why (when given) telling the reason in words.
int openChecked(const std::string& path, FileKind kind, std::string* why);

// The header test alone, on a file's bytes: RIFF/WAVE with a format chunk (among the first
// chunks, before the data) whose channels (1-8), rate (1000-384000 Hz), bits and block
// alignment agree, in an encoding the mixer plays (PCM, IEEE float, A-law, mu-law). False
// with *why otherwise.
bool checkWaveHeader(std::span<const uint8_t> start, std::string* why);

// Whether the bytes begin like a WAV file ("RIFF", a size, "WAVE").
bool looksLikeWave(std::span<const uint8_t> start);

}  // namespace plat::sound
