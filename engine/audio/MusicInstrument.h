#pragma once
#include <map>
#include <string>

#include "engine/audio/SynthEnums.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class SoundRecipe;

// One instrument of a music score. Every kind has the amplitude envelope (attack, decay to sustain while the
// note is held, release after it), level, stereo place and reverb send; each kind reads its own fields:
// Synth the oscillators and the filter, Pluck the string, Fm the two operators, Kit its sounds by name.
struct MusicInstrument {
  InstrumentKind kind = InstrumentKind::Synth;
  float gain = 1.0f;
  // −1 left, 1 right.
  float pan = 0.0f;
  // Share of the instrument sent to the score's reverb.
  float reverb = 0.2f;
  // Semitones added to every note.
  int transpose = 0;
  // Seconds, seconds, level, seconds.
  float attack = 0.01f;
  float decay = 0.3f;
  float sustain = 0.7f;
  float release = 0.2f;

  Waveform waveform = Waveform::Saw;
  // Oscillators per note, spread over ±detune cents.
  int unison = 1;
  float detune = 0.0f;
  FilterType filter = FilterType::None;
  float cutoff = 2000.0f;
  float resonance = 0.707f;
  // Hz added to the cutoff at the note's start, falling away over filterDecay seconds.
  float filterEnvelope = 0.0f;
  float filterDecay = 0.3f;
  // 0: the cutoff is the same for every note; 1: it follows the pitch.
  float keyTracking = 0.0f;
  // Semitones of vibrato at its rate, fading in after its delay.
  float vibratoRate = 5.0f;
  float vibratoDepth = 0.0f;
  float vibratoDelay = 0.3f;

  // Pluck: 0 dull to 1 bright; seconds for a held note to ring down by 60 dB.
  float brightness = 0.5f;
  float ring = 2.0f;

  // Fm: the modulator's frequency ratio, its depth at the note's start and the seconds that depth takes to
  // fall by two thirds.
  float fmRatio = 1.0f;
  float fmIndex = 1.0f;
  float fmDecay = 0.5f;

  // Kit: the sound each note name plays.
  std::map<std::string, Ref<SoundRecipe>> kit;

  static void Reflect(TypeBuilder<MusicInstrument>& type);
};

}  // namespace engine
