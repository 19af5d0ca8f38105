#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class AnimationClipAsset;

// Whether a state loops: as its clip says, or always, or never.
enum class StateLoop { Clip, Loop, Once };

// A state as content gives it: clips by asset path.
struct AnimatorStateEntry {
  std::string name;
  Ref<AnimationClipAsset> clip;
  float speed = 1.0f;
  StateLoop loop = StateLoop::Clip;
  Ref<AnimationClipAsset> blendClip;
  std::string blendParameter;
  float blendMinimum = 0.0f;
  float blendMaximum = 1.0f;
  static void Reflect(TypeBuilder<AnimatorStateEntry>& type);
};

// An animation controller authored as content, {"animatorController": {fields}} in content/animations/.
// Loading checks that every name it uses exists and fits: a controller that loads plays without warnings.
class AnimatorControllerAsset : public DataAsset {
 public:
  static void Reflect(TypeBuilder<AnimatorControllerAsset>& type);
  void OnLoaded(LoadReport& report) override;

  // The runtime controller, named after the asset path; built on first use, once every clip has loaded.
  const std::shared_ptr<const AnimatorController>& Controller() const;

  std::vector<AnimatorParameter> parameters;
  std::string defaultState;
  std::vector<AnimatorStateEntry> states;
  std::vector<AnimatorTransition> transitions;

 private:
  mutable std::shared_ptr<const AnimatorController> controller;
};

}  // namespace engine
