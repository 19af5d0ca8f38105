#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

// Test signals and measurements for the audio suites.
namespace audio_test {

// A mono sine clip of the given peak amplitude (0–1).
inline void FillSine(engine::AudioClip& clip, float frequency, float amplitude, float seconds, int rate = 44100) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(
        std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate)));
  clip.SetSamples(1, rate, std::move(samples));
}

// One channel of interleaved stereo, as floats in [−1, 1].
inline std::vector<float> Channel(const std::vector<int16_t>& stereo, int channel) {
  std::vector<float> out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(stereo[2 * i + static_cast<size_t>(channel)]) / 32767.0f;
  return out;
}

inline float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

inline float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The frequency of a steady tone, from its rising zero crossings (each only after the signal was clearly
// below zero, so the near-silence of a fade does not count).
inline float ZeroCrossingFrequency(const std::vector<float>& samples, int rate) {
  constexpr float HYSTERESIS = 0.01f;
  int crossings = 0;
  size_t first = 0, last = 0;
  bool below = false;
  for (const float& sample : samples) {
    if (sample < -HYSTERESIS) below = true;
    if (below && sample >= 0.0f) {
      const auto i = static_cast<size_t>(&sample - samples.data());
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
      below = false;
    }
  }
  if (crossings < 2) return 0.0f;
  return static_cast<float>(crossings - 1) * static_cast<float>(rate) / static_cast<float>(last - first);
}

// The pitch of a periodic sound, from the strongest autocorrelation between 50 Hz and 2 kHz.
inline float AutocorrelationFrequency(const std::vector<float>& samples, int rate) {
  const size_t shortest = static_cast<size_t>(rate / 2000), longest = static_cast<size_t>(rate / 50);
  double best = 0.0;
  size_t bestLag = 0;
  for (size_t lag = shortest; lag <= longest && lag < samples.size(); ++lag) {
    double sum = 0.0;
    for (size_t i = 0; i + lag < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i + lag];
    if (sum > best) {
      best = sum;
      bestLag = lag;
    }
  }
  return bestLag ? static_cast<float>(rate) / static_cast<float>(bestLag) : 0.0f;
}

}  // namespace audio_test
