#pragma once
// For tests and benchmarks only: reads the mixer back under the sound layer, as the device
// hears it, and runs its mixing on a buffer of the caller's.
#include <cstdint>

namespace plat::sound::probe {

// The gain, 0-255, the channel's latest playback mixes at: its own volume times the effects
// volume. -1 outside the open channels.
int channelGain(int channel);
// The volume, 0-255, the music slot mixes at; -1 while no music owns it.
int musicGain();

// Sees every buffer the mixer hands the device: interleaved 16-bit stereo frames. It runs on
// the audio thread with the mixer locked, so it only counts or copies. Null stops it.
using OutputTap = void (*)(void* user, const int16_t* frames, int count);
void setOutputTap(OutputTap tap, void* user);

// Mixes `count` frames into out (interleaved 16-bit stereo) as the audio callback does, on the
// caller's thread with the mixer locked: what it mixes is taken from the device's playback.
void mixInto(int16_t* out, int count);

// How many buffers the device has asked the mixer for since the sound system was set up.
uint64_t callbacks();
// Whether the audio thread is waiting for something to play (it asks for no buffers then).
bool parked();

}  // namespace plat::sound::probe
