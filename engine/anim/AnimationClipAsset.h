#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// A clip authored as content, {"animationClip": {fields}} in content/animations/. A length of 0 (or none)
// means the latest key or event time.
class AnimationClipAsset : public DataAsset {
 public:
  static void Reflect(TypeBuilder<AnimationClipAsset>& type);
  void OnLoaded(LoadReport& report) override;

  // The runtime clip, named after the asset path; built on first use from the fields.
  const std::shared_ptr<const AnimationClip>& Clip() const;
  float Length() const { return Clip()->length; }

  float length = 0.0f;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;

 private:
  mutable std::shared_ptr<const AnimationClip> clip;
};

}  // namespace engine
