#include "tools/soundgen/Sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// A bright struck metal bar: slightly inharmonic partials, the high ones dying first.
const std::vector<Partial> kBell = {{1.0, 1.0, 0.55},   {2.01, 0.45, 0.32}, {2.76, 0.30, 0.22},
                                    {4.07, 0.18, 0.12}, {5.40, 0.10, 0.08}, {8.93, 0.05, 0.04}};
// A warm wooden bar (marimba-like): strong fundamental, a fourth harmonic, quick decay.
const std::vector<Partial> kMallet = {
    {1.0, 1.0, 0.30}, {3.99, 0.30, 0.07}, {9.2, 0.08, 0.02}, {2.0, 0.12, 0.15}};
// A soft brass-like voice for the fanfare: many harmonics falling off.
std::vector<Partial> brass(double tau) {
  std::vector<Partial> p;
  for (int k = 1; k <= 9; ++k) p.push_back({double(k), 1.0 / (k * 1.2), tau / (1 + 0.25 * k)});
  return p;
}

// The snap of a card: a band of noise with a hard front and a short tail, and the
// low thud of the card landing.
Buffer cardSnap(uint32_t seed, double centre, double tau, double thud) {
  Buffer b = noise(0.16, seed);
  filter(b, FilterKind::BandPass, centre, 0.9);
  filter(b, FilterKind::HighPass, 400, 0.7);
  envelope(b, 0.0015, tau);
  Buffer low = silence(0.16);
  addPartial(low, 0.0, 180, thud, 0.022, 0.001);
  addPartial(low, 0.0, 95, thud * 0.6, 0.03, 0.001);
  mixInto(b, low, 0.0);
  return b;
}

// Cuts a dry sound to its length, brings it to its peak level and fades its ends.
void cutTo(Buffer& b, double length, double peak, double fadeIn, double fadeOut) {
  b.resize(static_cast<size_t>(length * kRate), 0.0);
  normalize(b, peak);
  fadeEnds(b, fadeIn, fadeOut);
}

// Scales a burst by a curve over its length (0 at the start, 1 at the end).
template <typename Curve>
void shape(Buffer& b, Curve curve) {
  for (size_t i = 0; i < b.size(); ++i) b[i] *= curve(static_cast<double>(i) / b.size());
}

Buffer click() {
  Buffer b = noise(0.06, 77);
  filter(b, FilterKind::BandPass, 2600, 1.4);
  envelope(b, 0.0008, 0.004);
  Buffer tone;
  addPartial(tone, 0, 1750, 0.5, 0.008, 0.0008);
  addPartial(tone, 0, 3480, 0.15, 0.004, 0.0008);
  mixInto(b, tone, 0);
  cutTo(b, 0.07, 0.55, 0.0005, 0.01);
  return b;
}

Buffer deal() {
  // A short swish as the card leaves the deck, then its snap.
  Buffer swish = noise(0.05, 5);
  filter(swish, FilterKind::BandPass, 5200, 0.7);
  shape(swish, [](double t) { return std::sin(M_PI * t) * 0.35; });
  Buffer b;
  mixInto(b, swish, 0.0);
  mixInto(b, cardSnap(9, 3200, 0.016, 0.35), 0.035);
  cutTo(b, 0.17, 0.7, 0.002, 0.02);
  return b;
}

Buffer turn() {
  // A card turned over: a softer, longer brush, then a gentle tap as it settles.
  Buffer brush = noise(0.09, 13);
  filter(brush, FilterKind::BandPass, 2400, 0.6);
  filter(brush, FilterKind::LowPass, 6000, 0.7);
  shape(brush, [](double t) { return std::pow(std::sin(M_PI * t), 1.5) * 0.45; });
  Buffer b;
  mixInto(b, brush, 0.0);
  mixInto(b, cardSnap(21, 1900, 0.012, 0.5), 0.07);
  cutTo(b, 0.21, 0.6, 0.002, 0.025);
  return b;
}

