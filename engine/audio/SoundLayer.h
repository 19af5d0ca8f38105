#pragma once
#include "engine/audio/SynthEnums.h"
#include "engine/reflect/Curve.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// One voice of a sound recipe: a tone or a noise, shaped over its own time (seconds from its start) by an
// amplitude envelope and a pitch curve, filtered, modulated, saturated, and optionally repeated at an
// interval with random variation (ticks of a chain, crackle of gravel, crickets). The curves are empty for
// "constant 1".
struct SoundLayer {
  Waveform waveform = Waveform::Sine;
  float frequency = 440.0f;
  // Multiplies the frequency over the layer's time.
  Curve pitch;
  // Amplitude over the layer's time.
  Curve envelope;
  // Seconds into the sound where the layer (its first repetition) starts.
  float start = 0.0f;
  // Seconds each repetition lasts; 0: to the next repetition, or to the end of the sound.
  float length = 0.0f;
  float gain = 1.0f;
  FilterType filter = FilterType::None;
  float cutoff = 1000.0f;
  // Multiplies the cutoff over the layer's time.
  Curve cutoffCurve;
  float resonance = 0.707f;
  // Phase modulation by a sine at frequency × fmRatio, fmIndex radians deep (the usual modulation index).
  float fmRatio = 0.0f;
  float fmIndex = 0.0f;
  // Semitones of pitch wobble and fraction of amplitude wobble, at their rates in Hz.
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;
  float tremoloRate = 0.0f;
  float tremoloDepth = 0.0f;
  // Soft saturation: 0 clean, higher rougher.
  float drive = 0.0f;
  // Seconds between repetitions; 0 plays the layer once.
  float repeat = 0.0f;
  // Repetitions at most; 0: as many as fit.
  int repeatCount = 0;
  // Per repetition, random: start shifted by up to this fraction of the interval, gain lowered by up to this
  // fraction, pitch moved by up to this many semitones, cutoff moved by up to this many octaves.
  float repeatJitter = 0.0f;
  float gainJitter = 0.0f;
  float pitchJitter = 0.0f;
  float cutoffJitter = 0.0f;

  static void Reflect(TypeBuilder<SoundLayer>& type);
};

}  // namespace engine
