/*
 * Turns one note into mono float samples by one of three methods: detuned oscillators through a
 * filter, a plucked delay line, or two sine operators. Render converts pitch to Hz and held time
 * to a gate in samples, picks the method by instrument kind and fades the last samples. Each
 * method sizes its buffer with TotalSamples and calls Envelope::Next once per output sample in
 * order, since the envelope counts its own position. Random values come from the seed passed in,
 * not from shared state.
 */
#include "engine/audio/InstrumentVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MusicInstrument.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine {
namespace {

constexpr float TWO_PI = 6.28318530718f;
// Filters and modulation move every this many samples.
constexpr size_t CONTROL_BLOCK = 16;
// An exponential segment is this many time constants long (about −26 dB), then the release is cut off at
// about −52 dB with a short fade.
constexpr float SEGMENT_TIME_CONSTANTS = 3.0f;
constexpr float RELEASE_LENGTH = 2.0f;
constexpr size_t END_FADE = 64;

// Attack, decay to sustain while held, release after.
class Envelope {
 public:
  // Times shorter than one sample count as one, so the divisions here and in Next stay finite.
  Envelope(const MusicInstrument& instrument, size_t gateSamples, float rate)
      : attack(std::max(1.0f, instrument.attack * rate)),
        decayFactor(std::exp(-SEGMENT_TIME_CONSTANTS / std::max(1.0f, instrument.decay * rate))),
        releaseFactor(std::exp(-SEGMENT_TIME_CONSTANTS / std::max(1.0f, instrument.release * rate))),
        sustain(instrument.sustain),
        gate(gateSamples) {}

  // The release multiplies whatever level was reached, so a note let go during its attack falls
  // from there without a jump. A gate of zero keeps the level at 0 and the note silent.
  float Next() {
    if (n < gate) {
      if (static_cast<float>(n) < attack) {
        level = static_cast<float>(n) / attack;
      } else {
        level = sustain + (level - sustain) * decayFactor;
      }
    } else {
      level *= releaseFactor;
    }
    ++n;
    return level;
  }