// Cuts a ringing sound to its length and fades its dry ends before the room adds its tail,
// which fades out in turn; then brings it to its peak level.
void ringOut(Buffer& b, double length, double fadeIn, double fadeOut, double wet, double tail, double peak) {
  b.resize(static_cast<size_t>(length * kRate), 0.0);
  fadeEnds(b, fadeIn, fadeOut);
  reverb(b, wet, tail);
  fadeEnds(b, 0, tail);
  normalize(b, peak);
}

Buffer bell() {
  Buffer b;
  addTone(b, 0, noteHz(84), 0.8, kBell);   // C6
  addTone(b, 0, noteHz(91), 0.25, kBell);  // G6 above it, quieter: a chime, not a single bar
  ringOut(b, 0.95, 0.001, 0.25, 0.18, 0.15, 0.6);
  return b;
}

Buffer king() {
  // A run completed: an ascending major arpeggio of chimes.
  Buffer b;
  const int notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
  for (int i = 0; i < 4; ++i) addTone(b, i * 0.085, noteHz(notes[i]), i == 3 ? 0.9 : 0.6, kBell);
  addTone(b, 0.34, noteHz(98), 0.25, kBell);  // a sparkle on top
  ringOut(b, 1.5, 0.001, 0.35, 0.2, 0.2, 0.7);
  return b;
}

Buffer over() {
  // A falling minor figure on soft wooden bars, the last note left to ring.
  Buffer b;
  const int notes[] = {67, 63, 62, 60};  // G4 Eb4 D4 C4
  const double times[] = {0.0, 0.24, 0.48, 0.72};
  for (int i = 0; i < 4; ++i) {
    std::vector<Partial> p = kMallet;
    if (i == 3)
      for (Partial& q : p) q.tau *= 2.6;
    addTone(b, times[i], noteHz(notes[i]), 0.8, p, 0.004);
    addTone(b, times[i], noteHz(notes[i] - 12), 0.35, p, 0.006);
  }
  ringOut(b, 2.0, 0.002, 0.4, 0.2, 0.2, 0.65);
  return b;
}

Buffer shuffle() {
  // A riffle: the two halves' corners flick past the thumbs faster and faster, then
  // the bridge lets the cards cascade together.
  Buffer b = silence(1.25);
  double t = 0.02, gap = 0.028;
  uint32_t seed = 100;
  for (int i = 0; i < 52 && t < 0.86; ++i) {
    Buffer flick = noise(0.02, seed++);
    filter(flick, FilterKind::BandPass, 3000 + 1800 * std::sin(i * 1.7), 1.1);
    envelope(flick, 0.0006, 0.0035);
    const double swell = std::sin(M_PI * std::min(1.0, t / 0.86));
    mixInto(b, flick, t, 0.35 + 0.65 * swell);
    t += gap * (0.85 + 0.3 * ((seed * 2654435761u >> 16) % 100) / 100.0);
    gap = std::max(0.011, gap * 0.955);
  }
  Buffer bridge = noise(0.34, 333);
  filter(bridge, FilterKind::BandPass, 3500, 0.5);
  shape(bridge, [](double x) { return 0.5 * std::pow(std::sin(M_PI * x), 2) * (1 - 0.5 * x); });
  mixInto(b, bridge, 0.82);
  mixInto(b, cardSnap(444, 1500, 0.02, 0.6), 1.12, 0.8);
  normalize(b, 0.7);
  fadeEnds(b, 0.003, 0.03);
  return b;
}

Buffer winner() {
  // Fanfare: a rising major arpeggio in brass, then the full chord with chimes.
  Buffer b;
  const int notes[] = {60, 64, 67, 72};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i)
    addTone(b, i * 0.16, noteHz(notes[i] + 12), 0.5, brass(i == 3 ? 0.9 : 0.22), 0.012);
  const double chord = 0.66;
  for (int n : {60, 64, 67, 72, 76}) addTone(b, chord, noteHz(n + 12), 0.3, brass(1.1), 0.02);
  addTone(b, chord, noteHz(48), 0.35, brass(1.2), 0.02);
  for (int i = 0; i < 6; ++i)
    addTone(b, chord + 0.08 + i * 0.11, noteHz(96 - (i % 3) * 5 + (i / 3) * 12 - 12), 0.18, kBell);
  // A touch of vibrato-like shimmer: a slow amplitude wave over the held chord.
  for (size_t i = static_cast<size_t>(chord * kRate); i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate - chord;
    b[i] *= 1.0 + 0.06 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 2);
  }
  ringOut(b, 3.0, 0.002, 0.6, 0.22, 0.3, 0.75);
  return b;
}

