/*
 * Registers one flat set of instrument fields with the reflection system, the same for every kind,
 * so an instrument may carry values that its kind never reads.
 */
#include "engine/audio/MusicInstrument.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MusicInstrument::Reflect(TypeBuilder<MusicInstrument>& type) {
  using I = MusicInstrument;
  // The defaults repeat the header's initialisers and need to stay equal to them. They must also
  // lie within the ranges in CheckInstrument, which tests the numeric fields whatever the kind: a
  // default outside its range would make a score fail over a field its author never wrote.
  type.Field("kind", &I::kind, InstrumentKind::Synth)
      .Field("gain", &I::gain, 1.0f)
      .Field("pan", &I::pan, 0.0f)
      .Field("reverb", &I::reverb, 0.2f)
      .Field("transpose", &I::transpose, 0)
      .Field("attack", &I::attack, 0.01f)
      .Field("decay", &I::decay, 0.3f)
      .Field("sustain", &I::sustain, 0.7f)
      .Field("release", &I::release, 0.2f)
      .Field("waveform", &I::waveform, Waveform::Saw)
      .Field("unison", &I::unison, 1)
      .Field("detune", &I::detune, 0.0f)
      .Field("filter", &I::filter, FilterType::None)
      .Field("cutoff", &I::cutoff, 2000.0f)
      .Field("resonance", &I::resonance, 0.707f)
      .Field("filterEnvelope", &I::filterEnvelope, 0.0f)
      .Field("filterDecay", &I::filterDecay, 0.3f)
      .Field("keyTracking", &I::keyTracking, 0.0f)
      .Field("vibratoRate", &I::vibratoRate, 5.0f)
      .Field("vibratoDepth", &I::vibratoDepth, 0.0f)
      .Field("vibratoDelay", &I::vibratoDelay, 0.3f)
      .Field("brightness", &I::brightness, 0.5f)
      .Field("ring", &I::ring, 2.0f)
      .Field("fmRatio", &I::fmRatio, 1.0f)
      .Field("fmIndex", &I::fmIndex, 1.0f)
      .Field("fmDecay", &I::fmDecay, 0.5f)
      .Field("kit", &I::kit);
}

}  // namespace engine