 private:
  float attack;
  float decayFactor;
  float releaseFactor;
  float sustain;
  size_t gate;
  size_t n = 0;
  float level = 0.0f;
};

// A gate of 22050 samples with a 0.2 s release at 44100 Hz gives 22050 + 17640 + 1 = 39691. The
// extra sample keeps the buffer from being empty.
size_t TotalSamples(const MusicInstrument& instrument, size_t gate, float rate) {
  return gate + static_cast<size_t>(instrument.release * RELEASE_LENGTH * rate) + 1;
}

// Works backwards: the last sample is multiplied by 0, the one before by 1/64, and so on, so the
// note ends at silence without a click. A shorter buffer fades over its whole length.
void FadeEnd(std::vector<float>& out) {
  const size_t fade = std::min(END_FADE, out.size());
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

std::vector<float> RenderSynth(const MusicInstrument& instrument, float frequency, size_t gate, float rate,
                               int32_t seed) {
  std::vector<float> out(TotalSamples(instrument, gate, rate), 0.0f);
  NoiseGenerator phases(Waveform::WhiteNoise, seed);
  const int voices = std::max(1, instrument.unison);
  std::vector<Oscillator> oscillators;
  std::vector<float> ratios;
  for (int v = 0; v < voices; ++v) {
    // Runs evenly from -1 to 1, so three voices get -1, 0 and 1 times detune. One voice is handled
    // apart because voices - 1 would be a zero divisor.
    const float spread = voices == 1 ? 0.0f : (2.0f * static_cast<float>(v) / static_cast<float>(voices - 1) - 1.0f);
    ratios.push_back(std::exp2(spread * instrument.detune / 1200.0f));
    oscillators.emplace_back(instrument.waveform, 0.5f * (phases.Bipolar() + 1.0f));
  }
  // Detuned voices add up by power rather than amplitude, so four voices are each scaled by 0.5 to
  // keep the loudness about even.
  const float voiceGain = 1.0f / std::sqrt(static_cast<float>(voices));
  StateVariableFilter filter(instrument.filter, instrument.cutoff, instrument.resonance, rate);
  // 261.63 Hz is middle C, where tracking changes nothing. An octave higher, a keyTracking of 1
  // doubles the cutoff and 0.5 raises it by about 1.41.
  const float tracked = instrument.cutoff * std::pow(frequency / 261.63f, instrument.keyTracking);
  Envelope envelope(instrument, gate, rate);
  for (size_t block = 0; block < out.size(); block += CONTROL_BLOCK) {
    const float time = static_cast<float>(block) / rate;
    float vibrato = 1.0f;
    if (instrument.vibratoDepth > 0.0f) {
      const float fadeIn = std::clamp((time - instrument.vibratoDelay) / 0.3f, 0.0f, 1.0f);
      // Depth is in semitones, hence the division by 12 before exp2: a swing of 12 would double
      // the frequency.
      vibrato = std::exp2(instrument.vibratoDepth * fadeIn * std::sin(TWO_PI * instrument.vibratoRate * time) / 12.0f);
    }
    if (instrument.filter != FilterType::None) {
      const float sweep = instrument.filterEnvelope * std::exp(-SEGMENT_TIME_CONSTANTS * time / instrument.filterDecay);
      filter.Set(tracked + sweep, instrument.resonance, rate);
    }
    // The oscillator step in cycles per sample: 440 Hz at 44100 Hz is about 0.00998.
    const float cycles = frequency * vibrato / rate;
    const size_t end = std::min(out.size(), block + CONTROL_BLOCK);
    for (size_t i = block; i < end; ++i) {
      float sample = 0.0f;
      for (int v = 0; v < voices; ++v)
        sample += oscillators[static_cast<size_t>(v)].Next(cycles * ratios[static_cast<size_t>(v)]);
      out[i] = filter.Process(sample * voiceGain) * envelope.Next();
    }
  }
  return out;
}

// A plucked string (Karplus–Strong): a burst of filtered noise circulating in a delay line one period long,
// averaged on each pass so the highs die first.
std::vector<float> RenderPluck(const MusicInstrument& instrument, float frequency, float velocity, size_t gate,
                               float rate, int32_t seed) {
  std::vector<float> out(TotalSamples(instrument, gate, rate), 0.0f);
  // The averaging adds half a sample of delay.
  const float delay = std::max(2.0f, rate / frequency - 0.5f);
  const size_t size = static_cast<size_t>(delay) + 4;
  std::vector<float> line(size, 0.0f);
  NoiseGenerator noise(Waveform::WhiteNoise, seed);
  // Softer plucks are duller, as on a real string.
  const float brightness = std::clamp(instrument.brightness * (0.6f + 0.4f * velocity), 0.02f, 1.0f);
  float smoothed = 0.0f;
  float mean = 0.0f;
  const size_t burst = static_cast<size_t>(delay);
  for (size_t i = 0; i < burst; ++i) {
    // A one-pole low-pass: at brightness 1 the noise passes unchanged, and lower values smooth it
    // more.
    smoothed += brightness * (noise.Next() - smoothed);
    line[i] = smoothed;
    mean += smoothed;
  }
  mean /= static_cast<float>(burst);
  // The two-point average passes a constant offset untouched, so an offset left in the burst would
  // ring on through the note.
  for (size_t i = 0; i < burst; ++i) line[i] -= mean;
  // The gain for one trip round the line. With ring 2 s at 440 Hz there are 880 trips, each
  // keeping about 0.992, which together make 0.001, or -60 dB.
  const float loss = std::pow(10.0f, -3.0f / (instrument.ring * frequency));
  Envelope envelope(instrument, gate, rate);
  size_t write = burst % size;
  for (size_t n = 0; n < out.size(); ++n) {
    // Adding size keeps the read position positive after the delay is subtracted; the modulo below
    // wraps it.
    const float back = static_cast<float>(write) + static_cast<float>(size) - delay;
    const auto whole = static_cast<size_t>(back);
    const float frac = back - static_cast<float>(whole);
    const float a = line[whole % size];
    const float next = line[(whole + 1) % size];
    const float previous = line[(whole + size - 1) % size];
    // Linear interpolation at the fractional delay, then the two-point average of the classic string.
    const float at = a + (next - a) * frac;
    const float before = previous + (a - previous) * frac;
    const float sample = loss * 0.5f * (at + before);
    // The line stores the sample before the envelope is applied, so the envelope shapes the output
    // without damping the string itself.
    line[write] = sample;
    write = (write + 1) % size;
    out[n] = sample * envelope.Next() * 2.0f;
  }
  return out;
}

// Two operators: a sine carrier whose phase is swung by a sine modulator, the swing fading after the strike.
std::vector<float> RenderFm(const MusicInstrument& instrument, float frequency, float velocity, size_t gate,
                            float rate) {
  std::vector<float> out(TotalSamples(instrument, gate, rate), 0.0f);
  Oscillator carrier(Waveform::Sine);
  Oscillator modulator(Waveform::Sine);
  Envelope envelope(instrument, gate, rate);
  // Dividing by TWO_PI turns an index in radians into cycles, the unit of the oscillator steps. A
  // velocity of 0.5 gives 0.75 of the full depth.
  const float index = instrument.fmIndex * (0.5f + 0.5f * velocity) / TWO_PI;
  const float cycles = frequency / rate;
  for (size_t block = 0; block < out.size(); block += CONTROL_BLOCK) {
    const float time = static_cast<float>(block) / rate;
    const float depth = index * std::exp(-SEGMENT_TIME_CONSTANTS * time / instrument.fmDecay);
    const size_t end = std::min(out.size(), block + CONTROL_BLOCK);
    for (size_t i = block; i < end; ++i)
      out[i] = carrier.Next(cycles, depth * modulator.Next(cycles * instrument.fmRatio)) * envelope.Next();
  }
  return out;
}

}  // namespace

float InstrumentVoice::Frequency(int midiPitch) {
  // Note 69 is 440 Hz and 12 semitones make an octave, so 57 gives 220 Hz.
  return 440.0f * std::exp2(static_cast<float>(midiPitch - 69) / 12.0f);
}

// Velocity only changes the tone of plucks and fm notes; no loudness is applied for it here, and
// synth notes ignore it.
std::vector<float> InstrumentVoice::Render(const MusicInstrument& instrument, int midiPitch, float velocity,
                                           double gateSeconds, int sampleRate, int32_t seed) {
  const auto rate = static_cast<float>(sampleRate);
  const float frequency = Frequency(midiPitch);
  // A negative time is raised to 0 first, because converting a negative double to size_t is
  // undefined.
  const auto gate = static_cast<size_t>(std::max(0.0, gateSeconds) * static_cast<double>(rate));
  std::vector<float> out;
  switch (instrument.kind) {
    case InstrumentKind::Pluck: out = RenderPluck(instrument, frequency, velocity, gate, rate, seed); break;
    case InstrumentKind::Fm: out = RenderFm(instrument, frequency, velocity, gate, rate); break;
    case InstrumentKind::Synth: out = RenderSynth(instrument, frequency, gate, rate, seed); break;
    // A kit has no waveform to render, so the result is empty.
    case InstrumentKind::Kit: return out;
  }
  FadeEnd(out);
  return out;
}

}  // namespace engine
