/*
 * Lists a sound recipe's fields for reflection and validates a filled-in recipe. Check tests the
 * sound's own numbers first, because the layers' limits are derived from its rate and duration,
 * and then passes each layer to CheckLayer. The first problem ends the check, and on success field
 * and problem are left as they were.
 */
#include "engine/audio/SoundDefinition.h"

#include <fmt/format.h>

#include "engine/audio/RangeRules.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Some limits follow the sound: at 44100 Hz frequency and cutoff may reach 22050, and start may
// not lie past the sound's duration. On failure field holds the bare name, without the layer's
// index.
bool CheckLayer(const SoundLayer& layer, const SoundDefinition& sound, std::string& field, std::string& problem) {
  const float nyquist = static_cast<float>(sound.sampleRate) * 0.5f;
  if (!RangeRules::Check(
          {{"frequency", layer.frequency, 0.01f, nyquist},
           {"start", layer.start, 0.0f, sound.duration},
           {"length", layer.length, 0.0f, SoundDefinition::MAX_DURATION},
           {"gain", layer.gain, 0.0f, 100.0f},
           {"cutoff", layer.cutoff, 10.0f, nyquist},
           {"resonance", layer.resonance, 0.1f, 40.0f},
           {"fmRatio", layer.fmRatio, 0.0f, 64.0f},
           {"fmIndex", layer.fmIndex, 0.0f, 64.0f},
           {"vibratoRate", layer.vibratoRate, 0.0f, 1000.0f},
           {"vibratoDepth", layer.vibratoDepth, 0.0f, 48.0f},
           {"tremoloRate", layer.tremoloRate, 0.0f, 1000.0f},
           {"tremoloDepth", layer.tremoloDepth, 0.0f, 1.0f},
           {"drive", layer.drive, 0.0f, 100.0f},
           {"repeat", layer.repeat, 0.0f, SoundDefinition::MAX_DURATION},
           {"repeatCount", static_cast<float>(layer.repeatCount), 0.0f, SoundDefinition::MAX_REPETITIONS},
           {"repeatJitter", layer.repeatJitter, 0.0f, 1.0f},
           {"gainJitter", layer.gainJitter, 0.0f, 1.0f},
           {"pitchJitter", layer.pitchJitter, 0.0f, 48.0f},
           {"cutoffJitter", layer.cutoffJitter, 0.0f, 8.0f}},
          field, problem))
    return false;
  // Applies whatever repeatCount says: a 100 s sound repeating every 0.0005 s would make 200000
  // repetitions and is refused. A repeat of 0 skips the test, which also avoids dividing by zero.
  if (layer.repeat > 0.0f && sound.duration / layer.repeat > SoundDefinition::MAX_REPETITIONS) {
    field = "repeat";
    problem =
        fmt::format("{} s repeats more than {} times in the sound", layer.repeat, SoundDefinition::MAX_REPETITIONS);
    return false;
  }
  return true;
}

}  // namespace

void SoundDefinition::Reflect(TypeBuilder<SoundDefinition>& type) {
  using D = SoundDefinition;
  type.Field("duration", &D::duration, 1.0f)
      .Field("sampleRate", &D::sampleRate, 44100)
      .Field("seed", &D::seed, 1)
      .Field("peak", &D::peak, 0.9f)
      .Field("loop", &D::loop, false)
      .Field("crossfade", &D::crossfade, 0.0f)
      .Field("layers", &D::layers);
}

bool SoundDefinition::Check(std::string& field, std::string& problem) const {
  // The crossfade may take at most half the sound, so 1 s for a sound of 2 s.
  if (!RangeRules::Check({{"duration", duration, 0.001f, MAX_DURATION},
                          {"sampleRate", static_cast<float>(sampleRate), static_cast<float>(MIN_SAMPLE_RATE),
                           static_cast<float>(MAX_SAMPLE_RATE)},
                          {"peak", peak, 0.0f, 1.0f},
                          {"crossfade", crossfade, 0.0f, duration * 0.5f}},
                         field, problem))
    return false;
  if (layers.empty()) {
    field = "layers";
    problem = "a sound needs at least one layer";
    return false;
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!CheckLayer(layers[i], *this, field, problem)) {
      // A bad cutoff in the second layer is reported as layers[1].cutoff.
      field = fmt::format("layers[{}].{}", i, field);
      return false;
    }
  }
  return true;
}

}  // namespace engine
