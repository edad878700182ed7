/*
 * Builds and shapes sounds as buffers of doubles, one value per sample at kRate. Noise and
 * partials supply the raw material, filters, envelopes and reverb change it in place, and mixInto
 * layers one buffer onto another. Sums may pass 1.0 on the way, so normalize is meant to run
 * before toPcm, which clips what is left outside the range. No state is kept between calls, and
 * equal arguments give equal samples.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double seconds(const Buffer& b) { return static_cast<double>(b.size()) / kRate; }

Buffer silence(double s) { return Buffer(static_cast<size_t>(s * kRate + 0.5), 0.0); }

void mixInto(Buffer& dst, const Buffer& src, double at, double gain) {
  const size_t start = static_cast<size_t>(at * kRate + 0.5);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

void filter(Buffer& b, FilterKind kind, double frequency, double q) {
  // w is the angle the frequency advances per sample; a larger q makes alpha smaller and the
  // resonance narrower.
  const double w = 2 * M_PI * frequency / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  double b0, b1, b2;
  switch (kind) {
    case FilterKind::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      break;
    case FilterKind::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      break;
    default:
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  const double a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (double& s : b) {
    // Each output depends on the two previous inputs and outputs, so the history below must shift
    // oldest first. It starts at zero, as if silence came before the buffer.
    const double y = (b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = s;
    y2 = y1;
    y1 = y;
    s = y;
  }
}

Buffer noise(double s, uint32_t seed) {
  Buffer b = silence(s);
  // Xorshift would stay at zero forever if it started there.
  uint32_t x = seed ? seed : 1;
  for (double& v : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The upper 24 bits map to -1 up to just under 1: 0x80000000 gives 8388608, which becomes 0.
    v = (x >> 8) * (2.0 / 16777216.0) - 1.0;
  }
  return b;
}

void envelope(Buffer& b, double attack, double tau) {
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // With a zero attack the first branch is not taken, so nothing is divided by zero.
    const double a = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    b[i] *= a;
  }
}

void addPartial(Buffer& b, double at, double frequency, double amplitude, double tau, double attack) {
  // Long enough for the partial to fall below -80 dB.
  const double length = attack + tau * 9.2;
  const size_t start = static_cast<size_t>(at * kRate + 0.5);
  const size_t n = static_cast<size_t>(length * kRate);
  if (b.size() < start + n) b.resize(start + n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    b[start + i] += amplitude * env * std::sin(2 * M_PI * frequency * t);
  }
}

void addTone(Buffer& b, double at, double frequency, double amplitude, const std::vector<Partial>& partials,
             double attack) {
  for (const Partial& p : partials)
    if (frequency * p.ratio < kRate / 2.2)
      addPartial(b, at, frequency * p.ratio, amplitude * p.amplitude, p.tau, attack);
}

void reverb(Buffer& b, double wet, double tail) {
  b.resize(b.size() + static_cast<size_t>(tail * kRate), 0.0);
  const int combDelay[4] = {1116, 1188, 1277, 1356};  // samples at 22050 Hz: about 50-62 ms
  const double feedback = 0.72;
  Buffer out(b.size(), 0.0);
  for (int d : combDelay) {
    Buffer line(static_cast<size_t>(d), 0.0);
    size_t at = 0;
    double low = 0;
    for (size_t i = 0; i < b.size(); ++i) {
      // The slot is read before it is overwritten, so y is what went in d samples earlier.
      const double y = line[at];
      low = 0.7 * y + 0.3 * low;  // damping: high partials die faster in the room
      // The feedback stays below 1, which makes the echoes die away instead of building up.
      line[at] = b[i] + feedback * low;
      at = (at + 1) % line.size();
      out[i] += y * 0.25;
    }
  }
  // The all-pass stages run one after the other on the summed combs, thickening the echoes without
  // favouring a pitch.
  for (int d : {225, 556}) {
    Buffer line(static_cast<size_t>(d), 0.0);
    size_t at = 0;
    for (double& v : out) {
      const double delayed = line[at];
      const double x = v + 0.5 * delayed;
      line[at] = x;
      v = delayed - 0.5 * x;
      at = (at + 1) % line.size();
    }
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] = b[i] * (1 - wet) + out[i] * wet;
}

void fadeEnds(Buffer& b, double fadeIn, double fadeOut) {
  const size_t in = std::min(b.size(), static_cast<size_t>(fadeIn * kRate));
  const size_t out = std::min(b.size(), static_cast<size_t>(fadeOut * kRate));
  // The outermost sample becomes exactly 0. A zero fade length skips the loop, and with it the
  // division.
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / in;
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

void normalize(Buffer& b, double peak) {
  double m = 0;
  for (double v : b) m = std::max(m, std::abs(v));
  // A silent buffer is left as it is, as scaling it would divide by zero.
  if (m > 0)
    for (double& v : b) v *= peak / m;
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Clamping comes before scaling because a value beyond 1.0 would not fit 16 bits; the results run
// from -32767 to 32767.
std::vector<int16_t> toPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
  return out;
}

}  // namespace soundgen
