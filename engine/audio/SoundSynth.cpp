/*
 * Turns a sound definition into samples. Render sizes a float buffer, lets each layer add its
 * repetitions to it, blends the loop seam, then scales the result to the wanted peak; ToPcm
 * converts it to 16 bits. RenderLayer decides when each repetition plays and how it varies, and
 * LayerRenderer produces its samples. Layers only ever add to the shared buffer, so seam and peak
 * must wait until all of them are in.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine {
namespace {

constexpr float TWO_PI = 6.28318530718f;
// Envelopes, pitch, cutoff and modulation move at this many samples per step (under a millisecond).
constexpr size_t CONTROL_BLOCK = 32;

bool IsNoise(Waveform waveform) {
  return waveform == Waveform::WhiteNoise || waveform == Waveform::PinkNoise || waveform == Waveform::BrownNoise;
}

// An empty curve means "constant 1".
float CurveOr1(const Curve& curve, float time) { return curve.Keys().empty() ? 1.0f : curve.Evaluate(time); }

// What one repetition of a layer varies.
struct Repetition {
  // Start and length count samples; the other three are factors on the layer's own values.
  size_t start = 0;
  size_t length = 0;
  float gain = 1.0f;
  float pitch = 1.0f;
  float cutoff = 1.0f;
};

class LayerRenderer {
 public:
  // Holds the layer by reference, so the layer must outlive the renderer. The noise generator is a
  // member and runs on from one repetition to the next, while Render starts the oscillators and
  // filter afresh each time.
  LayerRenderer(const SoundLayer& layer, float sampleRate, int32_t seed)
      : layer(layer), rate(sampleRate), noise(layer.waveform, seed) {}

  void Render(const Repetition& repetition, std::vector<float>& out) {
    Oscillator tone(IsNoise(layer.waveform) ? Waveform::Sine : layer.waveform);
    Oscillator modulator(Waveform::Sine);
    StateVariableFilter filter(layer.filter, layer.cutoff, layer.resonance, rate);
    // Clipped to the buffer. A repetition that starts at or past its end gets no blocks at all.
    const size_t end = std::min(out.size(), repetition.start + repetition.length);
    float amplitude = Amplitude(0.0f) * repetition.gain;
    for (size_t block = repetition.start; block < end; block += CONTROL_BLOCK) {
      const size_t count = std::min(CONTROL_BLOCK, end - block);
      const float time = static_cast<float>(block - repetition.start) / rate;
      // The amplitude is worked out for the end of the block and approached in a straight line, so
      // it doesn't jump at block borders; pitch and cutoff are held for the whole block.
      const float next = Amplitude(time + static_cast<float>(count) / rate) * repetition.gain;
      // Twelve semitones double the frequency: a depth of 12 gives a factor of 2 at the top of the
      // sine and 0.5 at the bottom.
      const float vibrato = layer.vibratoDepth > 0.0f
                                ? std::exp2(layer.vibratoDepth * std::sin(TWO_PI * layer.vibratoRate * time) / 12.0f)
                                : 1.0f;
      // Cycles per sample, not Hz: 441 Hz at a rate of 44100 is 0.01.
      const float cycles = layer.frequency * repetition.pitch * CurveOr1(layer.pitch, time) * vibrato / rate;
      if (layer.filter != FilterType::None)
        filter.Set(layer.cutoff * repetition.cutoff * CurveOr1(layer.cutoffCurve, time), layer.resonance, rate);
      const float step = (next - amplitude) / static_cast<float>(count);
      for (size_t i = 0; i < count; ++i) {
        float sample = 0.0f;
        if (IsNoise(layer.waveform)) {
          sample = noise.Next();
        } else {
          // The index is in radians and the oscillator counts in cycles, hence the division by 2π.
          const float offset =
              layer.fmIndex > 0.0f ? layer.fmIndex / TWO_PI * modulator.Next(cycles * layer.fmRatio) : 0.0f;
          sample = tone.Next(cycles, offset);
        }
        sample = filter.Process(sample) * (amplitude + step * static_cast<float>(i));
        // Dividing by tanh(1 + drive) keeps a sample of 1 at 1 whatever the drive. With drive 1, a
        // sample of 0.5 becomes tanh(1) / tanh(2), about 0.79.
        if (layer.drive > 0.0f) sample = std::tanh(sample * (1.0f + layer.drive)) / std::tanh(1.0f + layer.drive);
        out[block + i] += sample;
      }
      amplitude = next;
    }
  }

  NoiseGenerator& Jitter() { return noise; }

 private:
  float Amplitude(float time) const {
    float value = CurveOr1(layer.envelope, time) * layer.gain;
    // The factor swings between 1 and 1 - tremoloDepth, starting from 1 at time 0.
    if (layer.tremoloDepth > 0.0f)
      value *= 1.0f - layer.tremoloDepth * 0.5f * (1.0f - std::cos(TWO_PI * layer.tremoloRate * time));
    return value;
  }

  const SoundLayer& layer;
  float rate;
  NoiseGenerator noise;
};

void RenderLayer(const SoundLayer& layer, float rate, int32_t seed, float renderSeconds, std::vector<float>& out) {
  LayerRenderer renderer(layer, rate, seed);
  // Jitter draws come from a stream of their own, so changing one layer's jitter leaves its noise alone.
  NoiseGenerator jitter(Waveform::WhiteNoise, seed ^ 0x5bd1e995);
  auto toSamples = [rate](float seconds) { return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * rate)); };
  const float interval = layer.repeat;
  int played = 0;
  for (float at = layer.start; at < renderSeconds; at += interval) {
    if (layer.repeatCount > 0 && played++ >= layer.repeatCount) break;
    Repetition repetition;
    // Maps a draw from -1..1 to 0..1, so jitter only delays: 0.5 of a 0.2 s interval is at most
    // 0.1 s. All jitter comes from one stream, so the order of the draws here is part of how a
    // recipe sounds.
    const float shift = interval > 0.0f ? layer.repeatJitter * interval * 0.5f * (jitter.Bipolar() + 1.0f) : 0.0f;
    repetition.start = toSamples(at + shift);
    // A length above the interval makes repetitions overlap, and they add up.
    const float length = layer.length > 0.0f ? layer.length : (interval > 0.0f ? interval : renderSeconds - at);
    repetition.length = toSamples(length);
    repetition.gain = 1.0f - layer.gainJitter * 0.5f * (jitter.Bipolar() + 1.0f);
    repetition.pitch = std::exp2(layer.pitchJitter * jitter.Bipolar() / 12.0f);
    repetition.cutoff = std::exp2(layer.cutoffJitter * jitter.Bipolar());
    renderer.Render(repetition, out);
    if (interval <= 0.0f) break;
  }
}

}  // namespace

std::vector<float> SoundSynth::Render(const SoundDefinition& sound) {
  const auto rate = static_cast<float>(sound.sampleRate);
  const auto frames = static_cast<size_t>(std::lround(sound.duration * rate));
  // A loop renders this much beyond its duration. At 44100 Hz, 2 s with a crossfade of 0.1 s gives
  // 88200 frames and a seam of 4410.
  const auto seam = sound.loop ? static_cast<size_t>(std::lround(sound.crossfade * rate)) : 0;
  std::vector<float> out(frames + seam, 0.0f);
  const float renderSeconds = static_cast<float>(out.size()) / rate;
  for (size_t i = 0; i < sound.layers.size(); ++i)
    RenderLayer(sound.layers[i], rate, sound.seed + static_cast<int32_t>(i) * 7919, renderSeconds, out);
  // The start fades in as the end (which continues past the loop point) fades out: playing on from the last
  // sample into the first is then seamless.
  for (size_t i = 0; i < seam; ++i) {
    // A quarter turn across the seam: the squares of sine and cosine sum to 1, which holds the
    // power steady. The 0.5 takes each sample at its middle, so a seam of 2 uses π/8 and 3π/8.
    const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(seam) * (TWO_PI * 0.25f);
    out[i] = out[i] * std::sin(w) + out[frames + i] * std::cos(w);
  }
  out.resize(frames);
  // Measured after the seam is blended and cut off, on the samples that are kept. A peak of 0
  // leaves the level alone, and silence is not divided by zero.
  if (sound.peak > 0.0f) {
    float highest = 0.0f;
    for (const float sample : out) highest = std::max(highest, std::fabs(sample));
    if (highest > 0.0f) {
      const float scale = sound.peak / highest;
      for (float& sample : out) sample *= scale;
    }
  }
  return out;
}

std::vector<int16_t> SoundSynth::ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  // Clamping comes before the cast, so loud samples flatten instead of wrapping round. Both ends
  // scale by 32767: -1 gives -32767 and 0.5 gives 16384.
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace engine
