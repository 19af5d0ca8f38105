#pragma once
#include <cstdint>
#include <vector>

#include "engine/reflect/DataAsset.h"

namespace engine {

// Sound as 16-bit PCM, interleaved when stereo. Content clips are synthesised from recipes (SoundRecipe,
// MusicScore) after loading, so a clip may hold no samples yet; code can fill one directly. Only mono clips
// can be placed in space.
class AudioClip : public DataAsset {
 public:
  static constexpr int DEFAULT_FREQUENCY = 44100;

  // Replaces the samples (frames × channels values); channels is 1 or 2.
  void SetSamples(int channels, int frequency, std::vector<int16_t> samples);

  int Channels() const { return channels; }
  int Frequency() const { return frequency; }
  // Sample frames (one value per channel each).
  size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // Seconds.
  float Length() const;
  bool HasSamples() const { return !samples.empty(); }
  const std::vector<int16_t>& Samples() const { return samples; }
  // Grows with every SetSamples, so a player holding an older copy knows to take the new one.
  uint64_t Version() const { return version; }

 private:
  int channels = 1;
  int frequency = DEFAULT_FREQUENCY;
  std::vector<int16_t> samples;
  uint64_t version = 0;
};

}  // namespace engine
