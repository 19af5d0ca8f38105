#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// A clip authored as content in content/animations/; a length of 0 (or none) means the latest key or event
// time. Keys are in increasing time order; rotations are Euler degrees:
//   {"animationClip": {"length": 1, "loop": true,
//     "tracks": [{"path": "arm/hand", "rotationKeys": [{"time": 0, "value": [0, 0, 0]}, ...],
//                 "positionKeys": [...], "scaleKeys": [...]}],
//     "events": [{"time": 0.5, "name": "EnableCollider", "intParameter": 1}]}}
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
