/*
 * Checks a recipe as it loads, reporting the offending field, and later renders it into the clip's
 * samples as one channel of 16-bit sound.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/audio/SoundSynth.h"
#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SoundRecipe::Reflect(TypeBuilder<SoundRecipe>& type) { type.Base<SoundDefinition>(); }

void SoundRecipe::OnLoaded(LoadReport& report) {
  std::string field;
  std::string problem;
  if (!Check(field, problem)) report.Fail(field, problem);
}

void SoundRecipe::Synthesise() {
  // Names the SoundDefinition base, the part Render takes.
  const SoundDefinition& definition = *this;
  SetSamples(1, sampleRate, SoundSynth::ToPcm(SoundSynth::Render(definition)));
}

}  // namespace engine
