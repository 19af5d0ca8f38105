/*
 * Holds a clip's samples and derives its length; the checks run before the first assignment, so a
 * rejected call leaves the old sound whole.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

void AudioClip::SetSamples(int channelCount, int sampleFrequency, std::vector<int16_t> values) {
  if (channelCount != 1 && channelCount != 2) throw std::invalid_argument("an audio clip has one or two channels");
  if (sampleFrequency <= 0) throw std::invalid_argument("an audio clip needs a positive sample frequency");
  if (values.size() % static_cast<size_t>(channelCount) != 0)
    throw std::invalid_argument("an audio clip's samples are whole frames");
  channels = channelCount;
  frequency = sampleFrequency;
  samples = std::move(values);
  ++version;
}

float AudioClip::Length() const {
  // 66150 frames at 44100 Hz give 1.5 seconds; no samples give 0.
  return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(frequency));
}

}  // namespace engine