Buffer highScore() {
  // A lively little tune on bells: up the scale, a turn, and home.
  Buffer b;
  const int notes[] = {72, 74, 76, 79, 76, 79, 84};
  const double at[] = {0.0, 0.11, 0.22, 0.33, 0.50, 0.61, 0.78};
  for (int i = 0; i < 7; ++i) addTone(b, at[i], noteHz(notes[i]), i == 6 ? 0.9 : 0.55, kBell);
  for (int n : {60, 67}) addTone(b, 0.78, noteHz(n), 0.35, kMallet, 0.004);
  ringOut(b, 2.0, 0.001, 0.4, 0.2, 0.2, 0.7);
  return b;
}

// Blitz's clock in its last seconds: a dry double tick of a pocket watch over a short high pip.
Buffer timeWarning() {
  Buffer b;
  for (int k = 0; k < 2; ++k) {
    Buffer tick = noise(0.03, 101 + k);
    filter(tick, FilterKind::BandPass, k == 0 ? 4200 : 3100, 2.2);
    envelope(tick, 0.0005, 0.003);
    mixInto(b, tick, 0.0 + 0.09 * k);
  }
  Buffer pip;
  addPartial(pip, 0.0, 1568, 0.35, 0.05, 0.002);
  addPartial(pip, 0.0, 3136, 0.08, 0.02, 0.002);
  mixInto(b, pip, 0.0);
  cutTo(b, 0.2, 0.6, 0.0005, 0.02);
  return b;
}

// A line gone over 21: a low buzz falling away under a dull knock.
Buffer bust() {
  Buffer b = silence(0.5);
  const int n = static_cast<int>(b.size());
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 150 - 70 * t / 0.5;
    phase += 2 * M_PI * f / kRate;
    // A square-ish wave, softened: the buzzer of a game show.
    const double v = std::tanh(3 * std::sin(phase)) * 0.5 + 0.25 * std::sin(2 * phase);
    b[i] = v * std::exp(-t / 0.22) * std::min(1.0, t / 0.004);
  }
  filter(b, FilterKind::LowPass, 1800, 0.7);
  Buffer knock = noise(0.08, 211);
  filter(knock, FilterKind::LowPass, 700, 0.9);
  envelope(knock, 0.001, 0.02);
  mixInto(b, knock, 0.0, 0.8);
  reverb(b, 0.12, 0.2);
  normalize(b, 0.7);
  fadeEnds(b, 0.001, 0.05);
  return b;
}

}  // namespace

const std::vector<Sound>& tableSounds() {
  static const std::vector<Sound> kSounds = {
      {"sclick", "sclick.wav", false, "button and dialog click", click},
      {"sdeal4", "sdeal4.wav", false, "a card dealt or picked up", deal},
      {"sturn", "sturn.wav", false, "a card turned or dropped; undo", turn},
      {"sbell", "sbell.wav", false, "the score rises", bell},
      {"sking", "sking.wav", false, "a run or a pile completed", king},
      {"sover", "sover.wav", false, "game over", over},
      {"sshuffle", "sshuffle.wav", false, "the deck shuffled before a deal", shuffle},
      {"swinner", "swinner.ogg", true, "a game won (Ogg Vorbis)", winner},
      {"shscore", "shscore.wav", false, "a new high score", highScore},
      {"sbltick", "sbltick.wav", false, "Blitz: a second ticking away, below ten seconds", timeWarning},
      {"sblbust", "sblbust.wav", false, "Blitz: a line busted", bust},
  };
  return kSounds;
}

}  // namespace soundgen
