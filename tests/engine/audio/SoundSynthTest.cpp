/*
 * Renders small one-layer sounds and measures the samples: pitch by zero crossings, loudness by
 * peak, the loop seam by the jump between the last and first sample. Tone builds the sound that a
 * test then adjusts before rendering. The last test does not render; it spoils one sound per case
 * and expects Check to name the field at fault.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundDefinition.h"
#include "tests/engine/audio/Signals.h"

namespace {

engine::SoundDefinition Tone(float frequency, float seconds) {
  engine::SoundDefinition sound;
  sound.duration = seconds;
  engine::SoundLayer layer;
  layer.waveform = engine::Waveform::Sine;
  layer.frequency = frequency;
  sound.layers.push_back(layer);
  return sound;
}

// The range is half open and compares neighbours inside it, so fewer than two samples give 0; the
// end must not exceed the sample count.
float LargestStep(const std::vector<float>& samples, size_t from, size_t to) {
  float largest = 0.0f;
  for (size_t i = from + 1; i < to; ++i) largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  return largest;
}

TEST(SoundSynthTest, ALayerSoundsAtItsPitchAndTheSoundAtItsPeak) {
  engine::SoundDefinition sound = Tone(300.0f, 0.5f);
  // A curve with a single key holds its value throughout, so the 300 Hz layer sounds at 2 * 300 =
  // 600 Hz.
  sound.layers[0].pitch = engine::Curve({{0.0f, 2.0f}});
  const std::vector<float> samples = engine::SoundSynth::Render(sound);
  ASSERT_EQ(samples.size(), 22050u);
  EXPECT_NEAR(audio_test::ZeroCrossingFrequency(samples, 44100), 600.0f, 2.0f);
  EXPECT_NEAR(audio_test::Peak(samples), sound.peak, 1e-5f);
  // Rendering the same definition twice must give identical samples.
  EXPECT_EQ(samples, engine::SoundSynth::Render(sound));
}

TEST(SoundSynthTest, ALoopRunsFromItsEndIntoItsStartWithoutASeam) {
  // 2.37 periods of a slow tone, and noise: both would jump where the loop wraps without the blend.
  for (const engine::Waveform waveform : {engine::Waveform::Sine, engine::Waveform::PinkNoise}) {
    engine::SoundDefinition sound = Tone(2.37f, 1.0f);
    sound.layers[0].waveform = waveform;
    sound.loop = true;
    sound.crossfade = 0.2f;
    const std::vector<float> samples = engine::SoundSynth::Render(sound);
    const float wrap = std::fabs(samples.front() - samples.back());
    // The wrap is judged against the steps inside the signal. An unblended sine would end at phase
    // 0.37, about 0.73 of its amplitude away from its start, while its own steps are near 0.0003.
    EXPECT_LE(wrap, 1.5f * LargestStep(samples, 0, samples.size())) << static_cast<int>(waveform);
  }
}

TEST(SoundSynthTest, RepetitionsStopAtTheirCount) {
  engine::SoundDefinition sound = Tone(1000.0f, 1.0f);
  // With a peak of 0 the clicks must still come out above the 0.5 threshold used below.
  sound.peak = 0.0f;
  engine::SoundLayer& click = sound.layers[0];
  click.length = 0.02f;
  click.repeat = 0.1f;
  click.repeatCount = 3;
  const std::vector<float> samples = engine::SoundSynth::Render(sound);
  int bursts = 0;
  // A window of 4410 samples is 0.1 s, the repeat interval, so a click of 0.02 s stays within its
  // own window. The count of 3 includes the first click.
  for (size_t at = 0; at + 4410 <= samples.size(); at += 4410)
    if (audio_test::Peak(std::vector<float>(samples.begin() + at, samples.begin() + at + 4410)) > 0.5f) ++bursts;
  EXPECT_EQ(bursts, 3);
}

TEST(SoundSynthTest, ValuesOutOfRangeAreRefusedWithTheirField) {
  struct Case {
    const char* what;
    void (*spoil)(engine::SoundDefinition&);
    const char* field;
  };
  const Case cases[] = {
      {"no length", [](engine::SoundDefinition& s) { s.duration = 0.0f; }, "duration"},
      {"a crossfade past half",
       [](engine::SoundDefinition& s) {
         s.loop = true;
         s.crossfade = 0.6f;
       },
       "crossfade"},
      {"no layers", [](engine::SoundDefinition& s) { s.layers.clear(); }, "layers"},
      {"a tone above Nyquist", [](engine::SoundDefinition& s) { s.layers[0].frequency = 30000.0f; },
       "layers[0].frequency"},
      {"a negative cutoff", [](engine::SoundDefinition& s) { s.layers[0].cutoff = -5.0f; }, "layers[0].cutoff"},
      {"endless repetitions",
       [](engine::SoundDefinition& s) {
         // 100 s at one repetition per 0.0005 s would be 200000 repetitions.
         s.duration = 100.0f;
         s.layers[0].repeat = 0.0005f;
       },
       "layers[0].repeat"},
  };
  for (const Case& c : cases) {
    engine::SoundDefinition sound = Tone(440.0f, 1.0f);
    c.spoil(sound);
    std::string field, problem;
    EXPECT_FALSE(sound.Check(field, problem)) << c.what;
    EXPECT_EQ(field, c.field) << c.what << ": " << problem;
  }
}

}  // namespace
