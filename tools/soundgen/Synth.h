#pragma once

#include <cstdint>
#include <vector>

// A small synthesiser for the table's effects: noise bursts through filters for card
// sounds, additive partials for bells and chimes, short melodies for the jingles.
namespace soundgen {

constexpr int kRate = 22050;

using Buffer = std::vector<double>;

double seconds(const Buffer& b);
Buffer silence(double seconds);
// Adds src into dst at a time offset (dst grows as needed).
void mixInto(Buffer& dst, const Buffer& src, double at, double gain = 1.0);

// Second-order filter (RBJ cookbook forms), run once over a buffer.
enum class FilterKind { LowPass, HighPass, BandPass };
void filter(Buffer& b, FilterKind kind, double frequency, double q);

// White noise from a fixed seed.
Buffer noise(double seconds, uint32_t seed);
// Multiplies by an envelope: linear attack, then exponential decay with time constant tau.
void envelope(Buffer& b, double attack, double tau);
// One partial: sine at frequency with its own exponential decay.
void addPartial(Buffer& b, double at, double frequency, double amplitude, double tau, double attack = 0.002);

struct Partial {
  double ratio, amplitude, tau;
};
// A struck tone made of partials over a fundamental.
void addTone(Buffer& b, double at, double frequency, double amplitude, const std::vector<Partial>& partials,
             double attack = 0.002);

// A small room: four parallel comb filters and two all-pass stages (Schroeder), mixed in
// at `wet`; the buffer grows by `tail` seconds for the decay.
void reverb(Buffer& b, double wet, double tail);

// Short linear fades at both ends so the sound starts and stops at silence.
void fadeEnds(Buffer& b, double fadeIn, double fadeOut);
// Scales to a peak level (0..1).
void normalize(Buffer& b, double peak);

double noteHz(int midi);

std::vector<int16_t> toPcm(const Buffer& b);

}  // namespace soundgen
