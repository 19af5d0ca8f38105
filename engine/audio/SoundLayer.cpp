/*
 * Binds the fields of a sound layer to the names content uses for them, in a single chain of calls
 * on the type builder.
 */
#include "engine/audio/SoundLayer.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SoundLayer::Reflect(TypeBuilder<SoundLayer>& type) {
  using L = SoundLayer;
  // The defaults given here repeat the member initialisers in the header, so a change to one needs
  // the same change in the other. The three curves pass no default: they start empty, which the
  // synthesiser reads as a constant 1.
  type.Field("waveform", &L::waveform, Waveform::Sine)
      .Field("frequency", &L::frequency, 440.0f)
      .Field("pitch", &L::pitch)
      .Field("envelope", &L::envelope)
      .Field("start", &L::start, 0.0f)
      .Field("length", &L::length, 0.0f)
      .Field("gain", &L::gain, 1.0f)
      .Field("filter", &L::filter, FilterType::None)
      .Field("cutoff", &L::cutoff, 1000.0f)
      .Field("cutoffCurve", &L::cutoffCurve)
      .Field("resonance", &L::resonance, 0.707f)
      .Field("fmRatio", &L::fmRatio, 0.0f)
      .Field("fmIndex", &L::fmIndex, 0.0f)
      .Field("vibratoRate", &L::vibratoRate, 0.0f)
      .Field("vibratoDepth", &L::vibratoDepth, 0.0f)
      .Field("tremoloRate", &L::tremoloRate, 0.0f)
      .Field("tremoloDepth", &L::tremoloDepth, 0.0f)
      .Field("drive", &L::drive, 0.0f)
      .Field("repeat", &L::repeat, 0.0f)
      .Field("repeatCount", &L::repeatCount, 0)
      .Field("repeatJitter", &L::repeatJitter, 0.0f)
      .Field("gainJitter", &L::gainJitter, 0.0f)
      .Field("pitchJitter", &L::pitchJitter, 0.0f)
      .Field("cutoffJitter", &L::cutoffJitter, 0.0f);
}

}  // namespace engine
