/*
 * Computes a room sample by sample: a predelay, two diffusers in series, then four parallel lines
 * whose damped outputs are mixed and fed back. The constructor fixes lengths and gains; Process
 * keeps its state between calls, so a long input may come in consecutive blocks.
 */
#include "engine/audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Mutually prime lengths (milliseconds at size 0.5), so the echoes never line up into a flutter.
constexpr float LINE_MILLISECONDS[] = {29.7f, 37.1f, 41.1f, 43.7f};
constexpr float DIFFUSER_MILLISECONDS[] = {4.7f, 1.7f};
constexpr float DIFFUSION = 0.6f;

// At least one sample, because Delay reads its buffer without checking for an empty one.
size_t Samples(float milliseconds, int rate) {
  return std::max<size_t>(1, static_cast<size_t>(milliseconds * 0.001f * static_cast<float>(rate)));
}
}  // namespace

Reverb::Reverb(const ReverbSettings& settings, int sampleRate)
    : damping(std::clamp(settings.damping, 0.0f, 1.0f) * 0.7f), width(std::clamp(settings.width, 0.0f, 1.0f)) {
  predelay.buffer.assign(Samples(settings.predelay * 1000.0f, sampleRate), 0.0f);
  for (int i = 0; i < 2; ++i) diffusers[i].buffer.assign(Samples(DIFFUSER_MILLISECONDS[i], sampleRate), 0.0f);
  // Size 0 halves the line lengths, 0.5 gives a factor of 1.25 and 1 doubles them.
  const float scale = 0.5f + std::clamp(settings.size, 0.0f, 1.0f) * 1.5f;
  for (int i = 0; i < LINES; ++i) {
    // The gain below uses this whole number of samples. A 0.04 s line with a decay of 1.6 s gets
    // 10^-0.075, about 0.84 per pass; decay must be above 0.
    const size_t length = Samples(LINE_MILLISECONDS[i] * scale, sampleRate);
    lines[i].buffer.assign(length, 0.0f);
    // Each pass through a line loses its share of 60 dB over the decay time.
    feedback[i] =
        std::pow(10.0f, -3.0f * static_cast<float>(length) / (settings.decay * static_cast<float>(sampleRate)));
  }
}

void Reverb::Process(const float* in, float* left, float* right, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    // Reading before writing makes the delay exactly the buffer's length.
    float x = predelay.Read();
    predelay.Write(in[n]);
    for (Delay& diffuser : diffusers) {
      const float delayed = diffuser.Read();
      const float fed = x + DIFFUSION * delayed;
      diffuser.Write(fed);
      x = delayed - DIFFUSION * fed;
    }
    float out[LINES];
    for (int i = 0; i < LINES; ++i) {
      damped[i] += (1.0f - damping) * (lines[i].Read() - damped[i]);
      out[i] = damped[i];
    }
    // The 4×4 Hadamard matrix, scaled to keep the energy.
    const float a = out[0] + out[1], b = out[0] - out[1], c = out[2] + out[3], d = out[2] - out[3];
    // A lone 1 becomes four values of ±0.5, whose squares again sum to 1, so only feedback and
    // damping make the tail fade.
    const float mixed[LINES] = {0.5f * (a + c), 0.5f * (b + d), 0.5f * (a - c), 0.5f * (b - d)};
    for (int i = 0; i < LINES; ++i) lines[i].Write(x + feedback[i] * mixed[i]);
    const float l = 0.5f * (out[0] + out[2]);
    const float r = 0.5f * (out[1] + out[3]);
    const float mid = 0.5f * (l + r);
    left[n] += mid + width * (l - mid);
    right[n] += mid + width * (r - mid);
  }
}

}  // namespace engine
