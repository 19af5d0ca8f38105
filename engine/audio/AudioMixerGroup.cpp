/*
 * Names a mixer group's four fields for reflection, with 0 dB and true as the defaults of the last
 * two.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& type) {
  type.Field("name", &AudioMixerGroup::name)
      .Field("parent", &AudioMixerGroup::parent)
      .Field("volume", &AudioMixerGroup::volume, 0.0f)
      .Field("pausedByTimeScale", &AudioMixerGroup::pausedByTimeScale, true);
}

}  // namespace engine
